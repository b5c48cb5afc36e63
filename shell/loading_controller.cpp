// The label reads the language table every frame, so it follows a language change at once.
#include "shell/loading_controller.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/language.h"

void LoadingController::Init() {
  if (!Rect) Rect = RectTransform::Of(gameObject());
  if (Rect) {
    Rect->SetAnchors({0, 0}, {1, 1});
    Rect->SetAnchoredPosition({0, 0});
    Rect->SetSizeDelta({0, 0});  // with a full stretch the rectangle is the screen's
  }
  transform().SetLocalScale({1, 1, 1});
  gameObject().SetActive(false);
}

void LoadingController::Update() {
  const float dt = Time::deltaTime();
  if (TfImgLoad)
    TfImgLoad->SetLocalRotation(std::fmod(TfImgLoad->localRotation() + RotateSpeed * dt, 360.0f));
  time += dt;
  if (time >= 2) {
    time = 0;  // the label stays as it was for this frame
    return;
  }
  ShowLabel();
}

void LoadingController::OnEnable() {
  ShowLabel();
}

void LoadingController::ShowLabel() {
  if (!Txt || time < 0 || time >= 2) return;
  static constexpr const char* kDots[] = {"", ".", "..", "..."};
  Txt->text = Language::GetKey("TEXT_LOADING") + kDots[static_cast<int>(time / 0.5f)];
}
