// Waypoint positions of the zombie path, laid so that each slot's reach covers the part it can see.
#include "scenes/zombie_path.h"

#include <string>

#include "engine/game_object.h"

namespace ZombiePath {

const std::array<Vector3, kWaypointCount>& Waypoints() {
  // Up the left side outside the grid (x = -4.4), over the top (y up to 5) and down the right side.
  static const std::array<Vector3, kWaypointCount> points = {{
      {-4.4f, -6.6f, 0}, {-4.4f, -5.7f, 0}, {-4.4f, -4.8f, 0}, {-4.4f, -3.9f, 0}, {-4.4f, -3.0f, 0},
      {-4.4f, -2.0f, 0}, {-4.4f, -1.0f, 0}, {-4.4f, 0.0f, 0},  {-4.4f, 1.0f, 0},  {-4.4f, 2.0f, 0},
      {-4.4f, 3.0f, 0},  {-4.1f, 4.0f, 0},  {-2.6f, 4.8f, 0},  {0.0f, 5.0f, 0},   {2.6f, 4.8f, 0},
      {4.1f, 4.0f, 0},   {4.4f, 3.0f, 0},   {4.4f, 1.8f, 0},   {4.4f, 0.6f, 0},   {4.4f, -0.6f, 0},
      {4.4f, -1.8f, 0},  {4.4f, -3.0f, 0},  {4.4f, -4.5f, 0},  {4.4f, -6.0f, 0},
  }};
  return points;
}

std::vector<Transform*> Build(GameObject* parent) {
  GameObject* root = GameObject::Create("Path", parent);
  std::vector<Transform*> path;
  path.reserve(kWaypointCount);
  for (int i = 0; i < kWaypointCount; ++i) {
    GameObject* point = GameObject::Create("Waypoint_" + std::to_string(i), root);
    point->transform().SetPosition(Waypoints()[static_cast<size_t>(i)]);
    path.push_back(&point->transform());
  }
  return path;
}

}  // namespace ZombiePath
