// The stored text of the saved record: a one-line JSON writer and a tolerant, type-strict reader.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "player/game_data.h"
#include "tables/daily_mission_data.h"

// Appends the record as one JSON object without whitespace, keys in field order, records as objects,
// enumerations as integers, date-times as ISO-8601 text. Each daily mission is followed by its definition
// from `missions` ("Mission", null for an ID outside the table) and by "Quantity", a copy of _Quantity.
void WriteGameData(const GameData& data, std::span<const DailyMissionData> missions, std::string& out);
std::string WriteGameData(const GameData& data, std::span<const DailyMissionData> missions);

struct GameDataReadResult {
  std::optional<GameData> Data;  // empty when the text was refused
  std::string Error;             // why it was refused, naming the key path
  // Shape fixes made while reading: arrays padded or cut to their fixed size, nulls for records and lists
  // (kept at their constructor values) and null mission entries (dropped).
  std::vector<std::string> Repairs;
};

// Reads a stored text. Missing keys keep the constructor value, unknown keys are skipped, and a value of
// the wrong type anywhere refuses the whole record. Integer fields take only integer numbers (3.0 is
// refused); double and float fields take any number, parsed straight to their own precision. A number
// beyond the range of a double or float reads as infinity and is left for RepairRecord. A mission's
// "Quantity" key sets progress through SetQuantity with the definition its ID names at that point, so
// it may mark the mission done; "_Quantity" sets the bare field; when both appear the later one wins.
GameDataReadResult ReadGameData(std::string_view text, std::span<const DailyMissionData> missions);
