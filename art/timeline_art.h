// Painters of the main screen's small figures: stage timeline nodes, the boss label, slot backdrops.
#pragma once

#include "art/skeleton_art.h"

namespace Art {
// Skins "passed", "current" and "boss"; "star" sparkles, "idle" rests. Origin at the centre, one unit wide.
void DrawStageNode(Renderer& renderer, const SkeletonPose& pose);
// A "BOSS" ribbon; "star" throbs.
void DrawBossLabel(Renderer& renderer, const SkeletonPose& pose);
// The tile under a slot: skin "chapter1" soil, "chapter23" a stone planter. World units, slot centred.
void DrawSlotBackdrop(Renderer& renderer, const SkeletonPose& pose);
}  // namespace Art
