/*
 * Cuts the service's answers into names and decides which of them may serve as paths.
 * ParseLineList removes the prefix from a line and keeps the rest only if it is confined, both as
 * written and percent-decoded. ParseAnchorList filters links by their first character alone, so
 * its caller must pass each one through IsConfinedLink. The functions keep no state between calls.
 */
#include "epg/loader/download/service_paths.h"

#include "platform/base/text.h"

namespace epgdl {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Both digits must be present and valid, otherwise the "%" is copied as it stands. "%2e" gives
    // 2 * 16 + 14 = 46, a dot.
    if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && plat::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Tests the text in one form, without decoding it. Empty parts are allowed, so "a//b" and "0005/"
// pass, while a part that merely contains dots, such as "a..b", passes too.
bool IsPlainText(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  for (char c : path) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f || c == '\\' || c == ':') return false;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find('/', start);
    const std::string_view part = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
    if (part == "." || part == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace

bool IsConfinedServicePath(std::string_view path) {
  // Checked as written and as the server will read it.
  return IsPlainText(path) && IsPlainText(PercentDecoded(path));
}

bool IsConfinedLink(std::string_view link) {
  // One trailing "/" marks a folder and is removed first: "0005/" is tested as "0005" and "../" as
  // "..". Searching the decoded text for "/" also turns down "a%2Fb".
  if (!link.empty() && link.back() == '/') link.remove_suffix(1);
  return IsConfinedServicePath(link) && PercentDecoded(link).find('/') == std::string::npos;
}

std::vector<std::string> ParseLineList(std::string_view body, std::string_view prefix) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < body.size()) {
    std::size_t end = body.find('\n', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view line = body.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // Removed before the check, so that "data//x" is judged as "/x" and dropped for its leading
    // slash.
    if (!prefix.empty() && StartsWithNoCase(line, prefix)) line.remove_prefix(prefix.size());
    if (IsConfinedServicePath(line)) lines.emplace_back(line);
  }
  return lines;
}

std::vector<std::string> ParseAnchorList(std::string_view body) {
  std::vector<std::string> links;
  bool inTag = false, anchor = false, href = false;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c == '<') {
      inTag = true;
      anchor = href = false;
    } else if (c == '>') {
      // The marks belong to one tag.
      inTag = anchor = href = false;
    } else if (!inTag) {
      continue;
    } else if (!anchor && (c == 'a' || c == 'A') && i + 1 < body.size() &&
               (body[i + 1] == ' ' || body[i + 1] == '\t')) {
      anchor = true;
    } else if (anchor && !href && (c == 'h' || c == 'H') && StartsWithNoCase(body.substr(i + 1), "REF")) {
      href = true;
      // Steps over "REF"; the loop's own increment then moves to the character after it.
      i += 3;
    } else if (href && c == '=') {
      std::size_t v = i + 1;
      while (v < body.size() && (body[v] == ' ' || body[v] == '\t')) ++v;
      // An unclosed tag makes find return npos, and the minimum turns that into the end of the
      // body.
      const std::size_t end = std::min(body.find('>', v), body.size());
      std::string value(body.substr(v, end - v));
      // Quotes are removed only as a pair, so a value with just an opening quote keeps it.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      if (!value.empty() && std::string_view("/\\?*#").find(value.front()) == std::string_view::npos)
        links.push_back(value);
      anchor = href = false;
      i = end - 1;  // the ">" ends the tag next
    }
  }
  return links;
}

std::string LastPart(std::string_view path) {
  // A path that ends in "/" gives an empty name.
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string MapUrlToPath(std::string_view path, std::string_view prefix) {
  if (!StartsWithNoCase(path, prefix)) return std::string(path);
  std::string rest(path.substr(prefix.size()));
  for (char& c : rest)
    if (c == '/') c = '\\';
  return rest;
}

}  // namespace epgdl
