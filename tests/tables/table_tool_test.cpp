// The document checker on files in a temporary folder, and the CSV dump of the derived tables.
#include "tables/table_tool.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tables/balance_documents.h"
#include "tables/derived_tables.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Feeds the document checker files written to a scratch folder and compares its return value and
// output text, then parses the CSV dump of the derived tables. The fixture empties the folder
// before a test and deletes it afterwards; Write puts a document there and hands back the path the
// checker is given. The dump test needs no folder: Tables cuts the text into named lists of rows,
// and Cells cuts a row into its values.
class TableFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's folder. Tests
    // within one process share the path, which is why it is wiped before use.
    dir = fs::temp_directory_path() / ("sproutwall_tables_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path Write(const std::string& name, std::string_view text) {
    fs::path file = dir / name;
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // path is returned. Binary mode keeps line ends as given.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  fs::path dir;
};

TEST_F(TableFilesTest, EveryBuiltinDocumentPasses) {
  std::vector<fs::path> files;
  for (std::string_view key : BalanceRemoteKeys())
    files.push_back(Write(std::string(key) + ".json", *BuiltinDocument(key)));
  std::ostringstream out;
  EXPECT_EQ(CheckTableFiles(files, out), 0);
  EXPECT_EQ(out.str(), "");
}

TEST_F(TableFilesTest, OneLinePerProblem) {
  // Six files go in and five lines come out: the first is good and prints nothing, so line i
  // belongs to files[i + 1].
  const std::vector<fs::path> files = {
      Write("PlantDatabase.json", *BuiltinDocument("PlantDatabase")),
      Write("StageData.json", R"([{"WaveData": [1]}])"),
      Write("EnemyDatabase.json", "{\"Speed\": [1,"),
      Write("Plants.json", "{}"),
      Write("MapData.txt", *BuiltinDocument("MapData")),
      dir / "AdsConfig.json",  // not there
  };
  std::ostringstream out;
  EXPECT_EQ(CheckTableFiles(files, out), 1);

  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u) << out.str();
  EXPECT_EQ(lines[0], files[1].string() + ": StageData: 1 entry, needs at least 10");
  // rfind with position 0 can match only at the start, making this a prefix test that leaves the
  // rest of the message open.
  EXPECT_EQ(lines[1].rfind(files[2].string() + ": not valid JSON", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind(files[3].string() + ": unknown table file", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind(files[4].string() + ": unknown table file", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4], files[5].string() + ": cannot be read");
}

TEST_F(TableFilesTest, AMapListEndingBeforeTheLastStageIsRefused) {
  std::string maps(*BuiltinDocument("MapData"));
  const std::string key = "\"Key\": 200";
  ASSERT_NE(maps.find(key), std::string::npos);
  // The last stage index is 199, so the final map key of 200 just passes and 150 falls short.
  maps.replace(maps.find(key), key.size(), "\"Key\": 150");
  const fs::path file = Write("MapData.json", maps);
  std::ostringstream out;
  EXPECT_EQ(CheckTableFiles({file}, out), 1);
  EXPECT_EQ(out.str(), file.string() + ": [2].Key: 150 is not above the last stage index 199\n");
}

TEST_F(TableFilesTest, ARefusalNamesTheLargestAllowedValue) {
  const std::string_view stages = *BuiltinDocument("StageData");
  json doc = json::parse(stages.begin(), stages.end());
  doc[1]["WaveData"][0] = 2147483647;
  const fs::path file = Write("StageData.json", doc.dump());
  std::ostringstream out;
  EXPECT_EQ(CheckTableFiles({file}, out), 1);
  EXPECT_EQ(out.str(), file.string() + ": [1].WaveData[0]: 2147483647 is above the largest allowed 1000\n");
}

// Splits the dump into its tables: name -> rows, the header first.
std::map<std::string, std::vector<std::string>> Tables(const std::string& csv) {
  std::map<std::string, std::vector<std::string>> tables;
  std::istringstream in(csv);
  std::string current;
  for (std::string line; std::getline(in, line);) {
    // A line without a comma is taken as a table name, so a table of one column could not be told
    // apart from a heading.
    if (line.find(',') == std::string::npos) {
      current = line;
      EXPECT_EQ(tables.count(current), 0u) << current;
    } else {
      tables[current].push_back(line);
    }
  }
  return tables;
}

std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::istringstream in(row);
  // A trailing empty cell is lost: "1,2," gives two cells, not three.
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  return cells;
}

TEST(DumpDerivedTablesTest, FourTablesWithHeadersAndRoundTripNumbers) {
  std::ostringstream out;
  DumpDerivedTables(out);
  auto tables = Tables(out.str());
  ASSERT_EQ(tables.size(), 4u);

  const auto& plants = tables["PlantDatas"];
  // The header plus 70 levels, which puts level L at index L + 1.
  ASSERT_EQ(plants.size(), 71u);
  EXPECT_EQ(plants[0],
            "Level,Firerate,Damage,CostBase,GemPrice,GemPrizeUnlock,ShopLevelUnlock,QuickBuyLevelUnlock,"
            "VideoLevelUnlock,AutoLevelUnlock,DroneLevelUnlock");
  EXPECT_EQ(plants[1], "0,1,5,100,0,0,0,0,0,0,0");
  EXPECT_EQ(plants[2], "1,0.9599999785423279,10,1600,0,0,4,5,0,5,0");

  for (const char* name : {"EnemyDatas", "EnemyMBDatas", "EnemyBDatas"}) {
    ASSERT_EQ(tables[name].size(), 61u) << name;
    EXPECT_EQ(tables[name][0], "Level,HP,Speed,Reward") << name;
  }
  EXPECT_EQ(tables["EnemyDatas"][2], "1,550,3.5,250");
  EXPECT_EQ(tables["EnemyBDatas"][3], "2,92750,3,0");

  // The printed numbers read back as exactly the derived values.
  std::vector<PlantData> rows;
  BuildPlantDatas(BuiltinBalanceDocuments().PlantDatabase, rows);
  // The comparison is exact, with no tolerance: a Firerate printed as 0.96 instead of
  // 0.9599999785423279 would fail.
  for (size_t L = 0; L < rows.size(); ++L) {
    const std::vector<std::string> cells = Cells(plants[L + 1]);
    ASSERT_EQ(cells.size(), 11u);
    EXPECT_EQ(std::strtod(cells[1].c_str(), nullptr), rows[L].Firerate) << L;
    EXPECT_EQ(std::strtod(cells[2].c_str(), nullptr), rows[L].Damage) << L;
    EXPECT_EQ(std::strtod(cells[3].c_str(), nullptr), rows[L].CostBase) << L;
  }
}

}  // namespace
