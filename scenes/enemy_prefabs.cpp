// Zombie, damage-number and death-effect builders.
#include "scenes/enemy_prefabs.h"

#include "battlefield/enemy_controller.h"
#include "battlefield/gameplay_controller.h"
#include "engine/animation/bone_follower.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/particle_system.h"
#include "engine/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/battlefield_prefabs.h"
#include "scenes/scene_kit.h"
#include "scenes/zombie_path.h"

namespace EnemyPrefabs {

namespace {

// Assembles the zombie and the two effects that go with it. The zombie gets a skeleton view, two
// anchors that follow its bones, a health bar hung on one of them, hidden stun and crit effects,
// and an impact burst that does not play on awake. The damage number and the death burst are
// prefabs of their own, and the zombie only holds their addresses. Each prefab is built on the
// first call and kept, so those addresses stay good. SetUpField then hands the battlefield its
// path and the zombie template.
Transform* Anchor(GameObject* root, SkeletonAnimation* view, const char* name, const char* bone,
                  BoneFollower** follower) {
  GameObject* anchor = GameObject::Create(name, root);
  *follower = anchor->AddComponent<BoneFollower>();
  (*follower)->SetSkeletonAnimation(view);
  (*follower)->SetBone(bone);
  (*follower)->positionOnly = true;
  return &anchor->transform();
}

void BuildEnemy(GameObject& root) {
  auto* enemy = root.AddComponent<EnemyController>();
  enemy->SkeEnemy = BattlefieldPrefabs::SkeletonView(&root, "Skeleton", "animations/zombie");
  enemy->TfBullet = Anchor(&root, enemy->SkeEnemy, "TfBullet", "hit", &enemy->BoneFollowBullet);
  enemy->TfHP = Anchor(&root, enemy->SkeEnemy, "TfHP", "HP", &enemy->BoneFollowHP);

  const Vector2 bar{EnemyController::kHPWidth, EnemyController::kHPHeight};
  // The bar is sized in canvas units and WorldCanvas takes world units, hence the factor: 100
  // canvas units make 1 world unit. Order 7 is one below the damage number's canvas.
  GameObject* canvas =
      &SceneKit::WorldCanvas(&enemy->TfHP->gameObject(), "HPCanvas", bar * 0.01f, 7)->gameObject();
  // Scales what WorldCanvas has set up instead of replacing it, so the canvas keeps its own unit
  // conversion.
  canvas->transform().SetLocalScale(canvas->transform().localScale() * 0.55f);  // about a zombie's width
  Image* back = SceneKit::Picture(canvas, "HPBack", "hp_back", {0, 0}, bar, Color{0.15f, 0.1f, 0.1f, 0.8f});
  back->raycastTarget = false;
  enemy->ImgHPProgress = SceneKit::Picture(canvas, "ImgHPProgress", "hp_fill", {-bar.x / 2, 0}, bar,
                                           Color{0.85f, 0.15f, 0.1f, 1});
  enemy->ImgHPProgress->raycastTarget = false;
  if (RectTransform* rect = RectTransform::Of(enemy->ImgHPProgress->gameObject())) {
    rect->SetPivot({0, 0.5f});  // the bar shrinks toward its left end
    // Set again because the position refers to the pivot, which has just moved to the left end.
    // Half a width left of centre lines that end up with the background, so a change of width
    // moves only the right end.
    rect->SetAnchoredPosition({-bar.x / 2, 0});
  }

  enemy->GOStunEffect = GameObject::Create("StunEffect", &root);
  enemy->GOStunEffect->SetActive(false);
  enemy->GOCritEffect = GameObject::Create("CritEffect", &root);
  enemy->SkeCrit = BattlefieldPrefabs::SkeletonView(enemy->GOCritEffect, "Crit", "animations/crit_effect");
  enemy->GOCritEffect->SetActive(false);
  auto* impact = GameObject::Create("PSImpact", &root)->AddComponent<ParticleSystem>();
  impact->playOnAwake = false;
  impact->duration = 0.2f;
  impact->startLifetime = 0.4f;
  enemy->PSImpact = impact;
  enemy->PfDieEffect = &DieEffect();
  enemy->PfTextDamage = &TextDamage();
}

void BuildTextDamage(GameObject& root) {
  // Order 8 puts the number over the health bars at 7. The canvas of 3 by 0.8 world units just
  // holds the label of 300 by 80.
  GameObject* canvas = &SceneKit::WorldCanvas(&root, "TextCanvas", {3, 0.8f}, 8)->gameObject();
  SceneKit::Label(canvas, "TxtDamage", "", 50, {0, 0}, {300, 80});
}

void BuildDieEffect(GameObject& root) {
  auto* burst = root.AddComponent<ParticleSystem>();
  burst->duration = 0.3f;
  burst->startLifetime = 0.8f;
}

}  // namespace

const Prefab& Enemy() {
  static const Prefab prefab("Zombie", BuildEnemy);
  return prefab;
}

const Prefab& TextDamage() {
  static const Prefab prefab("TextDamage", BuildTextDamage);
  return prefab;
}

const Prefab& DieEffect() {
  static const Prefab prefab("ZombieDieEffect", BuildDieEffect);
  return prefab;
}

void SetUpField(GameplayController* field) {
  field->Path = ZombiePath::Build();
  field->PfEnemy = &Enemy();
}

}  // namespace EnemyPrefabs
