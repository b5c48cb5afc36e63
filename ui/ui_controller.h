// The main screen.
#pragma once

#include "shell/singleton.h"

class UIController : public SingletonCore<UIController> {};
