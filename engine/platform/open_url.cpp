// Opening links: a strict check of the address, then the system's handler started without a shell.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include "engine/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/platform_state.h"

// Vets a link, remembers it and hands it to a replaceable launcher. OpenURL first asks
// IsOpenableURL; a refused link is logged and goes no further. An accepted one joins the recent
// links in PlatformState, then goes to the launcher as an argument list, so no command line is
// ever put together. LaunchWithSystem starts such a list as a separate process and returns without
// waiting for it to end.
extern char** environ;

namespace {

constexpr size_t kMaxUrlLength = 4096;
constexpr size_t kRecentLinks = 32;

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// RFC 3986's characters less '$': nothing a link of ours needs, and the start of every shell expansion.
bool UrlCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // strchr also matches the string's terminating zero, so a zero byte has to be ruled out
  // separately.
  return std::strchr("-._~:/?#[]@!&'()*+,;=%", c) != nullptr && c != '\0';
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// For the log: a refused address may hold anything.
std::string Shown(std::string_view url) {
  std::string out(url.substr(0, 200));
  // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative. A
  // newline becomes '?' like other control characters.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) >= 0x7F) c = '?';
  return url.size() > 200 ? out + "..." : out;
}

}  // namespace

namespace Platform {

// The reason is written only on refusal, and may be null when the caller needs just the answer.
bool IsOpenableURL(std::string_view url, std::string* reason) {
  auto refuse = [reason](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  if (url.empty()) return refuse("the address is empty");
  if (url.size() > kMaxUrlLength) return refuse("the address is too long");
  for (size_t i = 0; i < url.size(); ++i) {
    auto c = static_cast<unsigned char>(url[i]);
    if (c <= ' ' || c == 0x7F) return refuse("the address contains whitespace or a control character");
    if (c >= 0x80) return refuse("the address contains a non-ASCII byte");
    if (!UrlCharacter(url[i])) return refuse("the address contains a character no link needs");
    // The length test comes first so that the hex tests stay in range: in "a%4" the '%' is at 1,
    // and 1 + 2 >= 3 refuses it.
    if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])))
      return refuse("the address contains a broken %-escape");
  }
  // The first colon ends the scheme, so "host:80" is read as scheme "host" and refused below.
  size_t colon = url.find(':');
  if (colon == std::string_view::npos) return refuse("the address has no scheme");
  std::string scheme = Lower(url.substr(0, colon));
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "mailto") {
    if (rest.empty()) return refuse("the mail link has no address");
    return true;
  }
  if (scheme != "http" && scheme != "https" && scheme != "market")
    return refuse("only http, https, mailto and market links can be opened");
  if (!rest.starts_with("//") || rest.size() < 3 || rest[2] == '/') return refuse("the link has no host");
  return true;
}

bool OpenURL(std::string_view url) {
  std::string reason;
  if (!IsOpenableURL(url, &reason)) {
    Debug::LogError("Refused to open the link " + Shown(url) + ": " + reason);
    return false;
  }
  PlatformState& s = PlatformState::Current();
  // Recorded before launching, so a link counts as opened even when the launcher fails. The 33rd
  // pushes out the oldest.
  s.openedLinks.emplace_back(url);
  if (s.openedLinks.size() > kRecentLinks) s.openedLinks.pop_front();
  // Without a launcher, recording the link is the whole job and counts as success.
  if (!s.linkLauncher) return true;
  LinkLauncher launcher = s.linkLauncher;  // the launcher may replace itself
  return launcher({"xdg-open", std::string(url)});
}

void SetLinkLauncher(LinkLauncher launcher) {
  PlatformState::Current().linkLauncher = std::move(launcher);
}

std::vector<std::string> OpenedLinks() {
  const auto& links = PlatformState::Current().openedLinks;
  return {links.begin(), links.end()};
}

bool LaunchWithSystem(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) {
    Debug::LogError("Nothing to launch");
    return false;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // These pointers borrow argv's strings, which outlive the spawn call; the list must end in a
  // null.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The handler must not inherit the game's sockets and files.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Closes descriptors from 3 up, leaving standard input, output and error.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  // Nor the signals the game holds back or handles itself: the handler quits on SIGTERM and Ctrl-C.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, quits;
  sigemptyset(&none);
  sigemptyset(&quits);
  sigaddset(&quits, SIGTERM);
  sigaddset(&quits, SIGINT);
  // Blocked and ignored signals survive an exec, so the mask is emptied and the two quit signals
  // are set back to default.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &quits);
  // Without these flags the spawn ignores both signal sets.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  // Returns the error number directly instead of setting errno, and searches PATH for the program.
  int error = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Debug::LogError("Cannot launch " + argv[0] + ": " + std::strerror(error));
    return false;
  }
  // Reap the child when it ends, without ever holding up the frame.
  std::thread([pid] {
    int status = 0;
    // An interrupted wait is retried; any other result ends the thread. Without the wait, an ended
    // child would stay a zombie while the game runs.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace Platform
