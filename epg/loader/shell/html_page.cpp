/*
 * Turns a page's bytes into a litehtml document and draws it through GDI-style calls. Load
 * converts the text to UTF-8, bounds it and hands it to the Container, which litehtml calls back
 * for fonts, text, boxes, the title and link clicks. Layout must run after a Load and before Draw
 * or Click, since it gives the elements their places. Click reads the link that the callbacks left
 * in the Container, resolves it against the page's base and lets it out only through
 * ResolveInside.
 */
#include "epg/loader/shell/html_page.h"

#include <litehtml.h>
#include <litehtml/url.h>

#include <cctype>
#include <optional>
#include <vector>

#include "epg/loader/shell/page_bounds.h"
#include "platform/base/text.h"

namespace loader {

namespace {

// The default look of HTML elements (litehtml starts from nothing).
constexpr const char* kMasterCss = R"(
html, address, blockquote, body, dd, div, dl, dt, form, h1, h2, h3, h4, h5, h6, ol, p, ul, center, hr, pre,
table caption { display: block; }
li { display: list-item; }
head, script, style, title, link, meta, noscript, template { display: none; }
body { margin: 8px; }
h1 { font-size: 1.6em; margin: .5em 0; font-weight: bold; }
h2 { font-size: 1.3em; margin: .5em 0; font-weight: bold; }
h3, h4, h5, h6 { font-size: 1.1em; margin: .5em 0; font-weight: bold; }
p, ul, ol, dl, blockquote, pre { margin: .8em 0; }
ul, ol { padding-left: 32px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
b, strong, th { font-weight: bold; }
i, em { font-style: italic; }
u { text-decoration: underline; }
a:link, a { color: #0033cc; text-decoration: underline; }
table { display: table; border-spacing: 2px; }
tr { display: table-row; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
td, th { display: table-cell; padding: 1px; }
hr { border: 1px solid #a0a0a0; margin: .5em 0; }
pre { white-space: pre; }
center { text-align: center; }
img { display: inline-block; }
)";

COLORREF Colour(const litehtml::web_color& c) { return RGB(c.red, c.green, c.blue); }

RECT Rect(const litehtml::position& p) { return RECT{p.x, p.y, p.x + p.width, p.y + p.height}; }

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// The first family of a CSS font list, without quotes; the generic families go to the
// system's Japanese faces.
std::string FaceName(const char* list) {
  std::string face = list ? list : "";
  // Without a comma find gives npos and substr keeps the whole list. Of "Arial", serif only Arial
  // is left; the later families are not tried.
  face = face.substr(0, face.find(','));
  while (!face.empty() && (face.front() == ' ' || face.front() == '"' || face.front() == '\'')) face.erase(0, 1);
  while (!face.empty() && (face.back() == ' ' || face.back() == '"' || face.back() == '\'')) face.pop_back();
  if (face.empty() || plat::EqualsNoCase(face, "sans-serif")) return "ＭＳ Ｐゴシック";
  if (plat::EqualsNoCase(face, "serif")) return "ＭＳ Ｐ明朝";
  if (plat::EqualsNoCase(face, "monospace")) return "ＭＳ ゴシック";
  return face;
}

// What two URLs must share to count as one server; scheme and host are held in lower case, so
// plain comparison is enough.
struct UrlParts {
  std::string scheme, host, port;
};

UrlParts PartsOf(const litehtml::url& u) {
  UrlParts p;
  p.scheme = u.scheme();
  std::string authority = u.authority();
  // Without an '@' find gives npos, and npos + 1 wraps to 0, so the whole authority is kept.
  authority = authority.substr(authority.find('@') + 1);  // no user information counts
  const std::size_t colon = authority.rfind(':');
  p.host = authority.substr(0, colon);
  // An absent port becomes 80, so a URL that names port 80 and one that names none compare as the
  // same server.
  p.port = colon == std::string::npos ? "80" : authority.substr(colon + 1);
  for (char& c : p.scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : p.host) c = char(std::tolower(static_cast<unsigned char>(c)));
  return p;
}

}  // namespace

// The host that litehtml calls back, holding the page's state. The document works with this object
// and context_, so it must go before them.
class HtmlPage::Container : public litehtml::document_container {
 public:
  Container() {
    context_.load_master_stylesheet(kMasterCss);
    measure_ = CreateCompatibleDC(nullptr);
  }
  ~Container() {
    // Members are destroyed in reverse order, so without this reset fonts_ would be gone when the
    // document's end calls delete_font. The loop then deletes whatever fonts are still listed.
    document_.reset();
    for (HFONT f : fonts_) DeleteObject(f);
    DeleteDC(measure_);
  }

  void Load(const std::string& utf8, const std::string& url, bool shown) {
    // Dropping the former document gives its fonts back through delete_font. The URL, base and
    // title are replaced even when the new page is not shown.
    document_.reset();
    url_ = url;
    base_ = url;
    title_.clear();
    // The width is unknown until Layout, so the callbacks answer 0 while litehtml builds the
    // document.
    width_ = 0;
    if (shown) document_ = litehtml::document::createFromUTF8(utf8.c_str(), this, &context_);
  }

  litehtml::document::ptr document_;
  std::string url_, base_, title_, clicked_;
  int width_ = 0;

  // --- fonts and text ---
  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override {
    LOGFONT lf;
    lf.lfHeight = -size;
    lf.lfWeight = weight;
    lf.lfItalic = italic == litehtml::fontStyleItalic;
    lf.lfUnderline = (decoration & litehtml::font_decoration_underline) != 0;
    lf.lfStrikeOut = (decoration & litehtml::font_decoration_linethrough) != 0;
    const std::string face = FaceName(faceName);
    face.copy(lf.lfFaceName, sizeof lf.lfFaceName - 1);
    HFONT font = CreateFontIndirect(&lf);
    if (!font) return 0;
    fonts_.push_back(font);
    if (fm) {
      // The former font is selected back afterwards, since a font still selected into a DC must
      // not be deleted.
      HGDIOBJ old = SelectObject(measure_, font);
      TEXTMETRIC tm{};
      GetTextMetrics(measure_, &tm);
      SIZE x{};
      GetTextExtentPoint32(measure_, "x", 1, &x);
      SelectObject(measure_, old);
      fm->ascent = tm.tmAscent;
      fm->descent = tm.tmDescent;
      fm->height = tm.tmHeight;
      fm->x_height = x.cy / 2;
      // Spaces need drawing only when a line runs under or through them.
      fm->draw_spaces = lf.lfUnderline || lf.lfStrikeOut;
    }
    return reinterpret_cast<litehtml::uint_ptr>(font);
  }
  void delete_font(litehtml::uint_ptr hFont) override {
    HFONT font = reinterpret_cast<HFONT>(hFont);
    // A handle not in the list is ignored. Deleting and erasing together keeps the destructor from
    // deleting a font twice.
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
      if (*it == font) {
        DeleteObject(font);
        fonts_.erase(it);
        return;
      }
  }
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override {
    HGDIOBJ old = SelectObject(measure_, reinterpret_cast<HFONT>(hFont));
    SIZE s{};
    GetTextExtentPoint32(measure_, text, -1, &s);
    SelectObject(measure_, old);
    return s.cx;
  }
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                 litehtml::web_color color, const litehtml::position& pos) override {
    HDC dc = reinterpret_cast<HDC>(hdc);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(hFont));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Colour(color));
    TextOut(dc, pos.x, pos.y, text, -1);
    SelectObject(dc, old);
  }
  // Fixed at 96 dots per inch and rounded down: 10 points give 960 / 72 = 13 pixels.
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 14; }
  const litehtml::tchar_t* get_default_font_name() const override { return "ＭＳ Ｐゴシック"; }

  // --- boxes ---
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& m) override {
    RECT r = Rect(m.pos);
    // The marker is a filled square, whatever its type. A 16 by 16 box at (0, 0) gives side 8 and
    // a square from (0, 4) to (8, 12).
    const int side = std::min(r.right - r.left, r.bottom - r.top) / 2;
    r = {r.left, r.top + side / 2, r.left + side, r.top + side / 2 + side};
    Fill(reinterpret_cast<HDC>(hdc), r, Colour(m.color));
  }
  void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
  void get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*, litehtml::size& sz) override {
    sz.width = sz.height = 0;
  }
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
    // A fully transparent colour paints nothing; any other alpha is painted solid, and background
    // images are left out.
    if (bg.color.alpha == 0) return;
    Fill(reinterpret_cast<HDC>(hdc), Rect(bg.clip_box), Colour(bg.color));
  }
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& p, bool) override {
    HDC dc = reinterpret_cast<HDC>(hdc);
    const RECT r = Rect(p);
    auto side = [&](const litehtml::border& s, RECT part) {
      // The styles none and hidden draw nothing; the others, dotted or double included, come out
      // as solid bars.
      if (s.width > 0 && s.style > litehtml::border_style_hidden) Fill(dc, part, Colour(s.color));
    };
    side(b.top, {r.left, r.top, r.right, r.top + b.top.width});
    side(b.bottom, {r.left, r.bottom - b.bottom.width, r.right, r.bottom});
    side(b.left, {r.left, r.top, r.left + b.left.width, r.bottom});
    side(b.right, {r.right - b.right.width, r.top, r.right, r.bottom});
  }

  // --- the document's surroundings ---
  void set_caption(const litehtml::tchar_t* caption) override { title_ = caption ? caption : ""; }
  void set_base_url(const litehtml::tchar_t* base) override {
    // A base may be relative, so it is resolved against the page's URL. url_ itself stays, as
    // Click measures the server by it.
    if (base && *base) base_ = litehtml::resolve(litehtml::url(url_), litehtml::url(base)).string();
  }
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override {
    // Called while Click passes the mouse events on; the link is only noted here, and Click
    // decides what becomes of it.
    clicked_ = url ? url : "";
  }
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    for (char& c : text) {
      // toupper and tolower need an unsigned value: the bytes of a UTF-8 character can be negative
      // as char.
      const unsigned char u = static_cast<unsigned char>(c);
      if (tt == litehtml::text_transform_uppercase) c = char(std::toupper(u));
      else if (tt == litehtml::text_transform_lowercase) c = char(std::tolower(u));
    }
  }
  // Style sheets of other files are not fetched: the page shows with its own styles.
  void import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) override { text.clear(); }
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
  void del_clip() override {}
  void get_client_rect(litehtml::position& client) const override {
    client.x = client.y = 0;
    client.width = width_;
    client.height = 600;
  }
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = width_;
    media.height = media.device_height = 600;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "ja";
    culture = "JP";
  }

 private:
  litehtml::context context_;
  HDC measure_ = nullptr;
  std::vector<HFONT> fonts_;
};

HtmlPage::HtmlPage() : container_(std::make_unique<Container>()) {}
// Defaulted here, where Container is complete, as unique_ptr needs the whole type to delete it.
HtmlPage::~HtmlPage() = default;

void HtmlPage::Load(const std::string& bytes, const std::string& url) {
  // Only a page within the bounds reaches the renderer; any other is not loaded.
  const std::optional<std::string> page = BoundedPage(plat::IsValidUtf8(bytes) ? bytes : plat::Cp932ToUtf8(bytes));
  // A refused page still goes through the container, so the former page disappears and Loaded
  // answers false.
  container_->Load(page ? *page : std::string(), url, page.has_value());
}

bool HtmlPage::Loaded() const { return container_->document_ != nullptr; }

int HtmlPage::Layout(int width) {
  if (!Loaded()) return 0;
  container_->width_ = width;
  container_->document_->render(width);
  return container_->document_->height();
}

void HtmlPage::Draw(HDC dc, int x, int y, const RECT& clip) {
  if (!Loaded()) return;
  const litehtml::position c(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  container_->document_->draw(reinterpret_cast<litehtml::uint_ptr>(dc), x, y, &c);
}

std::string HtmlPage::Title() const { return container_->title_; }

std::string HtmlPage::Click(int x, int y) {
  if (!Loaded()) return {};
  // Cleared so that the link of an earlier click does not count when this one hits none.
  container_->clicked_.clear();
  litehtml::position::vector redraw;
  // A click takes both events, so press and release are given the same point. The list of areas to
  // redraw is not used.
  container_->document_->on_lbutton_down(x, y, x, y, redraw);
  container_->document_->on_lbutton_up(x, y, x, y, redraw);
  if (container_->clicked_.empty()) return {};
  const std::string target =
      litehtml::resolve(litehtml::url(container_->base_), litehtml::url(container_->clicked_)).string();
  // Checked against url_ and not base_, so a base element naming another server does not change
  // what counts as the page's own.
  return ResolveInside(container_->url_, target);
}

std::string HtmlPage::ResolveInside(const std::string& pageUrl, const std::string& link) {
  const litehtml::url page(pageUrl);
  const litehtml::url target = litehtml::resolve(page, litehtml::url(link));
  const UrlParts a = PartsOf(page), b = PartsOf(target);
  // An empty host is refused, since two URLs without one would compare equal. https is refused
  // even on the same host.
  if (a.scheme != "http" || b.scheme != "http" || a.host.empty() || a.host != b.host || a.port != b.port) return {};
  // The link goes without user information: the page is shown without the credential.
  if (target.authority().find('@') != std::string::npos) return {};
  return target.string();
}

}  // namespace loader
