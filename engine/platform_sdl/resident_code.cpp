// Reads /proc/self/maps and /proc/self/pagemap for the read-only file mappings; madvise gives pages back.
#include "engine/platform_sdl/resident_code.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#if defined(__linux__)
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(__linux__)
struct Range {
  uintptr_t start;
  uintptr_t end;
};

size_t PageSize() {
  return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Private, file-backed mappings nobody may write: the program's and the libraries' code and constants.
std::vector<Range> CodeRanges() {
  std::vector<Range> ranges;
  FILE* maps = std::fopen("/proc/self/maps", "re");
  if (!maps) return ranges;
  char line[4096];
  while (std::fgets(line, sizeof line, maps)) {
    unsigned long start = 0, end = 0;
    char perms[5] = {};
    int pathAt = 0;
    if (std::sscanf(line, "%lx-%lx %4s %*s %*s %*s %n", &start, &end, perms, &pathAt) < 3) continue;
    const bool readOnly = std::strcmp(perms, "r-xp") == 0 || std::strcmp(perms, "r--p") == 0;
    if (!readOnly || line[pathAt] != '/') continue;
    ranges.push_back({start, end});
  }
  std::fclose(maps);
  return ranges;
}

// Pages present in this process's page tables (bit 63 of a pagemap entry) that are still the file's own
// (bit 61): a page the loader wrote before making it read-only (relocated constants) is a private copy
// and is never counted, so never let go.
std::vector<bool> ResidentPages(int pagemap, const Range& range) {
  const size_t page = PageSize();
  const size_t pages = (range.end - range.start) / page;
  std::vector<uint64_t> entries(pages);
  const off_t at = static_cast<off_t>(range.start / page * sizeof(uint64_t));
  const ssize_t want = static_cast<ssize_t>(pages * sizeof(uint64_t));
  std::vector<bool> resident(pages, false);
  if (pread(pagemap, entries.data(), want, at) != want) return resident;
  for (size_t i = 0; i < pages; ++i) resident[i] = ((entries[i] >> 63) & 1) && ((entries[i] >> 61) & 1);
  return resident;
}
#endif

}  // namespace

ResidentCode ResidentCode::Now() {
  ResidentCode code;
#if defined(__linux__)
  const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (pagemap < 0) return code;
  for (const Range& range : CodeRanges())
    code.mappings_.push_back({range.start, range.end, ResidentPages(pagemap, range)});
  close(pagemap);
#endif
  return code;
}

size_t ResidentCode::ReleaseNewSince() const {
  size_t released = 0;
#if defined(__linux__)
  const ResidentCode now = Now();
  const size_t page = PageSize();
  for (const Mapping& mapping : now.mappings_) {
    auto before = std::find_if(mappings_.begin(), mappings_.end(), [&](const Mapping& m) {
      return m.start == mapping.start && m.end == mapping.end;
    });
    auto wasResident = [&](size_t i) { return before != mappings_.end() && before->resident[i]; };
    // Runs of pages resident now and not before, each handed back with one call.
    for (size_t i = 0; i < mapping.resident.size();) {
      if (!mapping.resident[i] || wasResident(i)) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < mapping.resident.size() && mapping.resident[j] && !wasResident(j)) ++j;
      void* at = reinterpret_cast<void*>(mapping.start + i * page);
      if (madvise(at, (j - i) * page, MADV_DONTNEED) == 0) released += (j - i) * page;
      i = j;
    }
  }
#endif
  return released;
}
