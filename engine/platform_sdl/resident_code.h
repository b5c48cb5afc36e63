// Which pages of the loaded code are resident, so code a failed start-up step alone brought in can be let go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A snapshot of the resident pages of every executable file mapping of this process (the program and its
// libraries). On systems without /proc it is empty and releasing does nothing.
class ResidentCode {
 public:
  static ResidentCode Now();

  // Unmaps the code pages resident now that were not resident in this snapshot. Code pages are never
  // written, so nothing is lost: a page runs again from its file (a minor fault) if it is ever needed.
  // Returns the bytes let go.
  size_t ReleaseNewSince() const;

 private:
  struct Mapping {
    uintptr_t start = 0;
    uintptr_t end = 0;
    std::vector<bool> resident;  // one per page
  };
  std::vector<Mapping> mappings_;
};
