// The data dir from the environment.
#include "app/data_dir.h"

#include <cstdlib>

// Picks the folder from XDG_DATA_HOME, then HOME, then the working directory, treating a variable
// set to nothing as unset.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "sproutwall";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "sproutwall";
  return std::filesystem::current_path() / "sproutwall-data";
}
