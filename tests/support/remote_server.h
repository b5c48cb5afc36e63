// A loopback server standing in for the remote-configuration and push servers, and frames run on the wall
// clock until an answer has come back.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/engine.h"

class RemoteServer {
 public:
  RemoteServer() {
    server_.set_keep_alive_timeout(1);
    server_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      ++configRequests_;
      released_.wait_for(lock, std::chrono::seconds(15), [this] { return !holding_ || stopping_; });
      res.status = configStatus_;
      res.set_content(configBody_, "application/json");
    });
    server_.Get("/push", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++pushRequests_;
      lastPushToken_ = req.get_param_value("token");
      res.set_content(pushBody_, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop before the server listens would be lost, and the join would wait forever.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~RemoteServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  void SetConfig(int status, std::string body) {
    std::lock_guard lock(mutex_);
    configStatus_ = status;
    configBody_ = std::move(body);
  }
  // While held, /config answers only once released (or after 15 s).
  void Hold(bool hold) {
    {
      std::lock_guard lock(mutex_);
      holding_ = hold;
    }
    released_.notify_all();
  }
  void SetPush(std::string body) {
    std::lock_guard lock(mutex_);
    pushBody_ = std::move(body);
  }
  int ConfigRequests() const {
    std::lock_guard lock(mutex_);
    return configRequests_;
  }
  int PushRequests() const {
    std::lock_guard lock(mutex_);
    return pushRequests_;
  }
  std::string LastPushToken() const {
    std::lock_guard lock(mutex_);
    return lastPushToken_;
  }

  // A loopback port that nothing listens on.
  static int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool holding_ = false;
  bool stopping_ = false;
  int configStatus_ = 200;
  std::string configBody_ = "{}";
  std::string pushBody_ = "[]";
  int configRequests_ = 0;
  int pushRequests_ = 0;
  std::string lastPushToken_;
};

// Runs frames, each followed by `sleepMs` of wall time, until `done` holds or `seconds` of wall time pass.
inline bool RunFramesUntil(Engine& engine, const std::function<bool()>& done, double seconds = 10,
                           int sleepMs = 2) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    engine.RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
  }
  return true;
}
