// The lab's two research tracks: what each research level needs and how long it takes.
#pragma once

#include <vector>

// All three lists are indexed by the track's current research level.
struct LabResearchSingleDatabase {
  std::vector<int> conditionLevel;  // plant level, counted from 1, reached before the research can start
  std::vector<int> waterNeed;       // water paid to start
  std::vector<int> timeNeed;        // minutes; its length is the number of research levels

  bool operator==(const LabResearchSingleDatabase&) const = default;
};

struct LabResearchDatabase {
  LabResearchSingleDatabase Auto;
  LabResearchSingleDatabase Manual;  // conditionLevel runs past timeNeed: the shop level reads beyond it
  std::vector<int> TimeReduce;       // minutes one gem skips, by the level of the track being skipped

  bool operator==(const LabResearchDatabase&) const = default;
};
