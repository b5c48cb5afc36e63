// Device facts, reachability, screen size and vibration, kept per engine context.
#include "engine/platform/platform.h"

#include <ifaddrs.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <net/if.h>
#include <sys/random.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform/platform_state.h"
#include "engine/prefs.h"

namespace {

// Answers questions about the machine from the PlatformState of the current engine, so two engine
// contexts do not share answers. The device id, model and name are worked out on the first request
// and kept in that state; a model or name that was set takes the place of the one read from the
// system. Network reachability is worked out again on each call unless an override is set. A
// vibration is counted and recorded before the handler, if there is one, hears of it.
constexpr size_t kRecentVibrations = 64;

bool ValidDeviceId(std::string_view id) {
  return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// The system's random source, never the gameplay generator: the id must not follow the seed.
void FillRandom(unsigned char* out, size_t size) {
  // getrandom may return fewer bytes than asked, so each round continues at out + done.
  size_t done = 0;
  while (done < size) {
    ssize_t got = getrandom(out + done, size - done, 0);
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  // Reached with bytes still missing only when getrandom returned an error or nothing; the bytes
  // already filled are kept.
  if (done < size) {
    std::random_device device;
    for (; done < size; ++done) out[done] = static_cast<unsigned char>(device());
  }
}

std::string NewDeviceId() {
  unsigned char bytes[16];
  FillRandom(bytes, sizeof bytes);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  // The high half of each byte comes first: 0x3f becomes "3f". Sixteen bytes give the 32 digits
  // that ValidDeviceId asks for.
  for (unsigned char b : bytes) {
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}

// Turns control characters into spaces, then trims both ends: "\tAB \n" becomes "AB". The unsigned
// cast keeps UTF-8 bytes from 0x80 up from counting as negative, and so as control characters.
std::string Printable(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; }, ' ');
  auto first = text.find_first_not_of(' ');
  // A blank text has to leave here, since substr throws when its start is npos.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Architecture() {
  utsname info{};
  return uname(&info) == 0 ? info.machine : "";
}

std::string ReadDeviceModel() {
  std::ifstream in("/sys/class/dmi/id/product_name");
  std::string model;
  std::getline(in, model);
  model = Printable(model);
  // An unreadable file leaves the model empty and lands here too, as do the filler names some
  // firmware reports. Without an architecture the result is trimmed to "Linux".
  if (model.empty() || model == "To Be Filled By O.E.M." || model == "System Product Name")
    model = Printable("Linux " + Architecture());
  return model;
}

std::string ReadDeviceName() {
  char name[256] = {};
  // The buffer starts zeroed and its last byte is held back, so a cut-off name still ends in a
  // zero.
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "Linux device";
  return Printable(name);
}

bool InterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* it = list; it && !up; it = it->ifa_next) {
    // An interface without an address has a null ifa_addr, which must be ruled out before its
    // family is read below.
    if (!it->ifa_addr || (it->ifa_flags & IFF_LOOPBACK)) continue;
    bool running = (it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING);
    int family = it->ifa_addr->sa_family;
    up = running && (family == AF_INET || family == AF_INET6);
  }
  freeifaddrs(list);
  return up;
}

}  // namespace

PlatformState& PlatformState::Current() {
  return Engine::Current().GetService<PlatformState>();
}

namespace Platform {

std::string DeviceUniqueIdentifier() {
  PlatformState& s = PlatformState::Current();
  if (!s.deviceId.empty()) return s.deviceId;
  Prefs& prefs = Engine::Current().GetPrefs();
  std::string stored = prefs.GetString(kDeviceIdKey);
  if (!ValidDeviceId(stored)) {
    // A missing key is an ordinary first run and stays silent; only a stored value of the wrong
    // shape is logged.
    if (prefs.HasKey(kDeviceIdKey)) Debug::LogError("The stored device id is malformed; making a new one");
    stored = NewDeviceId();
    prefs.SetString(kDeviceIdKey, stored);
  }
  s.deviceId = stored;
  return s.deviceId;
}

std::string DeviceModel() {
  PlatformState& s = PlatformState::Current();
  // The optional tells "not read yet" from "empty", so a model set to an empty string is kept.
  if (!s.deviceModel) s.deviceModel = ReadDeviceModel();
  return *s.deviceModel;
}

std::string DeviceName() {
  PlatformState& s = PlatformState::Current();
  if (!s.deviceName) s.deviceName = ReadDeviceName();
  return *s.deviceName;
}

void SetDeviceModel(std::string model) {
  PlatformState::Current().deviceModel = std::move(model);
}
void SetDeviceName(std::string name) {
  PlatformState::Current().deviceName = std::move(name);
}

std::string PlatformName() {
  return "Linux";
}
std::string ApplicationVersion() {
  return SPROUTWALL_VERSION;
}

bool IsNetworkReachable() {
  PlatformState& s = PlatformState::Current();
  // Tests whether an override exists, not its value: an override of false reports no network even
  // with an interface up.
  return s.reachabilityOverride ? *s.reachabilityOverride : InterfaceUp();
}

void SetReachabilityOverride(std::optional<bool> reachable) {
  PlatformState::Current().reachabilityOverride = reachable;
}

std::optional<bool> ReachabilityOverride() {
  return PlatformState::Current().reachabilityOverride;
}

int ScreenWidth() {
  return PlatformState::Current().screenWidth;
}
int ScreenHeight() {
  return PlatformState::Current().screenHeight;
}

void SetScreenSize(int width, int height) {
  PlatformState& s = PlatformState::Current();
  // A size of 0 x 0 is stored as 1 x 1.
  s.screenWidth = std::max(width, 1);
  s.screenHeight = std::max(height, 1);
}

void Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  PlatformState& s = PlatformState::Current();
  ++s.vibrationCount;
  s.recentVibrations.push_back(milliseconds);
  // The 65th entry pushes out the oldest, while vibrationCount keeps counting.
  if (s.recentVibrations.size() > kRecentVibrations) s.recentVibrations.pop_front();
  if (s.vibrationHandler) s.vibrationHandler(milliseconds);
}

void SetVibrationHandler(std::function<void(int)> handler) {
  PlatformState::Current().vibrationHandler = std::move(handler);
}

uint64_t VibrationCount() {
  return PlatformState::Current().vibrationCount;
}

std::vector<int> RecentVibrations() {
  const auto& recent = PlatformState::Current().recentVibrations;
  return {recent.begin(), recent.end()};
}

void ReleaseFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace Platform
