// The chapter backgrounds the main screen swaps in behind the battlefield.
#pragma once

#include <vector>

class Prefab;

namespace ChapterPrefabs {
inline constexpr int kChapters = 3;  // one per chapter of the map table
// Indexed by chapter.
std::vector<const Prefab*> Backgrounds();
}  // namespace ChapterPrefabs
