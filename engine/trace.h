// The run's event trace: one line per meaningful event (spawn, kill, merge, wave, stage, panel, save) with
// the game time and no wall time or addresses, so two runs with the same seed and input compare byte for
// byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "engine/engine.h"

class TraceLog : public EngineService {
 public:
  explicit TraceLog(Engine& engine);

  // Also writes every line to `file` from now on; false when it cannot be opened.
  bool WriteTo(const std::filesystem::path& file);
  void Record(std::string_view kind, std::initializer_list<int> numbers);
  uint64_t Count(std::string_view kind) const;

 private:
  Engine& engine_;
  std::map<std::string, uint64_t, std::less<>> counts_;
  std::ofstream file_;
};

namespace Trace {
// "<game seconds, 3 decimals> <kind> <numbers…>". Nothing is formatted or allocated unless a trace file is
// being written: events come per spawn and per kill.
void Event(std::string_view kind, std::initializer_list<int> numbers = {});
uint64_t Count(std::string_view kind);
}  // namespace Trace
