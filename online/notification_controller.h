// Local notifications. The system service arrives with its own change; until then nothing is scheduled.
#pragma once

#include "shell/singleton.h"

class NotificationController : public SingletonCore<NotificationController> {
 public:
  void CancelAll() {}
  void DismissShown() {}
};
