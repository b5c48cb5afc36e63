// A map's tap and its look.
#include "ui/map_item.h"

#include "engine/animator.h"
#include "ui/map_select_panel.h"

// ScrollToIndex sets CurrentMapIndex at once, so a second tap during the scroll does nothing.
void MapItem::OnSelectMap() {
  if (Panel && Index != Panel->CurrentMapIndex) Panel->ScrollToIndex(Index);
}

void MapItem::SetMapType(::MapSelectType type) {
  // Stored first, so the type is kept even without an animator.
  MapSelectType = type;
  if (!SkeMap) return;
  switch (type) {
    case ::MapSelectType::idle:
      SkeMap->Play("idle");
      break;
    case ::MapSelectType::off:
      SkeMap->Play("off");
      break;
    case ::MapSelectType::star:
      SkeMap->Play("star");
      break;
  }
}
