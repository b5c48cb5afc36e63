// The root of an interface tree: its size on screen, its place in front of the camera, its drawing order.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/camera.h"

class ComponentKinds;
class Engine;

enum class CanvasRenderMode {
  ScreenSpaceCamera,  // covers the screen: kept centred in front of the main camera, scaled so that canvas
                      // units map onto screen units by the scale factor; its objects' world positions are
                      // true world positions, so world and interface objects can be mixed and moved freely
  WorldSpace          // placed and sized like any object (its RectTransform's size)
};

// How many screen units one canvas unit covers: 1 without a scaler. With one, the reference resolution is
// matched by width (0), height (1) or a blend in between (logarithmic, so 0.5 splits the difference).
class CanvasScaler : public Component {
 public:
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;

  float ScaleFactor(Vector2 screenSize) const;

 private:
  // The last answer and what it was worked out from: canvases are placed several times a frame, and the
  // logarithms are the dearest part of it.
  struct Memo {
    Vector2 screen, reference;
    float match = 0, factor = 0;
    bool valid = false;
  };
  mutable Memo memo_;
};

class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceCamera;
  // Canvases draw above the world, lower orders first. Inside a canvas, an object with overrideSorting
  // takes its own order for itself and its subtree. A canvas below another canvas is only a grouping.
  int sortingOrder = 0;
  float planeDistance = 10;  // world units in front of the camera

  // A root object with a RectTransform, a canvas and a scaler at the 1080 x 1920 reference.
  static Canvas* Create(std::string name, int sortingOrder = 0);
  // The nearest canvas on `object` or above it, and the outermost one.
  static Canvas* Of(const GameObject& object);
  static Canvas* RootOf(const GameObject& object);

  bool isRootCanvas() const;
  float scaleFactor() const;  // screen units per canvas unit
  Vector2 size() const;       // canvas units

  // Canvas coordinates are this canvas's local units (origin at its centre for a screen canvas).
  Vector2 WorldToCanvas(Vector3 world) const;
  Vector3 CanvasToWorld(Vector2 canvas) const;
  Vector2 ScreenToCanvas(Vector2 screen) const;
  Vector2 CanvasToScreen(Vector2 canvas) const;

  // Places every root screen canvas in front of the camera and runs the layout (size fitters, layout
  // groups, anchors) top-down. Drawing brings the layout up to date on its own each frame, and hit tests
  // that of what they can hit; call this after building or changing a layout when positions are needed
  // at once.
  static void ForceUpdateCanvases();
  static void UpdateCanvases(Engine& engine);
  // The same for the one interface tree holding `object` (every canvas is still placed): what
  // ForceUpdateCanvases gives `object`, when only its place is wanted.
  static void ForceUpdateCanvasOf(const GameObject& object);
  // Only the placement in front of the camera (the scene walks do the layout on their way down).
  static void AlignCanvases(Engine& engine, const CameraView& view);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Align(const CameraView& view);  // a root canvas only
  float RootScale() const;             // scaleFactor() of a root canvas
  void LayOut(ComponentKinds& kinds);  // this root canvas's tree, top-down
};
