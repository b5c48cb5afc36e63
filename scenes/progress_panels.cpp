// The lab, the water shop, the missions panel with its two tabs, the login calendar and the achievement
// pop-up, laid out in the panels' shared look.
#include "scenes/progress_panels.h"

#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "scenes/panel_kit.h"
#include "scenes/scene_kit.h"
#include "ui/achievement_item.h"
#include "ui/achievement_unlock_panel.h"
#include "ui/daily_mission_item.h"
#include "ui/lab_research_panel.h"
#include "ui/lab_research_ui_element.h"
#include "ui/login_reward_panel.h"
#include "ui/mission_panel.h"
#include "ui/ui_controller.h"
#include "ui/value_water_panel.h"

namespace ProgressPanels {

namespace {

// The fill a Bar gets when its caller names no colour. The research timer passes kBlue and the
// 30-day bar kOrange instead.
constexpr Color kBarFill = Color::FromRgb(0x6CC04A);
constexpr Color kDot = Color::FromRgb(0xD92626);
// The achievement rows and the unlock pop-up are given this same list, so an index means the same
// picture in both. Reordering it changes both at once.
const std::vector<std::string> kAchievementIcons{"icon_plant_10",    "icon_map",     "icon_key",
                                                 "icon_boss_battle", "icon_mission", "icon_video"};

using PanelKit::Caption;
using PanelKit::Card;
using PanelKit::Chunky;
using PanelKit::CloseButton;
using PanelKit::Group;
using PanelKit::Icon;
using PanelKit::kBarBack;
using PanelKit::kBlue;
using PanelKit::kGreen;
using PanelKit::kOrange;
using PanelKit::kTitleColor;
using PanelKit::PanelShell;
using PanelKit::Rounded;

// A bar: its back, and the fill the caller drives.
Image* Bar(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, Color fill = kBarFill) {
  // The back goes in before the fill, at the same place and size, so the fill is the later
  // sibling. A corner radius of half the height gives round ends: a bar 44 high gets 22.
  Image* back = Rounded(parent, name + "Back", at, size, kBarBack, size.y / 2);
  back->raycastTarget = false;
  Image* bar = SceneKit::Picture(parent, name, "", at, size, fill);
  // The Filled type is what makes the fill amount cut the picture. The bar starts at 0, so it
  // looks empty until its owner sets a share.
  bar->type = Image::Type::Filled;
  bar->cornerRadius = size.y / 2;
  bar->raycastTarget = false;
  bar->SetFillAmount(0);
  return bar;
}

// A 30 by 30 picture with radius 15 is a full circle. It starts hidden and ignores taps, so a tap
// on the dot still reaches the tab button it sits on. The object is returned, not the image,
// because the owner only switches it on and off.
GameObject* Dot(GameObject* parent, Vector2 at) {
  Image* dot = SceneKit::Picture(parent, "GONoti", "", at, {30, 30}, kDot);
  dot->cornerRadius = 15;
  dot->raycastTarget = false;
  dot->gameObject().SetActive(false);
  return &dot->gameObject();
}

// Adds an animator with one state per pair of name and loop flag, each with the same 0.6f.
// Components refer to states by name, so a name changed here must also change wherever it is
// played.
Animator* States(GameObject* object, std::initializer_list<std::pair<const char*, bool>> states) {
  auto* anim = object->AddComponent<Animator>();
  for (auto [name, loop] : states) anim->AddState(name, 0.6f, loop);
  anim->updateMode = AnimatorUpdateMode::UnscaledTime;  // the panels play over a paused game
  return anim;
}

// ---- lab ----

LabResearchUIElement* BuildLabElement(GameObject* panel, LabResearchPanel* lab, const std::string& name,
                                      float y, bool manual) {
  // Builds one research card, for the manual or the automatic plant. Positions are relative to the
  // card's centre. The plant and its level stay on the left, while the research, cooldown and
  // maxLevel groups share the space to the right and overlap, so they are meant to be shown one at
  // a time.
  Image* card = Card(panel, name, {0, y}, {920, 420});
  GameObject* object = &card->gameObject();
  auto* e = object->AddComponent<LabResearchUIElement>();
  e->isManual = manual;
  e->Panel = lab;
  e->txtDes = Caption(object, "txtDes", "", 40, {0, 160}, {860, 56});
  e->imgPlant = Icon(object, "imgPlant", "icon_plant_1", {-330, 30}, {150, 150});
  e->imgToGrey.push_back(e->imgPlant);
  // The glow is 190 wide around a 150 picture, so it reaches 20 past it on each side, and radius
  // 95 makes it round. Its alpha of 0.35 lets the plant show through.
  Image* glow = Icon(object, "skeEffectUpgrade", "", {-330, 30}, {190, 190});
  glow->color = Color{1, 0.95f, 0.5f, 0.35f};
  glow->cornerRadius = 95;
  e->skeEffectUpgrade = States(&glow->gameObject(), {{"start", false}});
  e->txtPlantLevel = Caption(object, "txtPlantLevel", "", 40, {-330, -80}, {200, 50});

  e->research = Group(object, "research");
  // This card is only a backdrop for the water price, so it must not catch taps.
  Card(e->research, "WaterBack", {70, 80}, {200, 64}, Color{0.16f, 0.1f, 0.05f, 0.55f})->raycastTarget =
      false;
  Icon(e->research, "IconWater", "icon_water", {10, 80}, {60, 60});
  e->txtWaterNeed = Caption(e->research, "txtWaterNeed", "", 44, {100, 80}, {120, 60});
  e->txtTimeResearch = Caption(e->research, "txtTimeResearch", "", 34, {100, 20}, {560, 50});
  e->txtPlantLevelNeed = Caption(e->research, "txtPlantLevelNeed", "", 32, {100, -35}, {560, 50});
  e->btnResearch = Chunky(e->research, "btnResearch", {100, -130}, {340, 100}, kGreen, "RESEARCH");
  // The listener keeps a plain pointer to the element. The button sits below the element's own
  // object, so the two belong to the same tree.
  e->btnResearch->onClick.AddListener([e] { e->OnClickResearch(); });

  e->cooldown = Group(object, "cooldown");
  e->imgProcessCooldown = Bar(e->cooldown, "imgProcessCooldown", {100, 80}, {560, 44}, kBlue);
  // The time text has the same centre as the bar and is white so that it reads on top of the fill.
  e->txtTimeCooldown = Caption(e->cooldown, "txtTimeCooldown", "", 34, {100, 80}, {400, 44}, Color::white());
  e->btnSkipFree = Chunky(e->cooldown, "btnSkipFree", {100, 10}, {300, 80}, kGreen, "FREE");
  e->btnSkipFree->onClick.AddListener([e] { e->OnSkipFree(); });
  // The label is left empty because the icon and text are placed by hand inside the button. The
  // two paid skips sit side by side: this one covers x -160 to 100 and btnSkip 120 to 380, leaving
  // a gap of 20. The minutes shown are fixed text and do not follow any value.
  e->btnWatch = Chunky(e->cooldown, "btnWatch", {-30, -120}, {260, 100}, kOrange, "", 40);
  Icon(&e->btnWatch->gameObject(), "ImgVideo", "icon_video", {-80, 0}, {64, 56});
  Caption(&e->btnWatch->gameObject(), "TxtMinutes", "-5 MIN", 36, {35, 0}, {170, 60}, Color::white());
  e->btnWatch->onClick.AddListener([e] { e->OnWatch(); });
  e->btnSkip = Chunky(e->cooldown, "btnSkip", {250, -120}, {260, 100}, kGreen, "", 40);
  Icon(&e->btnSkip->gameObject(), "ImgGem", "icon_gem", {-60, 0}, {56, 56});
  e->txtGemNeed =
      Caption(&e->btnSkip->gameObject(), "txtGemNeed", "", 44, {30, 0}, {140, 60}, Color::white());
  e->btnSkip->onClick.AddListener([e] { e->OnSkip(); });

  e->maxLevel = Group(object, "maxLevel");
  Caption(e->maxLevel, "TxtMax", "MAX LEVEL", 52, {100, 0}, {560, 80});
  // All three groups start hidden, so the card shows no state until the element picks one from the
  // player's progress.
  for (GameObject* group : {e->research, e->cooldown, e->maxLevel}) group->SetActive(false);
  return e;
}

// The panel component is added before the two cards, since each card keeps a pointer back to it
// and must be given a finished object.
LabResearchPanel* BuildLab(GameObject* layer) {
  const Vector2 size{1000, 1560};
  GameObject* object = PanelShell(layer, "LabResearch", size, "LAB");
  auto* panel = object->AddComponent<LabResearchPanel>();
  // The lab and the login calendar, which both have a watch button with a video icon, are the two
  // panels here that set this flag.
  panel->IsVideoContainPanel = true;
  Icon(object, "IconWater", "icon_water", {-330, 600}, {70, 70});
  panel->txtWater = Caption(object, "txtWater", "0", 48, {-210, 600}, {160, 70});
  Icon(object, "IconGem", "icon_gem", {230, 600}, {70, 70});
  panel->txtGem = Caption(object, "txtGem", "0", 48, {350, 600}, {160, 70});
  panel->imgPlant = Icon(object, "imgPlant", "icon_plant_4", {0, 450}, {150, 150});
  panel->imgToGrey.push_back(panel->imgPlant);
  panel->txtPlantLevel = Caption(object, "txtPlantLevel", "", 40, {0, 350}, {300, 50});
  // The cards are 420 high, so y 90 covers 300 down to -120 and y -380 covers -170 down to -590.
  // That leaves 50 between them and room for the note at -680.
  panel->labManual = BuildLabElement(object, panel, "LabManual", 90, true);
  panel->labAuto = BuildLabElement(object, panel, "LabAuto", -380, false);
  Caption(object, "TxtNote", "Water is won with every stage", 32, {0, -680}, {800, 50});
  CloseButton(object, size)->onClick.AddListener([panel] { panel->OnClose(); });
  return panel;
}

// Builds one buy button per pack from a small table. The price text comes from
// ValueWaterPanel::Price, so the label follows the panel's own pricing and no price is written
// here.
ValueWaterPanel* BuildWater(GameObject* layer) {
  const Vector2 size{860, 760};
  GameObject* object = PanelShell(layer, "ValueWater", size, "WATER");
  auto* panel = object->AddComponent<ValueWaterPanel>();
  struct Pack {
    const char* name;
    int water;
    float x;
  } packs[] = {{"BtnWater20", ValueWaterPanel::kCheapWater, -200}, {"BtnWater50", 50, 200}};
  for (const Pack& pack : packs) {
    Button* button = Chunky(object, pack.name, {pack.x, -20}, {340, 380}, kBlue, "", 44);
    GameObject* b = &button->gameObject();
    Icon(b, "IconWater", "icon_water", {0, 80}, {120, 120});
    Caption(b, "TxtWater", "x" + std::to_string(pack.water), 52, {0, -20}, {300, 70}, Color::white());
    Icon(b, "IconGem", "icon_gem", {-50, -110}, {56, 56});
    Caption(b, "TxtPrice", std::to_string(ValueWaterPanel::Price(pack.water)), 48, {30, -110}, {120, 60},
            Color::white());
    // The click comes long after the local packs array is gone, so the listener holds its own copy
    // of the amount and not a reference to the pack.
    const int water = pack.water;
    button->onClick.AddListener([panel, water] { panel->OnBuyWater(water); });
  }
  CloseButton(object, size)->onClick.AddListener([panel] { panel->OnClose(); });
  return panel;
}

// ---- missions ----

void BuildMissionRow(DailyMissionItem* row, GameObject* object, Vector2 size, bool main) {
  // Lays out both the wide rows of the missions panel and the small row on the main screen. For a
  // width of 920 the icon is at -400 and the bar, 540 wide around -50, ends at 220, before the
  // buttons that start at 240. For the main row's 330 the icon is at -105 and the bar runs from
  // -60 to 120.
  const float w = size.x;
  row->ImgRewardIcon = Icon(object, "ImgRewardIcon", "icon_gold", {-w / 2 + 60, main ? 0.f : 15.f}, {64, 64});
  row->TxtRewardQty = Caption(object, "TxtRewardQty", "", main ? 26 : 32, {-w / 2 + 60, main ? -32.f : -45.f},
                              {120, 40}, main ? Color::white() : kTitleColor);
  const float mid = main ? 30 : -50;
  const float barWidth = main ? w - 150 : w - 380;
  row->TxtName = Caption(object, "TxtName", "", main ? 24 : 34, {mid, main ? 18.f : 30.f}, {barWidth, 44},
                         main ? Color::white() : kTitleColor);
  row->ImgProcess = Bar(object, "ImgProcess", {mid, main ? -18.f : -28.f}, {barWidth, main ? 24.f : 36.f});
  row->TxtProcess = Caption(object, "TxtProcess", "", main ? 20 : 28, {mid, main ? -18.f : -28.f}, {200, 36},
                            Color::white());
  // The main screen's row is itself one button, so it gets none of the controls below. BtnGo,
  // BtnClaim, GOTextClaim and GOClear keep their initial values there, and code handling that row
  // must not count on them.
  if (main) return;
  // BtnGo, BtnClaim and GOClear are all centred on the same spot, so a row should show one of them
  // at a time.
  row->BtnGo = Chunky(object, "BtnGo", {w / 2 - 120, 0}, {200, 100}, kOrange, "GO");
  row->BtnGo->onClick.AddListener([row] { row->OnAction(); });
  row->BtnClaim = Chunky(object, "BtnClaim", {w / 2 - 120, 0}, {200, 100}, kGreen, "");
  // The claim label is a separate object, not the button's own label, so the row can switch the
  // text without touching the button.
  row->GOTextClaim =
      &Caption(&row->BtnClaim->gameObject(), "GOTextClaim", "CLAIM", 40, {0, 0}, {190, 60}, Color::white())
           ->gameObject();
  row->BtnClaim->onClick.AddListener([row] { row->OnClaim(); });
  row->GOClear = &Caption(object, "GOClear", "DONE", 44, {w / 2 - 120, 0}, {200, 80}, kGreen)->gameObject();
}

AchievementItem* BuildAchievementRow(GameObject* content, const std::string& name, AchievementRequest request,
                                     int track) {
  const Vector2 size{920, 135};
  // The position is left at zero because the vertical layout group on the list's content places
  // the rows.
  Image* card = Card(content, name, {0, 0}, size);
  GameObject* object = &card->gameObject();
  auto* row = object->AddComponent<AchievementItem>();
  row->Request = request;
  // The track tells apart rows that share a request: the three GetPlant rows use 0, 1 and 2, and
  // the others pass 0.
  row->AchieGetPlantID = track;
  row->Anim = States(object, {{"AchievementItemPop", false}});
  row->SprIconAchievement = kAchievementIcons;
  row->ImgIconAchievement = Icon(object, "ImgIconAchievement", "", {-400, 0}, {90, 90});
  row->TxtName = Caption(object, "TxtName", "", 30, {-110, 35}, {420, 44});
  row->ImgProgress = Bar(object, "ImgProgress", {-70, -25}, {500, 32});
  row->TxtProgress = Caption(object, "TxtProgress", "", 26, {-70, -25}, {240, 32}, Color::white());
  // Each star is a dark disc with a gold one at the same place, and the row lights it by showing
  // the gold one. Centres are 36 apart and discs 28 wide, so there is a gap of 8; index 2 lands at
  // x 212. The loop runs to the size of Star, so StarOn must be at least as long.
  for (size_t i = 0; i < row->Star.size(); ++i) {
    const Vector2 at{140 + 36.f * static_cast<float>(i), 35};
    Image* star = Icon(object, "Star" + std::to_string(i), "", at, {28, 28});
    star->color = kBarBack;
    star->cornerRadius = 14;
    row->Star[i] = &star->gameObject();
    Image* on = Icon(object, "StarOn" + std::to_string(i), "", at, {28, 28});
    on->color = Color::FromRgb(0xF2C230);
    on->cornerRadius = 14;
    row->StarOn[i] = &on->gameObject();
  }
  Icon(object, "IconGem", "icon_gem", {300, 42}, {36, 36});
  row->TxtRewardQty = Caption(object, "TxtRewardQty", "", 30, {370, 42}, {100, 40});
  // Both buttons take the same place and size, so only one of them should be active.
  row->BtnGo = Chunky(object, "BtnGo", {350, -20}, {180, 80}, kOrange, "GO", 38);
  row->BtnGo->onClick.AddListener([row] { row->OnAction(); });
  row->BtnClaim = Chunky(object, "BtnClaim", {350, -20}, {180, 80}, kGreen, "CLAIM", 38);
  row->BtnClaim->onClick.AddListener([row] { row->OnClaim(); });
  return row;
}

// Builds two tab buttons and two overlapping pages, one per tab. The panel switches pages by
// activating one object and hiding the other, and the state it starts in is the daily page.
MissionPanel* BuildMissions(GameObject* layer) {
  const Vector2 size{1000, 1560};
  GameObject* object = PanelShell(layer, "Mission", size, "QUESTS");
  auto* panel = object->AddComponent<MissionPanel>();
  GameObject* tabs = Group(object, "Tabs", {0, 600}, {900, 110});
  panel->TabAnim =
      States(tabs, {{"TabDailyMissionIdle", true}, {"TabDailyMission", false}, {"TabAchievement", false}});
  panel->BtnTabMission = Chunky(tabs, "BtnTabMission", {-225, 0}, {420, 100}, kOrange, "DAILY");
  panel->BtnTabMission->onClick.AddListener([panel] { panel->OnTabDailyMission(); });
  // The offset is from the button's centre. With a half size of 210 by 50, it puts the dot in the
  // top right corner.
  panel->GONotiTabMission = Dot(&panel->BtnTabMission->gameObject(), {190, 40});
  panel->BtnTabAchie = Chunky(tabs, "BtnTabAchie", {225, 0}, {420, 100}, kBlue, "ACHIEVEMENTS");
  panel->BtnTabAchie->onClick.AddListener([panel] { panel->OnTabAchievement(); });
  panel->GONotiTabAchie = Dot(&panel->BtnTabAchie->gameObject(), {190, 40});

  panel->GOTabDailyMission = Group(object, "GOTabDailyMission", {0, 0}, {940, 1160});
  panel->SrMission = panel->GOTabDailyMission->AddComponent<ScrollRect>();
  // The content is as large as the page because the five rows fit. They are placed by hand 190
  // apart, from y 420 down to -340, and the last one ends at -425.
  GameObject* missions = Group(panel->GOTabDailyMission, "Content", {0, 0}, {940, 1160});
  panel->SrMission->content = RectTransform::Of(*missions);
  for (int i = 0; i < 5; ++i) {
    const Vector2 rowSize{920, 170};
    Image* card =
        Card(missions, "DailyMission" + std::to_string(i), {0, 420 - 190.f * static_cast<float>(i)}, rowSize);
    auto* row = card->gameObject().AddComponent<DailyMissionItem>();
    BuildMissionRow(row, &card->gameObject(), rowSize, false);
    panel->DailyMissions.push_back(row);
  }
  // This hangs under the page and not under the scrolled content, so it stays put when the rows
  // are dragged. Its top edge at -485 clears the last row.
  panel->GOAllQuestFinished = &Caption(panel->GOTabDailyMission, "GOAllQuestFinished", "ALL QUESTS FINISHED!",
                                       48, {0, -520}, {800, 70}, kGreen)
                                   ->gameObject();

  // The page is shifted down by 40 so that its top edge, at 540, stays below the tab buttons,
  // which end at 550.
  panel->GOTabAchievement = Group(object, "GOTabAchievement", {0, -40}, {940, 1160});
  panel->SrAchievement = panel->GOTabAchievement->AddComponent<ScrollRect>();
  RectTransform* content = RectTransform::Create("Content", panel->GOTabAchievement);
  // Anchors on the top edge and a pivot at the top centre keep the first row at the top, and any
  // added height grows downwards. The width follows the page.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  // Eight rows of 135 plus a spacing of 8 each make 1144. The height is not computed from the
  // table below, so adding or removing a row, or changing the row height or spacing, means
  // changing it here too.
  content->SetSizeDelta({0, 8 * 143});
  content->SetAnchoredPosition({0, 0});
  auto* layout = content->gameObject().AddComponent<VerticalLayoutGroup>();
  layout->spacing = 8;
  layout->childAlignment = TextAnchor::UpperCenter;
  panel->SrAchievement->content = content;
  // The order here is the order from top to bottom, since the layout group stacks the rows as they
  // are added.
  const std::pair<AchievementRequest, int> rows[] = {
      {AchievementRequest::GetPlant, 0},
      {AchievementRequest::GetPlant, 1},
      {AchievementRequest::GetPlant, 2},
      {AchievementRequest::VictoryStage, 0},
      {AchievementRequest::UnlockSlot, 0},
      {AchievementRequest::KillMiniBoss, 0},
      {AchievementRequest::CompleteDailyMission, 0},
      {AchievementRequest::WatchVideoAds, 0},
  };
  int n = 0;
  for (auto [request, track] : rows)
    panel->Achievements.push_back(
        BuildAchievementRow(&content->gameObject(), "Achievement" + std::to_string(n++), request, track));
  // Hidden only after its rows are built, so that the panel first shows the daily page.
  panel->GOTabAchievement->SetActive(false);
  CloseButton(object, size)->onClick.AddListener([panel] { panel->OnClose(); });
  return panel;
}

// The main screen's row: tapping it opens the missions panel.
DailyMissionItem* BuildMainMissionRow(UIController* ui, MissionPanel* panel) {
  // The row hangs under the main canvas and not the pop-up layer, so it can be seen while every
  // panel is closed.
  const Vector2 size{330, 96};
  Button* button = SceneKit::PushButton(&ui->MainCanvas->gameObject(), "MissionItemUI", "", {360, 590}, size,
                                        Color{0.16f, 0.1f, 0.05f, 0.7f});
  button->GetComponent<Image>()->cornerRadius = 24;
  GameObject* object = &button->gameObject();
  auto* row = object->AddComponent<DailyMissionItem>();
  // IsUI marks the row as the main screen's one and must go with the true passed to
  // BuildMissionRow, which leaves out the row's inner buttons.
  row->IsUI = true;
  row->Anim = States(object, {{"Breath", true}});
  BuildMissionRow(row, object, size, true);
  // Taps are dropped while the missions panel is open. Otherwise they go to OnClaim, the same call
  // the panel's own claim buttons make, so the item itself decides what a tap does.
  button->onClick.AddListener([row, panel] {
    if (panel->IsOpen) return;
    row->OnClaim();
  });
  // Starts hidden, so it does not show empty texts before a mission has been put into it.
  object->SetActive(false);
  return row;
}

// ---- achievement pop-up ----

AchievementUnlockPanel* BuildUnlock(GameObject* layer) {
  const Vector2 size{860, 760};
  GameObject* object = PanelShell(layer, "AchievementUnlock", size, "ACHIEVEMENT!");
  auto* panel = object->AddComponent<AchievementUnlockPanel>();
  // The frame is a group of its own that holds only the animator, with a start state that plays
  // once and a loop state that repeats.
  panel->SkeFrame = States(Group(object, "SkeFrame"), {{"start", false}, {"loop", true}});
  panel->SprIcon = kAchievementIcons;
  panel->ImgIcon = Icon(object, "ImgIcon", "icon_mission", {0, 130}, {200, 200});
  panel->TxtAchieTitle = Caption(object, "TxtAchieTitle", "", 52, {0, -40}, {780, 70});
  panel->TxtAchieDes = Caption(object, "TxtAchieDes", "", 38, {0, -130}, {780, 60});
  // Despite its object name, this button only closes the panel; nothing is paid from here. It is
  // also the one close control added to this pop-up, which gets no CloseButton.
  Chunky(object, "BtnClaim", {0, -270}, {340, 120}, kGreen, "OK", 56)->onClick.AddListener([panel] {
    panel->OnClose();
  });
  return panel;
}

// ---- login calendar ----

LoginRewardPanel* BuildLogin(GameObject* layer) {
  const Vector2 size{1000, 1560};
  GameObject* object = PanelShell(layer, "LoginReward", size, "DAILY GIFT");
  auto* panel = object->AddComponent<LoginRewardPanel>();
  panel->IsVideoContainPanel = true;
  // Builds one day's button and stores it under its index. The index d counts from 0 while names
  // and labels count from 1, so d 6 is "DAY 7". The seven buttons share one handler and pass it no
  // day, so the panel must work out itself which day can be claimed.
  auto day = [&](int d, Vector2 at, Vector2 cell) {
    Button* button = SceneKit::PushButton(object, "BtnDay" + std::to_string(d + 1), "", at, cell);
    Image* bg = button->GetComponent<Image>();
    bg->cornerRadius = 24;
    bg->color = Color::white();
    GameObject* b = &button->gameObject();
    Caption(b, "TxtDay", "DAY " + std::to_string(d + 1), 34, {0, cell.y / 2 - 34}, {cell.x, 48});
    panel->Btn7Days[static_cast<size_t>(d)] = button;
    panel->Anim7Days[static_cast<size_t>(d)] = States(b, {{"Breath", true}, {"Breath None", true}});
    button->onClick.AddListener([panel] { panel->OnClickDay7Claim(); });
    return b;
  };
  // Days 1 to 6 fill two rows of three. The whole-number d / 3 gives the row and d % 3 the column:
  // d 4 lands at x 0, y 170. Steps of 300 by 270 with cells of 280 by 250 leave gaps of 20.
  for (int d = 0; d < 6; ++d) {
    const Vector2 at{-300 + 300.f * static_cast<float>(d % 3), 440 - 270.f * static_cast<float>(d / 3)};
    GameObject* b = day(d, at, {280, 250});
    panel->ImgBGDay16[static_cast<size_t>(d)] = b->GetComponent<Image>();
    panel->ImgDay16[static_cast<size_t>(d)] = Icon(b, "ImgReward", "icon_gem", {0, 0}, {100, 100});
    panel->TxtDay16Qty[static_cast<size_t>(d)] = Caption(b, "TxtQty", "", 36, {0, -85}, {240, 50});
    Image* tick = Icon(b, "GOTick", "", {95, -85}, {50, 50});
    tick->color = kGreen;
    tick->cornerRadius = 25;
    panel->GOTick7Days[static_cast<size_t>(d)] = &tick->gameObject();
  }
  // The seventh day is 880 wide, the same as the three columns above, and holds four rewards
  // instead of one. It has its own background field, while its button, animation and tick use
  // index 6 of the shared arrays.
  GameObject* seventh = day(6, {0, -110}, {880, 220});
  panel->ImgBGDay7 = seventh->GetComponent<Image>();
  for (size_t i = 0; i < 4; ++i) {
    const float x = -300 + 200.f * static_cast<float>(i);
    panel->ImgDay7[i] = Icon(seventh, "ImgReward" + std::to_string(i), "icon_gem", {x, 0}, {90, 90});
    panel->TxtDay7Qty[i] = Caption(seventh, "TxtQty" + std::to_string(i), "", 32, {x, -75}, {180, 44});
  }
  Image* tick7 = Icon(seventh, "GOTick", "", {400, -75}, {50, 50});
  tick7->color = kGreen;
  tick7->cornerRadius = 25;
  panel->GOTick7Days[6] = &tick7->gameObject();

  panel->Txt30Days = Caption(object, "Txt30Days", "", 40, {0, -290}, {300, 56});
  panel->Prg30Days = Bar(object, "Prg30Days", {0, -350}, {820, 40}, kOrange);
  for (size_t i = 0; i < 4; ++i) {
    // Puts each button under its day on the 820 wide bar, which starts at -410. A day 15 would
    // land at 0 and a day 30 at 410, which the cap moves to 390 so that the button ends at 450,
    // inside the panel's edge at 500.
    const float x = -410 + 820.f * static_cast<float>(LoginRewardPanel::kMilestones[i]) / 30.f;
    Button* button = Chunky(object, "Btn30Days" + std::to_string(i), {std::min(x, 390.f), -450}, {120, 110},
                            kBlue, std::to_string(LoginRewardPanel::kMilestones[i]), 40);
    panel->Btn30Days[i] = button;
    panel->Ske30Days[i] = States(&button->gameObject(), {{"off", true}, {"on", true}});
    // As with the seven days, the handler is not told which milestone was tapped.
    button->onClick.AddListener([panel] { panel->OnClickDay30Claim(); });
    Image* tick = Icon(&button->gameObject(), "GOTick", "", {40, -40}, {40, 40});
    tick->color = kGreen;
    tick->cornerRadius = 20;
    panel->GOTick30Days[i] = &tick->gameObject();
  }

  // The overlay with the rewards about to be paid.
  Image* cover = Card(object, "GORewardPanel", {0, 0}, size, Color{0.16f, 0.1f, 0.05f, 0.92f});
  // The overlay is as large as the panel and is added after the calendar, so it covers it while
  // the rewards are shown.
  panel->GORewardPanel = &cover->gameObject();
  Caption(panel->GORewardPanel, "TxtTitle", "YOUR GIFT", 64, {0, 520}, {800, 90}, Color::white());
  // Each entry passes the addresses of the panel's fields, through which the row's object and
  // amount text are handed back. The panel can then show only the rewards that are part of the
  // gift.
  PanelKit::AmountRows(
      panel->GORewardPanel,
      {
          {"GORwGem", "icon_gem", &panel->GORwGem, &panel->TxtRwGem},
          {"GORwAngry", "icon_angry", &panel->GORwAngry, &panel->TxtRwAngry},
          {"GORwFastGen", "icon_fast_gen", &panel->GORwFastGen, &panel->TxtRwFastGen},
          {"GORwX2", "icon_double_rich", &panel->GORwX2, &panel->TxtRwX2},
          {"GORwAutoMerge", "icon_auto_merge", &panel->GORwAutoMerge, &panel->TxtRwAutoMerge},
      },
      340, 140, Color::white());
  panel->BtnClaim = Chunky(panel->GORewardPanel, "BtnClaim", {-210, -480}, {360, 130}, kGreen, "CLAIM", 52);
  panel->BtnClaim->onClick.AddListener([panel] { panel->OnClaimReward(false); });
  panel->BtnClaimX2 = Chunky(panel->GORewardPanel, "BtnClaimX2", {210, -480}, {360, 130}, kOrange, "", 52);
  Icon(&panel->BtnClaimX2->gameObject(), "ImgVideo", "icon_video", {-100, 0}, {80, 70});
  Caption(&panel->BtnClaimX2->gameObject(), "TxtX2", "x2", 56, {50, 0}, {160, 80}, Color::white());
  // The doubled claim goes through OnWatch and does not call OnClaimReward directly, unlike the
  // plain one.
  panel->BtnClaimX2->onClick.AddListener([panel] { panel->OnWatch(); });
  // Hidden once its children are in place; the panel brings it up when there is a gift to show.
  panel->GORewardPanel->SetActive(false);
  CloseButton(object, size)->onClick.AddListener([panel] { panel->OnClose(); });
  return panel;
}

// The flash over the quick-buy button when research makes a new plant buyable.
void BuildChangePlant(UIController* ui) {
  // The quick-buy button may be missing. In that case no flash is made and SkeChangePlant keeps
  // its initial value, so users of it must allow for that.
  if (!ui->BtnAddPlant) return;
  Image* flash = Icon(&ui->BtnAddPlant->gameObject(), "SkeChangePlant", "", {0, 0}, {260, 230});
  flash->color = Color{1, 1, 0.7f, 0.45f};
  flash->cornerRadius = 40;
  ui->SkeChangePlant = States(&flash->gameObject(), {{"start_win", false}});
  flash->gameObject().SetActive(false);
}

}  // namespace

// Needs the pop-up layer, the main canvas and the lab and mission buttons to be set on the
// controller already, so it must run after they are built.
void Build(UIController* ui) {
  GameObject* layer = ui->GOPopUps;
  // Remembers whether the layer was showing and puts that back after the panels are built, so
  // building them leaves its visibility as it was.
  const bool shown = layer->activeSelf();
  ui->LabResearchPanel = BuildLab(layer);
  ui->ValueWaterPanel = BuildWater(layer);
  ui->MissionPanel = BuildMissions(layer);
  ui->AchievementUnlockPanel = BuildUnlock(layer);
  ui->LoginRewardPanel = BuildLogin(layer);
  // The list type is spelled out because the five pointers have different types and a plain braced
  // list could not settle on one. They are added after the panels already in the registry.
  for (PanelUIController* panel :
       std::initializer_list<PanelUIController*>{ui->LabResearchPanel, ui->ValueWaterPanel, ui->MissionPanel,
                                                 ui->AchievementUnlockPanel, ui->LoginRewardPanel})
    ui->AllPanels.push_back(panel);
  layer->SetActive(shown);
  // Must follow BuildMissions, because the row's tap handler keeps the pointer to that panel.
  ui->MissionItemUI = BuildMainMissionRow(ui, ui->MissionPanel);
  BuildChangePlant(ui);

  // The listeners capture the panel pointers themselves, so a click does not read the controller
  // again. Only the lab and the missions get their opening buttons here; the other three panels
  // are opened from elsewhere.
  LabResearchPanel* lab = ui->LabResearchPanel;
  ui->BtnLab->onClick.AddListener([lab] { lab->OnOpen(); });
  MissionPanel* missions = ui->MissionPanel;
  ui->BtnMission->onClick.AddListener([missions] { missions->OnOpen(); });
}

}  // namespace ProgressPanels
