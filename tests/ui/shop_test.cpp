// The plant shop in the real scene: offers by level, prices that follow a buy, the video plant, the
// scroll on opening, the row culling, and the gem shop's video button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/input/input_queue.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "player/tool_helper.h"
#include "shell/language.h"
#include "tables/game_play_resource.h"
#include "tests/support/scripted_ads.h"
#include "ui/notice_ui.h"
#include "ui/shop_panel.h"
#include "ui/shop_plant_item.h"
#include "ui/shop_ui_controller.h"
#include "ui/ui_controller.h"

namespace {

// Tests call Start with a seeded record first and then Open; until Start has run, ui and shop are
// null. The cached pointers belong to the engine that was running, so a test that builds a new
// engine calls Start again before touching them.
class ShopTest : public ScriptedAdsTest {
 protected:
  // The record is seeded before StartGame so that the game boots from it. An ASSERT in this helper
  // returns from the helper alone, not from the test that called it.
  void Start(GameData gd) {
    Platform::SetReachabilityOverride(true);
    SeedRecord(gd);
    StartGame();
    Frames(2);
    ui = UIController::Instance();
    shop = ui->ShopUIController;
    ASSERT_NE(shop, nullptr);
  }
  // Opens the shop by calling its handler directly, without the button, then lets the delayed row
  // refresh run. Rows read before that wait could still show their previous state.
  void Open() {
    shop->OnOpen();
    AdvanceReal(0.1);  // the rows refresh 0.05 s later
    ASSERT_EQ(shop->ShopPlantItems.size(), 70u);
  }
  // Levels count from zero here, so highest 12 is the plant whose row is labelled 13. The huge
  // gold sum keeps price from deciding what a row offers; tests about prices set their own amount
  // afterwards.
  GameData Grown(int highest, int shopLevel) {
    GameData gd = Veteran();
    gd.HighestPlantLevel = highest;
    gd.LabResearch.Manual.Level = shopLevel;
    gd.Gold = 1e12;
    return gd;
  }
  ShopPlantItem* Row(int level) { return shop->ShopPlantItems[static_cast<size_t>(level)]; }
  static bool Shown(const Button* b) { return b->gameObject().activeSelf(); }
  static bool Locked(const ShopPlantItem* row) {
    // The lock state is read from the parent of the unlock icon, not from the icon's own active
    // flag.
    return row->ImgIconPlantUnlock->gameObject().parent()->activeSelf();
  }
  // Adds level 0 plants until no free slot is left. The ASSERT also ends the loop if a plant is
  // refused while a slot is still free, which would otherwise repeat forever.
  void FillGrid() {
    while (field->GetFreeGridPlant()) ASSERT_TRUE(field->AddPlant(PlantShowUpType::Shop, 0, false));
  }

  UIController* ui = nullptr;
  ShopUIController* shop = nullptr;
};

// With highest plant 12 and shop level 10 the rows split into bands: 0 to 8 sell for gold, 9 and
// 10 for gems, 11 points to the lab, and 12 upwards has no button. Locking and knowledge are
// separate limits: rows lock from 11, but stats turn into question marks only from 13, so rows 11
// and 12 are locked with their numbers visible.
TEST_F(ShopTest, EachRowOffersWhatItsLevelAllows) {
  Start(Grown(12, 10));
  ASSERT_EQ(store->ShopLevelPlant(), 10);
  ASSERT_EQ(GamePlayResource::Instance()->GemMinUnlock(), 7);
  service->RewardedReady = false;  // no video offer: every known row below the gem rows sells for gold
  Open();
  for (int level = 0; level < 70; ++level) {
    SCOPED_TRACE(level);
    ShopPlantItem* row = Row(level);
    EXPECT_EQ(row->TxtLevel->text, std::to_string(level + 1));
    const bool gem = level == 9 || level == 10;
    EXPECT_EQ(Shown(row->BtnBuyGem), gem);
    EXPECT_EQ(Shown(row->BtnBuy), level <= 8);
    EXPECT_EQ(Shown(row->BtnOpenLab), level == 11);
    EXPECT_EQ(Locked(row), level >= 11);
    EXPECT_FALSE(Shown(row->BtnBuyVideo));
    const bool unknown = level > 12;
    EXPECT_EQ(row->TxtDamage->text == "?", unknown);
    EXPECT_EQ(row->TxtFirerate->text == "?", unknown);
    EXPECT_EQ(row->ImgIconPlant->IsGrey(), unknown);
    if (gem) {
      const int price = GamePlayResource::Instance()->PlantDatas[static_cast<size_t>(level)].GemPrice;
      EXPECT_EQ(row->TxtPriceGem->text, std::to_string(price));
    }
  }
  EXPECT_NE(Row(0)->TxtSkill->text, "") << "the skill of its kind, with its chance";
}

TEST_F(ShopTest, AGoldBuyPaysThePriceAndRaisesItByTheGrowthFactor) {
  GameData gd = Grown(5, 5);
  gd.Gold = 1000;
  Start(gd);
  Open();
  ShopPlantItem* row = Row(0);
  const double before = row->Cost;
  EXPECT_EQ(row->TxtPrice->text, ToolHelper::FormatDouble(before));
  ASSERT_TRUE(row->BtnBuy->IsInteractable());
  row->OnBuy();
  EXPECT_DOUBLE_EQ(store->Gold(), 1000 - before);
  EXPECT_EQ(GD().PlantBuyCount[0], 1);
  AdvanceReal(0.1);
  // The tolerance scales with the price: a first price of 100 would have to become 107 within
  // 0.0001.
  EXPECT_NEAR(row->Cost, before * 1.07, before * 1e-6) << "the gold change refreshed the row";

  // Too poor: the gold button greys and a press does nothing.
  store->SetGold(row->Cost / 2);
  AdvanceReal(0.1);
  EXPECT_FALSE(row->BtnBuy->IsInteractable());
  // Calling the handler directly bypasses the greyed button, so this shows that the purchase
  // itself checks the gold. Neither the gold nor the buy count may move.
  row->OnBuy();
  EXPECT_DOUBLE_EQ(store->Gold(), row->Cost / 2);
  EXPECT_EQ(GD().PlantBuyCount[0], 1);
}

// A marker text in the skill line tells the two kinds of update apart: a gold change has to switch
// the buy button without rewriting the rest of the row.
TEST_F(ShopTest, GoldMovesOnlyTheOpenShopsGoldButtonsAndAtOnce) {
  GameData gd = Grown(5, 5);
  gd.Gold = 0;
  Start(gd);
  Open();
  ShopPlantItem* row = Row(0);
  ASSERT_FALSE(row->BtnBuy->IsInteractable());
  const std::string skill = row->TxtSkill->text;
  row->TxtSkill->text = "kept";  // a full refresh would write it again
  // Gold exactly equal to the price is the boundary case, and it must be enough to buy.
  store->SetGold(row->Cost);
  EXPECT_TRUE(row->BtnBuy->IsInteractable()) << "no wait for the rows' refresh";
  store->SetGold(row->Cost / 2);
  EXPECT_FALSE(row->BtnBuy->IsInteractable());
  // Waits past the 0.05 s row refresh, so a late full refresh would be caught overwriting the
  // marker.
  AdvanceReal(0.1);
  EXPECT_EQ(row->TxtSkill->text, "kept") << "the rest of the row stays as it was";

  shop->OnClose();
  AdvanceReal(0.5);
  // This sum easily covers the price, so a button that stays grey shows that the closed shop did
  // not react.
  store->SetGold(1e12);
  AdvanceReal(0.1);
  EXPECT_FALSE(row->BtnBuy->IsInteractable()) << "a closed shop is left alone";
  Open();
  EXPECT_TRUE(row->BtnBuy->IsInteractable()) << "and refreshed when it opens";
  EXPECT_EQ(row->TxtSkill->text, skill);
}

TEST_F(ShopTest, AReopenedShopShowsWhatChangedSinceTheLastOpen) {
  Start(Grown(12, 10));
  Open();
  ShopPlantItem* row = Row(14);
  ASSERT_EQ(row->TxtDamage->text, "?");
  const std::string skill = row->TxtSkill->text;
  shop->OnClose();
  AdvanceReal(0.5);

  // Raising the highest level from 12 to 14 makes row 14 itself known, since the limit includes
  // the highest level.
  store->SetHighestPlantLevel(14);
  engine->GetResources().AddBuiltinText(
      "Languages/vn", "<Languages><item key=\"SKILL_DES_3\">Other words {0}</item></Languages>");
  Language::ChangeLanguage(Languages::vn);
  Open();
  const PlantData& plant = GamePlayResource::Instance()->PlantDatas[14];
  EXPECT_EQ(row->TxtDamage->text, ToolHelper::FormatDouble(plant.Damage)) << "the plant is known now";
  EXPECT_NE(row->TxtFirerate->text, "?");
  // rfind with start position 0 can match only at the beginning, so this is a prefix test; the
  // rest of the line holds the filled-in value.
  EXPECT_EQ(row->TxtSkill->text.rfind("Other words ", 0), 0u) << "the skill line follows the language";
  shop->OnClose();
  AdvanceReal(0.5);
  Language::ChangeLanguage(Languages::en);
  Open();
  EXPECT_EQ(row->TxtSkill->text, skill);
}

// Everything of a row the player sees or can press, as one line.
std::string View(const ShopPlantItem* row) {
  auto shown = [](const Component* c) { return c->gameObject().activeSelf() ? "+" : "-"; };
  std::string v = row->TxtLevel->text + "|" + row->TxtDamage->text + "|" + row->TxtFirerate->text + "|" +
                  row->TxtSkill->text + "|" + row->TxtPrice->text + "|" + row->TxtPriceGem->text + "|";
  for (const Button* b : {row->BtnBuy, row->BtnBuyGem, row->BtnBuyVideo, row->BtnOpenLab}) v += shown(b);
  v += row->BtnBuy->interactable ? " usable" : " greyed";
  v += row->ImgIconPlantUnlock->gameObject().parent()->activeSelf() ? " locked" : " open";
  for (const Image* image : row->Images) v += image->IsGrey() ? "g" : ".";
  const Image* icon = row->ImgIconPlant;
  const Vector2 size = icon->rectTransform()->size();
  v += " " + icon->sprite + " " + std::to_string(size.x) + "x" + std::to_string(size.y) + " " +
       std::to_string(icon->color.r) + " " + row->ImgIconPlantUnlock->sprite;
  return v;
}

// A frame's draws inside the shop's list, from its clip to the clip's end, one line each.
std::vector<std::string> ListDraws(Engine& engine) {
  NullRenderer frame;
  RenderScene(frame, engine);
  const std::vector<DrawCall>& calls = frame.calls();
  // If the title is not drawn, both searches run to the end and the result is empty. The caller
  // therefore checks the size before trusting that two lists are equal.
  auto title = std::find_if(calls.begin(), calls.end(), [](const DrawCall& c) {
    return c.kind == DrawKind::Text && c.text == "PLANT SHOP";
  });
  auto at = std::find_if(title, calls.end(), [](const DrawCall& c) { return c.kind == DrawKind::PushClip; });
  std::vector<std::string> out;
  auto number = [](float v) { return std::to_string(v) + " "; };
  for (int depth = 0; at != calls.end(); ++at) {
    const DrawCall& c = *at;
    // Clips can nest, so the depth is counted: push gives 1, an inner push 2, its pop 1, and the
    // closing pop 0. The loop stops after recording that last pop, leaving out whatever is drawn
    // behind the list.
    depth += c.kind == DrawKind::PushClip ? 1 : c.kind == DrawKind::PopClip ? -1 : 0;
    // The colour lives in a different field for text, textures and other draws, so the one that
    // applies to the kind is picked.
    const Color tint = c.kind == DrawKind::Text      ? c.style.color
                       : c.kind == DrawKind::Texture ? c.texture.tint
                                                     : c.color;
    out.push_back(std::to_string(static_cast<int>(c.kind)) + " " + c.text + " " + number(c.rect.x) +
                  number(c.rect.y) + number(c.rect.width) + number(c.rect.height) + number(c.radius) +
                  number(tint.r) + number(tint.g) + number(tint.b) + number(tint.a));
    if (depth == 0) break;
  }
  return out;
}

// Changes the record and language while the shop is closed, reopens it, and captures the rows,
// scroll position and draws. It then boots a new engine from the resulting record and expects the
// same capture.
TEST_F(ShopTest, AKeptShopReopensAsAFreshlyBuiltOneWouldShowIt) {
  const char* words =
      "<Languages><item key=\"SKILL_DES_1\">Slow {0}</item><item key=\"SKILL_DES_2\">Fast {0}</item>"
      "<item key=\"SKILL_DES_3\">Other words {0}</item></Languages>";
  // Captures this rather than the shop pointer, so the second call reads the shop that Start found
  // in the new engine.
  auto seen = [this] {
    std::vector<std::string> rows;
    for (const ShopPlantItem* row : shop->ShopPlantItems) rows.push_back(View(row));
    rows.push_back("scrolled to " + std::to_string(shop->scrollRect->content->anchoredPosition().y));
    return rows;
  };
  Start(Grown(12, 10));
  Open();
  shop->OnClose();
  AdvanceReal(0.5);

  // While closed: a new plant level (the list scrolls further), a buy (dearer level 0), another language.
  store->SetHighestPlantLevel(20);
  Row(0)->OnBuy();
  ASSERT_EQ(GD().PlantBuyCount[0], 1);
  engine->GetResources().AddBuiltinText("Languages/vn", words);
  Language::ChangeLanguage(Languages::vn);
  Open();
  const std::vector<std::string> kept = seen();
  const std::vector<std::string> keptDraws = ListDraws(*engine);
  // A copy by value, taken before StartEngine replaces the running game; it carries the buy and
  // the new highest level into the second boot.
  const GameData record = GD();

  StartEngine();
  InstallGame(*engine);
  // The new engine has its own resources, so the words are added again before the language is
  // switched.
  engine->GetResources().AddBuiltinText("Languages/vn", words);
  Start(record);
  Language::ChangeLanguage(Languages::vn);
  Open();
  const std::vector<std::string> fresh = seen();
  const std::vector<std::string> freshDraws = ListDraws(*engine);
  // English is restored ahead of the checks because the ASSERT on the sizes can leave the test
  // early.
  Language::ChangeLanguage(Languages::en);

  EXPECT_GT(keptDraws.size(), 20u) << "the list was drawn";
  EXPECT_EQ(keptDraws, freshDraws) << "the list draws the same";

  ASSERT_EQ(kept.size(), fresh.size());
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], fresh[i]) << "row " << i;
  EXPECT_NE(kept[0].find("|Slow "), std::string::npos) << "the language change reached the rows";
}

// Gold and 100 gems are on hand and a video plant is on offer, leaving the full grid as the reason
// for each refusal. All three ways of paying are tried.
TEST_F(ShopTest, AFullGridRefusesEveryBuyBeforeTakingAnything) {
  GameData gd = Grown(12, 10);
  gd.Gem = 100;
  Start(gd);
  Open();
  FillGrid();
  const double gold = store->Gold();
  Row(0)->OnBuy();
  Row(9)->OnBuyGem();
  const int video = store->VideoLevelPlant();
  Row(video)->OnBuyVideo();
  EXPECT_EQ(service->RewardedShows, 0) << "no video is wasted on a full grid";
  EXPECT_DOUBLE_EQ(store->Gold(), gold);
  EXPECT_EQ(store->Gem(), 100);
  EXPECT_EQ(NoticeUI::Instance()->TxtContent->text, "Not enough space!");
}

TEST_F(ShopTest, TheVideoPlantIsOfferedOnceThenGoldTakesItsPlace) {
  GameData gd = Grown(12, 10);
  Start(gd);
  const int video = store->VideoLevelPlant();
  ASSERT_GT(video, 3);
  ASSERT_LE(video, 8) << "a gold row with the defaults";
  Open();
  ShopPlantItem* row = Row(video);
  EXPECT_TRUE(Shown(row->BtnBuyVideo));
  EXPECT_FALSE(Shown(row->BtnBuy));
  EXPECT_FALSE(Shown(Row(video - 1)->BtnBuyVideo));

  const double gold = store->Gold();
  row->OnBuyVideo();
  ASSERT_TRUE(service->Showing);
  service->WatchToEnd();
  AdvanceReal(0.5);
  EXPECT_TRUE(GD().PlantVideoBuy[static_cast<size_t>(video)]);
  EXPECT_FALSE(shop->IsOpen) << "the shop closes after the video plant";
  EXPECT_DOUBLE_EQ(store->Gold(), gold);
  int found = 0;
  // Counts plants of the video level across the whole grid, so both a missing plant and a double
  // reward fail.
  for (GridPlantController* slot : field->GridPlants)
    if (PlantController* p = slot->CurrentPlant(); p && p->Level == video) ++found;
  EXPECT_EQ(found, 1);

  Open();
  EXPECT_FALSE(Shown(row->BtnBuyVideo));
  EXPECT_TRUE(Shown(row->BtnBuy));
}

// Highest 20 puts row 14 at the top of the view (20 - 6). Highest 3 would give -3, so the list
// stays at row 0.
TEST_F(ShopTest, OpeningScrollsToSixLevelsBelowTheHighest) {
  for (int highest : {3, 20}) {
    SCOPED_TRACE(highest);
    StartEngine();
    InstallGame(*engine);
    Start(Grown(highest, highest));
    Open();
    ScrollRect* scroll = shop->scrollRect;
    // Brings the layout up to date before world corners are read; otherwise the comparison could
    // use old positions.
    Canvas::ForceUpdateCanvases();
    const float viewTop = scroll->viewport->GetWorldCorners()[1].y;
    const int top = highest > 3 ? 14 : 0;
    EXPECT_NEAR(Row(top)->rt->GetWorldCorners()[1].y, viewTop, 1e-3f);
  }
}

// The edge at 13.5 changes nothing by itself: a row hidden at 14 stays hidden at 13.5 and returns
// at 13.4, while at -13.5 it stays shown coming from inside and hidden coming from -13.6. The
// order of the steps therefore matters, as each edge result depends on the step before.
TEST_F(ShopTest, ARowHidesItsContentOutsideTheBandAndKeepsItsStateOnTheEdge) {
  Start(Veteran());
  Open();
  ShopPlantItem* row = Row(0);
  GameObject* probe = GameObject::Create("Probe");
  row->anchor = &probe->transform();  // the culling reads only the anchor's world height
  struct Step {
    float y;
    bool shown;
  };
  for (const Step& step : {Step{0, true}, Step{14, false}, Step{13.5f, false}, Step{13.4f, true},
                           Step{-13.5f, true}, Step{-13.6f, false}, Step{-13.5f, false}, Step{2, true}}) {
    probe->transform().SetPosition({0, step.y, 0});
    Frames(1);
    EXPECT_EQ(row->goGraphic->activeSelf(), step.shown) << step.y;
    EXPECT_EQ(row->roomPosState, step.shown ? RoomPosState::Mid : RoomPosState::Off) << step.y;
  }
}

TEST_F(ShopTest, TheShopButtonOpensTheShopAndATapOnARowBuysItsPlant) {
  GameData gd = Grown(5, 5);
  gd.Gold = 1000;
  Start(gd);
  // Sends a real pointer press and release at the widget's screen position, one frame apart, so
  // the input path is tested along with the handler. The canvases are updated first because the
  // position is read from the layout.
  auto tap = [this](const Transform& t) {
    Canvas::ForceUpdateCanvases();
    const Vector2 at = Camera::MainView().WorldToScreen(t.position()).xy();
    Input::PushPointerDown(at);
    Frames(1);
    Input::PushPointerUp(at);
    Frames(1);
  };
  tap(ui->BtnShop->transform());
  ASSERT_TRUE(shop->IsOpen);
  AdvanceReal(0.4);
  Button* buy = Row(0)->BtnBuy;
  ASSERT_TRUE(Shown(buy) && buy->IsInteractable());
  const double price = Row(0)->Cost;
  tap(buy->transform());
  EXPECT_DOUBLE_EQ(store->Gold(), 1000 - price);
  EXPECT_NE(Slot(0)->CurrentPlant(), nullptr);
}

TEST_F(ShopTest, TheGemShopsVideoNeedsTheNetwork) {
  Start(Veteran());
  ShopPanel* gems = ui->ShopPanel;
  ASSERT_NE(gems, nullptr);
  for (bool online : {false, true}) {
    // Replaces the online state set by Start. The panel is closed and reopened for each state, so
    // the button is judged on a new opening.
    Platform::SetReachabilityOverride(online);
    gems->OnOpen();
    EXPECT_EQ(gems->BtnGemWatch->interactable, online);
    gems->OnClose();
    AdvanceReal(0.5);
  }
}

}  // namespace
