// Counting trace events and writing them out.
#include "engine/trace.h"

#include <cstdio>

// Counts events by kind and, once WriteTo has opened a file, also writes a line for each. The
// Trace functions forward to the current engine's TraceLog; without an engine, events are dropped
// and counts read 0.
TraceLog::TraceLog(Engine& engine) : engine_(engine) {}

bool TraceLog::WriteTo(const std::filesystem::path& file) {
  file_.open(file, std::ios::out | std::ios::trunc);
  return file_.is_open();
}

void TraceLog::Record(std::string_view kind, std::initializer_list<int> numbers) {
  auto it = counts_.find(kind);
  // The map's transparent comparator lets find take the string_view as it is, so a key string is
  // built only when a kind first appears.
  if (it == counts_.end()) it = counts_.emplace(std::string(kind), 0).first;
  ++it->second;
  if (!file_.is_open()) return;
  char time[32];
  std::snprintf(time, sizeof time, "%.3f", engine_.GetTime().time);
  file_ << time << ' ' << kind;
  for (int n : numbers) file_ << ' ' << n;
  file_ << '\n';
}

uint64_t TraceLog::Count(std::string_view kind) const {
  auto it = counts_.find(kind);
  return it == counts_.end() ? 0 : it->second;
}

namespace Trace {
void Event(std::string_view kind, std::initializer_list<int> numbers) {
  if (Engine* engine = Engine::TryCurrent()) engine->GetService<TraceLog>().Record(kind, numbers);
}
uint64_t Count(std::string_view kind) {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->GetService<TraceLog>().Count(kind) : 0;
}
}  // namespace Trace
