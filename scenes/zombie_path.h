// The zombies' path around the grid: an inverted U from the bottom left to the gate at the bottom right.
#pragma once

#include <array>
#include <vector>

#include "battlefield/enemy_controller.h"
#include "engine/math.h"

class GameObject;
class Transform;

namespace ZombiePath {
inline constexpr int kWaypointCount = 24;
inline constexpr int kTurnWaypoint = ZombieWaypoint::Turn;  // the top of the U: (0, 5) below
// World positions, waypoint 0 first.
const std::array<Vector3, kWaypointCount>& Waypoints();
// One object per waypoint under a new "Path" object; their transforms in order.
std::vector<Transform*> Build(GameObject* parent = nullptr);
}  // namespace ZombiePath
