// The main screen's moving parts: the stage timeline, the chapter background, the hint hand, the drone's
// patrol and the breathing booster button.
#include <algorithm>
#include <string>

#include "battlefield/gameplay_controller.h"
#include "battlefield/grid_plant_controller.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/smart_pool.h"
#include "tables/game_play_resource.h"
#include "ui/ui_controller.h"

namespace {

constexpr float kTimelineHeight = 36;
constexpr Vector3 kDroneHome{-670, 540, 0};  // off the left edge of the canvas
constexpr float kDroneHeight = 540;
constexpr float kDronePatrolSeconds = 10;
constexpr double kBreathOn = 10, kBreathOff = 20;

// Loops `animation` from a clean track and rest pose.
void PlayLoop(SkeletonAnimation* view, const char* animation) {
  // A missing view is skipped, so callers pass optional nodes without checking. Without the clear
  // and the pose reset, slots changed by the previous animation could carry over into the new
  // loop.
  if (!view) return;
  view->ClearTracks();
  view->SetToSetupPose();
  view->SetAnimation(0, animation, true);
}

void Breathe(Animator* button, GameObject* effect, bool on) {
  if (button) button->Play(on ? "Breath" : "Breath None");
  if (effect) effect->SetActive(on);
}

}  // namespace

// CurrentStage counts from zero and the labels from one. Stage 107 gives p = 2, so the five nodes
// read 106 to 110 and the third, 108, is the current one.
void UIController::SetStageTimeline() {
  const int stage = gpc()->CurrentStage;
  const int p = stage % 5;

  int group = stage - p;
  // Boss icons go by groups of five stages and start again at stage 100. Stage 107 has group 105,
  // which becomes 5 and picks icon 1; the clamp holds groups beyond the list to its last icon.
  if (group > 99) group -= 100;
  const auto& icons = gpr()->SrIconEnemy;
  if (ImgBossIcon && !icons.empty())
    ImgBossIcon->sprite =
        icons[static_cast<size_t>(std::clamp(group / 5, 0, static_cast<int>(icons.size()) - 1))];

  if (ImgTimeline)
    ImgTimeline->rectTransform()->SetSize({kTimelineWidths[static_cast<size_t>(p)], kTimelineHeight});

  for (int i = 0; i < 5; ++i) {
    SkeletonAnimation* node = SkeStagesTimeline[static_cast<size_t>(i)];
    if (i == 4) {
      PlayLoop(node, "idle");
      PlayLoop(SkeTextBossIcon, "idle");
    } else if (node) {
      // The skin goes on before PlayLoop, whose pose reset then brings up the new skin's
      // attachments.
      node->SetSkin(i == p ? "current" : "passed");
      PlayLoop(node, i == p ? "star" : "idle");
    }
    if (Text* label = TxtStagesTimeline[static_cast<size_t>(i)])
      label->text = std::to_string(stage - p + i + 1);
  }
  // The boss node stars only on the stage just before it, and only once DidMeetBoss is set. This
  // comes after the loop because the loop has already put both boss skeletons on idle.
  const char* boss = p == 3 && dm()->GD.DidMeetBoss ? "star" : "idle";
  PlayLoop(SkeStagesTimeline[4], boss);
  PlayLoop(SkeTextBossIcon, boss);

  if (BtnBossBattle) BtnBossBattle->interactable = p != 4;
  if (Text* current = TxtStagesTimeline[static_cast<size_t>(p)]) {
    // The labels have fixed places in the row, so the current one supplies the x for the arrow and
    // the wave bar.
    const Vector3 at = current->transform().position();
    for (Transform* follower : {TfArrowCurrentStage, TfWaveTimeline}) {
      if (!follower) continue;
      const Vector3 was = follower->position();
      follower->SetPosition({at.x, was.y, was.z});  // slides along its own row
    }
  }
  if (TfWaveTimeline) TfWaveTimeline->gameObject().SetActive(p != 4);
}

void UIController::GenerateBGChapter() {
  auto* pool = Quorvane::Tools::SmartPool::Instance();
  if (BGGO && pool) {
    // The old background returns to the pool before the next is spawned, and BGGO is cleared so
    // that a failed spawn leaves no pointer to a despawned object.
    pool->Despawn(BGGO);
    BGGO = nullptr;
  }
  const auto& backgrounds = gpr()->PfBGChapters;
  const int chapter = dm()->Chapter();
  if (pool && BGHolder && !backgrounds.empty()) {
    const Prefab* prefab =
        backgrounds[static_cast<size_t>(std::clamp(chapter, 0, static_cast<int>(backgrounds.size()) - 1))];
    if (prefab) {
      BGGO = pool->Spawn(prefab, BGHolder->position());
      if (BGGO) {
        BGGO->transform().SetParent(BGHolder, false);
        BGGO->transform().SetLocalPosition({0, 0, 0});
        BGGO->transform().SetLocalScale({1, 1, 1});
      }
    }
  }
  // Chapter 0 has its own slot ground; every other chapter shares the second one.
  for (GridPlantController* slot : gpc()->GridPlants) {
    if (!slot) continue;
    if (slot->GOSlotBGChapter1) slot->GOSlotBGChapter1->SetActive(chapter == 0);
    if (slot->GOSlotBGChapter23) slot->GOSlotBGChapter23->SetActive(chapter != 0);
  }
}

void UIController::ShowHand(GridPlantController* from, GridPlantController* to) {
  HandFrom = from;
  HandTo = to;
  if (!TfHand || !from || !to) return;
  // The hand lives on the screen canvas, whose objects sit at true world positions: keep its own depth.
  const float z = TfHand->position().z;
  const Vector3 a = from->transform().position(), b = to->transform().position();
  TfHand->gameObject().SetActive(true);
  TfHand->SetPosition({a.x, a.y, z});
  // One tween at a time may move the hand. On a repeat this handle is the move that has just
  // finished.
  TShowHand.Kill();
  TShowHand = Tween::Move(*TfHand, {b.x, b.y, z}, 1);
  // Completion calls ShowHand again with the same pair, so the hint loops until CancelShowHand
  // kills the tween. Both positions are read anew on each pass.
  TShowHand.SetTarget(&TfHand->gameObject()).OnComplete([this, from, to] {
    TfHand->gameObject().SetActive(false);
    ShowHand(from, to);
  });
}

void UIController::CancelShowHand() {
  TShowHand.Kill();
  gpc()->TimeShowHand = 0;
  if (TfHand) TfHand->gameObject().SetActive(false);
  HandFrom = HandTo = nullptr;
}

void UIController::ShowDrone() {
  if (!TfDrone) return;
  TfDrone->gameObject().SetActive(true);
  TfDrone->SetLocalPosition(kDroneHome);
  // IShowDrone measures its patrol by this clock, so it is zeroed before the routine starts.
  TimeShowBird = 0;
  CShowBird.Stop();
  CShowBird = StartCoroutine(IShowDrone(), "UIController.IShowDrone");
}

// Cuts the patrol short without ResetShowDrone, which only a completed patrol calls. The drone
// keeps its last position until ShowDrone sends it home.
void UIController::StopDrone() {
  CShowBird.Stop();
  if (TfDrone) TfDrone->gameObject().SetActive(false);
}

Routine UIController::IShowDrone() {
  auto& random = Random::Cosmetic();
  // Both turning points are drawn once and kept for the whole patrol.
  const float left = static_cast<float>(random.Range(-420, -200));
  const float right = static_cast<float>(random.Range(200, 421));
  // A leg out and back always ends before the time limit is checked.
  do {
    co_await IFlyDrone(right);
    co_await IFlyDrone(left);
  } while (TimeShowBird < kDronePatrolSeconds);
  // Home lies beyond the left edge, so the drone flies out of view before it is hidden.
  co_await IFlyDrone(kDroneHome.x);
  TfDrone->gameObject().SetActive(false);
  gpc()->ResetShowDrone();
}

Routine UIController::IFlyDrone(float x) {
  const float dir = x > TfDrone->localPosition().x ? 1.0f : -1.0f;
  TfDrone->SetLocalScale({dir, 1, 1});
  // Multiplying by dir lets one test serve both directions: from 300 to -250, dir is -1 and 550 *
  // -1 is below zero, so the flight goes on. The min and max below stop the drone exactly on x,
  // which ends the loop. SpeedShowBird must be above zero, or a leg never ends.
  while ((TfDrone->localPosition().x - x) * dir < 0) {
    co_await NextFrame();
    const float dt = Time::deltaTime();
    // Adds up over all legs of a patrol; IShowDrone reads the sum between round trips.
    TimeShowBird += dt;
    Vector3 at = TfDrone->localPosition();
    at.x = dir > 0 ? std::min(x, at.x + SpeedShowBird * dt) : std::max(x, at.x - SpeedShowBird * dt);
    at.y = kDroneHeight;
    TfDrone->SetLocalPosition(at);
  }
}

void UIController::ShowBanner(GameObject* banner, bool shown) {
  if (banner) banner->SetActive(shown);
}

bool UIController::BannerShown(const GameObject* banner) {
  return banner && banner->activeSelf();
}

void UIController::PlayWarningBoss(std::string_view animation) {
  if (animation != "start" || !AnimWarningBoss) return;
  ShowBanner(AnimWarningBoss, true);
  // Drops the hide still pending from an earlier warning. With warnings at 0 and 1.5 seconds, the
  // banner goes at 3.5 and not at 2.
  Tween::Kill(AnimWarningBoss);
  Tween::DelayedCall(2, [this] { ShowBanner(AnimWarningBoss, false); }).SetTarget(AnimWarningBoss);
}

void UIController::PlayCloud(std::string_view animation) {
  ShowBanner(SkeCloud, animation == "in");
}

void UIController::ShowBtn() {
  CShowBtn.Stop();
  CShowBtn = StartCoroutine(IShowBtn(), "UIController.IShowBtn");
  ShowingBtn = true;
}

Routine UIController::IShowBtn() {
  // The button is chosen once per ShowBtn call. The loop has no exit of its own and runs until
  // CShowBtn is stopped.
  const bool angry = Random::Cosmetic().Range(0, 2) == 0;
  Animator* button = angry ? AnimAngryBtn : AnimFastGenBtn;
  GameObject* effect = angry ? GOEffectAngryBtn : GOEffectFastGenBtn;
  for (;;) {
    Breathe(button, effect, true);
    co_await Seconds(kBreathOn);
    Breathe(button, effect, false);
    co_await Seconds(kBreathOff);
  }
}

void UIController::StopShowBtn() {
  CShowBtn.Stop();
  ShowingBtn = false;
  // The choice is local to the routine, so both buttons are put to rest.
  Breathe(AnimAngryBtn, GOEffectAngryBtn, false);
  Breathe(AnimFastGenBtn, GOEffectFastGenBtn, false);
}
