// Zombies for every enemy and boss skin: skin tone, clothes and headgear by number, run/attack/die motion.
#include <array>
#include <charconv>
#include <cmath>

#include "art/pen.h"
#include "art/skeleton_art.h"

namespace Art {

namespace {

// Neighbouring numbers step through both tables at different strides, so no two in a row look alike.
constexpr std::array<uint32_t, 9> kSkin{0x9CC46A, 0x7FB8A0, 0xB5C47A, 0x8FA6C8, 0xA8B86A,
                                        0x6FA88C, 0xC4B87E, 0x9C94C0, 0x84B070};
// Ordinary zombies step through these seven shirts by 3, which shares no factor with 7, so all
// seven are worn before one returns.
constexpr std::array<uint32_t, 7> kShirt{0x8B5A3C, 0x4F6FA8, 0xA8443C, 0x6B8E3A,
                                         0x7A4F8E, 0xC08A2E, 0x3E7A7A};
// With 9 skins, 7 shirts and 5 trousers, an ordinary zombie's combination of table rows would
// first repeat after 315 numbers, far beyond the 41 in use. Changing a table's length changes the
// clothes of existing zombies.
constexpr std::array<uint32_t, 5> kTrousers{0x4A5470, 0x5C4634, 0x3E4E3A, 0x60506A, 0x2F3A4C};

// Folds a time into one period. fmod keeps the sign of its input, so a negative time is lifted by
// one period: -0.2 with a period of 0.8 becomes 0.6. The period must not be zero.
float Loop(float time, float period) {
  float t = std::fmod(time, period);
  return t < 0 ? t + period : t;
}

std::array<Vector2, 4> Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  return {a, b, c, d};
}

// Everything about a zombie that depends on its skin name alone. It is worked out anew on each
// draw, so nothing has to be kept in step between frames.
struct Look {
  Color skin, shirt, trousers;
  int hat = 0;     // 0 none, then cap, cone, bucket, helmet, horns, crown
  int eyes = 0;    // 0 two round, 1 one big, 2 glowing
  int armour = 0;  // 0 none, 1 shoulder pad, 2 chest plate too
  bool boss = false;
  int index = 0;
};

// Turns a name such as "boss_12" into a look: row 24 % 9 = 6 for skin, 37 % 7 = 2 for shirt, 12 %
// 5 = 2 for trousers, a horned helm and both pieces of armour. A name with neither prefix is drawn
// as ordinary zombie 0.
Look LookOf(std::string_view skin) {
  Look look;
  int n = 0;
  std::string_view digits;
  if (skin.starts_with("boss_"))
    look.boss = true, digits = skin.substr(5);
  else if (skin.starts_with("enemy_"))
    digits = skin.substr(6);
  // When the text is not a number, from_chars leaves n at 0, so a malformed name still gets a
  // valid look.
  if (!digits.empty()) std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // from_chars accepts a minus sign, so the lower bound matters as well: a negative n would become
  // a huge table index after the cast. The upper bounds keep the mixing shares below 1.
  n = std::clamp(n, 0, look.boss ? 19 : 40);
  look.index = n;
  const auto at = [](auto& table, int i) {
    return Color::FromRgb(table[static_cast<size_t>(i) % table.size()]);
  };
  if (look.boss) {
    // Bosses darken and redden as they climb; every fifth changes its crown.
    look.skin = Mix(at(kSkin, n * 2), Color::FromRgb(0x9A4A5A), 0.15f + 0.03f * static_cast<float>(n));
    look.shirt = Darker(at(kShirt, n * 3 + 1), 0.25f);
    look.trousers = Darker(at(kTrousers, n), 0.2f);
    // Bosses 0-4 and 10-14 wear the horned helm, 5-9 and 15-19 the crown.
    look.hat = 5 + (n / 5) % 2;
    look.eyes = 2;
    look.armour = n >= 10 ? 2 : 1;
  } else {
    look.skin = at(kSkin, n);
    look.shirt = at(kShirt, n * 3);
    look.trousers = at(kTrousers, n * 2);
    // Headgear changes every four numbers: 0-3 are bare, 4-7 wear caps, 24-27 crowns, and 28
    // starts again with bare heads.
    look.hat = (n / 4) % 7;
    look.eyes = n % 3;
    look.armour = n < 20 ? 0 : (n < 30 ? 1 : 2);
    // The share of grey reaches 0.48 at number 40, so the tone from the table still shows.
    look.skin = Mix(look.skin, Color::FromRgb(0x7A6A9A), 0.012f * static_cast<float>(n));  // older, greyer
  }
  return look;
}

// The wider dark line goes first and leaves an outline of 0.025 on either side. Only the end at b
// gets a round cap, so b must be the hand or foot and a the joint hidden by the body.
void Limb(Pen& pen, Vector2 a, Vector2 b, float width, Color c) {
  pen.Line(a, b, width + 0.05f, Darker(c, 0.55f));
  pen.Line(a, b, width, c);
  pen.Circle(b, width * 0.62f, c);
}

// Offsets are multiples of the head radius r from the head centre, so a hat fits both head sizes
// and follows the lean without further work.
void DrawHat(Pen& pen, const Look& look, Vector2 head, float r) {
  const Color metal = Color::FromRgb(0xA8B0BC);
  switch (look.hat) {
    case 1: {  // cap with a peak
      const Color cap = Mix(look.shirt, Color::FromRgb(0xD04A3A), 0.5f);
      // The darker ellipse sits lower and is slightly larger than the one drawn over it, which
      // leaves a shaded rim. The helmet and the horned helm use the same trick.
      pen.Ellipse({head.x, head.y + r * 0.55f}, r * 0.95f, r * 0.5f, Darker(cap, 0.3f));
      pen.Ellipse({head.x, head.y + r * 0.6f}, r * 0.9f, r * 0.45f, cap);
      const Color peak = Darker(cap, 0.2f);
      pen.RoundRect({head.x + r * 0.7f, head.y + r * 0.42f}, {r * 0.9f, r * 0.16f}, 0.03f, peak);
      break;
    }
    case 2: {  // traffic cone
      const Color cone = Color::FromRgb(0xF08A24);
      std::array<Vector2, 3> tri{Vector2{head.x - r * 0.8f, head.y + r * 0.5f},
                                 {head.x + r * 0.8f, head.y + r * 0.5f},
                                 {head.x, head.y + r * 2.1f}};
      pen.Polygon(tri, cone);
      // At this height the cone is 1.05r wide, as (2.1 - 1.05) / 1.6 of its 1.6r base, so a band
      // of 1.1r just covers it from side to side.
      pen.RoundRect({head.x, head.y + r * 1.05f}, {r * 1.1f, r * 0.18f}, 0.02f, Color::FromRgb(0xFFF2D8));
      pen.RoundRect({head.x, head.y + r * 0.5f}, {r * 1.9f, r * 0.2f}, 0.04f, Darker(cone, 0.3f));
      break;
    }
    case 3: {  // bucket
      const Color tin = Color::FromRgb(0x9AA4AE);
      // The lower edge is wider than the upper one, so the bucket reads as turned upside down over
      // the head.
      auto q = Quad({head.x - r * 0.95f, head.y + r * 0.35f}, {head.x + r * 0.95f, head.y + r * 0.35f},
                    {head.x + r * 0.75f, head.y + r * 1.45f}, {head.x - r * 0.75f, head.y + r * 1.45f});
      pen.Polygon(q, tin);
      pen.RoundRect({head.x, head.y + r * 0.4f}, {r * 2.0f, r * 0.18f}, 0.03f, Darker(tin, 0.3f));
      pen.RoundRect({head.x - r * 0.35f, head.y + r * 0.95f}, {r * 0.18f, r * 0.8f}, 0.03f,
                    Lighter(tin, 0.4f));
      break;
    }
    case 4: {  // soldier's helmet
      pen.Ellipse({head.x, head.y + r * 0.35f}, r * 1.1f, r * 0.85f, Darker(Color::FromRgb(0x6E7E4A), 0.3f));
      pen.Ellipse({head.x, head.y + r * 0.42f}, r * 1.02f, r * 0.78f, Color::FromRgb(0x6E7E4A));
      pen.RoundRect({head.x, head.y + r * 0.05f}, {r * 2.3f, r * 0.16f}, 0.03f, Color::FromRgb(0x55633A));
      break;
    }
    case 5: {  // horned helm
      const Color horn = Color::FromRgb(0xF2E6C8);
      std::array<Vector2, 3> left{Vector2{head.x - r * 0.8f, head.y + r * 0.5f},
                                  {head.x - r * 0.5f, head.y + r * 0.75f},
                                  {head.x - r * 1.35f, head.y + r * 1.6f}};
      std::array<Vector2, 3> right{Vector2{head.x + r * 0.8f, head.y + r * 0.5f},
                                   {head.x + r * 0.5f, head.y + r * 0.75f},
                                   {head.x + r * 1.35f, head.y + r * 1.6f}};
      // The horns go down before the helm so that its dome hides their roots.
      pen.Polygon(left, horn);
      pen.Polygon(right, horn);
      pen.Ellipse({head.x, head.y + r * 0.45f}, r * 1.0f, r * 0.7f, Darker(metal, 0.35f));
      pen.Ellipse({head.x, head.y + r * 0.5f}, r * 0.94f, r * 0.64f, metal);
      pen.RoundRect({head.x, head.y + r * 0.12f}, {r * 2.0f, r * 0.2f}, 0.03f, Color::FromRgb(0xC89A3A));
      break;
    }
    case 6: {  // crown
      const Color gold = Color::FromRgb(0xF2C230);
      std::array<Vector2, 7> crown{Vector2{head.x - r * 0.8f, head.y + r * 0.55f},
                                   {head.x + r * 0.8f, head.y + r * 0.55f},
                                   {head.x + r * 0.85f, head.y + r * 1.5f},
                                   {head.x + r * 0.4f, head.y + r * 1.0f},
                                   {head.x, head.y + r * 1.6f},
                                   {head.x - r * 0.4f, head.y + r * 1.0f},
                                   {head.x - r * 0.85f, head.y + r * 1.5f}};
      // The fan starts at a base corner, so the points stay star-shaped around it.
      pen.Polygon(crown, gold);
      pen.Circle({head.x, head.y + r * 0.8f}, r * 0.16f, Color::FromRgb(0xD0324A));
      break;
    }
    default:
      // Bare heads show a tuft of hair.
      pen.Ellipse({head.x - r * 0.2f, head.y + r * 0.88f}, r * 0.35f, r * 0.16f, Darker(look.skin, 0.6f));
      break;
  }
}

// Features are shifted towards +x because the zombie looks that way; facing the other way is left
// to the flip given to the pen. A jaw of 0 is nearly shut, 1 is wide open.
void DrawFace(Pen& pen, const Look& look, Vector2 head, float r, float jaw) {
  const Color white = Color::FromRgb(0xFFF8E8), pupil = Color::FromRgb(0x2A1E1A);
  const Vector2 eye{head.x + r * 0.35f, head.y + r * 0.15f};
  if (look.eyes == 1) {
    pen.Circle(eye, r * 0.34f, Darker(look.skin, 0.5f));
    pen.Circle(eye, r * 0.3f, white);
    pen.Circle({eye.x + r * 0.08f, eye.y - r * 0.04f}, r * 0.13f, pupil);
  } else {
    const Color iris = look.eyes == 2 ? Color::FromRgb(0xFF4A2A) : pupil;
    // Added to the eye centre at 0.35r, these offsets put the eyes at 0.03r and 0.53r from the
    // middle of the head. The rear one is raised a little.
    for (float dx : {-0.32f, 0.18f}) {
      Vector2 e{eye.x + r * dx, eye.y + (dx < 0 ? r * 0.05f : 0)};
      if (look.eyes == 2) pen.Circle(e, r * 0.3f, WithAlpha(Color::FromRgb(0xFFB03A), 0.35f));
      pen.Circle(e, r * 0.2f, white);
      pen.Circle({e.x + r * 0.06f, e.y - r * 0.03f}, r * 0.09f, iris);
    }
  }
  // A slack mouth that opens with the bite.
  const Vector2 mouth{head.x + r * 0.45f, head.y - r * 0.45f - jaw * r * 0.2f};
  // The centre drops as the mouth grows, so the upper lip hardly moves, from -0.35r to -0.33r,
  // while the lower edge falls from -0.55r to -0.97r. It looks like a jaw dropping, not a hole
  // swelling.
  pen.Ellipse(mouth, r * 0.3f, r * (0.1f + 0.22f * jaw), Color::FromRgb(0x4A1E22));
  // The teeth rise relative to the mouth centre as it sinks, which keeps them near the upper lip
  // at any opening.
  pen.RoundRect({mouth.x - r * 0.06f, mouth.y + r * (0.04f + 0.12f * jaw)}, {r * 0.12f, r * 0.1f}, 0.01f,
                white);
  pen.RoundRect({mouth.x + r * 0.12f, mouth.y + r * (0.04f + 0.12f * jaw)}, {r * 0.1f, r * 0.09f}, 0.01f,
                white);
}

}  // namespace

// First the animation is reduced to a few motion numbers, then the parts are painted from back to
// front with them. No state survives the call, so the same pose gives the same picture. Height 0
// is the ground between the feet, and reordering the drawing calls changes what covers what.
void DrawZombie(Renderer& renderer, const SkeletonPose& pose) {
  const Look look = LookOf(pose.skin);
  const std::string_view a = pose.animation;
  // Bosses fill the lane sideways and stay under the health bar, which sits where an ordinary head ends.
  const float size = look.boss ? 1.04f : 0.88f, wide = look.boss ? 1.55f : 1.0f;

  // These are the values of a resting zombie. Each branch below overrides only what its motion
  // needs, and an unknown animation name rests.
  float step = 0, bob = 0, lean = 0.06f, reach = 0, jaw = 0.15f, fade = 1, sink = 0, flatten = 0;
  if (a == "run") {
    const float t = Loop(pose.time, 0.8f);
    // step swings between -1 and 1 once per 0.8 s, while bob takes the absolute value and so rises
    // twice, once for each stride. At t = 0.2 step is 1, bob 0.05 and jaw 0.25.
    step = std::sin(2 * Mathf::PI * t / 0.8f);
    bob = 0.05f * std::fabs(std::sin(2 * Mathf::PI * t / 0.8f));
    jaw = 0.15f + 0.1f * std::fabs(step);
  } else if (a == "attack") {
    const float t = Loop(pose.time, 0.6f);
    // One strike value drives lean, reach and jaw together, so the bite lands with the lunge. The
    // smaller pulse subtracted from reach works the other way and draws the arms back.
    const float strike = Pulse(t, 0.3f, 0.22f);
    lean = 0.06f + 0.22f * strike;
    reach = 0.25f * strike - 0.1f * Pulse(t, 0.1f, 0.1f);
    jaw = 0.2f + 0.8f * strike;
  } else if (a == "die") {
    // Clamping holds the last moment once 0.6 s have passed, so a dead zombie stays invisible
    // instead of starting over. The fade is slow at first: halfway through, 0.75 of the opacity is
    // left.
    const float p = Mathf::Clamp01(pose.time / 0.6f);
    fade = 1 - p * p;
    sink = 0.3f * p;
    flatten = 0.55f * p;
    jaw = 0.9f;
    lean = -0.2f * p;
  } else {
    bob = 0.02f * Wave(pose.time, 1.4f);  // breathing
  }

  // The shadow has a pen of its own because it must not bob, sink or flatten with the body; it
  // only widens and fades as the zombie falls.
  Pen shadow(renderer, pose.origin, pose.unit * size, pose.alpha * fade);
  shadow.Squash(wide, 1);
  shadow.Ellipse({0, 0}, 0.42f + 0.15f * flatten, 0.1f, Color{0.08f, 0.1f, 0.04f, 0.28f});

  Pen pen(renderer, pose.origin, pose.unit * size, pose.alpha * fade, pose.flipX);
  // At the end of the death flatten is 0.55, which leaves the body 1.22 times as wide and 0.45
  // times as high.
  pen.Squash(wide * (1 + 0.4f * flatten), 1 - flatten);
  pen.Shift({0, bob - sink});

  // Legs: a stiff shuffle, one forward while the other trails.
  const Vector2 hipL{-0.06f, 0.5f}, hipR{0.08f, 0.5f};
  // The feet move by the same amount in opposite directions, so the stride stays centred under the
  // hips. The far leg is darker and drawn first to sit behind the near one.
  Limb(pen, hipL, {-0.08f - 0.14f * step, 0.08f}, 0.12f, Darker(look.trousers, 0.2f));
  pen.Ellipse({-0.04f - 0.14f * step, 0.06f}, 0.11f, 0.06f, Color::FromRgb(0x3A2C24));
  Limb(pen, hipR, {0.1f + 0.14f * step, 0.08f}, 0.12f, look.trousers);
  pen.Ellipse({0.14f + 0.14f * step, 0.06f}, 0.11f, 0.06f, Color::FromRgb(0x3A2C24));

  // Leaning is a shear: the higher a part, the larger its multiple of l, from 0 at the hips
  // through 0.5 for the torso and 0.9 for the shoulder to 1.2 for the head. At a full strike l is
  // 0.28, which moves the torso by 0.14 and the head by 0.336. A new body part needs a factor that
  // suits its height, or it will slide off when the zombie leans.
  const float l = lean;
  const Vector2 shoulder{0.06f + l * 0.9f, 0.98f};
  // The far arm sits behind the body.
  const Vector2 farHand{shoulder.x + 0.38f + reach, shoulder.y + 0.02f - 0.04f * step};
  Limb(pen, {shoulder.x - 0.08f, shoulder.y}, farHand, 0.1f, Darker(look.skin, 0.25f));

  // Torso: a shirt over a belly, torn hem, a tie or a patch by number.
  pen.Outlined({l * 0.5f, 0.78f}, 0.3f, 0.32f, look.shirt);
  pen.Ellipse({0.06f + l * 0.5f, 0.7f}, 0.18f, 0.16f, Lighter(look.shirt, 0.12f));
  // The triangle is painted in skin colour over the hem, so it looks like a tear without cutting
  // the shirt.
  std::array<Vector2, 3> tear{
      Vector2{-0.1f + l * 0.5f, 0.47f}, {0.02f + l * 0.5f, 0.47f}, {-0.04f + l * 0.5f, 0.58f}};
  pen.Polygon(tear, look.skin);
  if (look.index % 2 == 0) {
    std::array<Vector2, 4> tie{Vector2{0.16f + l * 0.6f, 1.0f},
                               {0.22f + l * 0.6f, 0.98f},
                               {0.2f + l * 0.6f, 0.68f},
                               {0.13f + l * 0.6f, 0.7f}};
    pen.Polygon(tie, Color::FromRgb(look.boss ? 0x2A2A3A : 0xC83A3A));
  } else {
    pen.RoundRect({-0.1f + l * 0.5f, 0.86f}, {0.12f, 0.12f}, 0.02f, Lighter(look.shirt, 0.3f));
  }
  // Armour levels add up: level 2 passes this test and the next one, so a chest plate always comes
  // with a shoulder pad. Being drawn later, the plate covers most of the tie or patch.
  if (look.armour >= 2) {
    const Color plate = Color::FromRgb(look.boss ? 0x7A7E8E : 0xA8B0BC);
    pen.Outlined({0.04f + l * 0.5f, 0.78f}, 0.24f, 0.2f, plate, 0.03f);
    pen.Circle({0.1f + l * 0.5f, 0.84f}, 0.04f, Lighter(plate, 0.5f));
  }
  if (look.armour >= 1) {
    const Color pad = Color::FromRgb(look.boss ? 0x5A5E6E : 0x9AA4AE);
    pen.Outlined({shoulder.x - 0.05f, shoulder.y + 0.03f}, 0.16f, 0.09f, pad, 0.03f);
    if (look.boss)
      for (float dx : {-0.1f, 0.0f, 0.1f}) {
        std::array<Vector2, 3> spike{Vector2{shoulder.x - 0.05f + dx - 0.04f, shoulder.y + 0.1f},
                                     {shoulder.x - 0.05f + dx + 0.04f, shoulder.y + 0.1f},
                                     {shoulder.x - 0.05f + dx, shoulder.y + 0.22f}};
        pen.Polygon(spike, Color::FromRgb(0xE8E0D0));
      }
  }

  // Near arm held out in front, reaching on the attack; under the chin so the mouth shows.
  const Vector2 hand{shoulder.x + 0.44f + reach, shoulder.y - 0.06f + 0.04f * step};
  Limb(pen, {shoulder.x, shoulder.y - 0.04f}, hand, 0.11f, look.skin);
  if (look.boss) {
    // A club in the near hand.
    Limb(pen, {hand.x - 0.05f, hand.y - 0.1f}, {hand.x + 0.05f, hand.y + 0.45f}, 0.08f,
         Color::FromRgb(0x7A5230));
    pen.Outlined({hand.x + 0.06f, hand.y + 0.5f}, 0.1f, 0.13f, Color::FromRgb(0x8A6038), 0.03f);
  }

  // Head, leaning with the body, bitten by the jaw.
  const float r = look.boss ? 0.3f : 0.28f;
  const Vector2 head{0.1f + l * 1.2f, 1.24f};
  pen.Outlined(head, r, r * 0.95f, look.skin);
  pen.Ellipse({head.x - r * 0.3f, head.y + r * 0.3f}, r * 0.3f, r * 0.2f, Lighter(look.skin, 0.25f));
  pen.Circle({head.x - r * 0.55f, head.y - r * 0.2f}, r * 0.09f, Darker(look.skin, 0.25f));  // a stitch
  // The face goes before the hat, because brims and helmets have to overlap the forehead.
  DrawFace(pen, look, head, r, jaw);
  DrawHat(pen, look, head, r);
}

}  // namespace Art
