// Builds the tutorial overlay and every step template, and the controller that runs them.
#pragma once

class TutorialController;
class UIController;

namespace TutorialScene {
// Needs the main screen built: the steps' layouts rest on its bottom bar.
TutorialController* Build(UIController* ui);
}  // namespace TutorialScene
