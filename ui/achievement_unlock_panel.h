// The pop-up that announces a reached achievement tier; it waits for the open panel to close first.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "tables/achievement_data.h"
#include "ui/panel_ui_controller.h"

class Image;
class Text;

class AchievementUnlockPanel : public PanelUIController {
 public:
  Text* TxtAchieTitle = nullptr;
  Text* TxtAchieDes = nullptr;
  Image* ImgIcon = nullptr;
  std::vector<std::string> SprIcon;  // by request
  Animator* SkeFrame = nullptr;      // "start" once, then "loop"

  // Queued: pop-ups raised together open one after another, each once the panel before it has closed.
  void SetupData(AchievementRequest request, std::string name, int level);
  void OnClose() override;
  size_t Pending() const { return queue_.size(); }

 private:
  struct PopUp {
    AchievementRequest request;
    std::string name;
    int level;
  };
  bool Blocked() const;
  void Show(const PopUp& popUp);
  void ShowNext();  // the first queued pop-up, taken off the queue
  // A member routine: clang 14 cannot emit a static one here under the fuzzing sanitizers.
  Routine IWait();
  std::deque<PopUp> queue_;
  RoutineHandle CWait;
};
