// The plant shop: one row per plant level, kept in step with the player's gold.
#pragma once

#include <vector>

#include "engine/event.h"
#include "ui/panel_ui_controller.h"

class Prefab;
struct Material;
class ScrollRect;
class ShopPlantItem;
class Transform;

class ShopUIController : public PanelUIController {
 public:
  static constexpr int kRows = 70;

  const Prefab* PfShopItem = nullptr;
  Transform* TfContent = nullptr;
  std::vector<ShopPlantItem*> ShopPlantItems;
  ScrollRect* scrollRect = nullptr;
  bool InitItem = false;
  const Material* MtGrey = nullptr;  // the rows' look for plants not reached yet

  ShopUIController() { SkeShowEnd = true; }
  void OnOpen();
  // Creates the rows on first use, then refreshes every one.
  void InitItems();

  void Start() override;
  void OnEnable() override;

 private:
  void OnGoldChange();
  Connection goldChange_;
  bool opening_ = false;  // OnOpen refreshes the rows itself once the panel shows
};
