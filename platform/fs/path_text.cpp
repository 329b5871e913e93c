// Path text: joining, taking apart and wildcard matching. Nothing here touches the disk.
#include <string>
#include <string_view>

#include "platform/base/text.h"
#include "platform/fs/fs_internal.h"
#include "platform/fs/paths.h"

namespace plat::fs {

using detail::HasDriveLetter;
using detail::IsSeparator;

namespace {

// For "C:name" the colon at index 1 acts as the separator, so FileNameOf gives "name" and FolderOf
// "C:".
std::size_t LastSeparator(std::string_view path) {
  std::size_t at = path.find_last_of("\\/");
  if (at == std::string_view::npos && HasDriveLetter(path)) return 1;  // "C:name"
  return at;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Bytes of the UTF-8 character starting at `at` (a stray byte counts as one).
std::size_t CharLength(std::string_view s, std::size_t at) {
  // UTF-8 continuation bytes have the form 10xxxxxx; they are counted until another kind of byte
  // or the end. `at` must lie inside the text.
  std::size_t n = 1;
  while (at + n < s.size() && (static_cast<unsigned char>(s[at + n]) & 0xC0) == 0x80) ++n;
  return n;
}

}  // namespace

// Leading separators of the name are dropped, so an absolute-looking name still lands below the
// folder: "C:\a" and "\b" give "C:\a\b". A bare "C:" gets no separator and gives "C:b", which
// AbsolutePath reads from the drive's root.
std::string JoinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  if (name.empty()) return std::string(folder);
  char sep = folder[0] == '/' ? '/' : '\\';
  while (!name.empty() && IsSeparator(name.front())) name.remove_prefix(1);
  std::string out(folder);
  if (!IsSeparator(out.back()) && !(out.size() == 2 && HasDriveLetter(out))) out += sep;
  out += name;
  return out;
}

std::string FileNameOf(std::string_view path) {
  std::size_t at = LastSeparator(path);
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string FolderOf(std::string_view path) {
  std::size_t at = LastSeparator(path);
  if (at == std::string_view::npos) return {};
  // Cutting before the separator would turn "/a" into an empty string, which stands for no folder.
  if (at == 0 && path[0] == '/') return "/";
  if (at == 1 && HasDriveLetter(path) && path[1] == ':') return std::string(path.substr(0, 2));
  return std::string(path.substr(0, at));
}

// The dot belongs to the extension, so StemOf plus ExtensionOf is the whole file name. "a.tar.gz"
// splits into "a.tar" and ".gz", and ".cfg" is all extension with an empty stem.
std::string ExtensionOf(std::string_view path) {
  std::string name = FileNameOf(path);
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string StemOf(std::string_view path) {
  std::string name = FileNameOf(path);
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// "C:" alone counts as absolute, "C:name" does not.
bool IsAbsoluteSystemPath(std::string_view path) {
  if (!path.empty() && path[0] == '/') return true;
  return HasDriveLetter(path) && (path.size() == 2 || IsSeparator(path[2]));
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // The loop below would demand a dot for "*.*"; here a name without one matches too.
  if (pattern == "*.*" || pattern == "*") return !name.empty();
  // Greedy match with one back-tracking point: the last '*' seen.
  std::size_t n = 0, p = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += CharLength(name, n);
    } else if (p < pattern.size() && LowerAscii(pattern[p]) == LowerAscii(name[n])) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      // Lets the last '*' take one more character and tries the rest again. For "abb.ts" and
      // "*b.ts", the first 'b' matches but '.' then fails on the second 'b'; the star grows to
      // "ab" and the rest fits. It moves by whole characters, so that a '?' is not tried from the
      // middle of one.
      p = starP + 1;
      starN += CharLength(name, starN);
      n = starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

namespace detail {

// Empty parts and "." vanish, and ".." at the top is dropped, so the result cannot climb above its
// root: "a/../../b" gives just "b".
std::vector<std::string> SplitComponents(std::string_view rest) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < rest.size()) {
    std::size_t end = i;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string_view part = rest.substr(i, end - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    i = end + 1;
  }
  return parts;
}

// Names that differ in case alone are ordered by their bytes, so two different names never tie and
// a sort comes out the same each time.
bool NameLess(std::string_view a, std::string_view b) {
  int c = plat::CompareNoCase(a, b);
  return c != 0 ? c < 0 : a < b;
}

}  // namespace detail

}  // namespace plat::fs
