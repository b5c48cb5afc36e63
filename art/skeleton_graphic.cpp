// Interface skeleton views: the stage timeline's nodes and labels.
#include "art/skeleton_graphic.h"

#include "art/skeleton_art.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

void SkeletonGraphic::OnBeforeAwake() {
  Graphic::OnBeforeAwake();
  raycastTarget = false;  // a picture; buttons put their own target beside it
}

void SkeletonGraphic::Awake() {
  // Setting inCanvas takes the view out of SkeletonArtLayer's collection. Without a
  // SkeletonAnimation beside it the pointer stays null and Draw does nothing.
  view_ = GetComponent<SkeletonAnimation>();
  if (view_) view_->inCanvas = true;
}

void SkeletonGraphic::Draw(Renderer& renderer, const DrawContext& context) {
  if (!view_ || !view_->Data() || !view_->visible) return;
  const ScreenQuad quad = PlaceOnScreen(transform(), rectTransform()->rect(), context);
  SkeletonPose pose;
  pose.skin = view_->SkinName();
  pose.animation = view_->AnimationName();
  pose.time = view_->AnimationTime();
  pose.origin = {quad.rect.x + quad.rect.width / 2, quad.rect.y + quad.rect.height / 2};
  // A rectangle 80 units high draws the figure at 80 units per figure unit; the width only affects
  // the centre.
  pose.unit = quad.rect.height;
  pose.flipX = quad.flipX;
  // Only the alpha of the graphic's colour reaches the art; its red, green and blue are not used.
  pose.alpha = DrawColor(context).a;
  Engine::Current().GetService<SkeletonArt>().Draw(renderer, view_->Data()->Name(), pose);
}
