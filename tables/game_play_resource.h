// The balance tables and their remote replacements.
#pragma once

#include "shell/singleton.h"

class GamePlayResource : public SingletonCore<GamePlayResource> {};
