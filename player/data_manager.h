// The player store: owns the saved record for the whole run.
#pragma once

#include "shell/singleton.h"

class DataManager : public SingletonCore<DataManager> {};
