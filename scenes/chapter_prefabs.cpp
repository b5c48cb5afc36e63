// Each background is one full-screen ground drawn under the zombies' path.
#include "scenes/chapter_prefabs.h"

#include <array>

#include "art/chapter_art.h"
#include "engine/game_object.h"
#include "engine/prefab.h"

namespace ChapterPrefabs {

namespace {
// Builds the ground picture prefab of each chapter. The template parameter fixes the chapter in
// the builder itself, because a Prefab is given a plain function of the root object with no room
// for a number.
template <int Chapter>
void BuildBackground(GameObject& root) {
  root.overrideSorting = true;
  root.sortingOrder = ChapterBackdrop::kSortingOrder;
  root.AddComponent<ChapterBackdrop>()->chapter = Chapter;
}
}  // namespace

std::vector<const Prefab*> Backgrounds() {
  // Static, so the addresses handed out below stay good after the call; only the vector is new
  // each time.
  static const std::array<Prefab, kChapters> prefabs{Prefab("BGChapter1", BuildBackground<0>),
                                                     Prefab("BGChapter2", BuildBackground<1>),
                                                     Prefab("BGChapter3", BuildBackground<2>)};
  return {&prefabs[0], &prefabs[1], &prefabs[2]};
}

}  // namespace ChapterPrefabs
