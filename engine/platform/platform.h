// Facts about the device and the few things the game asks of the operating system.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Everything here belongs to the current engine context (a new context starts from the defaults) and is
// for the main thread. Headless runs and tests see the same facts as the window, minus real side effects:
// vibrations are only recorded, and links are only recorded until a launcher is set.
namespace Platform {

// Prefs key of the device identifier.
inline constexpr std::string_view kDeviceIdKey = "PP_DEVICE_ID";

// 32 lower-case hex digits from the operating system's random source, made on first use and kept in the
// prefs, so it survives restarts with the same data dir. A stored value of any other shape is replaced.
std::string DeviceUniqueIdentifier();
// The machine's product name (from the firmware tables when readable), else "Linux <architecture>".
std::string DeviceModel();
// The user-visible name of the device: the host name.
std::string DeviceName();
void SetDeviceModel(std::string model);
void SetDeviceName(std::string name);
std::string PlatformName();  // "Linux"
std::string ApplicationVersion();

// Reachable when some network interface other than loopback is up and has an address, unless an override
// is set (std::nullopt removes it). This is the device's own opinion; only a request proves a route.
bool IsNetworkReachable();
void SetReachabilityOverride(std::optional<bool> reachable);
// The override in force: set where a runner or a test fixes the network's facts.
std::optional<bool> ReachabilityOverride();

// Screen size in pixels; the window's backend sets it. Until then, the virtual canvas: 1080 x 1920.
int ScreenWidth();
int ScreenHeight();
void SetScreenSize(int width, int height);

// Vibrates for `milliseconds` (ignored unless above zero). Always recorded; the desktop's handler turns
// it into a short screen shake.
void Vibrate(int milliseconds);
void SetVibrationHandler(std::function<void(int milliseconds)> handler);
uint64_t VibrationCount();
std::vector<int> RecentVibrations();  // the latest ones, oldest first

// Hands the allocator's free pages back to the system, so a long session does not keep its peak. Does
// nothing where the allocator cannot.
void ReleaseFreeMemory();

// Receives the argument vector of the program that opens a link: {"xdg-open", url}.
using LinkLauncher = std::function<bool(const std::vector<std::string>& argv)>;

// Opens an http, https, mailto or market link with the system's handler, without a shell. Anything else
// (another scheme, whitespace, control or non-ASCII bytes, characters a URL never needs, a broken
// %-escape) is refused with an error logged, and false returned. An accepted link is recorded, then
// handed to the launcher; with no launcher set (the default, for headless runs and tests) nothing starts.
bool OpenURL(std::string_view url);
// The check OpenURL makes; `reason` receives why a link is refused.
bool IsOpenableURL(std::string_view url, std::string* reason = nullptr);
// The windowed game sets LaunchWithSystem; an empty launcher goes back to recording only.
void SetLinkLauncher(LinkLauncher launcher);
// Starts argv[0] (looked up on PATH) with exactly these arguments through posix_spawnp, and does not
// wait for it. False, with an error logged, when it cannot be started.
bool LaunchWithSystem(const std::vector<std::string>& argv);
std::vector<std::string> OpenedLinks();  // accepted links, oldest first (the latest ones)

}  // namespace Platform
