// The mission title: the localised text with its target filled in.
#include "tables/daily_mission_data.h"

#include "shell/language.h"

std::string DailyMissionData::Name() const {
  return Language::Format(Language::GetKey(NameString), {std::to_string(Quantity)});
}
