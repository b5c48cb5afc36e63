// The battlefield: grid, stage loop and plant generator.
#pragma once

#include "shell/singleton.h"

class GameplayController : public SingletonCore<GameplayController> {};
