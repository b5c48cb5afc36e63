// The map list's opening, scrolling and the key progress of the map in the middle.
#include "ui/map_select_panel.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "player/data_manager.h"
#include "shell/language.h"
#include "tables/game_play_resource.h"
#include "ui/map_item.h"
#include "ui/scroll_rect_ensure_visible.h"

void MapSelectPanel::OnOpen() {
  PanelUIController::OnOpen();
  const int chapter = dm()->Chapter();
  // An item's Index must equal its place in Maps: looks and locks go by Index, while scrolling
  // goes by place.
  for (MapItem* item : Maps) {
    const int i = item->Index;
    const bool last = i == ComingSoonIndex();
    if (item->GOLock) item->GOLock->SetActive(i > chapter && !last);
    if (last) continue;  // keeps its type
    item->SetMapType(i < chapter    ? MapSelectType::idle
                     : i == chapter ? MapSelectType::star
                                    : MapSelectType::off);
  }
  TOpen.Kill();
  // Runs in real time, so a paused game clock does not hold it up. The chapter is read again when
  // the call fires, and CurrentMapIndex must be set before SetupKeyProgress, which works from it.
  TOpen = Tween::DelayedCall(
      0.25f,
      [this] {
        const int current = dm()->Chapter();
        if (current >= 0 && static_cast<size_t>(current) < Maps.size() && srev)
          srev->CenterOnItem(Maps[static_cast<size_t>(current)]->Rect);
        CurrentMapIndex = current;
        SetupKeyProgress();
        SetOpacityScale();
      },
      true);
  TOpen.SetTarget(&gameObject());
}

void MapSelectPanel::SetupKeyProgress() {
  const int m = CurrentMapIndex;
  const auto& maps = gpr()->MapData;
  // Also covers an index outside the table. The return comes before the item loop, so the maps
  // keep the looks they had.
  if (m == ComingSoonIndex() || m < 0 || static_cast<size_t>(m) >= maps.size()) {
    if (TxtMapName) TxtMapName->text = "Coming soon...";
    if (GOKeyProgress) GOKeyProgress->SetActive(false);
    return;
  }
  if (GOKeyProgress) GOKeyProgress->SetActive(true);
  const MapData& map = maps[static_cast<size_t>(m)];
  if (TxtMapName) TxtMapName->text = map.Name;
  const int chapter = dm()->Chapter();
  const int keys = dm()->GetKeyByChap(m);
  // Thresholds the table lacks stay 0 and count as passed. The fourth one is the map's total, so a
  // map with fewer than four shows a total of 0 and a full bar.
  std::array<int, kMilestones> need{};
  for (size_t j = 0; j < need.size() && j < map.KeyData.size(); ++j) need[j] = map.KeyData[j].KeyNeed;
  const int last = need.back();
  if (TxtKey) TxtKey->text = Language::Format("{0}/{1}", {std::to_string(keys), std::to_string(last)});
  if (PrgKey) PrgKey->SetFillAmount(last > 0 ? static_cast<float>(keys) / static_cast<float>(last) : 1.0f);
  if (GObtnGo) GObtnGo->SetActive(m == chapter);
  if (ImgMapToUnlock && static_cast<size_t>(m) < SrMaps.size())
    ImgMapToUnlock->sprite = SrMaps[static_cast<size_t>(m)];

  // The star follows the centred map, but a map beyond the player's chapter stays off even when
  // centred. In chapter 2 with map 1 centred, maps 0 and 2 are idle, 1 has the star and 3 onwards
  // are off.
  for (MapItem* item : Maps) {
    const int i = item->Index;
    const bool last = i == ComingSoonIndex();
    if (!last && i > chapter)
      item->SetMapType(MapSelectType::off);
    else if (i == m)
      item->SetMapType(MapSelectType::star);
    else if (!last)
      item->SetMapType(MapSelectType::idle);
  }

  for (size_t j = 0; j < need.size(); ++j) {
    if (TxtKeyLevel[j]) TxtKeyLevel[j]->text = std::to_string(need[j]);
    const bool passed = keys >= need[j];
    if (GOTickKey[j]) GOTickKey[j]->SetActive(passed);
    if (RectTransform* marker = TfChapterProgress[j]) {
      // Markers sit in proportion to the total: a need of 15 out of 60 lands at 0.25 * 884 = 221.
      const float x = last > 0 ? static_cast<float>(need[j]) / static_cast<float>(last) * kProgressWidth : 0;
      marker->SetAnchoredPosition({x, marker->anchoredPosition().y});
    }
    // SkeBoxKey has one entry fewer than there are milestones; the last milestone's picture is the
    // map being unlocked.
    Image* picture = j + 1 < kMilestones ? SkeBoxKey[j] : ImgMapUnlock;
    if (picture) picture->color = passed ? kPassedTint : Color::white();
  }
}

void MapSelectPanel::ScrollToIndex(int index) {
  if (index < 0 || static_cast<size_t>(index) >= Maps.size()) return;
  if (srev) srev->ScrollToItem(Maps[static_cast<size_t>(index)]->Rect);
  CurrentMapIndex = index;
  SetupKeyProgress();
}

void MapSelectPanel::ScrollToNearest() {
  if (!srev || Maps.empty()) return;
  int nearest = 0;
  float best = srev->GetDistanceToCenter(Maps.front()->Rect);
  for (size_t i = 1; i < Maps.size(); ++i) {
    const float d = srev->GetDistanceToCenter(Maps[i]->Rect);
    // The strict comparison keeps the earlier map when two are equally far.
    if (d < best) best = d, nearest = static_cast<int>(i);
  }
  CurrentMapIndex = nearest;
  srev->ScrollToItem(Maps[static_cast<size_t>(nearest)]->Rect);
  SetupKeyProgress();
}

// Both values fall off with the distance from the centre: with the default limits, an item 1000
// away gets opacity 0.5 and scale 0.1. The test for d > 0 also keeps the division from meeting
// zero.
void MapSelectPanel::SetOpacityScale() {
  if (!srev) return;
  for (MapItem* item : Maps) {
    const float d = srev->GetDistanceToCenter(item->Rect);
    // The centred item, at distance 0, is whole: full opacity and its own size.
    const float alpha = d > 0 ? opacitymax / d : 1;
    float scale = d > 0 ? scalemax / d : 1;
    if (scale > 1) scale = 1;
    if (item->CG) item->CG->SetAlpha(alpha);
    if (item->Rect) item->Rect->transform().SetLocalScale({scale, scale, 1});
  }
}

void MapSelectPanel::LateUpdate() {
  ScrollRect* scroll = srev ? srev->scrollRect : nullptr;
  const bool dragging = scroll && scroll->dragging();
  // Fires once, on the first frame after a drag ends, which is why the previous frame's state is
  // kept in wasDragging_.
  if (wasDragging_ && !dragging) ScrollToNearest();
  wasDragging_ = dragging;
  if (IsOpen) SetOpacityScale();
}
