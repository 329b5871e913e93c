#include "epg/loader/shell/page_bounds.h"

#include <gumbo.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace loader {

namespace {

// What the parse may take: about 60 bytes of tree for each byte of a page of tags only.
constexpr std::size_t kParseBudget = 96u << 20;

// The parser's memory, all of it freed at once; a parse that would take more than the
// budget is left by a jump (the parser keeps nothing else: no file, no global state).
class Arena {
 public:
  ~Arena() {
    while (head_) Drop(head_);
  }
  std::jmp_buf escape;

  static void* Allocate(void* self, std::size_t size) { return static_cast<Arena*>(self)->Take(size); }
  static void Free(void* self, void* p) {
    if (p) static_cast<Arena*>(self)->Drop(reinterpret_cast<Block*>(static_cast<unsigned char*>(p) - kHeader));
  }

 private:
  struct Block {
    Block* prev;
    Block* next;
    std::size_t size;
  };
  static constexpr std::size_t kHeader = (sizeof(Block) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                                         alignof(std::max_align_t);

  void* Take(std::size_t size) {
    if (size > kParseBudget - used_) std::longjmp(escape, 1);
    auto* b = static_cast<Block*>(std::malloc(kHeader + size));
    if (!b) std::longjmp(escape, 1);
    *b = {nullptr, head_, size};
    if (head_) head_->prev = b;
    head_ = b;
    used_ += size;
    return reinterpret_cast<unsigned char*>(b) + kHeader;
  }
  void Drop(Block* b) {
    if (b->prev) b->prev->next = b->next;
    else head_ = b->next;
    if (b->next) b->next->prev = b->prev;
    used_ -= b->size;
    std::free(b);
  }

  Block* head_ = nullptr;
  std::size_t used_ = 0;
};

// The tree of `html`, its memory in `arena`; null when the parse went beyond its budget.
// Only trivially destructible objects live in this frame, which the jump leaves.
GumboOutput* Parse(Arena& arena, const std::string& html) {
  if (setjmp(arena.escape) != 0) return nullptr;
  GumboOptions options = kGumboDefaultOptions;
  options.allocator = &Arena::Allocate;
  options.deallocator = &Arena::Free;
  options.userdata = &arena;
  options.max_errors = 0;
  return gumbo_parse_with_options(&options, html.data(), html.size());
}

bool IsVoid(GumboTag t) {
  switch (t) {
    case GUMBO_TAG_AREA: case GUMBO_TAG_BASE: case GUMBO_TAG_BASEFONT: case GUMBO_TAG_BGSOUND: case GUMBO_TAG_BR:
    case GUMBO_TAG_COL: case GUMBO_TAG_EMBED: case GUMBO_TAG_FRAME: case GUMBO_TAG_HR: case GUMBO_TAG_IMAGE:
    case GUMBO_TAG_IMG: case GUMBO_TAG_INPUT: case GUMBO_TAG_KEYGEN: case GUMBO_TAG_LINK: case GUMBO_TAG_META:
    case GUMBO_TAG_PARAM: case GUMBO_TAG_SOURCE: case GUMBO_TAG_TRACK: case GUMBO_TAG_WBR:
      return true;
    default:
      return false;
  }
}

// Elements whose text is no markup; of them only a style sheet is kept.
bool IsRawText(GumboTag t) {
  switch (t) {
    case GUMBO_TAG_SCRIPT: case GUMBO_TAG_STYLE: case GUMBO_TAG_XMP: case GUMBO_TAG_IFRAME: case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES: case GUMBO_TAG_NOSCRIPT: case GUMBO_TAG_PLAINTEXT: case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_TITLE:
      return true;
    default:
      return false;
  }
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool NameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == ':' || c == '.';
}

// The element's name as written ("" when it cannot be written back safely).
std::string TagName(const GumboElement& e) {
  std::string name;
  if (e.tag != GUMBO_TAG_UNKNOWN) {
    name = gumbo_normalized_tagname(e.tag);
  } else {
    GumboStringPiece piece = e.original_tag;
    gumbo_tag_from_original_text(&piece);
    std::size_t i = 0;
    while (i < piece.length && NameCharacter(piece.data[i])) name += Lower(piece.data[i++]);
    if (i < piece.length && std::string_view(" \t\n\f\r/").find(piece.data[i]) == std::string_view::npos) return "";
  }
  if (name.empty() || !(name[0] >= 'a' && name[0] <= 'z')) return "";
  return name;
}

void Escape(std::string& out, std::string_view text, bool attribute) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        if (attribute) {
          out += "&quot;";
          break;
        }
        [[fallthrough]];
      default: out += c;
    }
  }
}

// A span as HTML reads it (digits after optional blanks; anything else is the default 1),
// clamped to 1..most.
int Span(const char* text, int most) {
  std::string_view s(text);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\f' ||
                        s.front() == '\r'))
    s.remove_prefix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() < '0' || s.front() > '9') return 1;
  long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    v = std::min<long long>(v * 10 + (c - '0'), most);
  }
  return int(std::clamp<long long>(v, 1, most));
}

int SpanOf(const GumboElement& e, const char* name, int most) {
  const GumboAttribute* a = gumbo_get_attribute(&e.attributes, name);
  return a ? Span(a->value, most) : 1;
}

// Style text without declarations that would lay out a table: comments go first, so none
// can hide one.
std::string WithoutTableDisplays(std::string_view css) {
  std::string text;
  for (std::size_t i = 0; i < css.size();) {
    if (css.compare(i, 2, "/*") == 0) {
      // Dropped without a trace, as the renderer drops them: "dis/**/play" is "display" to it.
      const std::size_t end = css.find("*/", i + 2);
      i = end == std::string_view::npos ? css.size() : end + 2;
    } else {
      text += css[i++];
    }
  }
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
  std::string out;
  std::size_t at = 0;
  for (std::size_t p = lower.find("display"); p != std::string::npos; p = lower.find("display", p + 1)) {
    if (p > 0 && NameCharacter(lower[p - 1])) continue;
    std::size_t colon = p + 7;
    while (colon < lower.size() && std::string_view(" \t\n\r\f\v").find(lower[colon]) != std::string_view::npos)
      ++colon;
    if (colon >= lower.size() || lower[colon] != ':') continue;
    const std::size_t end = std::min(lower.find_first_of(";}", colon), lower.size());
    if (lower.substr(colon, end - colon).find("table") == std::string::npos) continue;
    out.append(text, at, p - at);
    out += "display:block";
    at = end;
    p = end - 1;
  }
  out.append(text, at);
  return out;
}

// Pieces the renderer makes of a text: a word or a run of blanks each, and each character
// outside ASCII (scripts that are written without blanks).
std::size_t TextPieces(std::string_view text) {
  std::size_t pieces = 0;
  int last = 0;  // 1 blank, 2 word
  for (unsigned char c : text) {
    if (c >= 0x80) {
      if (c >= 0xC0) ++pieces;
      last = 0;
      continue;
    }
    const int kind = (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') ? 1 : 2;
    if (kind != last) ++pieces;
    last = kind;
  }
  return pieces;
}

// The grid a table element makes: its rows (directly or in row groups) times its widest row,
// counting the columns that cells spanning down from earlier rows take.
std::size_t TableCells(const GumboElement& table) {
  std::size_t rows = 0, widest = 0, carried = 0;
  const auto row = [&](const GumboElement& tr) {
    ++rows;
    std::size_t width = 0;
    for (unsigned i = 0; i < tr.children.length; ++i) {
      const auto* cell = static_cast<const GumboNode*>(tr.children.data[i]);
      if (cell->type != GUMBO_NODE_ELEMENT) continue;
      const GumboElement& td = cell->v.element;
      if (td.tag != GUMBO_TAG_TD && td.tag != GUMBO_TAG_TH) continue;
      const std::size_t span = std::size_t(SpanOf(td, "colspan", kMaxColSpan));
      width += span;
      if (SpanOf(td, "rowspan", kMaxRowSpan) > 1) carried += span;
    }
    widest = std::max(widest, width);
  };
  for (unsigned i = 0; i < table.children.length; ++i) {
    const auto* child = static_cast<const GumboNode*>(table.children.data[i]);
    if (child->type != GUMBO_NODE_ELEMENT) continue;
    const GumboElement& e = child->v.element;
    if (e.tag == GUMBO_TAG_TR) row(e);
    if (e.tag != GUMBO_TAG_TBODY && e.tag != GUMBO_TAG_THEAD && e.tag != GUMBO_TAG_TFOOT) continue;
    for (unsigned j = 0; j < e.children.length; ++j) {
      const auto* tr = static_cast<const GumboNode*>(e.children.data[j]);
      if (tr->type == GUMBO_NODE_ELEMENT && tr->v.element.tag == GUMBO_TAG_TR) row(tr->v.element);
    }
  }
  return rows * (widest + carried);
}

struct Stats {
  std::size_t nodes = 0, cells = 0, style = 0;
  bool flattened = false;
};

// Writes the tree out within the bounds; false when the page is too large.
bool Write(const GumboNode* document, std::string& out, Stats& stats) {
  struct Frame {
    const GumboNode* node;
    unsigned next;
    std::string name;  // written start tag, "" when the element is flattened or left out
    int depth;
  };
  const GumboDocument& doc = document->v.document;
  if (doc.has_doctype && doc.name && std::string_view(doc.name) == "html") out += "<!DOCTYPE html>";
  std::vector<Frame> stack;
  stack.push_back({document, 0, "", 0});
  while (!stack.empty()) {
    Frame& f = stack.back();
    const GumboVector& children =
        f.node->type == GUMBO_NODE_DOCUMENT ? f.node->v.document.children : f.node->v.element.children;
    if (f.next >= children.length) {
      if (!f.name.empty() && !IsVoid(f.node->v.element.tag)) out += "</" + f.name + ">";
      stack.pop_back();
      continue;
    }
    const auto* node = static_cast<const GumboNode*>(children.data[f.next++]);
    const GumboTag parentTag = f.node->type == GUMBO_NODE_ELEMENT ? f.node->v.element.tag : GUMBO_TAG_UNKNOWN;
    const int depth = f.depth;
    switch (node->type) {
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_CDATA:
      case GUMBO_NODE_WHITESPACE: {
        const std::string_view text(node->v.text.text);
        if (parentTag == GUMBO_TAG_STYLE) {
          // Kept as it is (a style sheet holds no markup) when it cannot end its element early.
          if (f.name.empty() || text.find("</") != std::string_view::npos) break;
          stats.style += text.size();
          out += WithoutTableDisplays(text);
          break;
        }
        if (IsRawText(parentTag) && parentTag != GUMBO_TAG_TITLE && parentTag != GUMBO_TAG_TEXTAREA) break;
        stats.nodes += TextPieces(text);
        Escape(out, text, false);
        break;
      }
      case GUMBO_NODE_ELEMENT: {
        const GumboElement& e = node->v.element;
        if (IsRawText(parentTag)) break;
        const int level = depth + 1;
        std::string name = level <= kMaxDepth ? TagName(e) : "";
        if (level > kMaxDepth) stats.flattened = true;
        if (!name.empty()) {
          ++stats.nodes;
          if (e.tag == GUMBO_TAG_TABLE) stats.cells += TableCells(e);
          out += '<' + name;
          for (unsigned i = 0; i < e.attributes.length; ++i) {
            const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
            const std::string_view attr(a->name);
            if (attr.empty() || !std::all_of(attr.begin(), attr.end(), NameCharacter)) continue;
            std::string value = a->value;
            if (attr == "colspan") value = std::to_string(Span(a->value, kMaxColSpan));
            else if (attr == "rowspan") value = std::to_string(Span(a->value, kMaxRowSpan));
            else if (attr == "style") {
              stats.style += value.size();
              value = WithoutTableDisplays(value);
            }
            out += ' ';
            out += attr;
            out += "=\"";
            Escape(out, value, true);
            out += '"';
          }
          out += '>';
        }
        // A script's text never shows; a template's contents are not laid out.
        if (e.tag == GUMBO_TAG_SCRIPT && !name.empty()) {
          out += "</" + name + ">";
          break;
        }
        stack.push_back({node, 0, std::move(name), level});
        break;
      }
      case GUMBO_NODE_TEMPLATE:
      case GUMBO_NODE_COMMENT:
      case GUMBO_NODE_DOCUMENT:
        break;
    }
    if (stats.nodes > kMaxNodes || stats.cells > kMaxTableCells || stats.style > kMaxStyleBytes) return false;
  }
  return true;
}

// The start tags a text can hold at most: every "<" before a letter.
std::size_t StartTags(std::string_view html) {
  std::size_t tags = 0;
  for (std::size_t i = html.find('<'); i != std::string_view::npos && i + 1 < html.size(); i = html.find('<', i + 1)) {
    const char c = html[i + 1];
    tags += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  }
  return tags;
}

std::optional<std::string> Bound(const std::string& html, Stats& stats) {
  if (StartTags(html) > kMaxTags) return std::nullopt;
  Arena arena;
  const GumboOutput* tree = Parse(arena, html);
  if (!tree) return std::nullopt;
  std::string out;
  out.reserve(html.size());
  if (!Write(tree->document, out, stats)) return std::nullopt;
  return out;  // the tree goes with the arena
}

}  // namespace

std::optional<std::string> BoundedPage(const std::string& utf8) {
  Stats first;
  std::optional<std::string> page = Bound(utf8, first);
  if (!page) return std::nullopt;
  // What the renderer reads is the page written here, parsed once more: it must stand within
  // the bounds as it is.
  Stats again;
  if (!Bound(*page, again) || again.flattened) return std::nullopt;
  return page;
}

}  // namespace loader
