// The message ids seen lately, so a message delivered twice is taken once.
#pragma once

#include <cstddef>
#include <deque>
#include <set>
#include <string>

// Remembers at most `capacity` ids; past that the one seen longest ago is forgotten first.
class RecentIds {
 public:
  explicit RecentIds(size_t capacity) : capacity_(capacity) {}
  // True when `id` is new (and now remembered), false when it was seen before.
  bool Insert(const std::string& id);
  bool Contains(const std::string& id) const { return ids_.count(id) != 0; }

 private:
  size_t capacity_;
  std::set<std::string> ids_;
  std::deque<std::string> order_;  // oldest first
};
