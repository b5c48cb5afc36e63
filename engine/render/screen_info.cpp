// The current engine's virtual screen.
#include "engine/render/screen_info.h"

Vector2 ScreenInfo::Size() {
  return Engine::Current().GetService<ScreenInfo>().size;
}
