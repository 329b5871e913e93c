/*
 * Draws the symbols of the catalogue as plain geometry. A shape is an Inside, a test that says
 * whether a point lies in it; the helpers build such tests from Painter's primitives and combine
 * them, and DrawGlyph() fills the result with a flat colour. Coordinates are the centre plus
 * fractions of half the size, with y growing downwards, so a symbol scales as a whole. Parts of
 * one colour are usually joined and filled at once, while parts that must cover others are filled
 * later, so the order of the fills matters.
 */
#include "skin/generator/glyphs.h"

#include <cmath>

namespace skingen {

namespace {

using Pt = std::pair<float, float>;

// A bar of width `w` from (x0, y0) to (x1, y1).
Inside Bar(float x0, float y0, float x1, float y1, float w) {
  // The length divides the normal below, so the two end points must differ. (nx, ny) is the unit
  // normal times half the width: from (0, 0) to (10, 0) with w = 2 it is (0, 1), and the bar
  // covers y from -1 to 1. The ends are cut square at the given points.
  float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  float nx = -dy / len * w / 2, ny = dx / len * w / 2;
  return Painter::Polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}});
}

Inside Box(float l, float t, float r, float b, float radius = 0) { return Painter::RoundRect(l, t, r, b, radius); }

// A rectangular border of width `w`, grown inward so that the outer size doesn't depend on the
// stroke. The inner corner radius is the outer one less `w`, but at least 0: with w = 1.5, radius
// 2 leaves 0.5 and radius 1 leaves 0.
Inside Outline(float l, float t, float r, float b, float w, float radius = 0) {
  return Painter::Minus(Box(l, t, r, b, radius), Box(l + w, t + w, r - w, b - w, std::max(0.f, radius - w)));
}

// The union of the parts as one shape. They are copied into a vector that the returned function
// owns, because the initializer list's own storage doesn't outlast the caller's expression. An
// empty list gives a shape without points.
Inside Any(std::initializer_list<Inside> parts) {
  std::vector<Inside> v(parts);
  return [v](float x, float y) {
    for (const Inside& i : v)
      if (i(x, y)) return true;
    return false;
  };
}

Inside Triangle(Pt a, Pt b, Pt c) { return Painter::Polygon({a, b, c}); }

}  // namespace

// Draws `g` centred on (cx, cy) in a nominal square of side `size`. `ink` is the main colour;
// `record` is the second one, used for the Record dot and as an accent in Mute, Picture, Sports
// and Weather. None and Knob draw nothing.
void DrawGlyph(Painter& p, Glyph g, float cx, float cy, float size, Color ink, Color record) {
  const float s = size / 2;                  // half side
  // The lower bound keeps lines visible in small symbols: size 12 would give 1.33 and gets 1.5,
  // while size 18 gives 2.
  const float w = std::max(1.5f, size / 9);  // stroke
  auto fill = [&](const Inside& in, Color c) { p.Fill(in, Solid(c)); };
  // `ox` moves the whole triangle sideways. At size 20, tri(1, 1) has its base at cx - 4.5 and its
  // tip at cx + 7.
  auto tri = [&](float dir, float ox) {  // a right (+1) or left (-1) pointing triangle
    return Triangle({cx + ox - dir * s * 0.55f, cy - s * 0.65f}, {cx + ox + dir * s * 0.6f, cy},
                    {cx + ox - dir * s * 0.55f, cy + s * 0.65f});
  };
  // The loudspeaker's outline, clockwise from the upper corner of its back. It reaches from 0.8 s
  // left of cx + ox to 0.05 s right of it; a negative `ox` makes room on the right for the wave or
  // the cross.
  auto speaker = [&](float ox) {
    return Painter::Polygon({{cx + ox - s * 0.8f, cy - s * 0.3f},
                             {cx + ox - s * 0.4f, cy - s * 0.3f},
                             {cx + ox + s * 0.05f, cy - s * 0.75f},
                             {cx + ox + s * 0.05f, cy + s * 0.75f},
                             {cx + ox - s * 0.4f, cy + s * 0.3f},
                             {cx + ox - s * 0.8f, cy + s * 0.3f}});
  };
  // Each Glyph has its case and there is no default, so a compiler that checks switches over enums
  // can point out a new value without one. Such a value would draw nothing.
  switch (g) {
    case Glyph::None: break;
    case Glyph::Play: fill(tri(1, s * 0.1f), ink); break;
    case Glyph::Pause:
      fill(Any({Box(cx - s * 0.55f, cy - s * 0.6f, cx - s * 0.15f, cy + s * 0.6f, 1),
                Box(cx + s * 0.15f, cy - s * 0.6f, cx + s * 0.55f, cy + s * 0.6f, 1)}),
           ink);
      break;
    case Glyph::Stop: fill(Box(cx - s * 0.55f, cy - s * 0.55f, cx + s * 0.55f, cy + s * 0.55f, 1.5f), ink); break;
    case Glyph::Record: fill(Painter::Ring(cx, cy, s * 0.6f, 0), record); break;
    // The second triangle starts at 0.05 s, just left of the first one's tip at 0.1 s, so the two
    // join. Rewind mirrors this and should change with it.
    case Glyph::FastForward: {
      auto t = [&](float ox) {
        return Triangle({cx + ox - s * 0.5f, cy - s * 0.55f}, {cx + ox + s * 0.1f, cy},
                        {cx + ox - s * 0.5f, cy + s * 0.55f});
      };
      fill(Any({t(0), t(s * 0.55f)}), ink);
      break;
    }
    case Glyph::Rewind: {
      auto t = [&](float ox) {
        return Triangle({cx + ox + s * 0.5f, cy - s * 0.55f}, {cx + ox - s * 0.1f, cy},
                        {cx + ox + s * 0.5f, cy + s * 0.55f});
      };
      fill(Any({t(0), t(-s * 0.55f)}), ink);
      break;
    }
    // The tip ends at 0.25 s and the bar starts at 0.3 s, which leaves a narrow gap. Prev is the
    // mirror image.
    case Glyph::Next:
      fill(Any({Triangle({cx - s * 0.55f, cy - s * 0.55f}, {cx + s * 0.25f, cy}, {cx - s * 0.55f, cy + s * 0.55f}),
                Box(cx + s * 0.3f, cy - s * 0.55f, cx + s * 0.3f + w, cy + s * 0.55f)}),
           ink);
      break;
    case Glyph::Prev:
      fill(Any({Triangle({cx + s * 0.55f, cy - s * 0.55f}, {cx - s * 0.25f, cy}, {cx + s * 0.55f, cy + s * 0.55f}),
                Box(cx - s * 0.3f - w, cy - s * 0.55f, cx - s * 0.3f, cy + s * 0.55f)}),
           ink);
      break;
    case Glyph::Up:
      fill(Triangle({cx - s * 0.6f, cy + s * 0.35f}, {cx, cy - s * 0.45f}, {cx + s * 0.6f, cy + s * 0.35f}), ink);
      break;
    case Glyph::Down:
      fill(Triangle({cx - s * 0.6f, cy - s * 0.35f}, {cx, cy + s * 0.45f}, {cx + s * 0.6f, cy - s * 0.35f}), ink);
      break;
    case Glyph::Right:
      fill(Triangle({cx - s * 0.35f, cy - s * 0.6f}, {cx + s * 0.45f, cy}, {cx - s * 0.35f, cy + s * 0.6f}), ink);
      break;
    case Glyph::Left:
      fill(Triangle({cx + s * 0.35f, cy - s * 0.6f}, {cx - s * 0.45f, cy}, {cx + s * 0.35f, cy + s * 0.6f}), ink);
      break;
    case Glyph::Eject:
      fill(Any({Triangle({cx - s * 0.6f, cy + s * 0.1f}, {cx, cy - s * 0.6f}, {cx + s * 0.6f, cy + s * 0.1f}),
                Box(cx - s * 0.6f, cy + s * 0.3f, cx + s * 0.6f, cy + s * 0.3f + w * 1.2f)}),
           ink);
      break;
    // The ring is cut away left of cx + 0.3 s, which leaves a single arc to the right of the cone
    // as the sound wave.
    case Glyph::Speaker:
      fill(Any({speaker(-s * 0.1f), Painter::Minus(Painter::Ring(cx + s * 0.05f, cy, s * 0.8f, s * 0.8f - w),
                                                   [=](float x, float) { return x < cx + s * 0.3f; })}),
           ink);
      break;
    case Glyph::Mute:
      fill(speaker(-s * 0.2f), ink);
      // A fill of its own, because the cross takes the second colour.
      fill(Any({Bar(cx + s * 0.2f, cy - s * 0.35f, cx + s * 0.8f, cy + s * 0.35f, w),
                Bar(cx + s * 0.2f, cy + s * 0.35f, cx + s * 0.8f, cy - s * 0.35f, w)}),
           record);
      break;
    case Glyph::Full: {
      // Corner brackets: `a` is the distance of the outer edge from the centre and `b` is where an
      // arm stops, so an arm is 0.45 s long and the middle of each side stays open. Two boxes make
      // one corner.
      float a = s * 0.75f, b = s * 0.3f;
      fill(Any({Box(cx - a, cy - a, cx - a + w, cy - b), Box(cx - a, cy - a, cx - b, cy - a + w),
                Box(cx + a - w, cy - a, cx + a, cy - b), Box(cx + b, cy - a, cx + a, cy - a + w),
                Box(cx - a, cy + b, cx - a + w, cy + a), Box(cx - a, cy + a - w, cx - b, cy + a),
                Box(cx + a - w, cy + b, cx + a, cy + a), Box(cx + b, cy + a - w, cx + a, cy + a)}),
           ink);
      break;
    }
    // Two overlapping window outlines. In a union neither hides the other, so both frames stay
    // whole where they cross.
    case Glyph::Restore:
      fill(Any({Outline(cx - s * 0.35f, cy - s * 0.7f, cx + s * 0.7f, cy + s * 0.3f, w),
                Outline(cx - s * 0.7f, cy - s * 0.3f, cx + s * 0.35f, cy + s * 0.7f, w)}),
           ink);
      break;
    case Glyph::Close:
      fill(Any({Bar(cx - s * 0.5f, cy - s * 0.5f, cx + s * 0.5f, cy + s * 0.5f, w * 1.2f),
                Bar(cx - s * 0.5f, cy + s * 0.5f, cx + s * 0.5f, cy - s * 0.5f, w * 1.2f)}),
           ink);
      break;
    case Glyph::Minimise: fill(Box(cx - s * 0.55f, cy + s * 0.2f, cx + s * 0.55f, cy + s * 0.2f + w * 2), ink); break;
    case Glyph::Maximise:
      fill(Any({Outline(cx - s * 0.6f, cy - s * 0.55f, cx + s * 0.6f, cy + s * 0.55f, w),
                Box(cx - s * 0.6f, cy - s * 0.55f, cx + s * 0.6f, cy - s * 0.55f + w * 2)}),
           ink);
      break;
    case Glyph::Back:
      // The shaft starts 0.05 s inside the arrow head, so no seam shows between them.
      fill(Any({Triangle({cx - s * 0.7f, cy}, {cx - s * 0.1f, cy - s * 0.55f}, {cx - s * 0.1f, cy + s * 0.55f}),
                Box(cx - s * 0.15f, cy - w * 0.8f, cx + s * 0.7f, cy + w * 0.8f)}),
           ink);
      break;
    case Glyph::Panel: {
      // At least one pixel on either side of the centre keeps the four squares apart in small
      // symbols: size 10 would give only 0.6.
      float a = s * 0.65f, gap = std::max(1.f, s * 0.12f);
      fill(Any({Box(cx - a, cy - a, cx - gap, cy - gap, 1), Box(cx + gap, cy - a, cx + a, cy - gap, 1),
                Box(cx - a, cy + gap, cx - gap, cy + a, 1), Box(cx + gap, cy + gap, cx + a, cy + a, 1)}),
           ink);
      break;
    }
    case Glyph::Pin:
      fill(Any({Box(cx - w / 2, cy - s * 0.7f, cx + w / 2, cy + s * 0.7f),
                Box(cx - s * 0.7f, cy - w / 2, cx + s * 0.7f, cy + w / 2)}),
           ink);
      break;
    case Glyph::Gear: {
      std::vector<Pt> star;
      // The points are 11.25 degrees apart, and i / 2 puts them on the two radii in pairs: i = 0
      // and 1 lie at 0.78 s, i = 2 and 3 at 0.58 s. The 32 points thus make eight blunt teeth. The
      // hole is subtracted from the shape, not painted over, so the background shows through it.
      for (int i = 0; i < 32; ++i) {
        float a = float(i) * 3.14159265f / 16, r = (i / 2) % 2 ? s * 0.58f : s * 0.78f;
        star.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
      }
      fill(Painter::Minus(Painter::Polygon(star), Painter::Ring(cx, cy, s * 0.25f, 0)), ink);
      break;
    }
    case Glyph::Mail:
      fill(Any({Outline(cx - s * 0.75f, cy - s * 0.5f, cx + s * 0.75f, cy + s * 0.5f, w, 1),
                Bar(cx - s * 0.7f, cy - s * 0.45f, cx, cy + s * 0.1f, w),
                Bar(cx + s * 0.7f, cy - s * 0.45f, cx, cy + s * 0.1f, w)}),
           ink);
      break;
    case Glyph::Globe:
      fill(Any({Painter::Ring(cx, cy, s * 0.75f, s * 0.75f - w),
                [=](float x, float y) {
                  // The meridian is an ellipse about 0.35 s in half width and 0.75 s in half
                  // height, so it meets the outer ring at top and bottom. `e` is 1 on its edge,
                  // and keeping only 0.62 to 1 leaves a band instead of a filled oval.
                  float e = (x - cx) * (x - cx) / (s * s * 0.12f) + (y - cy) * (y - cy) / (s * s * 0.56f);
                  return e <= 1 && e >= 0.62f;
                },
                Box(cx - s * 0.75f, cy - w / 2, cx + s * 0.75f, cy + w / 2)}),
           ink);
      break;
    case Glyph::Music:
      fill(Any({Painter::Ring(cx - s * 0.3f, cy + s * 0.45f, s * 0.28f, 0),
                Box(cx - s * 0.08f, cy - s * 0.7f, cx - s * 0.08f + w, cy + s * 0.45f),
                Bar(cx - s * 0.05f, cy - s * 0.65f, cx + s * 0.5f, cy - s * 0.3f, w * 1.3f)}),
           ink);
      break;
    case Glyph::Picture:
      fill(Outline(cx - s * 0.8f, cy - s * 0.6f, cx + s * 0.8f, cy + s * 0.6f, w, 1), ink);
      fill(Triangle({cx - s * 0.6f, cy + s * 0.45f}, {cx - s * 0.1f, cy - s * 0.2f}, {cx + s * 0.4f, cy + s * 0.45f}),
           ink);
      fill(Painter::Ring(cx + s * 0.4f, cy - s * 0.2f, s * 0.15f, 0), record.Mix(ink, 0.3f));
      break;
    case Glyph::Movie: {
      fill(Box(cx - s * 0.8f, cy - s * 0.55f, cx + s * 0.8f, cy + s * 0.55f, 1), ink);
      // The film's holes are painted in a fixed dark colour, so they must come after the body.
      // They are 0.2 s wide and 0.42 s apart, which leaves 0.22 s of body between two of them.
      for (int i = 0; i < 4; ++i) {
        float x = cx - s * 0.65f + float(i) * s * 0.42f;
        fill(Any({Box(x, cy - s * 0.45f, x + s * 0.2f, cy - s * 0.3f),
                  Box(x, cy + s * 0.3f, x + s * 0.2f, cy + s * 0.45f)}),
             {0.08f, 0.08f, 0.1f});
      }
      break;
    }
    case Glyph::Link:
      fill(Any({Painter::Ring(cx - s * 0.28f, cy, s * 0.45f, s * 0.45f - w),
                Painter::Ring(cx + s * 0.28f, cy, s * 0.45f, s * 0.45f - w)}),
           ink);
      break;
    // The centre hole is left out of the ring, while the groove from 0.45 s to 0.55 s is a darker
    // ring laid over it.
    case Glyph::Disc:
      fill(Painter::Ring(cx, cy, s * 0.8f, s * 0.2f), ink);
      fill(Painter::Ring(cx, cy, s * 0.55f, s * 0.45f), ink.Darker(0.35f));
      break;
    case Glyph::Tv:
      fill(Any({Outline(cx - s * 0.8f, cy - s * 0.6f, cx + s * 0.8f, cy + s * 0.35f, w, 2),
                Box(cx - s * 0.35f, cy + s * 0.55f, cx + s * 0.35f, cy + s * 0.55f + w)}),
           ink);
      break;
    // The hands stand at three o'clock. The short one starts w / 2 left of the centre, which fills
    // the corner where they meet.
    case Glyph::Clock:
      fill(Any({Painter::Ring(cx, cy, s * 0.75f, s * 0.75f - w), Box(cx - w / 2, cy - s * 0.5f, cx + w / 2, cy),
                Box(cx - w / 2, cy - w / 2, cx + s * 0.4f, cy + w / 2)}),
           ink);
      break;
    case Glyph::Help:
      // The one symbol made from text. RECT holds whole pixels, so the box's edges are truncated,
      // and so is the text size: 28 for size 32.
      p.Text("?", RECT{int(cx - s), int(cy - s), int(cx + s), int(cy + s)}, int(size * 0.9f), ink, true, false);
      break;
    case Glyph::Search:
      fill(Any({Painter::Ring(cx - s * 0.15f, cy - s * 0.15f, s * 0.5f, s * 0.5f - w),
                Bar(cx + s * 0.2f, cy + s * 0.2f, cx + s * 0.7f, cy + s * 0.7f, w * 1.5f)}),
           ink);
      break;
    case Glyph::News:
      fill(Outline(cx - s * 0.7f, cy - s * 0.75f, cx + s * 0.7f, cy + s * 0.75f, w, 1), ink);
      // Three lines of print, 0.38 s apart, with their tops at -0.4 s, -0.02 s and 0.36 s from the
      // centre.
      for (int i = 0; i < 3; ++i)
        fill(Box(cx - s * 0.45f, cy - s * 0.4f + float(i) * s * 0.38f, cx + s * 0.45f,
                 cy - s * 0.4f + float(i) * s * 0.38f + w),
             ink);
      break;
    case Glyph::Sports:
      fill(Painter::Ring(cx, cy, s * 0.75f, 0), ink);
      fill(Any({Painter::Ring(cx - s * 0.9f, cy, s * 0.6f, s * 0.6f - w),
                Painter::Ring(cx + s * 0.9f, cy, s * 0.6f, s * 0.6f - w)}),
           record);
      break;
    case Glyph::Train:
      fill(Box(cx - s * 0.55f, cy - s * 0.75f, cx + s * 0.55f, cy + s * 0.45f, s * 0.2f), ink);
      // The window has a fixed dark colour and must be filled after the body it lies on.
      fill(Box(cx - s * 0.38f, cy - s * 0.55f, cx + s * 0.38f, cy - s * 0.1f, 1), {0.1f, 0.12f, 0.16f});
      fill(Any({Bar(cx - s * 0.35f, cy + s * 0.5f, cx - s * 0.6f, cy + s * 0.8f, w),
                Bar(cx + s * 0.35f, cy + s * 0.5f, cx + s * 0.6f, cy + s * 0.8f, w)}),
           ink);
      break;
    case Glyph::Weather:
      // The sun goes first, so that the cloud filled after it covers its lower right part.
      fill(Painter::Ring(cx - s * 0.2f, cy - s * 0.2f, s * 0.45f, 0), record.Mix({1, 0.8f, 0.2f}, 0.7f));
      fill(Any({Painter::Ring(cx + s * 0.1f, cy + s * 0.25f, s * 0.35f, 0),
                Painter::Ring(cx + s * 0.45f, cy + s * 0.35f, s * 0.28f, 0),
                Box(cx - s * 0.2f, cy + s * 0.3f, cx + s * 0.7f, cy + s * 0.62f, s * 0.15f)}),
           ink);
      break;
    case Glyph::Knob: break;  // drawn as the button body itself
  }
}

}  // namespace skingen
