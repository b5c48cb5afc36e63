// The built-in balance documents as JSON texts, one per remote key.
#pragma once

#include <string_view>

// Reopened by other layers for their own constants.
namespace Constants {

extern const std::string_view STR_PLANT_DATABASE;
extern const std::string_view STR_ENEMY_DATABASE;
extern const std::string_view STR_LEVEL_REWARD_DATABASE;
extern const std::string_view STR_STAGE_DATA;
extern const std::string_view STR_UNLOCK_SLOT;
extern const std::string_view STR_SKILL_CHANCE;
extern const std::string_view STR_PLANT_RANGE;
extern const std::string_view STR_BOOSTER_CONFIG;
extern const std::string_view STR_UNLOCK_BUTTON_CONFIG;
extern const std::string_view STR_MAP_DATA;
extern const std::string_view STR_ADS_CONFIG;
extern const std::string_view STR_DAILY_LOGIN_DATA;
extern const std::string_view STR_DAILY_MISSION_DATA;
extern const std::string_view STR_ACHIE_DATA;
extern const std::string_view STR_LAB_RESEARCH_DATA;

}  // namespace Constants
