#include "skin/generator/artwork.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/gdi_types.h"
#include "skin/generator/contrast.h"
#include "skin/generator/glyphs.h"

namespace skingen {

namespace {

// Body and label colours of a button in one state.
struct Look {
  Color top, bottom, edge, label;
  float gloss;
  int press;  // label offset when pressed
};

Look LookOf(State st, const Design& d) {
  switch (st) {
    // Focus is seen from across the room: a bright face in the accent's light tint with dark ink,
    // far from the dark normal face and the deep accent of the pressed one.
    case State::Focus:
    case State::SecondFocus:
      return {d.accentLight.Lighter(0.45f),
              d.accentLight.Mix(d.accent, 0.2f),
              d.accentLight.Lighter(0.7f),
              d.base,
              0.3f,
              0};
    case State::Down: return {d.accent.Darker(0.45f), d.accent.Darker(0.05f), d.accent.Darker(0.6f), d.text, 0.06f, 1};
    case State::Disabled:
      return {d.panelTop.Grey().Darker(0.35f),
              d.panelBottom.Grey().Darker(0.3f),
              d.edge.Grey().Darker(0.45f),
              d.text.Grey().Darker(0.4f),
              0.05f,
              0};  // grey, but readable
    case State::SecondUp:
      return {d.accent.Lighter(0.1f), d.accent.Darker(0.35f), d.accent.Darker(0.5f), d.text, 0.22f, 0};
    default: return {d.panelTop, d.panelBottom, d.edge, d.text, 0.16f, 0};
  }
}

// A glossy rounded body filling (l, t, r, b): gradient, a soft shine on the upper half and a
// one-pixel edge, lighter above.
void Body(Painter& p, float l, float t, float r, float b, float radius, const Look& k) {
  p.Fill(Painter::RoundRect(l, t, r, b, radius), Solid(k.edge.Darker(0.35f)));
  p.Fill(Painter::RoundRect(l, t, r, b - 1, radius), Solid(k.edge));
  p.Fill(Painter::RoundRect(l + 1, t + 1, r - 1, b - 1, std::max(0.f, radius - 1)), Vertical(k.top, k.bottom, t, b));
  float mid = t + (b - t) * 0.48f;
  p.Fill(Painter::RoundRect(l + 2, t + 1.5f, r - 2, mid, std::max(0.f, radius - 2)),
         Vertical({1, 1, 1}, {1, 1, 1}, t, mid), k.gloss);
}

bool Focused(State st) { return st == State::Focus || st == State::SecondFocus; }

float Luminance(Color c) { return WcagLuminance(c.r, c.g, c.b); }
float Contrast(Color a, Color b) { return WcagContrast(Luminance(a), Luminance(b)); }
bool ReadsOnLight(Color text) { return Contrast(text, {1, 1, 1}) >= Contrast(text, {0, 0, 0}); }

// `face` moved towards white (or black) until `text` on it reaches `ratio`, or as far as it goes.
Color Readable(Color face, Color text, float ratio, bool light) {
  for (int i = 0; i < 60 && Contrast(face, text) < ratio; ++i) face = light ? face.Lighter(0.08f) : face.Darker(0.08f);
  return face;
}

// Faces the program writes its own text on, in a COLORDEF colour per state: the date bar's days
// and the library's category names (normal colour, the highlight colour when focused or
// hovered) and the channel row (one colour, a fixed grey when disabled). Each face takes the side of its text colour that reads; the focused face takes
// the other side from the normal one, so it still stands out where the text colour is the same.
bool WritesText(const Item& it) {
  return it.name.starts_with("DATE_BTN_") || it.name.starts_with("CATEGORY_BTN_") || it.name.starts_with("PROG_CH_BTN_");
}

Color WrittenText(const Item& it, const Design& d, State st) {
  if (it.name.starts_with("DATE_BTN_") || it.name.starts_with("CATEGORY_BTN_"))
    return Color::Hex(d.colordef[4][st == State::Focus ? 3 : 2]);
  return st == State::Disabled ? Color::Hex(0xA5A5A5) : Color::Hex(d.colordef[5][3]);
}

Look TextFaceLook(const Item& it, const Design& d) {
  const State st = it.state;
  const Color text = WrittenText(it, d, st);
  const bool light = st == State::Focus ? !ReadsOnLight(WrittenText(it, d, State::Up)) : ReadsOnLight(text);
  Color top, bottom, edge = d.edge;
  switch (st) {
    case State::Focus:
      top = light ? d.accentLight.Lighter(0.45f) : d.accent.Darker(0.45f);
      bottom = light ? d.accentLight : d.accent.Darker(0.6f);
      edge = d.accentLight;
      break;
    case State::Down:  // the selected day or channel: the accent's tint
      top = light ? d.accentLight.Lighter(0.5f) : d.accent.Darker(0.5f);
      bottom = light ? d.accentLight.Lighter(0.2f) : d.accent.Darker(0.7f);
      edge = d.accent;
      break;
    case State::Disabled:
      top = light ? d.text.Grey().Darker(0.1f) : d.panelTop.Grey().Darker(0.35f);
      bottom = light ? d.text.Grey().Darker(0.2f) : d.panelBottom.Grey().Darker(0.3f);
      edge = d.edge.Grey();
      break;
    default:
      top = light ? d.text.Mix(d.panelTop, 0.1f) : d.panelTop;
      bottom = light ? d.text.Mix(d.panelTop, 0.3f) : d.panelBottom;
  }
  const float ratio = st == State::Focus && it.name.starts_with("PROG_CH_BTN_") ? 3.5f : 4.9f;
  return {Readable(top, text, ratio, light), Readable(bottom, text, ratio, light), edge, text, light ? 0.1f : 0.f, 0};
}

float Radius(int w, int h) { return std::min(8.f, float(std::min(w, h)) / 3.5f); }

int LabelPx(const std::string& label, int w, int h) {
  // Japanese labels need about one em per character; latin ones about half.
  int chars = 0, wide = 0;
  for (unsigned char c : label)
    if ((c & 0xC0) != 0x80) ++chars, wide += c >= 0x80;
  float ems = float(wide) + float(chars - wide) * 0.6f;
  // A narrow face (a speed or tuner number) keeps only a hair of margin round its digit.
  const int margin = w < 24 ? 2 : 10;
  int byWidth = ems > 0 ? int(float(w - margin) / ems) : h;
  // Low faces (the reservation tabs, 19 high) still take a label read from across the room.
  return std::clamp(std::min(byWidth, std::max(h * 9 / 20, std::min(h - 8, 12))), 8, 18);
}

void DrawButton(Painter& p, const Item& it, const Design& d) {
  const Look k = WritesText(it) ? TextFaceLook(it, d) : LookOf(it.state, d);
  const float w = float(it.width), h = float(it.height);
  if (it.glyph == Glyph::Knob) {
    Body(p, 0.5f, 0.5f, w - 0.5f, h - 0.5f, 3, k);
    for (int i = -1; i <= 1; ++i)
      p.Fill(Painter::RoundRect(2.5f, h / 2 + float(i) * 3 - 0.5f, w - 2.5f, h / 2 + float(i) * 3 + 0.5f, 0),
             Solid(Focused(it.state) ? k.label : k.edge.Darker(0.2f)));
    return;
  }
  Body(p, 0, 0, w, h, Radius(it.width, it.height), k);
  if (WritesText(it)) {
    if (it.state == State::Down) {  // the selected one: a band of the full accent inside the edge
      const float r = Radius(it.width, it.height);
      p.Fill(Painter::Minus(Painter::RoundRect(1, 1, w - 1, h - 2, r - 1),
                            Painter::RoundRect(3, 3, w - 3, h - 4, std::max(0.f, r - 3))),
             Solid(d.accent));
    }
    return;
  }
  if (it.state == State::SecondFocus) {  // the second set's mark: a band of the full accent inside the edge
    const float r = Radius(it.width, it.height);
    p.Fill(Painter::Minus(Painter::RoundRect(1, 1, w - 1, h - 1, r - 1),
                          Painter::RoundRect(3.5f, 3.5f, w - 3.5f, h - 3.5f, std::max(0.f, r - 3.5f))),
           Solid(d.accent));
  }
  const int o = k.press;
  const Color ink = k.label;
  const bool shadow = !Focused(it.state);  // dark ink on a bright face needs none
  Color record = it.state == State::Disabled ? d.record.Grey().Lighter(0.2f) : d.record;
  if (it.kind == Kind::Tab) {
    float gs = std::min(h * 0.5f, w * 0.4f);
    if (it.glyph != Glyph::None) DrawGlyph(p, it.glyph, w / 2 + float(o), h * 0.36f + float(o), gs, ink, record);
    RECT lr{o, int(h * 0.6f) + o, int(w) + o, int(h) - 1 + o};
    p.Text(it.label, lr, std::min(12, LabelPx(it.label, it.width, it.height * 2 / 3)), ink, true, shadow);
    return;
  }
  if (it.glyph == Glyph::Record && it.width < 24) {  // a narrow tuner button while it records: a lamp by the number
    const RECT lr{o - 3, o, int(w) - 3 + o, int(h) + o};
    p.Text(it.label, lr, LabelPx(it.label, it.width, it.height), ink, true, shadow);
    p.Fill(Painter::Ring(w - 5.5f + float(o), 6.5f + float(o), 3, 0), Solid(record));
  } else if (!it.label.empty() && it.glyph != Glyph::None) {  // symbol then label
    float gs = h * 0.5f;
    DrawGlyph(p, it.glyph, 8 + gs / 2 + float(o), h / 2 + float(o), gs, ink, record);
    RECT lr{int(gs) + 8 + o, o, int(w) - 4 + o, int(h) + o};
    p.Text(it.label, lr, LabelPx(it.label, it.width - int(gs) - 8, it.height), ink, true, shadow);
  } else if (!it.label.empty()) {
    RECT lr{o, o, int(w) + o, int(h) + o};
    p.Text(it.label, lr, LabelPx(it.label, it.width, it.height), ink, true, shadow);
  } else {
    // A thin face (the library's arrow strips) gives its symbol nearly all of its height.
    const float side = std::min(w, h);
    DrawGlyph(p, it.glyph, w / 2 + float(o), h / 2 + float(o), side * (side < 16 ? 0.85f : 0.62f), ink, record);
  }
}

void DrawPanel(Painter& p, const Item& it, const Design& d) {
  const float w = float(it.width), h = float(it.height);
  Look k{d.panelTop.Darker(0.15f), d.panelBottom.Darker(0.2f), d.edge.Darker(0.2f), d.text, 0.08f, 0};
  if (it.name == "VOLUME_BACK" || it.name == "CH_BACK") {
    // The TV pane writes the volume and the channel number here in the video text colour.
    const Color text = Color::Hex(d.colordef[1][1]);
    const bool light = ReadsOnLight(text);
    k.top = Readable(light ? d.text : d.panelTop, text, 7, light);
    k.bottom = Readable(light ? d.text.Mix(d.accentLight, 0.25f) : d.panelBottom, text, 7, light);
    k.edge = d.edge;
    k.gloss = 0.1f;
  }
  if (it.name == "MODECTRL_BACK" || it.name == "CNT_MODE_BACK") {
    // Tiled across a bar: one band without ends, so no seam shows where two tiles meet.
    p.Fill([](float, float) { return true; }, Vertical(k.top, k.bottom, 0, h));
    p.Fill(Painter::RoundRect(0, 0, w, 1, 0), Solid(k.edge));
    p.Fill(Painter::RoundRect(0, 1, w, h * 0.48f, 0), Vertical({1, 1, 1}, {1, 1, 1}, 0, h), k.gloss);
    return;
  }
  Body(p, 0, 0, w, h, std::min(4.f, h / 4), k);
  if (it.label.empty()) return;
  if (it.name == "TV_BACK") {  // names the tuner buttons placed right of it
    p.Text(it.label, RECT{0, 0, 24, int(h)}, 10, d.accentLight.Lighter(0.3f), true, true);
    return;
  }
  // A title; the condition list's is a thin one, its text nearly as high as the strip.
  const bool thinTitle = it.name == "EPG_AUTO_TITLE";
  bool title = (it.height >= 24 || thinTitle) && it.width >= 200;
  if (title) {
    p.Fill(Painter::RoundRect(6, h * 0.22f, 10, h * 0.78f, 1), Vertical(d.accentLight, d.accent, 0, h));
    p.Text(it.label, RECT{16, 0, int(w) - 6, int(h)}, std::min(18, int(h * (thinTitle ? 0.8f : 0.55f))), d.text, true,
           true, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  } else {
    p.Text(it.label, RECT{0, 0, int(w), int(h)}, LabelPx(it.label, it.width, it.height * 5 / 4),
           d.accentLight.Lighter(0.3f), true, true);
  }
}

// The clock and the sleep timer stand on the mode control bar, 9 pixels below its top (31 high
// at the bottom of the 40-pixel bar), and their pieces are copied as they are: each piece
// carries the bar's own rows behind its character, so no box shows round it.
constexpr int kBarHeight = 40, kPieceTop = kBarHeight - 31;

void DrawDigit(Painter& p, const Item& it, const Design& d) {
  const int h = it.height;
  gfx::Canvas bar(480, kBarHeight, Painter::Pack(d.base));
  {
    Painter bp(bar);
    DrawPanel(bp, Item{"MODECTRL_BACK", 480, kBarHeight, Kind::Panel, "", Glyph::None, State::Single}, d);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < it.width; ++x) p.canvas().row(y)[x] = bar.at(240, std::min(kBarHeight - 1, kPieceTop + y));
  p.Text(it.label, RECT{-2, 0, it.width + 2, h}, it.label.size() > 1 ? h * 9 / 10 : h * 19 / 20, d.text, true, true);
}

// A frame drawn round a 3 x 3 grid of pieces; each piece is one cell of it.
void DrawFrame(Painter& p, const Item& it, const Design& d) {
  const int w = it.width, h = it.height;
  if (it.name == "MINI_BOTTOM") {
    Body(p, 0, 0, float(w), float(h), 0, {d.panelTop, d.panelBottom.Darker(0.3f), d.edge, d.text, 0.12f, 0});
    p.Fill(Painter::RoundRect(0, 0, float(w), 1, 0), Solid(d.accent), 0.8f);
    return;
  }
  int col = 1, row = 1;
  for (char c : it.label) {
    if (c == 'L') col = 0;
    if (c == 'R') col = 2;
    if (c == 'T') row = 0;
    if (c == 'B') row = 2;
  }
  const float W = float(3 * w), H = float(3 * h), band = float(std::min(w, h)) * 0.55f;
  const float ox = -float(col * w), oy = -float(row * h);
  auto at = [&](Inside in) { return [=](float x, float y) { return in(x - ox, y - oy); }; };
  p.Fill(at(Painter::Minus(Painter::RoundRect(0, 0, W, H, band * 1.4f),
                           Painter::RoundRect(band, band, W - band, H - band, band * 0.5f))),
         [&](float x, float y) {
           float t = std::min({x - ox, y - oy, W - (x - ox), H - (y - oy)}) / band;
           return d.panelTop.Lighter(0.08f).Mix(d.panelBottom.Darker(0.2f), t);
         });
  p.Fill(at(Painter::Minus(
             Painter::RoundRect(band - 1.5f, band - 1.5f, W - band + 1.5f, H - band + 1.5f, band * 0.5f + 1.5f),
             Painter::RoundRect(band, band, W - band, H - band, band * 0.5f))),
         Solid(d.accent), 0.9f);
}

void DrawTile(Painter& p, const Item& it, const Design& d) {
  const float w = float(it.width), h = float(it.height);
  Look k{d.panelTop.Lighter(0.04f), d.panelBottom.Darker(0.25f), d.edge, d.text, 0.12f, 0};
  Body(p, 1, 1, w - 1, h - 1, 10, k);
  if (it.name == "FEN_ITEM_BASE_CONTENT") {
    // The home screen writes channel and content titles on this field in the Fen text colour
    // (COLORDEF row 6): a dark text gets a light field.
    const Color fenText = Color::Hex(d.colordef[6][0]).Grey();
    const bool darkText = fenText.r < 0.5f;
    p.Fill(Painter::RoundRect(8, 8, w - 8, h - 8, 5), Solid(darkText ? d.text : d.base), darkText ? 1.0f : 0.85f);
  }
  if (it.glyph != Glyph::None) {
    float gy = it.label.empty() ? h / 2 : h * 0.42f;
    p.Fill(Painter::Ring(w / 2, gy, h * 0.27f, 0),
           Vertical(d.accent.Lighter(0.15f), d.accent.Darker(0.4f), gy - h * 0.27f, gy + h * 0.27f));
    DrawGlyph(p, it.glyph, w / 2, gy, h * 0.3f, d.text, d.record.Lighter(0.3f));
  }
  if (!it.label.empty()) p.Text(it.label, RECT{0, int(h * 0.7f), int(w), int(h) - 6}, 14, d.text, true, true);
}

void DrawLine(Painter& p, const Item& it, const Design& d) {
  const float w = float(it.width), h = float(it.height);
  if (it.label == "SB" || it.label == "SR") {
    bool below = it.label == "SB";
    p.Fill([](float, float) { return true; },
           [&](float x, float y) {
             float t = below ? y / h : x / w;
             return Color{0, 0, 0}.Mix(d.base, t);
           });
  } else if (it.label == "TRACK") {
    p.Fill(Painter::RoundRect(0, 2, w, h - 2, (h - 4) / 2), Vertical(d.base.Darker(0.6f), d.panelBottom, 2, h - 2));
    p.Fill(Painter::RoundRect(0, h - 3, w, h - 2, 0), Solid(d.edge), 0.5f);
  } else {
    bool across = it.label == "H";
    float len = across ? w : h;
    p.Fill([&](float x, float y) { return across ? std::fabs(y - h / 2) < 0.75f : std::fabs(x - w / 2) < 0.75f; },
           [&](float x, float y) {
             float pos = (across ? x : y) / len;
             float fade = std::min({1.f, pos * 5, (1 - pos) * 5});
             return d.base.Mix(d.accentLight, fade);
           });
  }
}

void DrawLogo(Painter& p, const Item& it, const Design& d, int px) {
  const float w = float(it.width), h = float(it.height);
  float cx = h * 0.5f;
  p.Fill(Painter::Ring(cx, h / 2, h * 0.36f, h * 0.24f), Vertical(d.accentLight, d.accent.Darker(0.2f), 0, h));
  p.Fill(Painter::Ring(cx, h / 2, h * 0.14f, 0), Solid(d.accentLight));
  p.Text(it.label, RECT{int(h * 0.95f), 0, int(w), int(h)}, px, d.text, true, true,
         DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void DrawSplash(Painter& p, const Item& it, const Design& d) {
  const float w = float(it.width), h = float(it.height);
  p.Fill([](float, float) { return true; },
         [&](float x, float y) {
           float dx = (x - w * 0.3f) / w, dy = (y - h * 0.35f) / h;
           float glow = std::max(0.f, 1 - std::sqrt(dx * dx + dy * dy) * 1.8f);
           return d.base.Mix(d.panelBottom, y / h).Mix(d.accent.Darker(0.3f), glow * 0.55f);
         });
  for (int i = 0; i < 3; ++i)  // sweeping arcs behind the mark
    p.Fill(Painter::Ring(w * 0.3f, h * 0.42f, h * (0.42f + 0.1f * float(i)), h * (0.415f + 0.1f * float(i))),
           Solid(d.accentLight), 0.35f - 0.1f * float(i));
  Item logo{"", 300, 90, Kind::Logo, "Tarvo", Glyph::None, State::Single};
  gfx::Canvas mark(300, 90);
  {
    Painter lp(mark);
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 300; ++x) mark.row(y)[x] = p.canvas().at(x + 40, y + 80);
    DrawLogo(lp, logo, d, 56);
  }
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 300; ++x) p.canvas().row(y + 80)[x + 40] = mark.at(x, y);
  p.Text("テレビ・メディアセンター", RECT{130, 168, int(w) - 20, 196}, 18, d.accentLight.Lighter(0.4f), true, true,
         DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  p.Fill(Painter::RoundRect(130, 204, w - 40, 205.5f, 0), Vertical(d.accentLight, d.accent, 0, 1), 0.8f);
  p.Text(d.title, RECT{130, 210, int(w) - 40, 232}, 14, d.text.Darker(0.2f), false, false,
         DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  p.Text("起動しています…", RECT{0, int(h) - 40, int(w) - 24, int(h) - 16}, 13, d.text.Darker(0.35f), false, false,
         DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

void DrawRing(Painter& p, const Item& it, const Design& d) {
  const float s = float(it.width), c = s / 2;
  p.Fill(Painter::Ring(c, c, c - 0.5f, 0), Solid(d.base.Darker(0.5f)));
  p.Fill(Painter::Ring(c, c, c - 1.5f, c - 8), Vertical(d.accentLight, d.accent.Darker(0.4f), 0, s));
  p.Fill(Painter::Ring(c, c - 1, c - 3, c - 7), Vertical({1, 1, 1}, {1, 1, 1}, 0, c), 0.18f);
  p.Fill(Painter::Ring(c, c, c - 8, 0), Vertical(d.panelTop, d.panelBottom, 8, s - 8));
  DrawGlyph(p, Glyph::Tv, c, c + 1, s * 0.42f, d.text, d.record);
}

void DrawMark(Painter& p, const Item& it, const Design& d) {
  const float w = float(it.width), h = float(it.height);
  if (it.name == "LIB_NEW" || it.name == "LIB_RENEWAL" || it.name == "LIB_AUTODELETE") {
    // On white: laid with AND over a picture, the white corners and letter let it through.
    const Color body = it.name == "LIB_NEW" ? d.record : it.name == "LIB_RENEWAL" ? d.accent.Darker(0.25f)
                                                                                  : Color{0.85f, 0.45f, 0.05f};
    p.Fill(Painter::RoundRect(0, 0, w, h, 0), Solid({1, 1, 1}));
    p.Fill(Painter::RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, 2.5f), Solid(body));
    p.Text(it.label, RECT{0, 0, int(w), int(h)}, 11, {1, 1, 1}, true, false);
  } else if (it.name == "SUPPLEME") {
    p.Fill(Painter::RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, 3), Vertical(d.accentLight, d.accent.Darker(0.2f), 0, h));
    p.Text(it.label, RECT{0, 0, int(w), int(h)}, 12, {1, 1, 1}, true, false);
  } else if (it.glyph == Glyph::Record) {  // the recording lamp, lit and dimmed
    bool lit = it.label == "REC";
    p.Fill(Painter::RoundRect(1, 4, w - 1, h - 4, 4), Solid(d.base.Darker(0.4f)));
    p.Fill(Painter::Ring(10, h / 2, 5, 0), Solid(lit ? d.record.Lighter(0.15f) : d.record.Darker(0.55f)));
    p.Text("REC", RECT{16, 0, int(w) - 1, int(h)}, 10, lit ? d.text : d.text.Darker(0.5f), true, false);
  } else {
    DrawGlyph(p, it.glyph, w / 2, h / 2, std::min(w, h) * 0.8f,
              it.width >= 32 ? d.accentLight.Lighter(0.35f) : d.accentLight, d.record);
  }
}

void DrawColorDef(gfx::Canvas& c, const Design& d) {
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 5; ++x) c.row(y)[x] = 0xFF000000u | d.colordef[y][x];
}

}  // namespace

gfx::Canvas DrawItem(const Item& it, const Design& d) {
  gfx::Canvas c(it.width, it.height, Painter::Pack(d.base));
  Painter p(c);
  switch (it.kind) {
    case Kind::Button:
    case Kind::Tab: DrawButton(p, it, d); break;
    case Kind::Digit: DrawDigit(p, it, d); break;
    case Kind::Panel: DrawPanel(p, it, d); break;
    case Kind::Frame: DrawFrame(p, it, d); break;
    case Kind::Tile: DrawTile(p, it, d); break;
    case Kind::Line: DrawLine(p, it, d); break;
    case Kind::Logo: DrawLogo(p, it, d, int(float(it.height) * 0.6f)); break;
    case Kind::Splash: DrawSplash(p, it, d); break;
    case Kind::Ring: DrawRing(p, it, d); break;
    case Kind::Mark: DrawMark(p, it, d); break;
    case Kind::ColorDef: DrawColorDef(c, d); break;
  }
  return c;
}

}  // namespace skingen
