// The bounded memory of message ids, forgetting in the order they came.
#include "tables/recent_ids.h"

bool RecentIds::Insert(const std::string& id) {
  if (capacity_ == 0 || !ids_.insert(id).second) return false;
  order_.push_back(id);
  if (order_.size() > capacity_) {
    ids_.erase(order_.front());
    order_.pop_front();
  }
  return true;
}
