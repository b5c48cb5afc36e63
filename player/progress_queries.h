// What the player store asks of the screens above it about progress shown there.
#pragma once

// The missions panel's achievement tab, as the store sees it.
class AchievementNotices {
 public:
  virtual ~AchievementNotices() = default;
  // Some achievement row waits for its claim.
  virtual bool AchieNotice() const = 0;
};
