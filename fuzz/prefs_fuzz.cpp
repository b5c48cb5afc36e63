// Fuzzes the prefs file's way in: the bytes of prefs.json opened by the store, as at every launch.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "engine/log.h"
#include "engine/prefs.h"

namespace fs = std::filesystem;

namespace {

// Files the store set aside as unreadable.
int SetAside(const fs::path& dir) {
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++count;
  return count;
}

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "prefs fuzz: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One dir per fuzzing process, emptied before each input; on tmpfs when there is one.
  static const fs::path dir = [] {
    Logging::SetStderr(false);
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("sproutwall-prefs-fuzz-" + std::to_string(::getpid()));
  }();
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "prefs.json", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  {
    std::unique_ptr<Prefs> prefs = Prefs::Open(dir);
    // The reads a launch makes; they must not throw whatever the file held.
    (void)prefs->GetString("PP_PLAYER_DATA");
    (void)prefs->GetInt("PP_NEW_USER_LAB");
    (void)prefs->HasKey("");
  }  // closing writes back what was kept of a file set aside
  // Whatever the store left on disk is its own writing and must open cleanly.
  const int aside = SetAside(dir);
  { std::unique_ptr<Prefs> again = Prefs::Open(dir); }
  if (SetAside(dir) != aside) Finding("the store's own prefs.json was set aside when opened again");
  fs::remove_all(dir, ec);
  return 0;
}
