// A shop row's refresh, its four offers and its culling as the list scrolls.
#include "ui/shop_plant_item.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "ads/ads_manager.h"
#include "battlefield/gameplay_controller.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "online/tracking_controller.h"
#include "player/data_manager.h"
#include "player/format_constants.h"
#include "player/tool_helper.h"
#include "shell/language.h"
#include "tables/game_play_resource.h"
#include "ui/lab_research_panel.h"
#include "ui/notice_ui.h"
#include "ui/shop_ui_controller.h"
#include "ui/ui_controller.h"

namespace {

void Show(Button* button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

}  // namespace

// Keeps the last text and returns a reference to it, which changes on the next call with another
// number. The format function takes no part in the check, so each cache must stay with one format.
const std::string& ShopPlantItem::Formatted::Of(double v, std::string (*format)(double)) {
  // Bitwise: the same number, down to the sign of a zero, gives the same text.
  if (!set || std::bit_cast<uint64_t>(v) != std::bit_cast<uint64_t>(value)) {
    text = format(v);
    value = v;
    set = true;
  }
  return text;
}

void ShopPlantItem::Start() {
  // A press on a gold price the player cannot pay may bring the drone's offer.
  if (BtnBuy) BtnBuy->onPressedWhileDisabled.AddListener(this, [] { uic()->OnBuyPlantDisable(); });
}

// Waits 0.05 s of real time before drawing. Killing the pending call first means that of several
// quick calls only the last level is drawn; until then Level and the buttons still belong to the
// old one.
void ShopPlantItem::SetupData(int level) {
  TSetup.Kill();
  TSetup = Tween::DelayedCall(
      0.05f, [this, level] { Refresh(level); }, true);
  TSetup.SetTarget(&gameObject());
}

void ShopPlantItem::Refresh(int level) {
  const GamePlayResource* tables = gpr();
  if (tables->PlantDatas.empty()) return;
  // Past the table's end the last row's data is drawn, while Level and the label keep the
  // requested number: with 60 rows, level 70 reads row 59 and shows "71".
  const int row = std::clamp(level, 0, static_cast<int>(tables->PlantDatas.size()) - 1);
  const PlantData& p = tables->PlantDatas[static_cast<size_t>(row)];
  DataManager* store = dm();
  const GameData& gd = store->GD;

  Level = level;
  if (TxtLevel) TxtLevel->text = std::to_string(level + 1);
  if (TxtDamage) TxtDamage->text = damage_.Of(p.Damage, ToolHelper::FormatDouble);
  if (TxtFirerate) TxtFirerate->text = firerate_.Of(p.Firerate, Constants::FormatUpToTwoDecimals);

  if (iconRow_ != row) {
    icon_ = "icon_plant_" + std::to_string(row);
    iconRow_ = row;
  }
  if (ImgIconPlant) {
    ImgIconPlant->sprite = icon_;
    ImgIconPlant->SetNativeSize();
  }
  if (ImgIconPlantUnlock) ImgIconPlantUnlock->sprite = icon_;
  // A row's images never change, so they are gathered once.
  if (Images.empty()) gameObject().GetComponentsInChildren(Images, true);

  // All four offers start hidden, so the branches below only show what applies and nothing is left
  // from the row's previous level.
  for (Button* b : {BtnBuy, BtnBuyGem, BtnBuyVideo, BtnOpenLab}) Show(b, false);

  static constexpr const char* kSkillKeys[] = {"SKILL_DES_1", "SKILL_DES_2", "SKILL_DES_3"};
  const auto& chances = tables->SkillChance;
  // Levels above 59 share entry 59, so level 75 reads the same chance as 59; an entry the table
  // lacks counts as 0.
  const int chanceRow = std::min(59, level);
  const double chance = chanceRow >= 0 && static_cast<size_t>(chanceRow) < chances.size()
                            ? chances[static_cast<size_t>(chanceRow)]
                            : 0.0;
  if (TxtSkill) {
    // The three descriptions repeat by level: level 7 gives 7 % 3 = 1, so SKILL_DES_2.
    const char* name = kSkillKeys[level % 3];
    const uint64_t revision = Language::TableRevision();
    const std::string& arg = chance_.Of(chance, Constants::FormatUpToTwoDecimals);
    // Made again only when the key, the language table or the chance may differ.
    if (skillKeyName_ != name || skillRevision_ != revision || arg != skillArg_) {
      skillText_ = Language::Format(Language::GetKey(name), {arg});
      skillKeyName_ = name;
      skillRevision_ = revision;
      skillArg_ = arg;
    }
    TxtSkill->text = skillText_;
  }

  const int highest = store->HighestPlantLevel();
  const bool unknown = highest < level;
  // Set both ways on each refresh, because the row may have been grey for its previous level.
  for (Image* image : Images) image->material = unknown ? MtGrey : nullptr;
  if (ImgIconPlant) ImgIconPlant->color = unknown ? Color::black() : Color::white();
  // Only the labels are overwritten; the caches keep the real numbers' texts for the refresh after
  // the plant is reached.
  if (unknown) {
    if (TxtDamage) TxtDamage->text = "?";
    if (TxtFirerate) TxtFirerate->text = "?";
  }

  GameObject* lock = ImgIconPlantUnlock ? ImgIconPlantUnlock->gameObject().parent() : nullptr;
  const int shopLevel = store->ShopLevelPlant();
  // The first plant skips the lock, video and gem rules and is sold for gold only.
  if (level == 0) {
    if (lock) lock->SetActive(false);
    Show(BtnBuy, true);
  } else if (level > shopLevel) {
    if (lock) lock->SetActive(true);
    // With shop level 6, row 7 offers the lab and row 8 shows just its lock.
    Show(BtnOpenLab, level == shopLevel + 1);
  } else {
    const bool video = level == store->VideoLevelPlant() && level > 3 &&
                       !gd.PlantVideoBuy[static_cast<size_t>(row)] && AdsManager::Instance()->IsReady();
    // Gems buy plants two or three levels below the highest reached: with highest 12, levels 10
    // and 9, if not below GemMinUnlock. Video and gem can show together; gold shows only when
    // neither does.
    const int above = highest - level;
    const bool gem = (above == 2 || above == 3) && level >= tables->GemMinUnlock();
    Show(BtnBuyVideo, video);
    Show(BtnBuyGem, gem);
    if (TxtPriceGem) TxtPriceGem->text = std::to_string(p.GemPrice);
    Show(BtnBuy, !gem && !video);
    if (lock) lock->SetActive(false);
  }
  RefreshGold();
}

// Redraws the price and the gold button's usability without changing which offers are visible. It
// works from Level, so Refresh must set that first.
void ShopPlantItem::RefreshGold() {
  const auto& rows = gpr()->PlantDatas;
  if (rows.empty()) return;
  const int row = std::clamp(Level, 0, static_cast<int>(rows.size()) - 1);
  Cost = gpc()->PlantPrice(row);
  if (TxtPrice) TxtPrice->text = price_.Of(Cost, ToolHelper::FormatDouble);
  DataManager* store = dm();
  // Gold equal to the cost is enough. While this is false, a press goes to the listener added in
  // Start.
  if (BtnBuy) BtnBuy->interactable = store->HighestPlantLevel() >= Level && Cost <= store->Gold();
}

void ShopPlantItem::OnBuy() {
  DataManager* store = dm();
  // The level's own price: a buy a moment ago may not have reached the row's text yet.
  const double price = gpc()->PlantPrice(Level);
  if (store->Gold() < price) return;
  if (!gpc()->AddPlant(PlantShowUpType::Shop, Level, true)) {
    nu()->ShowNotice("Not enough space!");
    return;
  }
  // Taken only after the plant is placed, so a full grid costs nothing, and from the price checked
  // above, so the amount tested is the amount paid.
  store->SetGold(store->Gold() - price);
}

void ShopPlantItem::OnBuyGem() {
  const auto& rows = gpr()->PlantDatas;
  // Level indexes the table directly here, without the clamp used for drawing, so a level outside
  // it buys nothing.
  if (Level < 0 || static_cast<size_t>(Level) >= rows.size()) return;
  const int price = rows[static_cast<size_t>(Level)].GemPrice;
  DataManager* store = dm();
  if (store->Gem() < price) return;
  if (!gpc()->AddPlant(PlantShowUpType::Shop, Level, false)) {
    nu()->ShowNotice("Not enough space!");
    return;
  }
  store->SetGem(store->Gem() - price);
  trc()->LogSpendGem("buy_plant", price);
  trc()->LogEvent("BuyPlantInShop", "levelPlant", "lv" + std::to_string(Level + 1));
}

void ShopPlantItem::OnBuyVideo() {
  // Checked before the video, so no video is wasted on a full grid.
  if (!gpc()->GetFreeGridPlant()) {
    nu()->ShowNotice("Not enough space!");
    return;
  }
  // Copied because the row may be set to another level before the video ends; the reward, the flag
  // and the event must all concern the plant that was pressed.
  const int level = Level;
  AdsManager::Instance()->ShowRewardVideo([this, level] {
    gpc()->AddPlant(PlantShowUpType::Shop, level, false);
    // The flag stops Refresh from offering this level's video again while it is set.
    if (level >= 0 && static_cast<size_t>(level) < dm()->GD.PlantVideoBuy.size())
      dm()->GD.PlantVideoBuy[static_cast<size_t>(level)] = true;
    if (Shop) Shop->OnClose();
    trc()->LogEvent("WatchAdInShop", "levelPlant", "lv" + std::to_string(level + 1));
  });
}

void ShopPlantItem::OnOpenLab() {
  if (LabResearchPanel* lab = uic()->LabResearchPanel) lab->OnOpen();
}

// Hides the row's graphics outside the band around height zero. Exactly on either edge neither
// test holds and the old state stays, and SetActive is called only when the state changes.
void ShopPlantItem::Update() {
  if (!anchor || !goGraphic) return;
  const float y = anchor->position().y;
  RoomPosState state = roomPosState;
  if (y > -kCullHeight && y < kCullHeight) state = RoomPosState::Mid;
  if (y > kCullHeight || y < -kCullHeight) state = RoomPosState::Off;
  if (state == roomPosState) return;
  roomPosState = state;
  goGraphic->SetActive(state == RoomPosState::Mid);
}
