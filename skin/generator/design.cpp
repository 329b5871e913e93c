/*
 * Parses a design's text into a Design in two passes: the lines first go into a key map, then the
 * wanted keys are looked up one by one. Because of the map, keys may come in any sequence, a
 * repeated key keeps its last value and an unknown one is ignored. A problem ends the parse with
 * nullopt and a message in `error`.
 */
#include "skin/generator/design.h"

#include <map>
#include <sstream>

namespace skingen {

namespace {

std::string Trim(const std::string& s) {
  auto a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  // Blank input has no character to keep, so `a` must be tested before substr() uses it.
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

bool Hex(const std::string& s, unsigned& out) {
  if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  out = unsigned(std::stoul(s, nullptr, 16));
  return true;
}

}  // namespace

std::optional<Design> ReadDesign(const std::string& text, std::string& error) {
  std::map<std::string, std::string> kv;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    // Splits at the first '=', so a value may contain more of them.
    auto eq = line.find('=');
    if (eq == std::string::npos) {
      error = "not a key = value line: " + line;
      return std::nullopt;
    }
    kv[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
  }
  Design d;
  auto need = [&](const char* key) -> const std::string* {
    auto it = kv.find(key);
    if (it == kv.end()) error = std::string("missing ") + key;
    return it == kv.end() ? nullptr : &it->second;
  };
  auto color = [&](const char* key, Color& out) {
    const std::string* v = need(key);
    unsigned rgb;
    if (v && !Hex(*v, rgb)) error = std::string("bad colour for ") + key;
    // This also fails if `error` already held text, so the caller must pass it in empty.
    if (!v || !error.empty()) return false;
    out = Color::Hex(rgb);
    return true;
  };
  const std::string* module = need("module");
  const std::string* title = need("title");
  if (!module || !title) return std::nullopt;
  d.module = *module;
  d.title = *title;
  if (!color("base", d.base) || !color("panel_top", d.panelTop) || !color("panel_bottom", d.panelBottom) ||
      !color("edge", d.edge) || !color("accent", d.accent) || !color("accent_light", d.accentLight) ||
      !color("text", d.text) || !color("record", d.record))
    return std::nullopt;
  for (int row = 0; row < 7; ++row) {
    std::string key = "colordef" + std::to_string(row);
    const std::string* v = need(key.c_str());
    if (!v) return std::nullopt;
    std::istringstream cells(*v);
    std::string cell;
    int x = 0;
    for (; x < 5 && cells >> cell; ++x)
      if (!Hex(cell, d.colordef[row][x])) break;
    // x stays below 5 after a missing or malformed cell; the extra read catches a sixth one.
    if (x != 5 || cells >> cell) {
      error = key + " needs five colours RRGGBB";
      return std::nullopt;
    }
  }
  return d;
}

}  // namespace skingen
