// Writes and reads the saved record's JSON text by hand, so that number forms and rounding are exact.
#include "player/game_data_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <utility>

namespace {

// ---- The field lists: one per record, shared by the writer and the reader ----

template <class D, class T>
concept RecordOf = std::same_as<std::remove_const_t<D>, T>;

template <class D, class V>
requires RecordOf<D, AchievementProgressPlayerData>
void Fields(D& d, V& v) {
  v("Quantity", d.Quantity);
  v("Done", d.Done);
  v("Claim", d.Claim);
  v("Show", d.Show);
}

template <class D, class V>
requires RecordOf<D, AchievementPlayerData>
void Fields(D& d, V& v) {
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

template <class D, class V>
requires RecordOf<D, LabResearchPlayerSingleData>
void Fields(D& d, V& v) {
  v("Level", d.Level);
  v("Time", d.Time);
  v("State", d.State);
}

template <class D, class V>
requires RecordOf<D, LabResearchPlayerData>
void Fields(D& d, V& v) {
  v("Water", d.Water);
  v("Auto", d.Auto);
  v("Manual", d.Manual);
}

template <class D, class V>
requires RecordOf<D, GameData>
void Fields(D& d, V& v) {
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
  v("DailyMission", d.DailyMission);
  v("Achievement", d.Achievement);
  v("KeyEarn", d.KeyEarn);
  v("LabResearch", d.LabResearch);
  v("BestTotalDamage", d.BestTotalDamage);
  v("LastOnlineYear", d.LastOnlineYear);
}

template <class T>
concept Record = requires(T& r, void (*v)(std::string_view, int&)) {
  Fields(r, v);
};

// ---- Writing ----

void AppendInt(std::string& out, int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// `plainDigits` is the digit count up to which a large whole number stays in plain notation.
template <class F>
void AppendGeneral(std::string& out, F value, int plainDigits) {
  if (!std::isfinite(value)) {
    out += "0.0";
    return;
  }
  char buffer[64];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const char* p = buffer;
  if (*p == '-') {
    out += '-';
    ++p;
  }
  char digits[32];
  int n = 0;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits[n++] = *p;
  }
  ++p;
  const bool negativeExponent = *p == '-';
  int exponent = 0;
  std::from_chars(p + 1, end, exponent);
  if (negativeExponent) exponent = -exponent;

  const int scale = exponent + 1;  // digits before the decimal point
  if (scale > std::max(n, plainDigits) || scale < -3) {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out.append(digits + 1, static_cast<size_t>(n - 1));
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    AppendInt(out, magnitude);
  } else if (scale <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-scale), '0');
    out.append(digits, static_cast<size_t>(n));
  } else if (scale < n) {
    out.append(digits, static_cast<size_t>(scale));
    out += '.';
    out.append(digits + scale, static_cast<size_t>(n - scale));
  } else {
    out.append(digits, static_cast<size_t>(n));
    out.append(static_cast<size_t>(scale - n), '0');
    out += ".0";
  }
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  size_t length = 0;
  uint32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byte(i + k) & 0x3Fu);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

class RecordWriter {
 public:
  RecordWriter(std::string& out, std::span<const DailyMissionData> missions)
      : out_(out), missions_(missions) {}

  template <class R>
  void WriteRecord(const R& record) {
    out_ += '{';
    first_ = true;
    Fields(record, *this);
    out_ += '}';
    first_ = false;
  }

  void operator()(std::string_view name, int value) {
    Key(name);
    AppendInt(out_, value);
  }
  void operator()(std::string_view name, bool value) {
    Key(name);
    out_ += value ? "true" : "false";
  }
  void operator()(std::string_view name, double value) {
    Key(name);
    AppendJsonDouble(out_, value);
  }
  void operator()(std::string_view name, float value) {
    Key(name);
    AppendJsonFloat(out_, value);
  }
  void operator()(std::string_view name, const DateTime& value) {
    Key(name);
    out_ += '"';
    out_ += value.ToIso8601();
    out_ += '"';
  }
  void operator()(std::string_view name, LabResearchState value) { (*this)(name, static_cast<int>(value)); }
  template <class T, size_t N>
  void operator()(std::string_view name, const std::array<T, N>& values) {
    Key(name);
    out_ += '[';
    for (size_t i = 0; i < N; ++i) {
      if (i > 0) out_ += ',';
      if constexpr (std::is_same_v<T, bool>) {
        out_ += values[i] ? "true" : "false";
      } else {
        AppendInt(out_, values[i]);
      }
    }
    out_ += ']';
  }
  void operator()(std::string_view name, const std::vector<DailyMissionPlayerData>& list) {
    Key(name);
    out_ += '[';
    for (size_t i = 0; i < list.size(); ++i) {
      if (i > 0) out_ += ',';
      WriteMission(list[i]);
    }
    out_ += ']';
  }
  template <Record R>
  void operator()(std::string_view name, const R& record) {
    Key(name);
    WriteRecord(record);
  }

 private:
  void Key(std::string_view name) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += name;
    out_ += "\":";
  }

  void WriteMission(const DailyMissionPlayerData& mission) {
    out_ += '{';
    first_ = true;
    (*this)("ID", mission.ID);
    (*this)("Done", mission.Done);
    (*this)("Claim", mission.Claim);
    (*this)("_Quantity", mission._Quantity);
    Key("Mission");
    if (const DailyMissionData* data = mission.Mission(missions_)) {
      out_ += '{';
      first_ = true;
      Key("NameString");
      AppendJsonString(out_, data->NameString);
      (*this)("Request", static_cast<int>(data->Request));
      (*this)("RewardType", static_cast<int>(data->RewardType));
      (*this)("Quantity", data->Quantity);
      (*this)("RewardQuantity", data->RewardQuantity);
      Key("Name");
      AppendJsonString(out_, data->Name());
      out_ += '}';
      first_ = false;
    } else {
      out_ += "null";
    }
    (*this)("Quantity", mission.Quantity());
    out_ += '}';
    first_ = false;
  }

  std::string& out_;
  std::span<const DailyMissionData> missions_;
  bool first_ = true;
};

// ---- Reading ----

// Thrown inside the reader only; ReadGameData turns it into the error text.
struct ReadError {
  std::string path;  // innermost key first while unwinding, then joined
  std::string message;

  void Within(std::string_view name) {
    if (path.empty() || path.front() == '[') {
      path.insert(0, name);
    } else {
      path.insert(0, std::string(name) + ".");
    }
  }
};

constexpr int kMaxDepth = 64;

class JsonCursor {
 public:
  explicit JsonCursor(std::string_view text) : text_(text) {}

  [[noreturn]] void SyntaxError(std::string_view what) const {
    throw ReadError{{}, "not JSON at offset " + std::to_string(pos_) + ": " + std::string(what)};
  }
  // What stands here is a value of another type, or no value at all (a syntax error).
  [[noreturn]] void TypeError(std::string_view expected) {
    const size_t start = pos_;
    SkipValue();
    pos_ = start;
    throw ReadError{{}, "expected " + std::string(expected) + ", found " + KindHere()};
  }

  void SkipSpace() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++pos_;
    }
  }
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  bool TakeLiteral(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  bool TakeNull() { return Peek() == 'n' && TakeLiteral("null"); }

  // Calls onKey(key) for each member; onKey must consume exactly one value.
  template <class F>
  void ForEachMember(F&& onKey) {
    Enter('{');
    SkipSpace();
    if (Peek() == '}') {
      Leave();
      return;
    }
    std::string keyBuffer;
    while (true) {
      SkipSpace();
      if (Peek() != '"') SyntaxError("expected a key");
      const std::string_view key = ReadStringView(keyBuffer);
      SkipSpace();
      if (Peek() != ':') SyntaxError("expected ':'");
      ++pos_;
      SkipSpace();
      onKey(key);
      SkipSpace();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() != '}') SyntaxError("expected ',' or '}'");
      Leave();
      return;
    }
  }

  // Calls onElement(index) for each element; onElement must consume exactly one value.
  template <class F>
  void ForEachElement(F&& onElement) {
    Enter('[');
    SkipSpace();
    if (Peek() == ']') {
      Leave();
      return;
    }
    for (size_t index = 0;; ++index) {
      SkipSpace();
      onElement(index);
      SkipSpace();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() != ']') SyntaxError("expected ',' or ']'");
      Leave();
      return;
    }
  }

  void SkipValue() {
    switch (Peek()) {
      case '{':
        ForEachMember([&](std::string_view) { SkipValue(); });
        return;
      case '[':
        ForEachElement([&](size_t) { SkipValue(); });
        return;
      case '"': {
        std::string scratch;
        ReadStringView(scratch);
        return;
      }
      default:
        if (TakeLiteral("true") || TakeLiteral("false") || TakeLiteral("null")) return;
        NumberToken();
    }
  }

  // The text of one JSON number, checked against the grammar.
  std::string_view NumberToken() {
    const size_t start = pos_;
    const auto digit = [&] { return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; };
    const auto digits = [&] {
      if (!digit()) SyntaxError("expected a digit");
      while (digit()) ++pos_;
    };
    if (Peek() == '-') ++pos_;
    if (Peek() == '0') {
      ++pos_;
    } else if (digit()) {
      digits();
    } else {
      pos_ = start;
      SyntaxError("expected a value");
    }
    if (Peek() == '.') {
      ++pos_;
      digits();
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      if (Peek() == '+' || Peek() == '-') ++pos_;
      digits();
    }
    return text_.substr(start, pos_ - start);
  }

  bool AtNumber() const {
    const char c = Peek();
    return c == '-' || (c >= '0' && c <= '9');
  }

  // A string value; the view points into the text when it has no escapes, else into `buffer`.
  std::string_view ReadStringView(std::string& buffer) {
    ++pos_;  // the opening quote
    const size_t start = pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '"') return text_.substr(start, pos_++ - start);
      if (c == '\\') break;
      if (static_cast<unsigned char>(c) < 0x20) SyntaxError("control character in a string");
      ++pos_;
    }
    buffer.assign(text_.substr(start, pos_ - start));
    while (true) {
      if (pos_ >= text_.size()) SyntaxError("unterminated string");
      const char c = text_[pos_++];
      if (c == '"') return buffer;
      if (static_cast<unsigned char>(c) < 0x20) SyntaxError("control character in a string");
      if (c != '\\') {
        buffer += c;
        continue;
      }
      if (pos_ >= text_.size()) SyntaxError("unterminated string");
      switch (text_[pos_++]) {
        case '"':
          buffer += '"';
          break;
        case '\\':
          buffer += '\\';
          break;
        case '/':
          buffer += '/';
          break;
        case 'b':
          buffer += '\b';
          break;
        case 'f':
          buffer += '\f';
          break;
        case 'n':
          buffer += '\n';
          break;
        case 'r':
          buffer += '\r';
          break;
        case 't':
          buffer += '\t';
          break;
        case 'u':
          AppendCodePoint(buffer, ReadEscapedCodePoint());
          break;
        default:
          SyntaxError("bad escape");
      }
    }
  }

 private:
  void Enter(char open) {
    if (Peek() != open) SyntaxError(open == '{' ? "expected '{'" : "expected '['");
    if (++depth_ > kMaxDepth) SyntaxError("nested too deeply");
    ++pos_;
  }
  void Leave() {
    --depth_;
    ++pos_;
  }

  uint32_t ReadHex4() {
    if (pos_ + 4 > text_.size()) SyntaxError("bad \\u escape");
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<uint32_t>(c - 'A' + 10);
      } else {
        SyntaxError("bad \\u escape");
      }
    }
    return value;
  }

  // After "\u"; a lone surrogate becomes U+FFFD.
  uint32_t ReadEscapedCodePoint() {
    const uint32_t first = ReadHex4();
    if (first < 0xD800 || first > 0xDFFF) return first;
    if (first <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
      const size_t back = pos_;
      pos_ += 2;
      const uint32_t second = ReadHex4();
      if (second >= 0xDC00 && second <= 0xDFFF) {
        return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
      }
      pos_ = back;
    }
    return 0xFFFD;
  }

  static void AppendCodePoint(std::string& out, uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string KindHere() const {
    switch (Peek()) {
      case '{':
        return "an object";
      case '[':
        return "an array";
      case '"':
        return "a string";
      case 't':
      case 'f':
        return "a boolean";
      case 'n':
        return "null";
      case '\0':
        return "the end of the text";
      default:
        return AtNumber() ? "a number" : "'" + std::string(1, Peek()) + "'";
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  int depth_ = 0;
};

// Parses a JSON number to F exactly; out-of-range values become infinity or zero as strtod gives them.
template <class F>
F ParseFloating(std::string_view token) {
  F value{};
  const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    const std::string copy(token);
    if constexpr (std::is_same_v<F, float>) {
      value = std::strtof(copy.c_str(), nullptr);
    } else {
      value = std::strtod(copy.c_str(), nullptr);
    }
  }
  return value;
}

class RecordReader {
 public:
  RecordReader(JsonCursor& in, std::span<const DailyMissionData> missions, std::vector<std::string>& repairs)
      : in_(in), missions_(missions), repairs_(repairs) {}

  template <class R>
  void ReadRecord(R& record) {
    if (in_.Peek() != '{') in_.TypeError("an object");
    in_.ForEachMember([&](std::string_view key) {
      FieldMatch match{*this, key};
      Fields(record, match);
      if (!match.found) in_.SkipValue();
    });
  }

  void Read(std::string_view, int& field) {
    if (!in_.AtNumber()) in_.TypeError("an integer");
    const std::string_view token = in_.NumberToken();
    if (token.find_first_of(".eE") != std::string_view::npos) {
      throw ReadError{{}, "expected an integer, found " + std::string(token)};
    }
    const auto result = std::from_chars(token.data(), token.data() + token.size(), field);
    if (result.ec != std::errc()) throw ReadError{{}, std::string(token) + " is out of the integer range"};
  }
  void Read(std::string_view name, LabResearchState& field) {
    int value = 0;
    Read(name, value);
    field = static_cast<LabResearchState>(value);
  }
  void Read(std::string_view, bool& field) {
    if (in_.TakeLiteral("true")) {
      field = true;
    } else if (in_.TakeLiteral("false")) {
      field = false;
    } else {
      in_.TypeError("true or false");
    }
  }
  void Read(std::string_view, double& field) {
    if (!in_.AtNumber()) in_.TypeError("a number");
    field = ParseFloating<double>(in_.NumberToken());
  }
  void Read(std::string_view, float& field) {
    if (!in_.AtNumber()) in_.TypeError("a number");
    field = ParseFloating<float>(in_.NumberToken());
  }
  void Read(std::string_view, DateTime& field) {
    if (in_.Peek() != '"') in_.TypeError("a date-time text");
    std::string buffer;
    const std::string_view text = in_.ReadStringView(buffer);
    const std::optional<DateTime> value = DateTime::ParseIso8601(text);
    if (!value) throw ReadError{{}, "not a date-time: \"" + std::string(text) + "\""};
    field = *value;
  }
  template <class T, size_t N>
  void Read(std::string_view name, std::array<T, N>& values) {
    if (KeptOnNull(name)) return;
    if (in_.Peek() != '[') in_.TypeError("an array");
    size_t count = 0;
    in_.ForEachElement([&](size_t index) {
      T value{};
      try {
        Read(name, value);
      } catch (ReadError& error) {
        error.Within("[" + std::to_string(index) + "]");
        throw;
      }
      if (index < N) values[index] = value;
      count = index + 1;
    });
    // Entries past the text keep their constructor values, which are a new player's.
    if (count < N) {
      repairs_.push_back(std::string(name) + " had " + std::to_string(count) + " entries, padded to " +
                         std::to_string(N));
    } else if (count > N) {
      repairs_.push_back(std::string(name) + " had " + std::to_string(count) + " entries, cut to " +
                         std::to_string(N));
    }
  }
  void Read(std::string_view name, std::vector<DailyMissionPlayerData>& list) {
    if (KeptOnNull(name)) return;
    if (in_.Peek() != '[') in_.TypeError("an array");
    list.clear();
    in_.ForEachElement([&](size_t index) {
      if (in_.TakeNull()) {
        repairs_.push_back(std::string(name) + "[" + std::to_string(index) + "] was null, dropped");
        return;
      }
      try {
        list.push_back(ReadMission());
      } catch (ReadError& error) {
        error.Within("[" + std::to_string(index) + "]");
        throw;
      }
    });
  }
  template <Record R>
  void Read(std::string_view name, R& record) {
    if (KeptOnNull(name)) return;
    ReadRecord(record);
  }

 private:
  struct FieldMatch {
    RecordReader& reader;
    std::string_view key;
    bool found = false;

    template <class T>
    void operator()(std::string_view name, T& field) {
      if (found || name != key) return;
      found = true;
      try {
        reader.Read(name, field);
      } catch (ReadError& error) {
        error.Within(name);
        throw;
      }
    }
  };

  // A null list or record keeps its constructor value: there is no null in the record to take it.
  bool KeptOnNull(std::string_view name) {
    if (!in_.TakeNull()) return false;
    repairs_.push_back(std::string(name) + " was null, kept its initial value");
    return true;
  }

  // Keys in text order, so that of "_Quantity" and "Quantity" the later one wins.
  DailyMissionPlayerData ReadMission() {
    DailyMissionPlayerData mission;
    if (in_.Peek() != '{') in_.TypeError("an object");
    in_.ForEachMember([&](std::string_view key) {
      FieldMatch match{*this, key};
      match("ID", mission.ID);
      match("Done", mission.Done);
      match("Claim", mission.Claim);
      match("_Quantity", mission._Quantity);
      if (key == "Quantity") {
        int value = 0;
        match("Quantity", value);
        mission.SetQuantity(value, missions_);
      }
      if (!match.found) in_.SkipValue();
    });
    return mission;
  }

  JsonCursor& in_;
  std::span<const DailyMissionData> missions_;
  std::vector<std::string>& repairs_;
};

}  // namespace

void AppendJsonDouble(std::string& out, double value) {
  AppendGeneral(out, value, 15);
}

void AppendJsonFloat(std::string& out, float value) {
  AppendGeneral(out, value, 7);
}

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    const std::string_view sequence = text.substr(i, length);
    if (sequence == "\xC2\x85") {
      out += "\\u0085";
    } else if (sequence == "\xE2\x80\xA8") {
      out += "\\u2028";
    } else if (sequence == "\xE2\x80\xA9") {
      out += "\\u2029";
    } else {
      out += sequence;
    }
    i += length;
  }
  out += '"';
}

void WriteGameData(const GameData& data, std::span<const DailyMissionData> missions, std::string& out) {
  RecordWriter(out, missions).WriteRecord(data);
}

std::string WriteGameData(const GameData& data, std::span<const DailyMissionData> missions) {
  std::string out;
  out.reserve(4096 + 400 * data.DailyMission.size());
  WriteGameData(data, missions, out);
  return out;
}

GameDataReadResult ReadGameData(std::string_view text, std::span<const DailyMissionData> missions) {
  GameDataReadResult result;
  GameData data;
  try {
    JsonCursor in(text);
    in.SkipSpace();
    if (in.Peek() != '{') {
      if (in.AtEnd()) in.SyntaxError("empty text");
      in.SkipValue();  // a syntax error wins over the shape
      throw ReadError{{}, "the record is not a JSON object"};
    }
    RecordReader(in, missions, result.Repairs).ReadRecord(data);
    in.SkipSpace();
    if (!in.AtEnd()) in.SyntaxError("text after the record");
  } catch (ReadError& error) {
    result.Error = error.path.empty() ? error.message : error.path + ": " + error.message;
    result.Repairs.clear();
    return result;
  }
  result.Data = std::move(data);
  return result;
}
