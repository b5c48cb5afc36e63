// Daily-mission progress: the one place where reaching the target marks a mission done.
#include "player/game_data.h"

void DailyMissionPlayerData::SetQuantity(int value, const DailyMissionData& mission) {
  _Quantity = value;
  if (value >= mission.Quantity) Done = true;
}

void DailyMissionPlayerData::SetQuantity(int value, std::span<const DailyMissionData> table) {
  if (const DailyMissionData* mission = Mission(table)) {
    SetQuantity(value, *mission);
  } else {
    _Quantity = value;
  }
}

const DailyMissionData* DailyMissionPlayerData::Mission(std::span<const DailyMissionData> table) const {
  if (ID < 0 || static_cast<size_t>(ID) >= table.size()) return nullptr;
  return &table[static_cast<size_t>(ID)];
}
