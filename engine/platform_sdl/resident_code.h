// Which pages of the loaded code and constants are resident, so what a failed step alone brought in can go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A snapshot of the resident pages of every read-only file mapping of this process (the code and constants
// of the program and its libraries, mapped fonts). On systems without /proc it is empty and releasing does
// nothing.
class ResidentCode {
 public:
  static ResidentCode Now();

  // Unmaps the pages resident now that were not resident in this snapshot. They are the files' own pages,
  // never written, so nothing is lost: a page is read again from its file (a minor fault) if ever needed.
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
