// The plant shop: rows made once, refreshed whenever the shop shows, following the gold while open.
#include "ui/shop_ui_controller.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/prefab.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "player/constants_shortcuts.h"
#include "player/data_manager.h"
#include "ui/shop_plant_item.h"

// Builds the plant shop's rows on first use and sends them their refreshes. Opening or enabling
// the shop sets up the rows in full, while a gold change reaches just their price part, and only
// while the shop is open. A row's index in ShopPlantItems is its plant level, which both the setup
// loop and the opening scroll rely on.
void ShopUIController::Start() {
  InitItems();
  goldChange_ = dm()->OnGoldChange.Connect([this] { OnGoldChange(); });
}

void ShopUIController::OnGoldChange() {
  // A closed shop is refreshed as a whole when it opens again.
  if (!IsOpen) return;
  for (ShopPlantItem* item : ShopPlantItems) item->RefreshGold();
}

void ShopUIController::OnEnable() {
  if (InitItem && !opening_) InitItems();
}

void ShopUIController::InitItems() {
  for (int level = 0; level < kRows; ++level) {
    if (!InitItem) {
      if (!PfShopItem || !TfContent) return;
      GameObject* row = PfShopItem->Instantiate({}, 0, &TfContent->gameObject());
      auto* item = row->GetComponent<ShopPlantItem>();
      if (!item) return;
      item->Shop = this;
      item->MtGrey = MtGrey;
      ShopPlantItems.push_back(item);
    }
    ShopPlantItems[static_cast<size_t>(level)]->SetupData(level);
  }
  InitItem = true;
}

void ShopUIController::OnOpen() {
  {
    // Showing the panel would refresh every row, and the refresh below replaces all of that.
    opening_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{opening_};
    PanelUIController::OnOpen();
  }
  InitItems();
  const int highest = dm()->HighestPlantLevel();
  if (highest > 3 && !ShopPlantItems.empty()) {
    const int top = std::clamp(highest - 6, 0, static_cast<int>(ShopPlantItems.size()) - 1);
    Constants::SnapTo(scrollRect, ShopPlantItems[static_cast<size_t>(top)]->rt);
  } else if (scrollRect) {
    scrollRect->SetVerticalNormalizedPosition(1);
  }
}
