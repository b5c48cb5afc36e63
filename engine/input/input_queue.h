// Pointer input as the platform reports it: a queue of presses, moves and releases in screen units.
#pragma once

#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/math.h"

// Mouse and touch are one pointer. The window backend, the headless bot and tests push here; the event
// system drains the queue once per frame (FramePhase::PointerEvents), in order, so every move of a fast
// gesture is seen. A press or release at a new position implies a move there first.
enum class PointerAction {
  Down,
  Move,
  Up,
  Leave  // the pointer left the screen (mouse out of the window): nothing is under it any more
};

struct PointerInput {
  PointerAction action = PointerAction::Move;
  Vector2 position;  // screen units, origin bottom-left, y up
};

class InputQueue : public EngineService {
 public:
  explicit InputQueue(Engine& /*engine*/) {}

  void Push(PointerInput input) { pending_.push_back(input); }
  void PushPointerDown(Vector2 screen) { Push({PointerAction::Down, screen}); }
  void PushPointerMove(Vector2 screen) { Push({PointerAction::Move, screen}); }
  void PushPointerUp(Vector2 screen) { Push({PointerAction::Up, screen}); }
  void PushPointerLeave() { Push({PointerAction::Leave, {}}); }

  bool empty() const { return pending_.empty(); }
  // Hands over everything queued so far; input pushed while it is being handled waits for the next frame.
  std::vector<PointerInput> TakeAll();
  // Sees every input as it is handed over, in order (a session recording listens here).
  void SetListener(std::function<void(const PointerInput&)> listener) { listener_ = std::move(listener); }

  // Polled state, as of the last frame's events.
  Vector2 position() const { return position_; }
  bool held() const { return held_; }
  bool downThisFrame() const { return downThisFrame_; }
  bool upThisFrame() const { return upThisFrame_; }
  // The event system records what it handled.
  void BeginFrame() { downThisFrame_ = upThisFrame_ = false; }
  void Note(const PointerInput& input);

 private:
  std::vector<PointerInput> pending_;
  std::function<void(const PointerInput&)> listener_;
  Vector2 position_;
  bool held_ = false;
  bool downThisFrame_ = false;
  bool upThisFrame_ = false;
};

// The current engine's pointer: pushing makes sure an event system is there to deliver the events.
namespace Input {
void PushPointerDown(Vector2 screen);
void PushPointerMove(Vector2 screen);
void PushPointerUp(Vector2 screen);
void PushPointerLeave();
Vector2 pointerPosition();
bool GetPointer();      // held down
bool GetPointerDown();  // pressed this frame
bool GetPointerUp();    // released this frame
}  // namespace Input
