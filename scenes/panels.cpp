// The pop-up layer: a dimmed backdrop and big rounded panels, all hidden until a panel opens.
#include "scenes/panels.h"

#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/prefab.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/scene_kit.h"
#include "ui/claim_lose_panel.h"
#include "ui/claim_unlock_plant_panel.h"
#include "ui/claim_win_panel.h"
#include "ui/drone_panel.h"
#include "ui/golden_plant_panel.h"
#include "ui/notice_ui.h"
#include "ui/panel_ui_controller.h"
#include "ui/text_gold.h"
#include "ui/ui_controller.h"

namespace PanelsScene {

namespace {

constexpr int kPopUpSortingOrder = 50;     // above the main screen's canvas
constexpr int kLoadingSortingOrder = 100;  // above everything
constexpr float kPanelCorner = 32;
constexpr float kButtonCorner = 24;
constexpr Color kBackdrop{0, 0, 0, 0.6f};
constexpr Color kShadow{0.16f, 0.1f, 0.05f, 0.28f};
constexpr Color kPanelFill = Color::FromRgb(0xFFF4DC);
constexpr Color kPanelEdge = Color::FromRgb(0x8A5A2B);
constexpr Color kTitleColor = Color::FromRgb(0x6B3F1D);
constexpr Color kGreen = Color::FromRgb(0x6CC04A);
constexpr Color kOrange = Color::FromRgb(0xF5A43A);
constexpr Color kRed = Color::FromRgb(0xE8553E);

GameObject* Stretched(GameObject* parent, const std::string& name) {
  RectTransform* rect = RectTransform::Create(name, parent);
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});
  return &rect->gameObject();
}

Image* Rounded(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color,
               float corner) {
  Image* image = SceneKit::Picture(parent, name, "", position, size, color);
  image->cornerRadius = corner;
  return image;
}

Button* Chunky(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color,
               const std::string& label, float fontSize) {
  Button* button = SceneKit::PushButton(parent, name, "", position, size, color);
  button->GetComponent<Image>()->cornerRadius = kButtonCorner;
  SceneKit::Label(&button->gameObject(), "Label", label, fontSize, {0, 0}, size);
  return button;
}

// The panel's object under the layer, hidden, with its frame and a real-time animator.
GameObject* PanelShell(GameObject* layer, const std::string& name, Vector2 size, const std::string& title) {
  RectTransform* rect = RectTransform::Create(name, layer);
  rect->SetSize(size);
  GameObject* panel = &rect->gameObject();
  Rounded(panel, "Shadow", {0, -18}, size, kShadow, kPanelCorner)->raycastTarget = false;
  Rounded(panel, "Edge", {0, 0}, size + Vector2{16, 16}, kPanelEdge, kPanelCorner + 8);
  Rounded(panel, "Frame", {0, 0}, size, kPanelFill, kPanelCorner);
  SceneKit::Label(panel, "TxtTitle", title, 64, {0, size.y / 2 - 90}, {size.x - 160, 90}, kTitleColor);
  auto* anim = panel->AddComponent<Animator>();
  anim->AddState("Panel Popup", 0.3f, false);
  anim->AddState("Panel Popdown", 0.3f, false);
  anim->updateMode = AnimatorUpdateMode::UnscaledTime;  // the game is paused while it plays
  panel->SetActive(false);
  return panel;
}

Button* CloseButton(GameObject* panel, Vector2 size) {
  Button* button = Chunky(panel, "BtnClose", {size.x / 2 - 30, size.y / 2 - 30}, {100, 100}, kRed, "X", 56);
  button->GetComponent<Image>()->cornerRadius = 50;
  return button;
}

DronePanel* BuildDronePanel(GameObject* layer) {
  const Vector2 size{900, 1000};
  GameObject* object = PanelShell(layer, "Drone", size, "DRONE DELIVERY");
  auto* panel = object->AddComponent<DronePanel>();
  panel->IsVideoContainPanel = true;

  SceneKit::Picture(object, "ImgPlants", "icon_drone_plants", {0, 110}, {420, 320});
  SceneKit::Label(object, "TxtOffer", "4 plants for your garden!", 48, {0, -120}, {800, 70}, kTitleColor);

  panel->BtnGem = Chunky(object, "BtnGem", {-200, -330}, {340, 140}, kGreen, "", 56);
  SceneKit::Picture(&panel->BtnGem->gameObject(), "ImgGem", "icon_gem", {-60, 0}, {70, 70})->raycastTarget =
      false;
  panel->TxtPrice = SceneKit::Label(&panel->BtnGem->gameObject(), "TxtPrice",
                                    std::to_string(DronePanel::kGemPrice), 60, {40, 0}, {120, 90});
  panel->BtnGem->onClick.AddListener([panel] { panel->OnBuyGem(); });

  panel->BtnVideo = Chunky(object, "BtnVideo", {200, -330}, {340, 140}, kOrange, "", 56);
  SceneKit::Picture(&panel->BtnVideo->gameObject(), "ImgVideo", "icon_video", {-80, 0}, {80, 70})
      ->raycastTarget = false;
  SceneKit::Label(&panel->BtnVideo->gameObject(), "TxtFree", "FREE", 56, {40, 0}, {180, 90});
  panel->BtnVideo->onClick.AddListener([panel] { panel->OnBuyVideo(); });

  panel->BtnClose = CloseButton(object, size);
  panel->BtnClose->onClick.AddListener([panel] { panel->OnClose(); });
  return panel;
}

NoticeUI* BuildNotice(GameObject* canvas) {
  RectTransform* rect = RectTransform::Create("Notice", canvas);
  rect->SetSize({1080, 140});
  rect->SetAnchoredPosition({0, 360});
  auto* notice = rect->gameObject().AddComponent<NoticeUI>();
  notice->GOContent = GameObject::Create("Content", &rect->gameObject());
  Rounded(notice->GOContent, "Back", {0, 0}, {960, 120}, Color{0.12f, 0.08f, 0.04f, 0.82f}, 60)
      ->raycastTarget = false;
  notice->TxtContent = SceneKit::Label(notice->GOContent, "TxtContent", "", 48, {0, 0}, {920, 100});
  notice->GOContent->SetActive(false);
  return notice;
}

void BuildTextGold(GameObject& root) {
  root.AddComponent<RectTransform>()->SetSize({360, 90});
  auto* text = root.AddComponent<TextGold>();
  // The coin, then the amount starting right beside it, the pair about centred on the spot it rises from.
  text->IconGold = &SceneKit::Picture(&root, "IconGold", "icon_gold", {-60, 0}, {64, 64})->gameObject();
  text->IconGold->GetComponent<Image>()->raycastTarget = false;
  text->TxtGold = SceneKit::Label(&root, "TxtGold", "", 60, {120, 0}, {280, 90});
  text->TxtGold->alignment = TextAnchor::MiddleLeft;
}

}  // namespace

Panels BuildPanels(UIController* registry) {
  Canvas* canvas = Canvas::Create("PopUpCanvas", kPopUpSortingOrder);

  GameObject* layer = Stretched(&canvas->gameObject(), "PopUps");
  registry->GOPopUps = layer;
  Image* backdrop = Stretched(layer, "Backdrop")->AddComponent<Image>();
  backdrop->color = kBackdrop;  // also keeps taps off the main screen underneath

  registry->DronePanel = BuildDronePanel(layer);
  registry->AllPanels = {registry->DronePanel};
  layer->SetActive(false);

  Panels panels;
  // The result and golden-plant panels' screens come later; their stand-ins already take the requests.
  GameObject* pending = GameObject::Create("PendingPanels", &canvas->gameObject());
  panels.WinPanel = GameObject::Create("ClaimWinPanel", pending)->AddComponent<ClaimWinPanel>();
  panels.LosePanel = GameObject::Create("ClaimLosePanel", pending)->AddComponent<ClaimLosePanel>();
  panels.NewPlantPanel =
      GameObject::Create("ClaimUnlockPlantPanel", pending)->AddComponent<ClaimUnlockPlantPanel>();
  panels.GoldenPanel = GameObject::Create("GoldenPlantPanel", pending)->AddComponent<GoldenPlantPanel>();
  panels.Notice = BuildNotice(&canvas->gameObject());
  return panels;
}

const Prefab& LoadingPrefab() {
  static const Prefab prefab("Loading", [](GameObject& root) {
    root.AddComponent<RectTransform>();
    root.AddComponent<CanvasScaler>();
    root.AddComponent<Canvas>()->sortingOrder = kLoadingSortingOrder;
    Image* back = Stretched(&root, "Back")->AddComponent<Image>();
    back->color = Color::FromRgb(0x4E8A2E);  // also swallows taps while it shows
    SceneKit::Picture(&root, "Icon", "icon_plant_12", {0, 180}, {260, 260})->raycastTarget = false;
    SceneKit::Label(&root, "TxtTitle", "SPROUTWALL", 110, {0, -40}, {1000, 140}, Color::FromRgb(0xFFF4DC));
    SceneKit::Label(&root, "TxtLoading", "Loading...", 52, {0, -170}, {600, 80}, Color{1, 1, 1, 0.8f});
  });
  return prefab;
}

const Prefab& TextGoldPrefab() {
  static const Prefab prefab("TextGold", BuildTextGold);
  return prefab;
}

GameObject* PanelObject(GameObject* layer, const std::string& name, Vector2 size, const std::string& title) {
  return PanelShell(layer, name, size, title);
}

Button* PanelButton(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color,
                    const std::string& label, float fontSize) {
  return Chunky(parent, name, position, size, color, label, fontSize);
}

}  // namespace PanelsScene
