// A research track's card: starting a research with water, and shortening it by video or gems.
#include "ui/lab_research_ui_element.h"

#include <algorithm>
#include <string>

#include "ads/ads_manager.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "shell/language.h"
#include "tables/game_play_resource.h"
#include "ui/lab_research_panel.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_controller.h"
#include "ui/value_water_panel.h"

namespace {
// Takes one research track through its states: Waiting, Cooldown and Leveling. Check is the hub:
// it binds the track's record and table, then shows the part of the card that fits the state.
// Presses change the record first and call Check afterwards. The level is not raised here; Check
// only looks again until the clock has done it. Callbacks and the countdown resume later, so they
// bind the record again and test its state before acting.
constexpr int kVideoSeconds = 300;
constexpr Color kShortRed = Color::FromRgb(0xFF5151);
constexpr int kHighestPlant = GameData::PlantLevelCount - 1;

void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
void SetText(Text* label, std::string text) {
  if (label) label->text = std::move(text);
}
void SetInteractable(Button* button, bool interactable) {
  if (button) button->interactable = interactable;
}
std::string PlantIcon(int level) {
  return "icon_plant_" + std::to_string(std::clamp(level, 0, kHighestPlant));
}
}  // namespace

int LabResearchUIElement::AtLevel(const std::vector<int>& list, int level) {
  if (list.empty()) return 0;
  return list[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(list.size()) - 1))];
}

// Rounds up to whole gems: at 5 minutes per gem, 301 seconds cost (301 + 299) / 300 = 2. A
// TimeReduce below 1 counts as 1, which keeps the divisor above zero, and the sum is done in 64
// bits so that it cannot overflow.
int LabResearchUIElement::GemsToSkip(const LabResearchDatabase& table, int level, int secondsLeft) {
  const long long perGem = std::max(1, AtLevel(table.TimeReduce, level)) * 60LL;
  const long long gems = (std::max(0, secondsLeft) + perGem - 1) / perGem;
  return static_cast<int>(std::max(1LL, gems));
}

void LabResearchUIElement::OnEnable() {
  Check();
}

// Must run before labData or labDatabase is read; ShowCooldown relies on its callers for that.
void LabResearchUIElement::InitData() {
  // Bound afresh each time: a new record or a new table is picked up at once.
  GameData& gd = dm()->GD;
  const LabResearchDatabase& table = gpr()->LabResearchDatabase;
  labData = isManual ? &gd.LabResearch.Manual : &gd.LabResearch.Auto;
  labDatabase = isManual ? &table.Manual : &table.Auto;
}

void LabResearchUIElement::Check() {
  InitData();
  // All three parts go dark first, so Leveling, which returns early, shows none of them.
  SetActive(research, false);
  SetActive(cooldown, false);
  SetActive(maxLevel, false);
  const int level = labData->Level;
  SetText(txtDes, Language::Format(isManual ? "Research to buy Plant Lv.{0} by gold"
                                            : "Research to Auto Generate Plant Lv.{0}",
                                   {std::to_string(level + 2)}));
  switch (labData->State) {
    case LabResearchState::Leveling:
      if (skeEffectUpgrade) skeEffectUpgrade->Play("start");
      if (Panel) Panel->ShowChangePlantEffect = true;
      // The clock adds the level on its next tick; show it then.
      TCheck.Kill();
      // Each Check that still finds Leveling books the next one, so this repeats every 0.3 s until
      // the state changes. Killing the earlier tween keeps one chain when Check is also called
      // from elsewhere.
      TCheck = Tween::DelayedCall(
          0.3f, [this] { Check(); }, /*realTime=*/true);
      TCheck.SetTarget(&gameObject());
      return;
    case LabResearchState::Cooldown: {
      SetActive(cooldown, true);
      SetInteractable(btnSkip, true);
      SetInteractable(btnWatch, true);
      const GameData& gd = dm()->GD;
      if (btnSkipFree) btnSkipFree->gameObject().SetActive(!(isManual ? gd.DoneLabTut : gd.DoneLabAutoTut));
      ShowCooldown();
      // Check runs again after a video, so the old countdown is stopped before another starts;
      // otherwise two would update the card.
      CCooldown.Stop();
      if (gameObject().activeInHierarchy())
        CCooldown = StartCoroutine(IUpdateCooldown(), "LabResearchUIElement.IUpdateCooldown");
      return;
    }
    case LabResearchState::Waiting:
      break;
  }

  // Level is also the index of the next research: with 10 entries, levels 0 to 9 can still
  // research and level 10 shows maxLevel.
  const int levels = static_cast<int>(labDatabase->waterNeed.size());
  const bool more = level < levels;
  SetActive(research, more);
  SetActive(maxLevel, !more);
  SetText(txtTimeResearch, "");
  if (more) {
    waterNeed = AtLevel(labDatabase->waterNeed, level);
    levelPlantNeed = AtLevel(labDatabase->conditionLevel, level);
    SetText(txtWaterNeed, std::to_string(waterNeed));
    SetText(txtPlantLevelNeed,
            Language::Format(isManual ? "Require plant level: {0}" : "Require plant buy by gold level: {0}",
                             {std::to_string(levelPlantNeed)}));
    // 95 minutes reads as 1h 35m; anything under 60 stays in minutes.
    const int minutes = AtLevel(labDatabase->timeNeed, level);
    SetText(txtTimeResearch,
            "Time research: " + (minutes >= 60 ? Language::Format("{0}h {1}m", {std::to_string(minutes / 60),
                                                                                std::to_string(minutes % 60)})
                                               : Language::Format("{0} minutes", {std::to_string(minutes)})));
  }
  // The plant this research leads to is level + 1 counted from 0, shown to the player as level +
  // 2: at level 3 the card names plant 5 and uses icon_plant_4.
  SetText(txtPlantLevel, std::to_string(level + 2));
  if (imgPlant) imgPlant->sprite = PlantIcon(level + 1);
  const int reached = isManual ? dm()->HighestPlantLevel() : dm()->ShopLevelPlant();
  // The need counts from 1 and the level reached from 0, so a need of 8 is met at 7. Missing water
  // only reddens its price and leaves the button usable, because that press opens the water panel.
  const bool met = reached >= levelPlantNeed - 1;
  SetInteractable(btnResearch, met);
  if (txtWaterNeed) txtWaterNeed->color = dm()->Water() < waterNeed ? kShortRed : Color::white();
  if (txtPlantLevelNeed) {
    txtPlantLevelNeed->color = kShortRed;
    txtPlantLevelNeed->gameObject().SetActive(!met);
  }
  for (Image* image : imgToGrey)
    if (image) image->material = met ? nullptr : uic()->MtGrey2;
}

// The bar shows the share of time left: a 30-minute research with 900 seconds to go fills 900 /
// 1800 = 0.5. The gem price falls along with it.
void LabResearchUIElement::ShowCooldown() {
  const int level = labData->Level;
  gemNeed = GemsToSkip(gpr()->LabResearchDatabase, level, labData->Time);
  SetText(txtGemNeed, std::to_string(gemNeed));
  const int total = std::max(1, AtLevel(labDatabase->timeNeed, level)) * 60;
  if (imgProcessCooldown) imgProcessCooldown->SetFillAmount(static_cast<float>(labData->Time) / total);
  SetText(txtTimeCooldown, UIController::TimeSpanText(std::max(0, labData->Time)));
}

// Real time: the game is paused behind the lab.
Routine LabResearchUIElement::IUpdateCooldown() {
  for (;;) {
    co_await RealSeconds(1);
    InitData();
    if (labData->State != LabResearchState::Cooldown) co_return;
    // The numbers on the card hold still while tutorial content is showing; the loop itself goes
    // on.
    if (!tc()->TutContentShowing()) ShowCooldown();
  }
}

void LabResearchUIElement::OnClickResearch() {
  InitData();
  // A second press while one runs would pay twice; a track past its table has nothing to research.
  if (labData->State != LabResearchState::Waiting ||
      labData->Level >= static_cast<int>(labDatabase->timeNeed.size()))
    return;
  waterNeed = AtLevel(labDatabase->waterNeed, labData->Level);
  if (dm()->Water() < waterNeed) {
    if (ValueWaterPanel* water = uic()->ValueWaterPanel) water->OnOpen();
    return;
  }
  SetInteractable(btnResearch, false);
  // The table holds minutes and the record seconds: 90 becomes 5400.
  labData->Time = AtLevel(labDatabase->timeNeed, labData->Level) * 60;
  labData->State = LabResearchState::Cooldown;
  dm()->SetWater(dm()->Water() - waterNeed);
  Check();
  // Set after Check on purpose: the card just drawn still saw the flag unset, so the first
  // automatic research offers its free skip.
  if (!isManual) dm()->GD.DoneLabAutoTut = true;
}

void LabResearchUIElement::OnWatch() {
  SetInteractable(btnWatch, false);
  // When no video starts, the button is given back at once; after a watched one, Check does it if
  // the research is still running.
  if (!AdsManager::Instance()->ShowRewardVideo([this] { OnWatchDone(); })) SetInteractable(btnWatch, true);
}

void LabResearchUIElement::OnWatchDone() {
  InitData();
  // The research may have ended while the video played; its time is then left alone.
  if (labData->State != LabResearchState::Cooldown) return;
  labData->Time -= kVideoSeconds;  // the clock finishes it on its next tick at 0 or below
  Check();
}

void LabResearchUIElement::OnSkip() {
  InitData();
  if (labData->State != LabResearchState::Cooldown) return;
  // Priced again at the press, since the figure on the card can be out of date by the time it is
  // pressed.
  gemNeed = GemsToSkip(gpr()->LabResearchDatabase, labData->Level, labData->Time);
  if (dm()->Gem() < gemNeed) return;
  SetInteractable(btnSkip, false);
  dm()->SetGem(dm()->Gem() - gemNeed);
  trc()->LogSpendGem("lab_skip", gemNeed);
  labData->State = LabResearchState::Leveling;
  Check();
}

void LabResearchUIElement::OnSkipFree() {
  InitData();
  if (labData->State != LabResearchState::Cooldown) return;
  labData->State = LabResearchState::Leveling;
  Check();
}
