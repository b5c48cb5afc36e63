// How a plant arrives, what its skill does, and how a slot is paid for.
#pragma once

enum class PlantShowUpType { Straight = 0, Auto = 1, Shop = 2, Drone = 3, Gold = 4 };
enum class PlantSkillType { Slow = 0, Double = 1, Freeze = 2 };
enum class UnlockType { Gold = 0, Gem = 1 };
