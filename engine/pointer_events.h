// Pointer event data and the handler interfaces a component implements to receive pointer events.
#pragma once

#include "engine/math.h"

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;       // screen units
  Vector2 pressPosition;  // where the press began
  Vector2 delta;          // movement since the last event
  bool dragging = false;
  GameObject* pointerPress = nullptr;           // object that received the press
  GameObject* pointerDrag = nullptr;            // object being dragged
  GameObject* pointerEnter = nullptr;           // object under the pointer
  GameObject* pointerCurrentRaycast = nullptr;  // topmost hit (beneath the dragged object while dragging)
  bool eligibleForClick = false;                // pressed, and no drag has begun
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& data) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& data) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};
