// Classifying component types by the engine roles they implement.
#include "engine/render/component_kinds.h"

#include "engine/input/collider_2d.h"
#include "engine/render/renderable.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"

// Works out a component type's role bits with one round of casts, then stores them in a hash table
// keyed by type_info address. Of() calls Insert only after its probe reaches an empty slot, so the
// type is known to be absent. A cast also matches derived classes, so one type can carry several
// bits.
uint32_t ComponentKinds::Insert(const Component& c, const std::type_info* type) {
  uint32_t kinds = 0;
  if (dynamic_cast<const RectTransform*>(&c)) kinds |= kKindRectTransform;
  if (dynamic_cast<const Canvas*>(&c)) kinds |= kKindCanvas;
  if (dynamic_cast<const CanvasGroup*>(&c)) kinds |= kKindCanvasGroup;
  if (dynamic_cast<const RectMask2D*>(&c)) kinds |= kKindRectMask;
  if (dynamic_cast<const Renderable*>(&c)) kinds |= kKindRenderable;
  if (dynamic_cast<const Graphic*>(&c)) kinds |= kKindGraphic;
  if (dynamic_cast<const Collider2D*>(&c)) kinds |= kKindCollider;
  if (dynamic_cast<const ContentSizeFitter*>(&c)) kinds |= kKindSizeFitter;
  if (dynamic_cast<const VerticalLayoutGroup*>(&c)) kinds |= kKindLayoutGroup;

  // Growing before placing keeps an empty slot for probes to stop at: with 64 slots, the 33rd type
  // doubles the table to 128.
  if (2 * (used_ + 1) > slots_.size()) {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    // Place counts each entry again as it is rehashed.
    used_ = 0;
    for (const Slot& s : old)
      if (s.type) Place(s);
  }
  Place({type, kinds});
  return kinds;
}

void ComponentKinds::Place(const Slot& slot) {
  // The mask works as a modulo only while the size is a power of two, which doubling from 64
  // preserves.
  size_t mask = slots_.size() - 1;
  size_t i = Hash(slot.type) & mask;
  while (slots_[i].type) i = (i + 1) & mask;
  slots_[i] = slot;
  ++used_;
}
