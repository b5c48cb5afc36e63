// The pointer input queue and the polled pointer state.
#include "engine/input/input_queue.h"

#include "engine/input/event_system.h"

// Input enters through the Input functions, waits in pending_, and leaves in one batch through
// TakeAll. Note then turns each handled event into the state that the polling getters read, so
// pushing alone changes no polled value.
std::vector<PointerInput> InputQueue::TakeAll() {
  std::vector<PointerInput> out;
  // Swapping before the listener runs leaves pending_ empty, so input pushed from the listener
  // joins the next batch and cannot disturb the loop below.
  out.swap(pending_);
  if (listener_)
    for (const PointerInput& input : out) listener_(input);
  return out;
}

void InputQueue::Note(const PointerInput& input) {
  // A Leave is queued with the default position (0, 0), so the last real position is kept.
  if (input.action != PointerAction::Leave) position_ = input.position;
  if (input.action == PointerAction::Down) {
    held_ = true;
    downThisFrame_ = true;
  } else if (input.action == PointerAction::Up) {
    held_ = false;
    upThisFrame_ = true;
  }
}

namespace Input {
namespace {
InputQueue& Queue() {
  Engine& engine = Engine::Current();
  engine.GetService<EventSystem>();
  return engine.GetService<InputQueue>();
}
}  // namespace

void PushPointerDown(Vector2 screen) {
  Queue().PushPointerDown(screen);
}
void PushPointerMove(Vector2 screen) {
  Queue().PushPointerMove(screen);
}
void PushPointerUp(Vector2 screen) {
  Queue().PushPointerUp(screen);
}
void PushPointerLeave() {
  Queue().PushPointerLeave();
}
Vector2 pointerPosition() {
  return Engine::Current().GetService<InputQueue>().position();
}
bool GetPointer() {
  return Engine::Current().GetService<InputQueue>().held();
}
bool GetPointerDown() {
  return Engine::Current().GetService<InputQueue>().downThisFrame();
}
bool GetPointerUp() {
  return Engine::Current().GetService<InputQueue>().upThisFrame();
}
}  // namespace Input
