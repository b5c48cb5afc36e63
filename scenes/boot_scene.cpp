// Builds the splash: a garden backdrop, the title, the bar and its two labels; layout numbers live here.
#include "scenes/boot_scene.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/ads_scene.h"
#include "scenes/chapter_prefabs.h"
#include "scenes/panels.h"
#include "scenes/remote_scene.h"
#include "scenes/scene_kit.h"
#include "tables/game_play_resource.h"
#include "ui/splash_loader.h"

namespace {

// Fills the boot scene with objects of two lifetimes. The GamePlayResource tables and the ad
// objects are kept for later scenes, while the camera and splash canvas belong to this one.
// BuildBootScene gives the tables their prefabs, passes them to RemoteScene, marks them as kept,
// and builds the splash last. The splash builder hands SplashLoader the progress image and text
// labels it works with.
constexpr Vector2 kBarPosition{0, -520};
constexpr Vector2 kBarSize{760, 64};
constexpr Color kCream = Color{1.0f, 0.957f, 0.863f, 1};

void BuildSplash() {
  GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = Color::FromRgb(0x9ED8F0);
  ::Canvas* canvas = ::Canvas::Create("SplashCanvas");
  GameObject* root = &canvas->gameObject();
  auto* splash = root->AddComponent<SplashLoader>();
  // Relies on Canvas::Create having put a CanvasScaler on the same object.
  splash->ScreenScaler = root->GetComponent<CanvasScaler>();
  splash->ProbeUrl = SplashLoader::ReadProbeUrl();

  RectTransform* back = RectTransform::Create("Backdrop", root);
  back->SetAnchors({0, 0}, {1, 1});
  back->SetSizeDelta({0, 0});
  back->gameObject().AddComponent<Image>()->sprite = "splash_back";

  SceneKit::Picture(root, "Hero", "icon_plant_12", {-170, 260}, {360, 360})->raycastTarget = false;
  SceneKit::Picture(root, "Rival", "icon_boss_0", {230, 230}, {300, 300})->raycastTarget = false;
  // The shadow is created before the title so that it draws behind it, 6 units to the right and 6
  // lower (594 against 600).
  SceneKit::Label(root, "TxtShadow", "SPROUTWALL", 150, {6, 594}, {1040, 190},
                  Color{0.2f, 0.35f, 0.1f, 0.5f});
  SceneKit::Label(root, "TxtTitle", "SPROUTWALL", 150, {0, 600}, {1040, 190}, kCream);
  SceneKit::Label(root, "TxtTagline", "Merge. Grow. Hold the wall!", 48, {0, 470}, {1000, 70},
                  Color::FromRgb(0x2F5A17));

  // Growing the bar by 16 each way leaves a rim of 8 units all round. The radius of 40 is half the
  // rim's height of 80, which gives round ends like the track's 32 on 64.
  Image* rim = SceneKit::Picture(root, "BarBack", "", kBarPosition, kBarSize + Vector2{16, 16},
                                 Color::FromRgb(0x3B2A17));
  rim->cornerRadius = 40;
  Image* track = SceneKit::Picture(root, "BarTrack", "", kBarPosition, kBarSize, Color::FromRgb(0x6B4E2E));
  track->cornerRadius = 32;
  Image* fill = SceneKit::Picture(root, "Prg", "splash_bar", kBarPosition, kBarSize);
  // The image has the track's full size from the start; progress changes the share of it that is
  // drawn, beginning at none.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->SetFillAmount(0);
  splash->Prg = fill;

  splash->Txt =
      SceneKit::Label(root, "Txt", "LOADING.", 56, kBarPosition + Vector2{0, -100}, {700, 80}, kCream);
  splash->Txt->alignment = TextAnchor::MiddleCenter;
  RectTransform* version = RectTransform::Create("TxtVer", root);
  // Anchor and pivot are both the lower right corner, so {-30, 24} is the margin from that corner
  // on any screen.
  version->SetAnchors({1, 0}, {1, 0});
  version->SetPivot({1, 0});
  version->SetAnchoredPosition({-30, 24});
  version->SetSize({400, 50});
  splash->TxtVer = version->gameObject().AddComponent<Text>();
  splash->TxtVer->fontSize = 34;
  splash->TxtVer->color = Color{1, 1, 1, 0.85f};
  splash->TxtVer->alignment = TextAnchor::LowerRight;
}

}  // namespace

void BuildBootScene(Scene&) {
  GameObject* tables = GameObject::Create("GamePlayResource");
  auto* resource = tables->AddComponent<GamePlayResource>();
  resource->PfBGChapters = ChapterPrefabs::Backgrounds();
  resource->PfLoading = &PanelsScene::LoadingPrefab();
  RemoteScene::BuildBoot(resource);
  Engine::Current().Scenes().DontDestroyOnLoad(tables);
  // The ad facade outlives the boot scene, as the tables do.
  AdsScene::BuildBoot();
  BuildSplash();
}
