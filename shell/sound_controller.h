// Sound effects, music and vibration.
#pragma once

#include "shell/singleton.h"

class SoundController : public SingletonCore<SoundController> {};
