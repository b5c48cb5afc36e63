// Checks document files against the load-time limits and writes the derived tables as CSV.
#include "tables/table_tool.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tables/balance_documents.h"
#include "tables/derived_tables.h"

namespace {

// Serves two command-line jobs on balance documents. CheckTableFiles sends each path through
// CheckFile, where the file name picks the document, ReadWhole loads the bytes and CheckDocument
// judges them; a returned string is a problem and an empty optional a pass. DumpDerivedTables
// reads no files: it builds the plant and enemy rows from the built-in documents and writes them
// through Put.
std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code form reports trouble by returning false instead of throwing, so a missing path
  // or a directory becomes "cannot be read".
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file is normal; bad() is set only by a real read error. An empty file
  // gives empty text, which CheckDocument then judges.
  if (in.bad()) return std::nullopt;
  return text;
}

// The problem with one file, or nothing.
std::optional<std::string> CheckFile(const std::filesystem::path& file) {
  // The folder plays no part: "old/PlantDatabase.json" has the key PlantDatabase. The extension
  // must match in case, so ".JSON" is refused.
  const std::string key = file.stem().string();
  if (file.extension() != ".json" || !BuiltinDocument(key))
    return std::string("unknown table file; expected <remote key>.json, such as PlantDatabase.json");
  std::optional<std::string> text = ReadWhole(file);
  if (!text) return std::string("cannot be read");
  return CheckDocument(key, *text);
}

// to_chars ignores the locale, so no decimal comma or digit grouping can split a CSV column, and
// 0.1 is written as 0.1. The longest int or double in this form fits well within 64 characters.
template <class T>
void Put(std::ostream& out, T value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.write(buffer, end - buffer);
}

void DumpEnemies(std::ostream& out, const char* name, const std::vector<EnemyData>& rows) {
  out << name << "\nLevel,HP,Speed,Reward\n";
  for (size_t k = 0; k < rows.size(); ++k) {
    // Level is the row's index here, so the enemy tables count from 0; plant rows print their own
    // Level field.
    Put(out, k);
    out << ',';
    Put(out, rows[k].HP);
    out << ',';
    Put(out, rows[k].Speed);
    out << ',';
    Put(out, rows[k].Reward);
    out << '\n';
  }
}

}  // namespace

int CheckTableFiles(const std::vector<std::filesystem::path>& files, std::ostream& out) {
  int status = 0;
  for (const std::filesystem::path& file : files) {
    if (std::optional<std::string> problem = CheckFile(file)) {
      out << file.string() << ": " << *problem << '\n';
      // The loop goes on after a problem, so one run reports every bad file.
      status = 1;
    }
  }
  return status;
}

void DumpDerivedTables(std::ostream& out) {
  const BalanceDocuments& builtin = BuiltinBalanceDocuments();
  std::vector<PlantData> plants;
  BuildPlantDatas(builtin.PlantDatabase, plants);
  out << "PlantDatas\nLevel,Firerate,Damage,CostBase,GemPrice,GemPrizeUnlock,ShopLevelUnlock,"
         "QuickBuyLevelUnlock,VideoLevelUnlock,AutoLevelUnlock,DroneLevelUnlock\n";
  for (const PlantData& p : plants) {
    Put(out, p.Level);
    // This list and the one below must keep the header's column order; nothing else ties a value
    // to its column name.
    for (double v : {p.Firerate, p.Damage, p.CostBase}) {
      out << ',';
      Put(out, v);
    }
    for (int v : {p.GemPrice, p.GemPrizeUnlock, p.ShopLevelUnlock, p.QuickBuyLevelUnlock, p.VideoLevelUnlock,
                  p.AutoLevelUnlock, p.DroneLevelUnlock}) {
      out << ',';
      Put(out, v);
    }
    out << '\n';
  }
  std::vector<EnemyData> enemies, miniBosses, bosses;
  BuildEnemyDatas(builtin.EnemyDatabase, enemies, miniBosses, bosses);
  DumpEnemies(out, "EnemyDatas", enemies);
  DumpEnemies(out, "EnemyMBDatas", miniBosses);
  DumpEnemies(out, "EnemyBDatas", bosses);
}
