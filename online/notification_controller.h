// Local notifications. Until a desktop notifier exists, what would be scheduled is kept in a list.
#pragma once

#include <string>
#include <vector>

#include "engine/date_time.h"
#include "shell/singleton.h"

class NotificationController : public SingletonCore<NotificationController> {
 public:
  struct Scheduled {
    std::string Title;
    std::string Text;
    DateTime FireTime;  // local date and time
  };

  // Removes shown notifications and cancels every scheduled one.
  void CancelAll() { Pending.clear(); }
  // Removes the notifications on display; scheduled ones stay.
  void DismissShown() {}
  void SendNotification(std::string title, std::string text, DateTime fireTime) {
    Pending.push_back({std::move(title), std::move(text), fireTime});
  }

  std::vector<Scheduled> Pending;  // what the system would fire, oldest scheduling first
};
