// Interface widgets: anchor layout, images and fills, text runs, vertical layout and scroll views.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/input/input_queue.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sprite_table.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/support/engine_fixture.h"

namespace {

// Builds small interface trees under one canvas and checks the widgets through their numbers:
// rectangles and positions in canvas units, corners in world units, and the draw calls a recording
// renderer collects. A test sets anchors, sizes or fields, then runs a forced layout, a render or
// a few frames, since layout groups, button looks and scrolling catch up only then. The canvas and
// the renderer are shared through the base fixture, and the scroll fixture adds a long masked list
// on top. Expected values are worked out by hand from a box centred on the screen at (540, 960),
// with y growing upwards.
constexpr float kEps = 1e-3f;

void ExpectNear(Vector2 a, Vector2 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}
void ExpectNear(const Rect& a, const Rect& b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.width, b.width, eps);
  EXPECT_NEAR(a.height, b.height, eps);
}

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas = Canvas::Create("UI");
  }
  // A null parent puts the box straight on the canvas. The size is given as a size delta, which
  // equals the real size only while both anchors coincide, so a test that stretches the anchors
  // afterwards gets a different size.
  RectTransform* Box(const char* name, GameObject* parent, Vector2 size, Vector2 pos = {}) {
    RectTransform* rt = RectTransform::Create(name, parent ? parent : &canvas->gameObject());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }
  // A child's rectangle in its parent's local units.
  static Rect InParent(RectTransform* rt) {
    // Layout groups place their children during this pass, so reading the rectangle before it
    // would give stale positions.
    Canvas::ForceUpdateCanvases();
    Rect r = rt->rect();
    Vector3 p = rt->transform().localPosition();
    // rect() is measured from the box's own pivot and the local position is where that pivot sits
    // in the parent, so their sum is the lower-left corner whatever the pivot is.
    return {p.x + r.x, p.y + r.y, r.width, r.height};
  }
  // Draws the scene into the shared renderer and hands it back, so a count can be read in the same
  // expression. The tests rely on each render replacing the calls recorded by the one before.
  NullRenderer& Render() {
    RenderScene(renderer, *engine);
    return renderer;
  }

  Canvas* canvas = nullptr;
  NullRenderer renderer;
};

TEST_F(UiTest, RectanglesFollowAnchorsAndPivots) {
  // rect is the child's rectangle around its own pivot; local is the place of that pivot measured
  // from the parent's pivot. The two use different origins, which is why both are checked.
  struct Case {
    const char* what;
    Vector2 parentPivot, anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect rect;
    Vector2 local;
  };
  // The 1000 x 500 parent with this pivot spans -500..500 by -250..250. The top-left anchor is
  // then (-500, 250), and a position of (5, -5) lands at (-495, 245). For a full stretch the delta
  // is added to the parent's size: 1000 - 20 = 980 wide and 500 - 40 = 460 high.
  const Vector2 c{0.5f, 0.5f};
  // clang-format off
  const Case cases[] = {
      {"centred point", c, c, c, c, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {10, 20}},
      {"top-left corner", c, {0, 1}, {0, 1}, {0, 1}, {5, -5}, {100, 50}, {0, -50, 100, 50}, {-495, 245}},
      {"full stretch with margins", c, {0, 0}, {1, 1}, c, {}, {-20, -40}, {-490, -230, 980, 460}, {}},
      {"bottom strip", c, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 80}, {-500, 0, 1000, 80}, {0, -240}},
      {"bottom-right", c, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 100}, {-200, 0, 200, 100}, {490, -240}},
      {"parent pivot at its corner", {0, 0}, c, c, c, {}, {100, 100}, {-50, -50, 100, 100}, {500, 250}},
      {"stretch with a top-left pivot", c, {0, 0}, {1, 1}, {0, 1}, {}, {}, {0, -500, 1000, 500}, {-500, 250}},
  };
  // clang-format on
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RectTransform* parent = Box("Parent", nullptr, {1000, 500});
    parent->SetPivot(k.parentPivot);
    RectTransform* child = RectTransform::Create("Child", &parent->gameObject());
    child->SetAnchors(k.anchorMin, k.anchorMax);
    child->SetPivot(k.pivot);
    child->SetSizeDelta(k.sizeDelta);
    child->SetAnchoredPosition(k.position);
    // Both values are read with no layout pass or frame in between, so the setters alone have to
    // bring them up to date.
    ExpectNear(child->rect(), k.rect);
    ExpectNear(child->transform().localPosition().xy(), k.local);
    // Each case builds its own parent, and the frame after the destruction clears it away before
    // the next one.
    GameObject::Destroy(&parent->gameObject());
    Frames(1);
  }
}

TEST_F(UiTest, AnchoredPositionFollowsTransformMovesAndParentResizes) {
  RectTransform* parent = Box("Parent", nullptr, {1000, 500});
  RectTransform* badge = RectTransform::Create("Badge", &parent->gameObject());
  badge->SetAnchors({1, 1}, {1, 1});
  badge->SetPivot({1, 1});
  badge->SetSizeDelta({100, 100});
  badge->SetAnchoredPosition({-10, -10});

  // The parent now spans -1000..1000 by -500..500, so its top-right corner is (1000, 500), and an
  // offset of (-10, -10) gives the (990, 490) expected below.
  parent->SetSize({2000, 1000});
  Canvas::ForceUpdateCanvases();
  ExpectNear(badge->transform().localPosition().xy(), {990, 490});
  ExpectNear(badge->anchoredPosition(), {-10, -10});  // the badge stays in its corner

  badge->transform().SetLocalPosition({0, 0, 0});  // a tween moved it
  // The anchored position is derived back from the transform: the pivot at (0, 0) less the anchor
  // at (1000, 500).
  ExpectNear(badge->anchoredPosition(), {-1000, -500});

  // Canvas units are a hundredth of a world unit on the default screen and camera.
  RectTransform* bar = Box("Bar", nullptr, {200, 100}, {100, 0});
  Canvas::ForceUpdateCanvases();
  // The corners run from bottom-left through top-left and top-right to bottom-right. The bar
  // covers x 0 to 200 and y -50 to 50 in canvas units, hence 0 to 2 and -0.5 to 0.5 in the world.
  auto corners = bar->GetWorldCorners();
  ExpectNear(corners[0].xy(), {0, -0.5f});
  ExpectNear(corners[1].xy(), {0, 0.5f});
  ExpectNear(corners[2].xy(), {2, 0.5f});
  ExpectNear(corners[3].xy(), {2, -0.5f});
  bar->transform().SetPosition({-3, 1, 0});
  // A world position also has to come back as canvas units: -3 and 1 divided by a hundredth are
  // -300 and 100.
  ExpectNear(bar->anchoredPosition(), {-300, 100});
}

TEST_F(UiTest, FillAmountIsClampedAndTrimsTheDrawing) {
  Image* image = Box("Bar", nullptr, {100, 50})->gameObject().AddComponent<Image>();
  for (auto [in, out] : {std::pair{-0.5f, 0.0f},
                         {0.25f, 0.25f},
                         {1.0f, 1.0f},
                         {1.7f, 1.0f},
                         {std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    // NaN compares false with everything, so a clamp built from plain comparisons could let it
    // through; here it has to end as an empty bar.
    image->SetFillAmount(in);
    EXPECT_EQ(image->fillAmount(), out) << in;
  }

  // origin picks the side the fill grows from: 0 is left or bottom, 1 is right or top. rect is the
  // part that remains and uv the matching part of the picture.
  struct Linear {
    Image::FillMethod method;
    int origin;
    float amount;
    Rect rect, uv;
  };
  const Rect r{-50, -25, 100, 50};
  for (const Linear& k :
       {Linear{Image::FillMethod::Horizontal, 0, 0.25f, {-50, -25, 25, 50}, {0, 0, 0.25f, 1}},
        Linear{Image::FillMethod::Horizontal, 1, 0.25f, {25, -25, 25, 50}, {0.75f, 0, 0.25f, 1}},
        Linear{Image::FillMethod::Vertical, 0, 0.5f, {-50, -25, 100, 25}, {0, 0, 1, 0.5f}},
        Linear{Image::FillMethod::Vertical, 1, 0.5f, {-50, 0, 100, 25}, {0, 0.5f, 1, 0.5f}}}) {
    Rect uv;
    // The picture is cropped, not squeezed, so rectangle and uv shrink by the same share. A
    // quarter from the right of a 100-wide bar starts at 50 - 25 = 25 and shows the picture from
    // 0.75 on.
    ExpectNear(Image::LinearFill(r, k.method, k.origin, k.amount, &uv), k.rect);
    ExpectNear(uv, k.uv);
  }

  const Rect square{-50, -50, 100, 100};
  auto quarter = Image::RadialFill(square, 2, true, 0.25f);  // from the top, clockwise
  // The size is asserted first because the lines below index into the polygon.
  ASSERT_EQ(quarter.size(), 4u);
  // A radial fill is a fan: the centre first, then the outline from the starting side. A quarter
  // turn from the top passes the top-right corner and ends in the middle of the right side, so the
  // corner needs a point of its own.
  ExpectNear(quarter[0], {0, 0});
  ExpectNear(quarter[1], {0, 50});
  ExpectNear(quarter[2], {50, 50});
  ExpectNear(quarter[3], {50, 0});
  auto half = Image::RadialFill(square, 0, false, 0.5f);  // from the bottom, counter-clockwise
  ASSERT_EQ(half.size(), 5u);
  // Half a turn from the bottom goes past two corners: centre, (0, -50), (50, -50), (50, 50), (0,
  // 50), five points in all.
  ExpectNear(half[2], {50, -50});
  ExpectNear(half[4], {0, 50});
  EXPECT_TRUE(Image::RadialFill(square, 0, true, 0).empty());

  image->type = Image::Type::Filled;
  image->sprite = "hp";
  image->SetFillAmount(0.25f);
  Render();
  ASSERT_EQ(renderer.Count(DrawKind::Texture), 1u);
  // Call 0 comes before the image's own, so widgets start at index 1. The 100 x 50 box centred at
  // (540, 960) begins at (490, 935), and a quarter of its width is 25.
  ExpectNear(renderer.calls()[1].texture.dest, {490, 935, 25, 50});
  ExpectNear(renderer.calls()[1].texture.uv, {0, 0, 0.25f, 1});
  image->SetFillAmount(0);
  // An empty fill makes no draw call at all, rather than one of zero width.
  EXPECT_EQ(Render().Count(DrawKind::Texture), 0u);
  image->fillMethod = Image::FillMethod::Radial360;
  image->SetFillAmount(0.5f);
  // A radial fill is not a rectangle, so it reaches the renderer as a polygon even though a sprite
  // is set.
  EXPECT_EQ(Render().Count(DrawKind::FillPolygon), 1u);
}

TEST_F(UiTest, NativeSizeComesFromTheSpriteTable) {
  SpriteTable::Get().Register("gem", {120, 80});
  RectTransform* rt = Box("Icon", nullptr, {10, 10});
  rt->SetAnchors({0, 0}, {0.5f, 0});  // stretched across: the size still comes out exact
  Image* image = rt->gameObject().AddComponent<Image>();
  image->sprite = "gem";
  // With stretched anchors the size is the anchor span plus the delta, so the delta must become
  // the wanted width less that span; writing 120 straight into it would come out too wide.
  image->SetNativeSize();
  ExpectNear(rt->size(), {120, 80});
  image->sprite = "unknown";
  image->SetNativeSize();
  // A sprite missing from the table logs an error and leaves the earlier size alone instead of
  // collapsing the box.
  ExpectNear(rt->size(), {120, 80});
  EXPECT_TRUE(log.ContainsError("no native size for sprite unknown"));
  // The overload with a size does not need the table: the sprite is still the unknown one.
  image->SetNativeSize({30, 40});
  ExpectNear(rt->size(), {30, 40});
}

TEST_F(UiTest, TheGreyMaterialDesaturates) {
  // The image is given only a pointer to this local, so the material has to outlive each render
  // that uses it.
  Material grey{"MtGrey", true};
  Image* image = Box("Btn", nullptr, {100, 100})->gameObject().AddComponent<Image>();
  image->color = Color::FromRgb(0xFF0000);
  image->material = &grey;
  Render();
  Color c = renderer.calls()[1].color;
  // Pure red has a luma weight of 0.299, and all three channels take that one value. With no
  // sprite, the fill colour itself is converted.
  EXPECT_NEAR(c.r, 0.299f, 1e-4f);
  EXPECT_EQ(c.r, c.g);
  EXPECT_EQ(c.g, c.b);
  image->sprite = "btn";
  Render();
  // With a sprite the renderer has to desaturate the picture, so the wish travels as a flag on the
  // texture call.
  EXPECT_TRUE(renderer.calls()[1].texture.grey);
  image->material = nullptr;
  Render();
  EXPECT_FALSE(renderer.calls()[1].texture.grey);
  EXPECT_EQ(renderer.calls()[1].color, image->color);
}

TEST_F(UiTest, RichTextSplitsIntoBoldRunsAndLines) {
  using Lines = std::vector<std::vector<TextRun>>;
  // rich turns tag parsing on, and bold is the weight the text starts with. In lines, the outer
  // vector holds lines and the inner one the runs of a line.
  struct Case {
    const char* text;
    bool rich, bold;
    Lines lines;
  };
  // Tags nest by depth, so the inner close in the third case does not end the bold. Neighbouring
  // runs of equal weight join into one, which gives "abc". Bold carries over a line break, while
  // an unmatched close and unknown tags stay as visible text. Empty text still yields one line
  // without runs.
  for (const Case& k : {
           Case{"a<b>b</b>c", true, false, {{{"a", false}, {"b", true}, {"c", false}}}},
           Case{"x\n<b>y", true, false, {{{"x", false}}, {{"y", true}}}},
           Case{"<b>a<b>b</b>c</b>d", true, false, {{{"abc", true}, {"d", false}}}},
           Case{"</b>z", true, false, {{{"</b>z", false}}}},
           Case{"<i>a</i>", true, false, {{{"<i>a</i>", false}}}},
           Case{"a<b>b</b>", false, false, {{{"a<b>b</b>", false}}}},
           Case{"a<b>b</b>", true, true, {{{"ab", true}}}},
           Case{"", true, false, {{}}},
           Case{"a\n\nb", true, false, {{{"a", false}}, {}, {{"b", false}}}},
       }) {
    EXPECT_EQ(Text::ParseLines(k.text, k.rich, k.bold), k.lines) << k.text;
  }
}

TEST_F(UiTest, AWrappingLabelBreaksAtSpacesToFitItsBox) {
  // Plain text measures 0.5 of the size per character: 10 characters of size 20 fill a 100-wide box.
  Text* label = Box("Label", nullptr, {100, 100})->gameObject().AddComponent<Text>();
  label->fontSize = 20;
  struct Case {
    const char* text;
    bool wrap;
    std::vector<std::string> lines;
  };
  // "Unlock at" takes 9 of the 10 characters and " stage" would make 15, so the line breaks there
  // and the space is dropped. "three four" is exactly 10 and still fits. A word longer than the
  // box is kept whole on its own line, and a written line break starts the count again.
  for (const Case& c : {
           Case{"Unlock at stage 14", true, {"Unlock at", "stage 14"}},
           Case{"Unlock at stage 14", false, {"Unlock at stage 14"}},
           Case{"short", true, {"short"}},
           Case{"Unbreakableword ok", true, {"Unbreakableword", "ok"}},
           Case{"one two\nthree four five", true, {"one two", "three four", "five"}},
       }) {
    label->text = c.text;
    label->wrap = c.wrap;
    Render();
    EXPECT_EQ(renderer.Texts(), c.lines) << c.text;
    // Wrapping may not write its line breaks back into the text, or a later, wider layout would
    // keep them.
    EXPECT_EQ(label->text, c.text) << "the label keeps its text";
  }
  // The lines are kept between draws; a wider box or a larger size lays them out again.
  label->text = "Unlock at stage 14";
  label->wrap = true;
  // At size 20 a 200-wide box holds 20 characters, so all 18 fit on one line.
  label->rectTransform()->SetSize({200, 100});
  Render();
  EXPECT_EQ(renderer.Texts(), (std::vector<std::string>{"Unlock at stage 14"}));
  // At size 40 a character is 20 wide and the same box holds 10 again. The size is a plain field
  // with nothing to announce the change, so drawing has to notice that the kept lines no longer
  // apply.
  label->fontSize = 40;
  Render();
  EXPECT_EQ(renderer.Texts(), (std::vector<std::string>{"Unlock at", "stage 14"}));
}

TEST_F(UiTest, TextDrawsItsRunsSideBySideAndItsLinesDownwards) {
  Text* label = Box("Label", nullptr, {400, 100})->gameObject().AddComponent<Text>();
  label->text = "Gold <b>100</b>";
  Render();
  ASSERT_EQ(renderer.Texts(), (std::vector<std::string>{"Gold ", "100"}));
  // "Gold " is 5 x 20 wide, "100" bold 3 x 22: 166 in all, centred in the 400-wide box at x 340.
  EXPECT_NEAR(renderer.calls()[1].rect.x, 340 + (400 - 166) / 2.0f, kEps);
  // The second run starts where the first ends, 5 x 20 = 100 further right.
  EXPECT_NEAR(renderer.calls()[2].rect.x, 340 + (400 - 166) / 2.0f + 100, kEps);
  EXPECT_FALSE(renderer.calls()[1].style.bold);
  EXPECT_TRUE(renderer.calls()[2].style.bold);
  // Plain text drops the tags but joins the runs in order.
  EXPECT_EQ(label->PlainText(), "Gold 100");

  label->text = "one\ntwo";
  label->alignment = TextAnchor::UpperRight;
  label->fontSize = 30;
  Render();
  ASSERT_EQ(renderer.Texts(), (std::vector<std::string>{"one", "two"}));
  // The box spans y 910 to 1010, and lines are stacked from its top, each one font size high: 980,
  // then 950.
  ExpectNear(renderer.calls()[1].rect, {340, 1010 - 30, 400, 30});
  ExpectNear(renderer.calls()[2].rect, {340, 1010 - 60, 400, 30});
  // The line's rectangle already settles the height, so only the horizontal half of UpperRight is
  // left for the renderer, while the rectangle keeps the full width of the box.
  EXPECT_EQ(renderer.calls()[1].style.alignment, TextAnchor::MiddleRight);
  EXPECT_FALSE(label->raycastTarget) << "labels let taps through to what they sit on";
}

TEST_F(UiTest, VerticalLayoutStacksActiveChildrenInsideThePadding) {
  struct Case {
    TextAnchor alignment;
    bool controlWidth, controlHeight;
    Rect first, last;  // in the parent's local units
  };
  // The list spans -200..200 by -500..500, and its padding is left 10, right 20, top 30, bottom
  // 40. The first case starts at x -190 with a width of 400 - 30 = 370. Its first child ends at
  // 470 and begins at 370; the second begins at 370 - 5 - 200 = 165.
  for (const Case& k : {
           Case{TextAnchor::UpperLeft, true, false, {-190, 370, 370, 100}, {-190, 165, 370, 200}},
           Case{TextAnchor::UpperCenter, false, false, {-55, 370, 100, 100}, {-30, 165, 50, 200}},
           Case{TextAnchor::LowerRight, false, false, {80, -255, 100, 100}, {130, -460, 50, 200}},
           Case{TextAnchor::UpperLeft, false, true, {-190, 7.5f, 100, 462.5f}, {-190, -460, 50, 462.5f}},
       }) {
    SCOPED_TRACE(static_cast<int>(k.alignment));
    RectTransform* list = Box("List", nullptr, {400, 1000});
    auto* group = list->gameObject().AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    group->childAlignment = k.alignment;
    group->childControlWidth = k.controlWidth;
    // With the height controlled, the children share what is left: (1000 - 70 - 5) / 2 = 462.5
    // each, whatever heights they had.
    group->childControlHeight = k.controlHeight;
    RectTransform* first = Box("First", &list->gameObject(), {100, 100});
    // An inactive child takes neither height nor spacing; if it counted, the last child would land
    // 305 lower in the upper cases.
    Box("Hidden", &list->gameObject(), {100, 300})->gameObject().SetActive(false);
    RectTransform* last = Box("Last", &list->gameObject(), {50, 200});
    last->SetPivot({0, 0});  // pivots do not change where a child lands
    // For LowerRight the stack stands on the bottom padding: the last child at -500 + 40 = -460,
    // the first at -460 + 200 + 5 = -255, each with its right edge at 200 - 20 = 180.
    ExpectNear(InParent(first), k.first);
    ExpectNear(InParent(last), k.last);
    GameObject::Destroy(&list->gameObject());
    Frames(1);
  }

  // The height starts at 0, so the 375 checked below can only come from the fitter: both paddings,
  // two children and a single gap.
  RectTransform* content = Box("Content", nullptr, {400, 0});
  auto* group = content->gameObject().AddComponent<VerticalLayoutGroup>();
  group->padding = {10, 20, 30, 40};
  group->spacing = 5;
  content->gameObject().AddComponent<ContentSizeFitter>();
  Box("A", &content->gameObject(), {100, 100});
  Box("B", &content->gameObject(), {100, 200});
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(content->size().y, 30 + 100 + 5 + 200 + 40, kEps);
}

// The bot lays out only the tree of what it taps: that has to place it as the full pass does, from the
// outermost canvas down, since a canvas inside a tree only groups.
TEST_F(UiTest, LayingOutTheTreeOfOneObjectPlacesItAsTheFullPassDoes) {
  RectTransform* list = Box("List", nullptr, {400, 1000});
  auto* group = list->gameObject().AddComponent<VerticalLayoutGroup>();
  Box("Above", &list->gameObject(), {100, 100});
  RectTransform* inner = Box("Inner", &list->gameObject(), {300, 300});
  // This makes a canvas in the middle of the tree. A pass that began here would miss the changes
  // made to the list above it.
  inner->gameObject().AddComponent<Canvas>();
  RectTransform* row = Box("Row", &inner->gameObject(), {100, 100}, {10, 20});
  Canvas::ForceUpdateCanvases();
  const Vector3 before = row->transform().position();

  // Both the list and its group change, so the row moves only if layout starts above the inner
  // canvas.
  list->SetAnchoredPosition({30, -40});
  group->padding = {10, 20, 30, 40};
  group->spacing = 25;
  Canvas::ForceUpdateCanvasOf(row->gameObject());
  // Taken before the full pass, which would otherwise correct a wrong placement and hide it.
  const Vector3 placed = row->transform().position();
  // Proves that the partial pass moved the row at all; two positions that both stayed put would
  // also agree.
  EXPECT_GT(std::abs(placed.y - before.y), 0.1f);
  Canvas::ForceUpdateCanvases();
  const Vector3 full = row->transform().position();
  EXPECT_NEAR(placed.x, full.x, kEps);
  EXPECT_NEAR(placed.y, full.y, kEps);
}

// The button's look is not pushed each frame, so every way its state can change has to reach the drawing.
TEST_F(UiTest, AButtonsLookFollowsEveryChangeOfItsState) {
  RectTransform* panel = Box("Panel", nullptr, {500, 500});
  auto* group = panel->gameObject().AddComponent<CanvasGroup>();
  Image* image = Box("Btn", &panel->gameObject(), {100, 100})->gameObject().AddComponent<Image>();
  image->color = Color::FromRgb(0x80C040);
  // No target graphic is set, and the checks below show the button tinting the image on its own
  // object.
  auto* button = image->gameObject().AddComponent<Button>();
  button->disabledColor = {0.5f, 0.25f, 0.125f, 0.5f};
  Frames(1);
  // An image without a sprite is drawn as a filled rectangle, and the panel has no image, so the
  // first such call belongs to the button's image. With no call the default colour comes back.
  auto drawn = [&] {
    Render();
    for (const DrawCall& call : renderer.calls())
      if (call.kind == DrawKind::FillRect) return call.color;
    return Color{};
  };
  // The drawn colour is the image's own colour times the state tint, channel by channel and alpha
  // included. The image's colour field itself stays as it was set.
  auto tinted = [&](Color tint) {
    return Color{image->color.r * tint.r, image->color.g * tint.g, image->color.b * tint.b,
                 image->color.a * tint.a};
  };
  const Color normal = tinted(button->normalColor), disabled = tinted(button->disabledColor);
  ASSERT_EQ(drawn(), normal);

  struct Case {
    const char* change;
    std::function<void()> apply, undo;
  };
  // Sits on the canvas, two levels above the button, so the search for groups has to go past the
  // panel's own group.
  CanvasGroup* above = canvas->gameObject().AddComponent<CanvasGroup>();
  // The last case is undone by switching the group off while it still says no, which shows that a
  // disabled group has no say. It leaves the group in that state, so it has to come last, and the
  // lines after the loop restore it.
  const Case cases[] = {
      {"button not interactable", [&] { button->interactable = false; },
       [&] { button->interactable = true; }},
      {"its group not interactable", [&] { group->interactable = false; },
       [&] { group->interactable = true; }},
      {"a group further up not interactable", [&] { above->interactable = false; },
       [&] { above->interactable = true; }},
      {"a group that says no enabled", [&] { group->interactable = false; },
       [&] { group->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply();
    // State changes are plain field writes; the frame gives the button its chance to notice them
    // before anything is checked.
    Frames(1);
    EXPECT_EQ(image->stateTint(), button->disabledColor);
    EXPECT_EQ(drawn(), disabled);
    c.undo();
    Frames(1);
    EXPECT_EQ(image->stateTint(), button->normalColor);
    EXPECT_EQ(drawn(), normal);
  }
  group->SetEnabled(true);
  group->interactable = true;

  // A disabled button leaves the look it had when it went and no longer answers for the graphic.
  button->SetEnabled(false);
  // Nobody carries this change over while the button is off, so the picture stays normal until the
  // button is enabled again.
  button->interactable = false;
  Frames(1);
  EXPECT_EQ(drawn(), normal);
  button->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(drawn(), disabled);

  // Pointed at another graphic, it stops speaking for the first, which keeps its last look.
  Image* other = Box("Other", &panel->gameObject(), {50, 50})->gameObject().AddComponent<Image>();
  button->SetTargetGraphic(other);
  // No frame has run since the target changed, so the new graphic must get the current look at
  // once.
  EXPECT_EQ(other->stateTint(), button->disabledColor);
  button->interactable = true;
  Frames(1);
  // Had the old graphic still been followed, it would have returned to normal along with the
  // button.
  EXPECT_EQ(image->stateTint(), button->disabledColor);
  EXPECT_EQ(other->stateTint(), button->normalColor);
}

TEST_F(UiTest, AButtonDestroyedBeforeItsGraphicLeavesItsLastLook) {
  Image* image = Box("Label", nullptr, {100, 100})->gameObject().AddComponent<Image>();
  GameObject* holder = &Box("Holder", nullptr, {100, 100})->gameObject();
  holder->AddComponent<Image>();
  auto* button = holder->AddComponent<Button>();
  // The graphic sits outside the holder, so it survives when the holder and its button are
  // destroyed.
  button->SetTargetGraphic(image);
  button->interactable = false;
  Frames(1);
  ASSERT_EQ(image->stateTint(), button->disabledColor);
  // Copied now, since the button may not be read after the destruction.
  const Color left = button->disabledColor;
  GameObject::Destroy(holder);
  Frames(1);
  EXPECT_EQ(image->stateTint(), left);  // read from the graphic: the button is gone
}

// A 600 x 800 list of 70 rows, 100 high and 10 apart, under a masked viewport, like the plant shop.
class ScrollTest : public UiTest {
 protected:
  // Builds the list and lays it out once, so a test begins with the content at its full height and
  // scrolled to the top.
  void SetUp() override {
    UiTest::SetUp();
    RectTransform* view = Box("Shop", nullptr, {600, 800});
    view->gameObject().AddComponent<Image>();
    scroll = view->gameObject().AddComponent<ScrollRect>();
    viewport = RectTransform::Create("Viewport", &view->gameObject());
    // Stretched with no delta, the viewport has the size of the 600 x 800 view, and a later
    // negative delta makes it shorter than the view.
    viewport->SetAnchors({0, 0}, {1, 1});
    viewport->SetSizeDelta({0, 0});
    viewport->gameObject().AddComponent<RectMask2D>();
    content = RectTransform::Create("Content", &viewport->gameObject());
    // Anchored along the top edge with the pivot on top, the content grows downwards. Its anchored
    // y is therefore the scroll distance: 0 at the top of the list, positive further down.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    auto* group = content->gameObject().AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    // The rows are created 0 wide and get their width from the group.
    group->childControlWidth = true;
    content->gameObject().AddComponent<ContentSizeFitter>();
    for (int i = 0; i < 70; ++i) {
      RectTransform* row = Box(("Row" + std::to_string(i)).c_str(), &content->gameObject(), {0, 100});
      row->SetPivot({0.5f, 1});
      row->gameObject().AddComponent<Image>();
      rows.push_back(row);
    }
    scroll->content = content;
    scroll->viewport = viewport;
    // Until this pass the content has no height, and there would be nothing to scroll.
    Canvas::ForceUpdateCanvases();
  }
  // World height of the top-left corner. World units allow rows and viewport to be compared
  // although they have different parents; BottomOf does the same with the bottom-left corner.
  float TopOf(RectTransform* rt) { return rt->GetWorldCorners()[1].y; }
  float BottomOf(RectTransform* rt) { return rt->GetWorldCorners()[0].y; }

  ScrollRect* scroll = nullptr;
  RectTransform* viewport = nullptr;
  RectTransform* content = nullptr;
  std::vector<RectTransform*> rows;
};

TEST_F(ScrollTest, SnappingPutsTheTargetRowAtTheTopOfTheView) {
  EXPECT_NEAR(content->size().y, 70 * 100 + 69 * 10, kEps);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, kEps);

  // Each row takes 110 with its gap, so row 14 starts 1540 down. This call only computes the
  // position; SnapTo moves the content.
  ExpectNear(scroll->SnapPosition(*rows[14]), {0, 14 * 110});
  scroll->SnapTo(*rows[14]);
  EXPECT_NEAR(TopOf(rows[14]), TopOf(viewport), 1e-4f);
  // The range is the content less the view, 7690 - 800 = 6890, and 1 means the top: 1 - 1540 /
  // 6890 is about 0.776.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 1540.0f / (7690 - 800), 1e-4f);

  // Row 69 starts at 7590, beyond the largest scroll of 6890.
  scroll->SnapTo(*rows[69]);  // past the end: held so the last row sits at the bottom
  EXPECT_NEAR(BottomOf(rows[69]), BottomOf(viewport), 1e-4f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);

  scroll->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(TopOf(rows[0]), TopOf(viewport), 1e-4f);
}

TEST_F(ScrollTest, DraggingScrollsWithinTheContentBounds) {
  // Without inertia the list stops with the finger, so exact positions can be checked.
  scroll->inertia = false;
  // Asking for the service brings it up; the pushed pointer events need it to reach the scroll
  // view.
  engine->GetService<EventSystem>();
  int moves = 0;
  scroll->onValueChanged.AddListener([&](Vector2) { ++moves; });
  Input::PushPointerDown({540, 900});
  Input::PushPointerMove({540, 920});   // the drag begins here
  Input::PushPointerMove({540, 1220});  // 300 further up
  Input::PushPointerUp({540, 1220});
  Frames(2);
  // Only movement after the drag has begun counts: 1220 - 920 = 300, not the 320 from the press.
  EXPECT_NEAR(content->anchoredPosition().y, 300, kEps);
  EXPECT_GT(moves, 0);

  Input::PushPointerDown({540, 900});
  Input::PushPointerMove({540, 880});
  // The drag goes 780 down from a scroll of 300, which would give -480. The pointer also leaves
  // the viewport, whose lower edge is at 560, and the drag goes on.
  Input::PushPointerMove({540, 100});  // far down: held at the top of the list while still dragging
  Frames(1);
  ASSERT_TRUE(scroll->dragging());
  EXPECT_NEAR(content->anchoredPosition().y, 0, kEps);
  EXPECT_NEAR(TopOf(rows[0]), TopOf(viewport), 1e-4f);
  Input::PushPointerUp({540, 100});
  Frames(1);
  EXPECT_FALSE(scroll->dragging());
}

// The position reported each frame is worked out from the bounds the clamp found; whatever path moves or
// resizes the list, the report has to match the list as it stands after the frame.
TEST_F(ScrollTest, EveryMoveOrResizeOfTheListIsReported) {
  scroll->inertia = false;
  // Starting halfway leaves room in both directions, so the small moves below are not swallowed by
  // the clamp. The frame then settles this change before the listener is added.
  scroll->SetVerticalNormalizedPosition(0.5f);
  Frames(1);
  std::vector<Vector2> reports;
  scroll->onValueChanged.AddListener([&](Vector2 n) { reports.push_back(n); });
  struct Case {
    const char* change;
    std::function<void()> apply;
  };
  // The cases build on each other: each starts from the list the previous one left. The last ends
  // at the top, which the check after the loop relies on.
  const Case cases[] = {
      {"content anchored position",
       [&] {
         content->SetAnchoredPosition(content->anchoredPosition() + Vector2{0, 55});
       }},
      {"content transform moved",
       [&] {
         content->transform().SetLocalPosition(content->transform().localPosition() + Vector3{0, -120, 0});
       }},
      {"a row added",
       [&] {
         Box("Extra", &content->gameObject(), {0, 100})->SetPivot({0.5f, 1});
         // The new row changes the content's height during this pass, outside the scroll view's
         // own frame step.
         Canvas::ForceUpdateCanvases();
       }},
      {"a row hidden",
       [&] {
         rows[3]->gameObject().SetActive(false);
         Canvas::ForceUpdateCanvases();
       }},
      {"viewport resized",
       [&] {
         viewport->SetSizeDelta({0, -200});
       }},
      {"content scaled",
       [&] {
         // Scaling leaves the content's own rectangle unchanged, so the bounds have to be taken
         // after the transform.
         content->transform().SetLocalScale({1, 1.5f, 1});
       }},
      {"moved past the end, clamped back",
       [&] {
         content->SetAnchoredPosition({0, 1e5f});
       }},
      {"moved past the top, clamped back",
       [&] {
         content->SetAnchoredPosition({0, -1e5f});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    reports.clear();
    c.apply();
    Frames(1);
    // One frame gives one report, even where the clamp moves the list a second time.
    ASSERT_EQ(reports.size(), 1u);
    // Compared exactly: the report has to describe the position after clamping, not the one the
    // change asked for.
    EXPECT_EQ(reports[0].y, scroll->verticalNormalizedPosition());
    EXPECT_GE(reports[0].y, 0);
    EXPECT_LE(reports[0].y, 1);
    Frames(1);
    EXPECT_EQ(reports.size(), 1u) << "a list standing still reports nothing more";
  }
  EXPECT_EQ(reports[0].y, 1);
}

TEST_F(ScrollTest, AFlickGlidesOnWhileTheGameIsPaused) {
  // Scaled time stands still from here on, so any glide has to be driven by real time.
  Time::SetTimeScale(0);
  engine->GetService<EventSystem>();
  Input::PushPointerDown({540, 700});
  Frames(1);
  for (int i = 1; i <= 5; ++i) {
    Input::PushPointerMove({540, 700 + 40.0f * static_cast<float>(i)});
    // One move a frame gives the scroll view a steady speed to measure: 40 units each frame.
    Frames(1);
  }
  Input::PushPointerUp({540, 900});
  Frames(1);
  float released = content->anchoredPosition().y;
  Frames(10);
  float later = content->anchoredPosition().y;
  EXPECT_GT(later, released + 50) << "the list keeps moving on real time";
  // 40 units a frame at sixty frames a second is 2400 a second; the glide has to be slower than
  // the finger was.
  EXPECT_LT(scroll->velocity().y, 40 * 60);
}

}  // namespace
