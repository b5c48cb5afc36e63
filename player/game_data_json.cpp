// Writes and reads the saved record's JSON text by hand, so that number forms and rounding are exact.
#include "player/game_data_json.h"

#include <optional>
#include <utility>

#include "shell/json_fields.h"

// ---- The field maps: one per record, shared by the writer and the reader ----

template <>
struct JsonFieldMap<AchievementProgressPlayerData> {
  // Both the record type and the visitor are template parameters, so one list serves a const
  // record being written and a mutable one being read. The order of the calls is the order of the
  // keys in the text. Changing a key string makes stored texts lose that value: the old key is
  // skipped as unknown and the member keeps its constructor value.
  template <class D, class V>
  static void Visit(D& d, V& v) {
    v("Quantity", d.Quantity);
    v("Done", d.Done);
    v("Claim", d.Claim);
    v("Show", d.Show);
  }
};

template <>
struct JsonFieldMap<AchievementPlayerData> {
  template <class D, class V>
  static void Visit(D& d, V& v) {
    v("AchieGetPlantHighestID", d.AchieGetPlantHighestID);
    v("AchieGetPlantID1", d.AchieGetPlantID1);
    v("AchieGetPlantID2", d.AchieGetPlantID2);
    v("AchieGetPlantID3", d.AchieGetPlantID3);
    v("AchieGetPlantStar1", d.AchieGetPlantStar1);
    v("AchieGetPlantStar2", d.AchieGetPlantStar2);
    v("AchieGetPlantStar3", d.AchieGetPlantStar3);
    v("AchieVictoryStageID", d.AchieVictoryStageID);
    v("AchieUnlockSlotID", d.AchieUnlockSlotID);
    v("AchieKillMiniBossID", d.AchieKillMiniBossID);
    v("AchieCompleteDailyMissionID", d.AchieCompleteDailyMissionID);
    v("AchieWatchVideoAdsID", d.AchieWatchVideoAdsID);
    v("ProgressAchieGetPlant1", d.ProgressAchieGetPlant1);
    v("ProgressAchieGetPlant2", d.ProgressAchieGetPlant2);
    v("ProgressAchieGetPlant3", d.ProgressAchieGetPlant3);
    v("ProgressVictoryStage", d.ProgressVictoryStage);
    v("ProgressUnlockSlot", d.ProgressUnlockSlot);
    v("ProgressKillMiniBoss", d.ProgressKillMiniBoss);
    v("ProgressCompleteDailyMission", d.ProgressCompleteDailyMission);
    v("ProgressWatchVideoAds", d.ProgressWatchVideoAds);
  }
};

template <>
struct JsonFieldMap<LabResearchPlayerSingleData> {
  template <class D, class V>
  static void Visit(D& d, V& v) {
    v("Level", d.Level);
    v("Time", d.Time);
    v("State", d.State);
  }
};

template <>
struct JsonFieldMap<LabResearchPlayerData> {
  template <class D, class V>
  static void Visit(D& d, V& v) {
    v("Water", d.Water);
    v("Auto", d.Auto);
    v("Manual", d.Manual);
  }
};

// A member of GameData without a line in this map is neither saved nor loaded, and after a load it
// holds its constructor value. Members that are records themselves, such as Achievement and
// LabResearch, become nested objects through their own maps above.
template <>
struct JsonFieldMap<GameData> {
  template <class D, class V>
  static void Visit(D& d, V& v) {
    v("Gold", d.Gold);
    v("Gem", d.Gem);
    v("HighestPlantLevel", d.HighestPlantLevel);
    v("GridPlant", d.GridPlant);
    v("PlantBuyCount", d.PlantBuyCount);
    v("PlantVideoBuy", d.PlantVideoBuy);
    v("CurrentStage", d.CurrentStage);
    v("SlotUnlockedCount", d.SlotUnlockedCount);
    v("DronePlantBought", d.DronePlantBought);
    v("TimeOffline", d.TimeOffline);
    v("OfflineRewardCount", d.OfflineRewardCount);
    v("DidMeetBoss", d.DidMeetBoss);
    v("Angrying", d.Angrying);
    v("TimeAngry", d.TimeAngry);
    v("FastGening", d.FastGening);
    v("TimeFastGen", d.TimeFastGen);
    v("DoubleRiching", d.DoubleRiching);
    v("TimeDoubleRich", d.TimeDoubleRich);
    v("AutoMergeing", d.AutoMergeing);
    v("TimeAutoMerge", d.TimeAutoMerge);
    v("SlowDowning", d.SlowDowning);
    v("TimeSlowDown", d.TimeSlowDown);
    v("SFXOn", d.SFXOn);
    v("BGMOn", d.BGMOn);
    v("VIBOn", d.VIBOn);
    v("DoneHardTut", d.DoneHardTut);
    v("DoneTrashTut", d.DoneTrashTut);
    v("DoneAngryTut", d.DoneAngryTut);
    v("AngryTutWave", d.AngryTutWave);
    v("AngryTutStage", d.AngryTutStage);
    v("DoneAngryTutStage", d.DoneAngryTutStage);
    v("DoneFastGenTut", d.DoneFastGenTut);
    v("DoneDoubleRichTut", d.DoneDoubleRichTut);
    v("DoneDoubleRichTutStage", d.DoneDoubleRichTutStage);
    v("DoneAutoMergeTut", d.DoneAutoMergeTut);
    v("FirstTimeUseAngry", d.FirstTimeUseAngry);
    v("CountLoseShowBtn", d.CountLoseShowBtn);
    v("ShowAutoMergeTut", d.ShowAutoMergeTut);
    v("DoneLabTut", d.DoneLabTut);
    v("DoneLabAutoTut", d.DoneLabAutoTut);
    v("LastOnlineDay", d.LastOnlineDay);
    v("AdsShowCount", d.AdsShowCount);
    v("AdsShowTime", d.AdsShowTime);
    v("SkipGemAds", d.SkipGemAds);
    v("AdsUseCount", d.AdsUseCount);
    v("BoostAngry", d.BoostAngry);
    v("BoostFastGen", d.BoostFastGen);
    v("BoostDoubleRich", d.BoostDoubleRich);
    v("BoostAutoMerge", d.BoostAutoMerge);
    v("BoostSlowDown", d.BoostSlowDown);
    v("CanShowRate", d.CanShowRate);
    v("Rated", d.Rated);
    v("ShowRateCount", d.ShowRateCount);
    v("WinForShowRateCount", d.WinForShowRateCount);
    v("CountWatchFreeGem", d.CountWatchFreeGem);
    v("TimeWatchFreeGem", d.TimeWatchFreeGem);
    v("CountWatchFreeGemMoneyTree", d.CountWatchFreeGemMoneyTree);
    v("TimeWatchFreeGemMoneyTree", d.TimeWatchFreeGemMoneyTree);
    v("TimeUnlockSlot", d.TimeUnlockSlot);
    v("AutoPlantBornCount", d.AutoPlantBornCount);
    v("GoldenPlantBorn", d.GoldenPlantBorn);
    v("GoldenPlantTime", d.GoldenPlantTime);
    v("TrackingLoseCount", d.TrackingLoseCount);
    v("CanShowLoginReward", d.CanShowLoginReward);
    v("TimeClaimLoginReward", d.TimeClaimLoginReward);
    v("LoginRewardDay7", d.LoginRewardDay7);
    v("LoginRewardDay30", d.LoginRewardDay30);
    v("FirstShowLoginReward", d.FirstShowLoginReward);
    v("X2WinRewardCount", d.X2WinRewardCount);
    v("X2UnlockPlantRewardCount", d.X2UnlockPlantRewardCount);
    // The mission entries have no field map; this call goes to the overloads for the mission list
    // in RecordWriter and RecordReader below.
    v("DailyMission", d.DailyMission);
    v("Achievement", d.Achievement);
    v("KeyEarn", d.KeyEarn);
    v("LabResearch", d.LabResearch);
    v("BestTotalDamage", d.BestTotalDamage);
    v("LastOnlineYear", d.LastOnlineYear);
  }
};

namespace {

// The record's own field types: daily missions carry their definitions from the table.
class RecordWriter : public JsonFieldWriter<RecordWriter> {
 public:
  // The span does not own the mission table, so the table has to outlive the writer.
  RecordWriter(std::string& out, std::span<const DailyMissionData> missions)
      : JsonFieldWriter(out), missions_(missions) {}

  using JsonFieldWriter::operator();
  // Declaring this operator would hide the base's overloads; the using line above keeps them
  // visible, and WriteMission needs them for its plain fields. An empty list comes out as [].
  void operator()(std::string_view name, const std::vector<DailyMissionPlayerData>& list) {
    Key(name);
    out_ += '[';
    for (size_t i = 0; i < list.size(); ++i) {
      if (i > 0) out_ += ',';
      WriteMission(list[i]);
    }
    out_ += ']';
  }

 private:
  // ID and _Quantity come before "Quantity" so that ReadMission, where the later key wins, ends
  // with the same progress. The object under "Mission" is output only: ReadMission matches no such
  // key and skips it on the way back.
  void WriteMission(const DailyMissionPlayerData& mission) {
    BeginObject();
    (*this)("ID", mission.ID);
    (*this)("Done", mission.Done);
    (*this)("Claim", mission.Claim);
    (*this)("_Quantity", mission._Quantity);
    Key("Mission");
    // The definition is looked up by the mission's ID at the time of writing and can be null, so
    // the pointer is tested before its fields are used. The key is already out by then, which is
    // why the other branch must still write a value.
    if (const DailyMissionData* data = mission.Mission(missions_)) {
      BeginObject();
      Key("NameString");
      AppendJsonString(out_, data->NameString);
      (*this)("Request", static_cast<int>(data->Request));
      (*this)("RewardType", static_cast<int>(data->RewardType));
      (*this)("Quantity", data->Quantity);
      (*this)("RewardQuantity", data->RewardQuantity);
      Key("Name");
      AppendJsonString(out_, data->Name());
      EndObject();
    } else {
      out_ += "null";
    }
    (*this)("Quantity", mission.Quantity());
    EndObject();
  }

  std::span<const DailyMissionData> missions_;
};

class RecordReader : public JsonFieldReader<RecordReader> {
 public:
  RecordReader(JsonCursor& in, std::span<const DailyMissionData> missions, std::vector<std::string>& repairs)
      : JsonFieldReader(in, repairs), missions_(missions) {}

  using JsonFieldReader::Read;
  // The order of the checks matters: a null leaves the list as the constructor made it, any other
  // value that is not an array refuses the text, and only then is the list emptied to take the
  // stored entries.
  void Read(std::string_view name, std::vector<DailyMissionPlayerData>& list) {
    if (KeptOnNull(name)) return;
    if (in_.Peek() != '[') in_.TypeError("an array");
    list.clear();
    in_.ForEachElement([&](size_t index) {
      if (in_.TakeNull()) {
        // The index is the position in the text, not in the list. With a null at index 1, the
        // entry at index 2 lands at list position 1, yet an error inside it is still reported as
        // [2].
        repairs_.push_back(std::string(name) + "[" + std::to_string(index) + "] was null, dropped");
        return;
      }
      try {
        list.push_back(ReadMission());
      } catch (JsonReadError& error) {
        // The error is caught by reference and rethrown with a bare throw, so the index added here
        // travels on as part of the key path shown to the caller.
        error.Within("[" + std::to_string(index) + "]");
        throw;
      }
    });
  }

 private:
  // Keys in text order, so that of "_Quantity" and "Quantity" the later one sets the progress. Done is
  // decided once the whole entry (its ID above all) is read: a "Quantity" that met the target marks it
  // done even when a later "_Quantity" lowers the progress, and so does the progress itself, so a load,
  // a save and a second load agree.
  DailyMissionPlayerData ReadMission() {
    DailyMissionPlayerData mission;
    std::optional<int> quantityKey;
    if (in_.Peek() != '{') in_.TypeError("an object");
    in_.ForEachMember([&](std::string_view key) {
      FieldMatch match{*this, key};
      match("ID", mission.ID);
      match("Done", mission.Done);
      match("Claim", mission.Claim);
      match("_Quantity", mission._Quantity);
      if (key == "Quantity") {
        // "Quantity" has no member of its own, so it is read into a local. Its value is stored
        // twice: in quantityKey for the decision on Done after the loop, and in _Quantity so that
        // the later of the two keys sets the progress.
        int value = 0;
        match("Quantity", value);
        quantityKey = value;
        mission._Quantity = value;
      }
      // An unmatched key still has its value ahead of the cursor, and the value must be consumed
      // before the next member can be read.
      if (!match.found) in_.SkipValue();
    });
    // Taken before the calls below, because SetQuantity overwrites the progress. With a target of
    // 5 and the keys "Quantity": 5, then "_Quantity": 2, progress is 2: the first call sees 5 and
    // marks the mission done, the second puts 2 back.
    const int progress = mission.Quantity();
    if (quantityKey) mission.SetQuantity(*quantityKey, missions_);
    // Runs without a "Quantity" key too, so a lone "_Quantity" that meets the target also marks
    // the mission done.
    mission.SetQuantity(progress, missions_);
    return mission;
  }

  std::span<const DailyMissionData> missions_;
};

}  // namespace

void WriteGameData(const GameData& data, std::span<const DailyMissionData> missions, std::string& out) {
  RecordWriter(out, missions).WriteRecord(data);
}

std::string WriteGameData(const GameData& data, std::span<const DailyMissionData> missions) {
  std::string out;
  // A size estimate to avoid repeated growth, not a limit: five missions reserve 6096 characters,
  // and a longer text still fits by reallocating.
  out.reserve(4096 + 400 * data.DailyMission.size());
  WriteGameData(data, missions, out);
  return out;
}

// Starts from a new player's record, so that keys the text lacks keep their constructor values.
GameDataReadResult ReadGameData(std::string_view text, std::span<const DailyMissionData> missions) {
  GameDataReadResult result;
  // Filled apart from the result, so an error halfway through cannot hand out a half-read record.
  GameData data;
  try {
    JsonCursor in(text);
    in.SkipSpace();
    if (in.Peek() != '{') {
      // Text that is empty or only white space gets its own message here. Otherwise SkipValue
      // decides: "[1,2" fails as bad syntax, while "[1,2]" is well formed and is refused for not
      // being an object.
      if (in.AtEnd()) in.SyntaxError("empty text");
      in.SkipValue();  // a syntax error wins over the shape
      throw JsonReadError{{}, "the record is not a JSON object"};
    }
    RecordReader(in, missions, result.Repairs).ReadRecord(data);
    in.SkipSpace();
    // A complete object followed by anything but white space is refused as well, for example two
    // records run together.
    if (!in.AtEnd()) in.SyntaxError("text after the record");
  } catch (JsonReadError& error) {
    result.Error = error.Text();
    // Repairs collected before the error belong to a record that is thrown away, so they go with
    // it.
    result.Repairs.clear();
    return result;
  }
  // Data is set on this path alone, so a caller can tell success from refusal by testing it.
  result.Data = std::move(data);
  return result;
}
