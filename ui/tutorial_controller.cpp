// The tutorial chains: showing a step over the screen, and each step's handler doing the real action.
#include "ui/tutorial_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "ads/ads_manager.h"
#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "battlefield/trash_can.h"
#include "engine/game_object.h"
#include "engine/input/input_queue.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "player/data_manager.h"
#include "shell/language.h"
#include "tables/game_play_resource.h"
#include "ui/angry_panel.h"
#include "ui/auto_merge_panel.h"
#include "ui/claim_lose_panel.h"
#include "ui/claim_unlock_plant_panel.h"
#include "ui/claim_win_panel.h"
#include "ui/double_rich_panel.h"
#include "ui/drone_panel.h"
#include "ui/fast_gen_panel.h"
#include "ui/lab_research_panel.h"
#include "ui/lab_research_ui_element.h"
#include "ui/map_select_panel.h"
#include "ui/mission_panel.h"
#include "ui/money_tree_panel.h"
#include "ui/rate_panel.h"
#include "ui/shop_panel.h"
#include "ui/shop_ui_controller.h"
#include "ui/slow_down_panel.h"
#include "ui/tutorial_item.h"
#include "ui/ui_controller.h"
#include "ui/unlock_slot_panel.h"

namespace {

// Runs guided steps over the game screen, one at a time. Show ends the current step and
// HardTutSetup builds the next from its template; the step's tap handler then does the real action
// and shows the following one, until FinishChain clears the screen. Steps that need a drag have no
// tap handler and move on when the battlefield reports a merge, a move or a throw. CurrentTut is
// set while a step is up, and a booster or lab chain asked for meanwhile waits in pendingChain_
// until Update can start it. Those chains also check a done flag in the player's record.
constexpr float kHandDrop = 0.5f;        // world units below a button's centre for the fingertip
constexpr float kTargetMargin = 24;      // canvas units of highlight around a button
constexpr float kFrameWidth = 8;         // the highlight's bright edge
constexpr float kGridMargin = 20;        // around the slots the drag steps highlight
constexpr float kTrashHoleSize = 230;    // the trash can's highlight, canvas units
constexpr float kHoleExtendLift = 1.0f;  // world units above the plant to discard

bool IsOpen(const PanelUIController* panel) {
  return panel && panel->IsOpen;
}

// The rectangle in the canvas's own units (origin at its centre).
Rect CanvasRect(RectTransform& rect, const Canvas& canvas) {
  // Pending layout is applied first; without it the corners could still be those from before a
  // change made in this frame.
  Canvas::ForceUpdateCanvases();
  const std::array<Vector3, 4> corners = rect.GetWorldCorners();
  // Corners 0 and 2 are opposite each other. The minimum and the absolute difference give a proper
  // rectangle whichever of them comes out lower.
  const Vector2 low = canvas.WorldToCanvas(corners[0]), high = canvas.WorldToCanvas(corners[2]);
  return {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
          std::abs(high.y - low.y)};
}

// Centre anchors and a lower-left pivot make x and y the lower-left corner measured from the
// canvas centre, the same units CanvasRect returns. A negative size becomes 0, so a strip beside a
// hole that reaches past the screen edge simply vanishes.
void Place(Image* image, float x, float y, float width, float height) {
  if (!image) return;
  RectTransform* rect = RectTransform::Of(image->gameObject());
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetPivot({0, 0});
  rect->SetSize({std::max(0.0f, width), std::max(0.0f, height)});
  rect->SetAnchoredPosition({x, y});
}

void Raise(RectTransform* rect, float by) {
  if (rect) rect->SetAnchoredPosition(rect->anchoredPosition() + Vector2{0, by});
}

}  // namespace

// ---- showing a step ----

std::string TutorialController::StepText(std::string_view key) {
  std::string text = Language::GetKey(key);
  // The texts write a line break as two characters, a backslash and an n. Each pair becomes one
  // real break, and the search goes on right behind it.
  for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
    text.replace(at, 2, "\n");
  return text;
}

bool TutorialController::TutContentShowing() const {
  return TutContent && TutContent->activeInHierarchy();
}

bool TutorialController::IsCurrentTut(const char* id) const {
  return CurrentTut && CurrentTut->ID == id;
}

// Clears the screen for a step. A booster's panel stays open for its own second step, whose button
// lies inside it: AngryTut2 keeps AngryPanel and closes the other three. The win and lose panels
// are left through their claim button's handler instead of OnClose. The lab and new-plant panels
// are not touched, because steps work inside them.
void TutorialController::ClosePanelsFor(const TutorialItem& step) {
  UIController* ui = uic();
  if (IsOpen(ui->DronePanel)) ui->DronePanel->OnClose();
  const std::pair<PanelUIController*, const char*> boosters[] = {{ui->AngryPanel, "AngryTut2"},
                                                                 {ui->AutoMergePanel, "AutoMergeTut2"},
                                                                 {ui->DoubleRichPanel, "DoubleRichTut2"},
                                                                 {ui->FastGenPanel, "FastGenTut2"}};
  for (auto [panel, own] : boosters)
    if (IsOpen(panel) && step.ID != own) panel->OnClose();
  if (IsOpen(ui->ShopUIController)) ui->ShopUIController->OnClose();
  if (IsOpen(ui->ShopPanel)) ui->ShopPanel->OnClose();
  if (IsOpen(ui->RatePanel)) ui->RatePanel->OnClose();
  if (IsOpen(ui->ClaimLosePanel)) ui->ClaimLosePanel->OnClaimBtn();
  if (IsOpen(ui->ClaimWinPanel)) ui->ClaimWinPanel->OnClaimBtn();
  if (IsOpen(ui->UnlockSlotPanel)) ui->UnlockSlotPanel->OnClose();
  if (IsOpen(ui->MissionPanel)) ui->MissionPanel->OnClose();
  if (IsOpen(ui->MoneyTreePanel)) ui->MoneyTreePanel->OnClose();
  if (IsOpen(ui->MapSelectPanel)) ui->MapSelectPanel->OnClose();
}

// Finds the button a step points at. Null means that the template's own placement stands, either
// because the step follows no button or because the panel or lab element holding it is missing.
Button* TutorialController::TargetOf(const TutorialItem& step) const {
  UIController* ui = uic();
  const std::string& id = step.ID;
  LabResearchPanel* lab = ui->LabResearchPanel;
  if (id == "AngryTut1") return ui->BtnAngry;
  if (id == "FastGenTut1") return ui->BtnFastGen;
  if (id == "DoubleRichTut1") return ui->BtnDoubleRich;
  if (id == "AutoMergeTut1") return ui->BtnAutoMerge;
  if (id == "LabTut1" || id == "LabAutoTut1") return ui->BtnLab;
  if (id == "LabTut2") return lab && lab->labManual ? lab->labManual->btnResearch : nullptr;
  if (id == "LabTut3") return lab && lab->labManual ? lab->labManual->btnSkipFree : nullptr;
  if (id == "LabAutoTut2") return lab && lab->labAuto ? lab->labAuto->btnResearch : nullptr;
  if (id == "LabAutoTut3") return lab && lab->labAuto ? lab->labAuto->btnSkipFree : nullptr;
  // The template places these over the panel's button; following the button keeps them on it.
  if (id == "AngryTut2") return ui->AngryPanel ? ui->AngryPanel->BtnAngryFree : nullptr;
  if (id == "DoubleRichTut2") return ui->DoubleRichPanel ? ui->DoubleRichPanel->BtnDoubleRichFree : nullptr;
  if (id == "AutoMergeTut2") return ui->AutoMergePanel ? ui->AutoMergePanel->BtnAutoMergeFree : nullptr;
  if (id == "FastGenTut2") return ui->FastGenPanel ? ui->FastGenPanel->BtnFree : nullptr;
  if (id == "HardTut4") return ui->ClaimUnlockPlantPanel ? ui->ClaimUnlockPlantPanel->BtnClaim : nullptr;
  return nullptr;
}

void TutorialController::MoveOnto(TutorialItem& step, const Button& target) {
  // The panel may have been opened by the same tap that shows this step, so its layout is brought
  // up to date before the button's position is read.
  Canvas::ForceUpdateCanvases();
  const Vector3 at = target.transform().position();
  if (step.RectTransform) {
    // The margin is the total for both sides: a button of 200 by 80 gives a highlight of 224 by
    // 104.
    if (RectTransform* own = RectTransform::Of(target.gameObject()))
      step.RectTransform->SetSize(own->size() + Vector2{kTargetMargin, kTargetMargin});
    // Only x and y follow the button; the step keeps its own depth. The same goes for the hand
    // below.
    const float z = step.RectTransform->transform().position().z;
    step.RectTransform->transform().SetPosition({at.x, at.y, z});
  }
  if (RTHand) {
    const float z = RTHand->transform().position().z;
    RTHand->transform().SetPosition({at.x, at.y - kHandDrop, z});
  }
}

// The real buttons can stay locked during the first game, because the step's own button takes the
// tap and its handler calls OnAddPlant directly.
void TutorialController::LockForHardTut() {
  UIController* ui = uic();
  ui->DisableAllButtons();
  if (ui->BtnAddPlant) ui->BtnAddPlant->interactable = false;
}

// Puts one step on the screen, for the booster, lab and discard steps as well as the first game's.
// It returns null, with CurrentTut unchanged, when the template is missing or is not a step. The
// placing order matters: template layout first, then the lift for the bottom bar, then the step's
// own target, and the shadow last. Callers other than Show must make sure that no step is up,
// since this method does not end the old one.
TutorialItem* TutorialController::HardTutSetup(const Prefab* tmpl, std::function<void()> onTap) {
  if (!tmpl || !TutHolder) {
    Debug::LogError("Tutorial: a step has no template");
    return nullptr;
  }
  GameObject* live = tmpl->Instantiate({}, 0, &TutHolder->gameObject());
  auto* step = live->GetComponent<TutorialItem>();
  if (!step) {
    Debug::LogError("Tutorial: the template " + tmpl->name() + " is not a step");
    GameObject::Destroy(live);
    return nullptr;
  }
  CurrentTut = step;
  Trace::Event("tutorial " + step->ID);
  ClosePanelsFor(*step);

  if (TutContent) TutContent->SetActive(true);
  if (onTap && step->BtnClick) step->BtnClick->onClick.AddListener(std::move(onTap));

  RectTransform* rect = step->RectTransform;
  // PosHand and PosText are applied as anchored positions, so the hand and the text first take the
  // highlight's anchors and pivot; with others the same numbers would land elsewhere.
  for (RectTransform* follower : {RTHand, RTText}) {
    if (!follower || !rect) continue;
    follower->SetAnchors(rect->anchorMin(), rect->anchorMax());
    follower->SetPivot(rect->pivot());
  }
  if (RTHand) RTHand->SetAnchoredPosition(step->PosHand);
  if (RTText) RTText->SetAnchoredPosition(step->PosText);

  // The layouts assume the bar at rest; a banner under it lifts the whole step with it.
  UIController* ui = uic();
  // A bar 100 units above its rest position moves the highlight, the hand and the text up by 100.
  // With a panel open there is no lift.
  const float lift = ui->RtBottomUI ? ui->RtBottomUI->anchoredPosition().y - BottomBarRestY : 0;
  if (lift != 0 && !ui->PanelOpen()) {
    Raise(rect, lift);
    Raise(RTHand, lift);
    Raise(RTText, lift);
  }

  // With this off, touches pass the shadow and the step's button and reach the battlefield, which
  // the drag steps need.
  auto catchTouches = [step, this](bool on) {
    if (ImgShadow) ImgShadow->raycastTarget = on;
    if (Image* target = step->BtnClick ? step->BtnClick->gameObject().GetComponent<Image>() : nullptr)
      target->raycastTarget = on;
  };
  // The shadow and the hand are shared by the steps, and a drag step may have left them off, so
  // each step starts with both on.
  catchTouches(true);
  if (RTHand) RTHand->gameObject().SetActive(true);

  const std::string& id = step->ID;
  if (id == "TrashTut") {
    if (RTHand) RTHand->gameObject().SetActive(false);
    catchTouches(false);
    ui->DisableAllButtons();
    ShowingTrashTut = true;
    // The highlight is laid over the trash slot at a fixed size, keeping its own depth.
    if (GridPlantController* can = gpc()->TrashGridPlant; can && rect) {
      rect->SetSize({kTrashHoleSize, kTrashHoleSize});
      const float z = rect->transform().position().z;
      const Vector3 at = can->transform().position();
      rect->transform().SetPosition({at.x, at.y, z});
    }
  } else if (id == "HardTut3" || id == "HardTut5") {
    catchTouches(false);
    if (RTHand) RTHand->gameObject().SetActive(false);
    // The drag happens on the grid: the highlight covers the unlocked slots.
    if (rect) {
      const Canvas* canvas = Canvas::Of(rect->gameObject());
      Rect grid{};
      bool any = false;
      const int unlocked = dm()->GD.SlotUnlockedCount;
      // The loop stops at the unlocked count or the end of the slot list, whichever comes first.
      for (int i = 0; i < unlocked && static_cast<size_t>(i) < gpc()->GridPlants.size(); ++i) {
        GridPlantController* slot = gpc()->GridPlants[static_cast<size_t>(i)];
        if (!slot || !canvas) continue;
        const Vector2 c = canvas->WorldToCanvas(slot->transform().position());
        // Each slot counts as a square reaching 100 + 20 = 120 units from its centre. Slots
        // centred at (0, 0) and (200, 0) join into x from -120 to 320, a highlight of 440 by 240.
        const float half = 100 + kGridMargin;
        const Rect r{c.x - half, c.y - half, 2 * half, 2 * half};
        // The first slot replaces the empty rectangle; otherwise the canvas centre would be drawn
        // into the union even when no slot is near it.
        if (!any) grid = r;
        const float x0 = std::min(grid.x, r.x), y0 = std::min(grid.y, r.y);
        const float x1 = std::max(grid.x + grid.width, r.x + r.width);
        const float y1 = std::max(grid.y + grid.height, r.y + r.height);
        grid = {x0, y0, x1 - x0, y1 - y0};
        any = true;
      }
      if (any && canvas) {
        rect->SetSize({grid.width, grid.height});
        const Vector3 centre = canvas->CanvasToWorld({grid.x + grid.width / 2, grid.y + grid.height / 2});
        const float z = rect->transform().position().z;
        rect->transform().SetPosition({centre.x, centre.y, z});
      }
    }
    if (id == "HardTut3") {
      gpc()->ShowHand();
    } else {
      // The hand shows a drag from the first occupied slot to the slot at index 3. With no plant,
      // or fewer than four slots, no hand is asked for.
      GridPlantController* from = nullptr;
      for (GridPlantController* slot : gpc()->GridPlants)
        if (slot && slot->CurrentPlant()) {
          from = slot;
          break;
        }
      if (from && gpc()->GridPlants.size() > 3) ui->ShowHand(from, gpc()->GridPlants[3]);
    }
  } else if (id == "HardTut4") {
    // Without this the panel could claim by itself before the tap this step waits for.
    if (ui->ClaimUnlockPlantPanel) ui->ClaimUnlockPlantPanel->StopAutoClaim();
  }
  // Comes after the template placement and the lift, so the button's real position has the last
  // word.
  if (Button* target = TargetOf(*step)) MoveOnto(*step, *target);

  if (step->IsHardTut()) LockForHardTut();
  // Remembered so that Update can set the time scale back to 0 if something starts the game under
  // the step.
  holdPause_ = step->PausesGame();
  if (holdPause_) Time::SetTimeScale(0);
  if (TxtTutText) TxtTutText->text = StepText(step->TextTut);
  // Measured last, when the highlight has its final size and place.
  LayShadow();
  return step;
}

// Covers the screen around the highlight with four strips and a bright frame, leaving the
// highlight itself clear. It measures afresh on each call, so the cover follows a highlight that
// moves. The strips and the frame are each placed only when exactly four images are set.
void TutorialController::LayShadow() {
  const Canvas* canvas = TutContent ? Canvas::Of(*TutContent) : nullptr;
  if (!CurrentTut || !CurrentTut->RectTransform || !canvas) return;
  const Rect hole = CanvasRect(*CurrentTut->RectTransform, *canvas);
  const Vector2 size = canvas->size();
  const float left = -size.x / 2, bottom = -size.y / 2, right = size.x / 2, top = size.y / 2;
  if (ImgShades.size() == 4) {
    // On a canvas of 1000 by 2000 with a hole of 200 by 100 at (-100, -50), the strip above starts
    // at y 50 and is 950 high, and the left and right strips are each 400 wide and 100 high.
    Place(ImgShades[0], left, hole.y + hole.height, size.x, top - hole.y - hole.height);  // above
    Place(ImgShades[1], left, bottom, size.x, hole.y - bottom);                           // below
    Place(ImgShades[2], left, hole.y, hole.x - left, hole.height);                        // left
    Place(ImgShades[3], hole.x + hole.width, hole.y, right - hole.x - hole.width, hole.height);
  }
  if (ImgFrames.size() == 4) {
    const float w = kFrameWidth;
    // The upper and lower bars are longer by one frame width at each end, so they fill the
    // corners; the side bars cover just the hole's height.
    Place(ImgFrames[0], hole.x - w, hole.y + hole.height, hole.width + 2 * w, w);
    Place(ImgFrames[1], hole.x - w, hole.y - w, hole.width + 2 * w, w);
    Place(ImgFrames[2], hole.x - w, hole.y, w, hole.height);
    Place(ImgFrames[3], hole.x + hole.width, hole.y, w, hole.height);
  }
}

// Ends the step but leaves TutContent on, so the cover stays up between two steps of a chain;
// FinishChain takes it away. With no current step it only clears the pause flag.
void TutorialController::FinishStep() {
  if (CurrentTut) {
    // Gone from the screen now; the object itself goes at the end of the frame.
    CurrentTut->gameObject().SetActive(false);
    GameObject::Destroy(&CurrentTut->gameObject());
  }
  // Cleared at once, although the object lives until the end of the frame, so the next step or a
  // chain check sees the place as free.
  CurrentTut = nullptr;
  holdPause_ = false;
}

void TutorialController::FinishChain() {
  FinishStep();
  if (TutContent) TutContent->SetActive(false);
  if (RTHand) RTHand->gameObject().SetActive(false);
}

// A null onTap is for the steps finished by a drag, which OnPlantMerged or OnPlantMoved ends.
void TutorialController::Show(const Prefab* tmpl, void (TutorialController::*onTap)()) {
  FinishStep();
  if (onTap)
    HardTutSetup(tmpl, [this, onTap] { (this->*onTap)(); });
  else
    HardTutSetup(tmpl);
}

// Tells whether a panel is open that the steps can neither close nor work in. The lab and
// new-plant panels are on the list although ClosePanelsFor leaves them open, because chains have
// steps inside them. A panel missing from the list, such as the slow-down's, holds a chain back
// for as long as it is open.
bool TutorialController::PanelInTheWay() const {
  UIController* ui = uic();
  // What the steps close, and the panels the chains open themselves.
  const PanelUIController* handled[] = {ui->DronePanel,       ui->AngryPanel,
                                        ui->AutoMergePanel,   ui->DoubleRichPanel,
                                        ui->FastGenPanel,     ui->ShopUIController,
                                        ui->ShopPanel,        ui->ClaimLosePanel,
                                        ui->ClaimWinPanel,    ui->UnlockSlotPanel,
                                        ui->MissionPanel,     ui->MapSelectPanel,
                                        ui->LabResearchPanel, ui->ClaimUnlockPlantPanel,
                                        ui->RatePanel,        ui->MoneyTreePanel};
  for (const PanelUIController* panel : ui->Panels)
    if (panel->IsOpen && std::find(std::begin(handled), std::end(handled), panel) == std::end(handled))
      return true;
  return false;
}

bool TutorialController::CanStart(const std::vector<const Prefab*>& chain, size_t steps, const char* name,
                                  void (TutorialController::*show)()) {
  // Checking the length up front lets the tap handlers index the later steps without a test of
  // their own.
  if (chain.size() < steps) {
    Debug::LogError(std::string("Tutorial: the ") + name + " chain has too few steps");
    return false;
  }
  if (CurrentTut || PanelInTheWay()) {
    // Covering a panel the step cannot deal with would leave the player stuck in it.
    Debug::Log(std::string("Tutorial: ") + name + " waits for the screen to be free");
    // There is one place for a waiting chain, so a later one that has to wait replaces it.
    pendingChain_ = show;
    return false;
  }
  return true;
}

void TutorialController::Update() {
  if (!CurrentTut) {
    if (pendingChain_ && !PanelInTheWay()) {
      // The place is emptied before the call, because the chain's method goes through CanStart and
      // may store itself again; emptying it afterwards would erase that.
      const auto show = std::exchange(pendingChain_, nullptr);
      (this->*show)();
    }
    return;
  }
  // Closing a panel under the step would start the game again.
  if (holdPause_ && Time::timeScale() != 0) Time::SetTimeScale(0);
  // The plants bought for the merge may land after the step showed; the hint follows once they are in.
  if (CurrentTut->ID == "HardTut3" && !uic()->HandFrom && !Input::GetPointer()) gpc()->ShowHand();
  // Done again each frame, so that the cover stays around a highlight that moves.
  LayShadow();
}

// ---- the first game ----

void TutorialController::StartHardTut() {
  HardTutStarted = true;
  Debug::Log("Tutorial: guided start");
  // The main screen collects its buttons on its first frame; the locks come after that.
  StartCoroutine(IStartHardTut(), "TutorialController.IStartHardTut");
}

Routine TutorialController::IStartHardTut() {
  co_await NextFrame();
  co_await NextFrame();
  // The handlers of the first game use the fixed indices 0 to 6, and this one test covers them.
  if (Tutorials.size() < 7) {
    Debug::LogError("Tutorial: the first game needs seven steps");
    co_return;
  }
  // A first game left midway spent gold on plants it does not keep: the pair for the merge stays
  // affordable, or the merge step could never be reached.
  const double need = MergePairCost();
  // Gold is only ever raised here; a player with more keeps it.
  if (dm()->Gold() < need) dm()->SetGold(need);
  Show(Tutorials[0], &TutorialController::HardTut1Click);
}

// Works out the gold for two quick-buys in a row, the second dearer by the level's growth factor.
// A first price of 100 with a growth of 1.5 gives 100 + 150 = 250, returned as 251. A level past
// the growth table counts with a factor of 1.
double TutorialController::MergePairCost() const {
  // The level quick-buy sells, as the main screen picks it.
  int level = dm()->HighestCanBuyLevelPlant();
  if (level == 0) level = dm()->QuickBuyLevelPlant();
  const std::vector<float>& next = gpr()->PlantDatabase.CostNext;
  const float growth = static_cast<size_t>(level) < next.size() ? next[static_cast<size_t>(level)] : 1;
  const double first = gpc()->PlantPrice(level);
  // Whole gold above the sum: the two prices are rounded on their own.
  return std::ceil(first + first * static_cast<double>(growth)) + 1;
}

void TutorialController::HardTut1Click() {
  uic()->OnAddPlant();
  Show(Tutorials[1], &TutorialController::HardTut2Click);
}

void TutorialController::HardTut2Click() {
  // This second purchase completes the pair for the merge. The next step has no tap handler;
  // OnPlantMerged ends it.
  uic()->OnAddPlant();
  Show(Tutorials[2], nullptr);
}

void TutorialController::HardTut3Done() {
  // The old hint goes first, since the step shown below may put up a hand of its own.
  uic()->CancelShowHand();
  // A first game started again has met this plant level already: no new-plant panel to claim.
  const ClaimUnlockPlantPanel* panel = uic()->ClaimUnlockPlantPanel;
  if (panel && panel->IsOpen)
    Show(Tutorials[3], &TutorialController::HardTut4Click);
  else
    Show(Tutorials[4], nullptr);
}

void TutorialController::HardTut4Click() {
  // Tested again, because the panel was open when the step was shown but may have closed since.
  if (ClaimUnlockPlantPanel* panel = uic()->ClaimUnlockPlantPanel; panel && panel->IsOpen)
    panel->OnClaimBtn();
  Show(Tutorials[4], nullptr);
}

void TutorialController::HardTut5Done() {
  uic()->CancelShowHand();
  Show(Tutorials[5], &TutorialController::HardTut6Click);
}

void TutorialController::HardTut6Click() {
  uic()->OnAddPlant();
  Show(Tutorials[6], &TutorialController::HardTut7Click);
}

void TutorialController::HardTut7Click() {
  uic()->OnAddPlant();
  // The flag is set and saved before the normal game is started, so what follows already finds the
  // first game done.
  dm()->GD.DoneHardTut = true;
  dm()->Save(true);
  FinishChain();
  Debug::Log("Tutorial: the first game is done");
  gpc()->FirstStart();
  AdsManager::Instance()->LoadBanner();
  // The buttons come back after FinishChain has removed the step, undoing the lock the first
  // game's steps put on them.
  uic()->EnableAllButtons();
}

// ---- discarding a plant ----

void TutorialController::ShowTrashTut(Vector3 position) {
  if (!TrashTut) {
    Debug::LogError("Tutorial: no discard step");
    return;
  }
  // Unlike the chains that use CanStart, this request is dropped and not kept for later while
  // another step is up.
  if (CurrentTut) return;
  // The can is switched on before the setup, which lays the highlight over the trash slot.
  if (TrashCan* can = TrashCan::Find()) can->TurnOnTrash();
  TutorialItem* step = HardTutSetup(TrashTut);
  // The second opening is optional: a template without it still shows its step.
  if (!step || !step->TfHoleExtend) return;
  step->TfHoleExtend->gameObject().SetActive(true);
  const float z = step->TfHoleExtend->transform().position().z;
  step->TfHoleExtend->transform().SetPosition({position.x, position.y + kHoleExtendLift, z});
}

// Undoes what the setup did for this step: the ShowingTrashTut mark and the disabled buttons.
void TutorialController::TrashTutDone() {
  dm()->GD.DoneTrashTut = true;
  dm()->Save();
  FinishChain();
  ShowingTrashTut = false;
  CurrentTrashTutPlant = nullptr;
  uic()->EnableAllButtons();
}

// ---- boosters ----

void TutorialController::ShowAngryTut() {
  // The done flag is tested before CanStart, so a finished chain is never put in the waiting
  // place. Update calls this method again for a chain that waited, and the flag may have been set
  // by then.
  if (dm()->GD.DoneAngryTut || !CanStart(AngryTuts, 2, "angry", &TutorialController::ShowAngryTut)) return;
  Show(AngryTuts[0], &TutorialController::AngryTut1Click);
}

void TutorialController::AngryTut1Click() {
  // Opened before Show, because the second step is placed on a button inside this panel.
  if (AngryPanel* panel = uic()->AngryPanel) panel->OnOpen(true);
  Show(AngryTuts[1], &TutorialController::AngryTut2Click);
}

void TutorialController::AngryTut2Click() {
  // The step goes first, so that when the panel closes and the game runs again there is no step
  // left for Update to pause it for.
  FinishChain();
  if (AngryPanel* panel = uic()->AngryPanel) panel->OnBuyFree();
  GameData& gd = dm()->GD;
  gd.DoneAngryTut = true;
  gd.DoneAngryTutStage = gd.CurrentStage;
  dm()->Save();
}

void TutorialController::ShowFastGenTut() {
  if (dm()->GD.DoneFastGenTut ||
      !CanStart(FastGenTuts, 2, "fast generation", &TutorialController::ShowFastGenTut))
    return;
  // Placed after the checks, so a chain that is refused changes nothing on the main screen, and
  // before Show, which lays the highlight on BtnFastGen.
  uic()->ShowBtnFastGift();
  Show(FastGenTuts[0], &TutorialController::FastGenTut1Click);
}

void TutorialController::FastGenTut1Click() {
  if (FastGenPanel* panel = uic()->FastGenPanel) panel->OnOpenFree();
  Show(FastGenTuts[1], &TutorialController::FastGenTut2Click);
}

void TutorialController::FastGenTut2Click() {
  // With CurrentTut still set, CanStart would hold back the auto-merge chain that the free use
  // leads to.
  FinishChain();
  // The free use sets the flag and leads on to the auto-merge tutorial.
  if (FastGenPanel* panel = uic()->FastGenPanel) panel->OnBuyDone(true);
  dm()->GD.DoneFastGenTut = true;
  dm()->Save();
}

void TutorialController::ShowAutoMergeTut() {
  if (dm()->GD.DoneAutoMergeTut ||
      !CanStart(AutoMergeTuts, 2, "auto-merge", &TutorialController::ShowAutoMergeTut))
    return;
  Show(AutoMergeTuts[0], &TutorialController::AutoMergeTut1Click);
}

void TutorialController::AutoMergeTut1Click() {
  // The free panel has to be open before the second step looks for its button.
  if (AutoMergePanel* panel = uic()->AutoMergePanel) panel->OnOpen(true);
  Show(AutoMergeTuts[1], &TutorialController::AutoMergeTut2Click);
}

void TutorialController::AutoMergeTut2Click() {
  FinishChain();
  if (AutoMergePanel* panel = uic()->AutoMergePanel) panel->OnBuyFree();
  dm()->GD.DoneAutoMergeTut = true;
  dm()->Save();
}

void TutorialController::ShowDoubleRichTut() {
  if (dm()->GD.DoneDoubleRichTut ||
      !CanStart(DoubleRichTuts, 2, "double rich", &TutorialController::ShowDoubleRichTut))
    return;
  Show(DoubleRichTuts[0], &TutorialController::DoubleRichTut1Click);
}

void TutorialController::DoubleRichTut1Click() {
  if (DoubleRichPanel* panel = uic()->DoubleRichPanel) panel->OnOpen(true);
  Show(DoubleRichTuts[1], &TutorialController::DoubleRichTut2Click);
}

void TutorialController::DoubleRichTut2Click() {
  // As in the other booster chains, the step is gone before the panel's free use runs.
  FinishChain();
  if (DoubleRichPanel* panel = uic()->DoubleRichPanel) panel->OnBuyFree();
  GameData& gd = dm()->GD;
  gd.DoneDoubleRichTut = true;
  gd.DoneDoubleRichTutStage = gd.CurrentStage;
  dm()->Save();
}

// ---- the lab ----

void TutorialController::ShowLabTut() {
  // The lab chains have three steps: open the lab, start a research, skip its wait.
  if (dm()->GD.DoneLabTut || !CanStart(LabTuts, 3, "lab", &TutorialController::ShowLabTut)) return;
  Show(LabTuts[0], &TutorialController::LabTut1Click);
}

void TutorialController::LabTut1Click() {
  if (LabResearchPanel* lab = uic()->LabResearchPanel) lab->OnOpen();
  Show(LabTuts[1], &TutorialController::LabTut2Click);
}

void TutorialController::LabTut2Click() {
  LabResearchPanel* lab = uic()->LabResearchPanel;
  // The research is started before the third step is shown, because that step points at its free
  // skip button.
  if (lab && lab->labManual) lab->labManual->OnClickResearch();
  Show(LabTuts[2], &TutorialController::LabTut3Click);
}

void TutorialController::LabTut3Click() {
  FinishChain();
  // Set before the skip, so a call to ShowLabTut made during it would return at once.
  dm()->GD.DoneLabTut = true;
  LabResearchPanel* lab = uic()->LabResearchPanel;
  if (lab && lab->labManual) lab->labManual->OnSkipFree();
  dm()->Save();
}

// Offers the automatic lab's chain once the player can really start that research: the stage must
// be 5 or higher, and the shop level and the water must meet the table's entry for the current
// research level. Otherwise it does nothing, and it has to be called again later.
void TutorialController::CheckShowLabAutotut() {
  const GameData& gd = dm()->GD;
  if (gd.DoneLabAutoTut || gd.CurrentStage <= 4) return;
  const LabResearchSingleDatabase& table = gpr()->LabResearchDatabase.Auto;
  const int level = gd.LabResearch.Auto.Level;
  // The table's condition is lowered by one before the comparison: an entry of 10 is met from shop
  // level 9.
  if (dm()->ShopLevelPlant() < LabResearchUIElement::AtLevel(table.conditionLevel, level) - 1) return;
  if (dm()->Water() < LabResearchUIElement::AtLevel(table.waterNeed, level)) return;
  ShowLabAutoTut();
}

void TutorialController::ShowLabAutoTut() {
  if (dm()->GD.DoneLabAutoTut ||
      !CanStart(LabAutoTuts, 3, "automatic lab", &TutorialController::ShowLabAutoTut))
    return;
  Show(LabAutoTuts[0], &TutorialController::LabAutoTut1Click);
}

void TutorialController::LabAutoTut1Click() {
  // Opened first, as the second step is placed on the research button inside the lab.
  if (LabResearchPanel* lab = uic()->LabResearchPanel) lab->OnOpen();
  Show(LabAutoTuts[1], &TutorialController::LabAutoTut2Click);
}

void TutorialController::LabAutoTut2Click() {
  LabResearchPanel* lab = uic()->LabResearchPanel;
  // Starting the automatic research sets its flag; the free skip is still offered on this opening.
  if (lab && lab->labAuto) lab->labAuto->OnClickResearch();
  Show(LabAutoTuts[2], &TutorialController::LabAutoTut3Click);
}

void TutorialController::LabAutoTut3Click() {
  FinishChain();
  // Set before the skip, as in the manual lab's chain, so this chain cannot be started again from
  // within it.
  dm()->GD.DoneLabAutoTut = true;
  LabResearchPanel* lab = uic()->LabResearchPanel;
  if (lab && lab->labAuto) lab->labAuto->OnSkipFree();
  dm()->Save();
}

// ---- the battlefield's moves ----

void TutorialController::OnPlantMerged() {
  // Merges made outside this step are ignored, so the battlefield can report them without knowing
  // about the tutorial.
  if (IsCurrentTut("HardTut3")) HardTut3Done();
}

void TutorialController::OnPlantMoved() {
  // Moves count only during the step that teaches them; the handler then leads to the next
  // purchase.
  if (IsCurrentTut("HardTut5")) HardTut5Done();
}

void TutorialController::OnPlantThrown() {
  // The step's ID is the test here, so a throw at another time does not set the done flag.
  if (IsCurrentTut("TrashTut")) TrashTutDone();
}
