/*
 * Fuzz entry that feeds arbitrary bytes to BoundedPage and checks what it promises about a page it
 * accepts. The accepted page must be accepted again, and its Gumbo tree must keep to the limits on
 * depth and spans, hold no script content and declare no table display in styles. The two helpers
 * judge single attribute values and style texts during the walk over that tree.
 */
#include "epg/loader/shell/fuzz/page_bounds_entry.h"

#include <gumbo.h>

#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "epg/loader/shell/page_bounds.h"
#include "platform/testing/fuzz_check.h"

namespace loader::fuzz {

namespace {

// A span as written back: digits only, within its range.
bool SpanWithin(const std::string& value, int most) {
  // The limit of five digits also keeps std::stoi from overflowing and throwing.
  if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos) return false;
  const int v = std::stoi(value);
  return v >= 1 && v <= most;
}

// Whether a declaration of "display" (the word on its own, then a colon) names a table.
bool MakesATable(std::string css) {
  for (char& c : css) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (std::size_t p = css.find("display"); p != std::string::npos; p = css.find("display", p + 1)) {
    // Skips matches that are the tail of a longer name, such as "-display" or "x.display".
    if (p > 0 && (std::isalnum(static_cast<unsigned char>(css[p - 1])) || std::strchr("_.:-", css[p - 1]))) continue;
    const std::size_t colon = css.find_first_not_of(" \t\n\r\f\v", p + 7);
    // Only white space may stand before the colon, so "display : table" goes on while "display-x:
    // table" is skipped.
    if (colon == std::string::npos || css[colon] != ':') continue;
    // Searches the value only up to the next ";" or "}", or to the end if neither follows.
    // "display:inline-table" counts, but "display:block;x:table" does not.
    if (css.substr(colon, css.find_first_of(";}", colon) - colon).find("table") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

void PageBounds(const std::uint8_t* data, std::size_t size) {
  const std::optional<std::string> page = BoundedPage(std::string(reinterpret_cast<const char*>(data), size));
  // A refused input has no output to check.
  if (!page) return;
  TARVO_FUZZ_CHECK(BoundedPage(*page).has_value());
  // The renderer's parse of the page, walked without recursion.
  GumboOutput* tree = gumbo_parse_with_options(&kGumboDefaultOptions, page->data(), page->size());
  // Explicit stack of nodes with their depth, so nesting can't exhaust the call stack. The
  // document is 0 and the html element 1.
  std::vector<std::pair<const GumboNode*, int>> stack{{tree->document, 0}};
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    const GumboVector* children = nullptr;
    if (node->type == GUMBO_NODE_DOCUMENT) {
      children = &node->v.document.children;
    } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
      const GumboElement& e = node->v.element;
      TARVO_FUZZ_CHECK(depth <= kMaxDepth);
      // A script element may remain, but only without children.
      TARVO_FUZZ_CHECK(e.tag != GUMBO_TAG_SCRIPT || e.children.length == 0);
      for (unsigned i = 0; i < e.attributes.length; ++i) {
        const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
        const std::string name = a->name, value = a->value;
        if (name == "colspan") TARVO_FUZZ_CHECK(SpanWithin(value, kMaxColSpan));
        if (name == "rowspan") TARVO_FUZZ_CHECK(SpanWithin(value, kMaxRowSpan));
        if (name == "style") TARVO_FUZZ_CHECK(!MakesATable(value));
      }
      children = &e.children;
    } else if (node->parent && node->parent->type == GUMBO_NODE_ELEMENT &&
               node->parent->v.element.tag == GUMBO_TAG_STYLE) {
      // Text directly inside a style element is held to the same rule as style attributes.
      TARVO_FUZZ_CHECK(!MakesATable(node->v.text.text));
    }
    if (children)
      for (unsigned i = 0; i < children->length; ++i)
        stack.push_back({static_cast<const GumboNode*>(children->data[i]), depth + 1});
  }
  // Must use the options given to the parser, since they carry the matching deallocator.
  gumbo_destroy_output(&kGumboDefaultOptions, tree);
}

}  // namespace loader::fuzz
