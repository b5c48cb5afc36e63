// What the pointer can hit, kept from one full hit-test walk with a grid over the screen, so that while
// nothing changes a hit test looks only at the targets whose screen box holds the point.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/handle.h"
#include "engine/render/scene_walk.h"

class PointerTargets;
class ComponentKinds;
class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class VerticalLayoutGroup;

// Valid while PointerScene::version, the camera view and the active scene are what they were at the
// build, and the plain fields it depends on (group hit switches, collider shapes) still hold their copied
// values; a root canvas's new sorting order reorders its subtree in place. Subtrees switched off since
// (PointerScene::hidden) are left out. A sorting override changed on the way to a target (a lifted, dragged
// figure) gives its subtree's targets their new draw order in place. Disabled targets are listed too, so that
// a target switched on or off (Component::SetEnabled) keeps the list. Fields read straight from the targets
// at each hit test (raycastTarget, visible) need no copy. Layout the walk would run (size fitters, layout
// groups) is run again first, so content that resizes them is noticed. Objects that only moved
// (PointerScene::moved) have their subtrees placed again, as the walk would place them, and their targets
// moved between grid cells; their draw order stays. Subtrees switched on or moved to another place
// (PointerScene::added) are taken out and walked again where they are now, between the nodes the full walk
// would put them between (as are objects that gained or switched on a component above targets). Listed
// objects are marked (GameObject::KeepForPointer), so destroying one, or a component on one, changes the
// version.
class HitIndex {
 public:
  struct Hit {
    GameObject* object = nullptr;
    bool ui = false;
  };

  // One walk over everything the pointer can hit, nothing left out.
  void Build(Engine& engine, const CameraView& view, PointerTargets& targets);
  // False when the index no longer matches the scene; `hit` is then untouched.
  bool Query(Engine& engine, const CameraView& view, Vector2 screen, const GameObject* ignore,
             PointerTargets& targets, Hit& hit);
  bool valid() const { return valid_; }
  uint64_t answers() const { return answers_; }  // hit tests answered from the index

 private:
  struct Node {
    GameObject* object;
    int32_t parent;  // -1 for a root
    bool overrideSorting;
    int sortingOrder;
    bool clipped;
    Rect clip;
    bool inCanvas;
    bool rootCanvas;  // a canvas here gives the order, whatever the overrides
    int order;        // the sorting order the walk gives what lies here
    bool hidden;      // switched off since the build: nothing here or below is hit
    bool walksBelow;  // the walk goes on to its children (no group above lets the pointer through)
  };
  // What placing a moved subtree again needs, apart from what hit tests read.
  struct Placing {
    Affine2D world;
    Rect rect;                          // its own rectangle, for the mask
    int32_t end;                        // one past the last node of its subtree
    uint32_t entriesBegin, entriesEnd;  // its entries in byNode_
    bool mask;                          // a rect mask on a rectangle clips what lies below
  };
  struct CellRange {
    int32_t x0, y0, x1, y1;
  };
  enum class Shape : uint8_t { Rect, Box, Circle, Other };
  struct Entry {
    Component* component;
    int32_t node;
    DrawKey key;
    Shape shape;
    Affine2D world;
    Rect rect;       // a graphic's rectangle
    Vector2 offset;  // a collider's shape as built
    Vector2 size;
  };
  // Components of listed objects need no handles: destroying one while the version holds changes it.
  struct Layout {
    int32_t node;
    ContentSizeFitter* fitter;
    VerticalLayoutGroup* group;
    Rect in;  // the parent rectangle for a fitter, the own one for a group
  };
  template <class T>
  struct Watched {
    int32_t node;
    T* component;
    int value;
  };

  bool StillHolds(Engine& engine, const CameraView& view, PointerTargets& targets);
  bool ShapeHolds(const Entry& e) const;
  // The draw order of node `top`'s subtree again, after its sorting override changed.
  void Reorder(int32_t top);
  // The draw order of a root canvas's subtree again, after its sorting order changed; false where it
  // cannot tell.
  bool Resort(Watched<Canvas>& w);
  void TakeMoves(const CameraView& view);
  void TakeHidden();
  bool TakeAdded(Engine& engine, const CameraView& view, PointerTargets& targets);
  // What the walk lists for one object; false when it goes no further down.
  bool Visit(SceneWalk& walk, ComponentKinds& kinds, PointerTargets& targets, GameObject& object,
             const WalkState& state, uint32_t index);
  // Takes out every node marked in removed_, with its entries.
  void RemoveMarked();
  // Walks `top` again below node `parent` and puts what it lists in walk order.
  void Insert(Engine& engine, const CameraView& view, PointerTargets& targets, GameObject& top,
              int32_t parent);
  // Orders found_ into entries_ and fills the grid.
  void Finish(const CameraView& view);
  // Each node's run of entries in byNode_, and the draw index the node gives them.
  void SpanEntries();
  int32_t NodeOf(const GameObject* object);  // -1 for one the build did not reach
  bool Shown(int32_t node) const;            // nothing from it up is hidden
  void PlaceAgain(uint32_t entry, const CameraView& view);
  CellRange Cells(const Entry& e, const CameraView& view) const;
  // The grid column or row holding screen coordinate `v`, clamped onto the grid.
  int CellOf(float v, int count) const;

  bool valid_ = false;
  uint64_t answers_ = 0;
  uint64_t version_ = 0;
  uint64_t movesTaken_ = 0;  // PointerScene::movedBase plus what of PointerScene::moved is done
  uint64_t hiddenTaken_ = 0;
  uint64_t addedTaken_ = 0;
  CameraView view_;
  const Scene* activeScene_ = nullptr;
  std::vector<Node> nodes_;
  std::vector<Entry> entries_;      // highest draw key first at the build; later ones after them
  size_t dead_ = 0;                 // slots of entries_ taken out (no component), in no cell
  std::vector<Placing> placing_;    // beside nodes_
  std::vector<CellRange> cellsOf_;  // beside entries_: the grid cells each is in
  std::vector<uint32_t> byNode_;    // entries in node order
  std::vector<std::pair<const GameObject*, int32_t>> nodeOf_;  // sorted, at the first move after a build
  std::vector<int32_t> movedNodes_;
  // Kept from build to build for their storage.
  struct NodeRect {
    bool has;
    Rect rect;
  };
  std::vector<Entry> found_;           // in walk order
  std::vector<CellRange> foundCells_;  // beside found_ when its cells are known (a compaction), else empty
  std::vector<GameObject*> added_;
  std::vector<uint8_t> removed_;
  std::vector<int32_t> at_;    // where each node goes as marked ones are taken out
  std::vector<int32_t> path_;  // nodes from the root down to the last visited object
  std::vector<NodeRect> rects_;
  std::vector<uint32_t> order_;
  std::vector<Layout> layout_;
  std::vector<Watched<Canvas>> canvases_;
  std::vector<Watched<CanvasGroup>> groups_;
  std::vector<uint32_t> colliders_;  // entries whose shape was copied
  // Grid cells over the screen; entries off the grid are clamped onto its border cells.
  int columns_ = 0, rows_ = 0;
  float cellSize_ = 64;
  std::vector<std::vector<uint32_t>> cells_;  // each in entry order
};
