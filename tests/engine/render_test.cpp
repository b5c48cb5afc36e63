// Drawing order of the scene walk, clipping, the render system, the null backend and the camera.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/renderable.h"
#include "engine/render/screen_info.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine_fixture.h"

namespace {

// Compares with a small tolerance, because positions and sizes come out of float arithmetic.
void ExpectRectNear(const Rect& a, const Rect& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.width, b.width, 1e-3f);
  EXPECT_NEAR(a.height, b.height, 1e-3f);
}

// Draws its object's name, so the recorded texts give the drawing order.
struct Marker : Renderable {
  // The alpha goes into the text style, so a test can read the opacity that reached an object from
  // its recorded call.
  void Draw(Renderer& renderer, const DrawContext& context) override {
    TextStyle style;
    style.color.a = context.alpha;
    renderer.DrawText(gameObject().name(), {}, style);
  }
};

// Draws into a renderer of its own, separate from the one the engine's render system uses.
class RenderTest : public EngineTest {
 protected:
  GameObject* Mark(const char* name, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<Marker>();
    return o;
  }
  // Creates the object through RectTransform, for use under a canvas; Mark makes a plain world
  // object.
  GameObject* UiMark(const char* name, GameObject* parent) {
    GameObject* o = &RectTransform::Create(name, parent)->gameObject();
    o->AddComponent<Marker>();
    return o;
  }
  // Drawing starts with a Clear, which drops the earlier recording, so the result covers this call
  // alone.
  std::vector<std::string> Draw() {
    RenderScene(renderer, *engine);
    return renderer.Texts();
  }
  NullRenderer renderer;
};

TEST_F(RenderTest, SortingOrderBeatsHierarchyAndCanvasesDrawOverTheWorld) {
  GameObject* a = Mark("a");
  Mark("a1", a);
  GameObject* b = Mark("b");
  b->overrideSorting = true;
  b->sortingOrder = 5;
  Mark("b1", b);  // inherits b's order
  GameObject* low = Mark("low");
  low->overrideSorting = true;
  low->sortingOrder = -3;
  Mark("c");

  GameObject* hidden = Mark("hidden");
  hidden->GetComponent<Marker>()->visible = false;
  Mark("hiddenChild", hidden);  // only the renderable itself is hidden
  // The child is made under its parent first, and then the parent is switched off, which must
  // silence both.
  Mark("inactiveChild", Mark("inactive"))->parent()->SetActive(false);
  Mark("disabled")->GetComponent<Marker>()->SetEnabled(false);

  GameObject* front = &Canvas::Create("Front", 2)->gameObject();
  UiMark("front1", front);
  GameObject* back = &Canvas::Create("Back", -1)->gameObject();
  GameObject* lifted = UiMark("lifted", back);
  // Its own order 7 takes it out of its canvas, which has order -1, and puts it after the front
  // canvas, which has order 2.
  lifted->overrideSorting = true;
  lifted->sortingOrder = 7;
  UiMark("back1", back);

  GameObject* kept = Mark("persistent");
  engine->Scenes().DontDestroyOnLoad(kept);

  // World objects come first by order: low at -3, then the objects at 0 in hierarchy order with
  // the persistent one last, then b and b1 at 5. Canvas content follows at -1, 2 and 7.
  EXPECT_EQ(Draw(), (std::vector<std::string>{"low", "a", "a1", "c", "hiddenChild", "persistent", "b", "b1",
                                              "back1", "front1", "lifted"}));
}

TEST_F(RenderTest, TransparencyGroupsMultiplyDownAndEmptyOnesAreSkipped) {
  GameObject* ui = &Canvas::Create("UI")->gameObject();
  GameObject* outer = UiMark("outer", ui);
  outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  GameObject* inner = UiMark("inner", outer);
  inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  GameObject* gone = UiMark("gone", ui);
  // An alpha of zero must record no call at all, rather than a fully transparent one.
  gone->AddComponent<CanvasGroup>()->SetAlpha(0);
  Draw();
  ASSERT_EQ(renderer.Texts(), (std::vector<std::string>{"outer", "inner"}));
  // Call 0 is the Clear and call 1 is outer, so call 2 is inner, with 0.5 times 0.5.
  EXPECT_FLOAT_EQ(renderer.calls()[2].style.color.a, 0.25f);

  CanvasGroup* g = outer->GetComponent<CanvasGroup>();
  // Values outside 0 to 1 are clamped: 3 becomes 1 and -1 becomes 0.
  g->SetAlpha(3);
  EXPECT_EQ(g->alpha(), 1.0f);
  g->SetAlpha(-1);
  EXPECT_EQ(g->alpha(), 0.0f);
}

TEST_F(RenderTest, MaskedObjectsDrawInsideBalancedClips) {
  GameObject* ui = &Canvas::Create("UI")->gameObject();
  RectTransform* view = RectTransform::Create("View", ui);
  view->SetSizeDelta({400, 200});
  view->SetAnchoredPosition({0, 100});
  view->gameObject().AddComponent<RectMask2D>();
  UiMark("row1", &view->gameObject());
  UiMark("row2", &view->gameObject());
  UiMark("after", ui);
  Draw();
  std::vector<DrawKind> kinds;
  for (auto& c : renderer.calls()) kinds.push_back(c.kind);
  // Both rows share one clip, and it is popped before the sibling outside the mask draws.
  EXPECT_EQ(kinds, (std::vector<DrawKind>{DrawKind::Clear, DrawKind::PushClip, DrawKind::Text, DrawKind::Text,
                                          DrawKind::PopClip, DrawKind::Text, DrawKind::Present}));
  // Canvas positions count from the screen centre (540, 960) with y upwards. The view's centre is
  // (540, 1060), and subtracting half its size gives the corner (340, 960).
  ExpectRectNear(renderer.calls()[1].rect, {540 - 200, 960, 400, 200});
  EXPECT_EQ(renderer.clipDepth(), 0);
}

TEST_F(RenderTest, TheRenderSystemDrawsEachFrameAndAThrowingDrawIsLogged) {
  // Its exception must be caught for this object alone, so that "good" still draws in the same
  // frame.
  struct Broken : Renderable {
    void Draw(Renderer&, const DrawContext&) override { throw std::runtime_error("no art"); }
  };
  auto& system = engine->GetService<RenderSystem>();
  ASSERT_NE(system.nullRenderer(), nullptr);
  GameObject::Create("bad")->AddComponent<Broken>();
  Mark("good");
  Frames(3);
  NullRenderer& r = *system.nullRenderer();
  // The frame counter runs on across frames, although the recorded calls are replaced each time.
  EXPECT_EQ(r.frames(), 3);
  EXPECT_EQ(r.Texts(), (std::vector<std::string>{"good"})) << "only the last frame is kept";
  EXPECT_TRUE(log.ContainsError("Draw of Broken on bad threw: no art"));
}

TEST_F(RenderTest, NullRendererCountsKindsAndMeasuresCodePoints) {
  renderer.Clear(Color::black());
  renderer.FillRect({0, 0, 10, 10}, Color::white());
  renderer.FillRect({0, 0, 5, 5}, Color::white());
  renderer.FillCircle({5, 5}, 2, Color::white());
  renderer.DrawTexture("gem", {});
  renderer.DrawText("Hi", {}, {});
  EXPECT_EQ(renderer.Count(DrawKind::FillRect), 2u);
  // A circle is recorded by its bounding box: centre 5 and radius 2 span 3 to 7, so the size is 4.
  EXPECT_EQ(renderer.calls()[3].rect, (Rect{3, 3, 4, 4}));
  EXPECT_EQ(renderer.Textures(), (std::vector<std::string>{"gem"}));
  // Four bytes but three code points, each half the text size wide: 3 times 10 is 30. With the
  // third argument true, a character is 11 wide.
  EXPECT_EQ(renderer.MeasureText("ab\xC3\xA9", 20, false), (Vector2{30, 20})) << "é is one code point";
  EXPECT_EQ(renderer.MeasureText("ab", 20, true), (Vector2{22, 20}));
  renderer.Clear(Color::black());
  EXPECT_EQ(renderer.calls().size(), 1u) << "a new frame forgets the last";
}

TEST_F(RenderTest, CameraMapsWorldScreenAndCanvasBothWays) {
  struct Case {
    Vector3 camera;
    float size;
    Vector2 screenSize;
    Vector3 world;
    Vector3 screen;
  };
  // The camera size is half the visible height, so 9.6 on 1920 pixels gives 100 pixels per world
  // unit, and (1, -2) lands at 540 + 100 and 960 - 200. Size 4.8 doubles that to 200, and size 10
  // on 2048 pixels gives 102.4. Screen z is the distance from the camera: 5 - (-10) is 15.
  for (Case c : {Case{{0, 0, -10}, 9.6f, {1080, 1920}, {0, 0, 0}, {540, 960, 10}},
                 Case{{0, 0, -10}, 9.6f, {1080, 1920}, {1, -2, 0}, {640, 760, 10}},
                 Case{{3, 4, -10}, 9.6f, {1080, 1920}, {3, 4, 5}, {540, 960, 15}},
                 Case{{0, 0, -10}, 4.8f, {1080, 1920}, {1, 1, 0}, {740, 1160, 10}},
                 Case{{0, 0, 0}, 10, {1536, 2048}, {-1, 0, 0}, {768 - 102.4f, 1024, 0}}}) {
    CameraView view{c.camera, c.size, c.screenSize};
    Vector3 s = view.WorldToScreen(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
    Vector3 back = view.ScreenToWorld(s);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    EXPECT_NEAR(back.z, c.world.z, 1e-4f);
  }
  CameraView view;
  // The default view has 100 pixels per world unit. The second argument is the canvas scale, which
  // divides the result: 100 / 2 is 50.
  EXPECT_EQ(view.WorldToCanvas({1, 1, 0}), (Vector2{100, 100}));
  EXPECT_EQ(view.WorldToCanvas({1, 1, 0}, 2), (Vector2{50, 50}));
  // The reverse path: 50 canvas units times scale 2 are 100 pixels, or one world unit. A distance
  // of 10 leads back to z 0.
  Vector3 w = view.CanvasToWorld({50, 50}, 10, 2);
  EXPECT_NEAR(w.x, 1, 1e-5f);
  EXPECT_NEAR(w.z, 0, 1e-5f);
}

TEST_F(RenderTest, AScreenCanvasFollowsTheMainCameraSoInterfaceAndWorldPositionsAgree) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform().SetPosition({2, 1, -10});
  cam->AddComponent<Camera>()->orthographicSize = 4.8f;  // 200 screen units per world unit
  EXPECT_EQ(Camera::main(), cam->GetComponent<Camera>());
  Canvas* canvas = Canvas::Create("UI");
  RectTransform* coin = RectTransform::Create("Coin", &canvas->gameObject());
  coin->SetAnchoredPosition({200, -400});
  // Places the canvas by the camera now, since the test reads positions without running a frame.
  Canvas::ForceUpdateCanvases();
  Vector3 p = coin->transform().position();
  EXPECT_NEAR(p.x, 2 + 1.0f, 1e-4f);  // 200 canvas units are 200 screen units are 1 world unit
  EXPECT_NEAR(p.y, 1 - 2.0f, 1e-4f);
  EXPECT_NEAR(p.z, 0, 1e-4f);
  Vector2 back = canvas->WorldToCanvas(p);
  EXPECT_NEAR(back.x, 200, 1e-3f);
  EXPECT_NEAR(back.y, -400, 1e-3f);
  // The middle of the screen is the canvas origin, even though the camera is not at the world
  // origin.
  EXPECT_EQ(canvas->ScreenToCanvas({540, 960}), (Vector2{0, 0}));

  // A world object parented to the canvas keeps its world place.
  GameObject* bullet = GameObject::Create("Bullet");
  bullet->transform().SetPosition({3, 1, 0});
  bullet->transform().SetParent(&canvas->transform());
  // The bullet is one world unit to the right of the camera at x 2, which is 200 canvas units.
  EXPECT_NEAR(bullet->transform().localPosition().x, 200, 1e-3f);

  // With a scaler matching the height of a wide screen, canvas units grow.
  engine->GetService<ScreenInfo>().size = {1536, 2048};
  // At 1 the scaler follows height alone: 2048 / 1920 is about 1.067, which leaves a canvas 1440
  // units wide. At 0 it follows width alone: 1536 / 1080.
  canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1;
  EXPECT_NEAR(canvas->scaleFactor(), 2048.0f / 1920, 1e-5f);
  EXPECT_NEAR(canvas->size().x, 1536 / (2048.0f / 1920), 1e-2f);
  canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = 0;
  EXPECT_NEAR(canvas->scaleFactor(), 1536.0f / 1080, 1e-5f);
  canvas->GetComponent<CanvasScaler>()->referenceResolution = {768, 1024};
  EXPECT_NEAR(canvas->scaleFactor(), 2.0f, 1e-5f);
  engine->GetService<ScreenInfo>().size = {1080, 1920};
  // The factor follows the new screen size at once, without a frame or a forced update between.
  EXPECT_NEAR(canvas->scaleFactor(), 1080.0f / 768, 1e-5f);
}

TEST_F(RenderTest, ImagesDrawWhereTheirRectanglesAre) {
  GameObject* ui = &Canvas::Create("UI")->gameObject();
  RectTransform* rt = RectTransform::Create("Panel", ui);
  rt->SetSizeDelta({200, 100});
  rt->SetAnchoredPosition({100, -50});
  Image* image = rt->gameObject().AddComponent<Image>();
  image->color = Color::FromRgb(0xFF0000);
  Draw();
  ASSERT_EQ(renderer.Count(DrawKind::FillRect), 1u);
  // The centre is (640, 910), and half of 200 by 100 off that gives the corner (540, 860). Call 0
  // is the Clear.
  ExpectRectNear(renderer.calls()[1].rect, {540, 860, 200, 100});
  EXPECT_EQ(renderer.calls()[1].color, image->color);

  image->sprite = "panel";
  image->cornerRadius = 32;
  // A negative x scale must mirror the picture, not the rectangle: dest keeps its place and
  // positive width, and flipX carries the mirroring.
  rt->transform().SetLocalScale({-1, 1, 1});
  Draw();
  ASSERT_EQ(renderer.Count(DrawKind::Texture), 1u);
  const TextureDraw& t = renderer.calls()[1].texture;
  ExpectRectNear(t.dest, {540, 860, 200, 100});
  EXPECT_TRUE(t.flipX);
  EXPECT_FALSE(t.grey);

  // Without a sprite the image is a plain fill again, but the corner radius of 32 is still set, so
  // it draws as a rounded rectangle.
  image->sprite.clear();
  rt->transform().SetLocalScale({1, 1, 1});
  Draw();
  EXPECT_EQ(renderer.Count(DrawKind::FillRoundedRect), 1u);
  EXPECT_EQ(renderer.calls()[1].radius, 32);
}

}  // namespace
