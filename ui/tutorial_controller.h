// The first-run tutorial.
#pragma once

#include "shell/singleton.h"

class TutorialController : public SingletonCore<TutorialController> {};
