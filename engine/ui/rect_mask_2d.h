// Clips the drawing and the pointer hits of everything below an object to that object's rectangle.
#pragma once

#include "engine/component.h"

// The clip is the screen-aligned bounds of the rectangle (rotated masks clip to their bounding box).
class RectMask2D : public Component {};
