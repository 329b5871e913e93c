// Private profile (INI) files. A write changes the one line it concerns and keeps every
// other byte of the file as it was.
#include "platform/fs/ini.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/base/text.h"
#include "platform/base/win_error.h"
#include "platform/fs/files.h"
#include "platform/fs/fs_internal.h"
#include "platform/fs/known_folders.h"
#include "platform/fs/paths.h"

namespace plat::fs {

namespace {

// A bare file name is a file in the Windows folder, as on the other platform.
std::string IniPath(std::string_view file) {
  // GetKnownFolder also creates the folder, so even a read of a bare name such as "app.ini" makes
  // C:\Windows exist. A name with a separator or a drive letter, such as "sub\app.ini" or
  // "C:app.ini", is passed on as given.
  if (file.find_first_of("\\/") == std::string_view::npos && !detail::HasDriveLetter(file))
    return JoinPath(GetKnownFolder(KnownFolder::Windows), file);
  return std::string(file);
}

// The '\r' is dropped at the back alone. The result is a view into the caller's text, so that text
// must outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// One line of the file, with its end ("\r\n", "\n", "\r" or none) kept apart.
struct Line {
  // Both views point into the buffer given to SplitLines; text followed by end, line after line,
  // gives back the exact bytes.
  std::string_view text;
  std::string_view end;
};

// "a=1\r\nb" gives {"a=1", "\r\n"} and {"b", ""}. A final line break adds no empty line after it,
// and an empty input gives no lines.
std::vector<Line> SplitLines(std::string_view bytes) {
  std::vector<Line> lines;
  while (!bytes.empty()) {
    // find_first_of returns npos when no break is left; min turns that into the rest of the
    // buffer, so the last line ends there.
    std::size_t textLen = std::min(bytes.find_first_of("\r\n"), bytes.size());
    std::size_t endLen = 0;
    if (textLen < bytes.size()) endLen = bytes.substr(textLen, 2) == "\r\n" ? 2 : 1;
    lines.push_back({bytes.substr(0, textLen), bytes.substr(textLen, endLen)});
    bytes.remove_prefix(textLen + endLen);
  }
  return lines;
}

// "[name]" gives name; anything else nothing.
bool SectionOf(std::string_view line, std::string_view* name) {
  // Text after the first ']' is ignored, so "[Main] x" names Main. "[]" is a section with an empty
  // name.
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return false;
  std::size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  *name = Trim(line.substr(1, close - 1));
  return true;
}

// Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". Blank lines, ';' comments and
// lines without '=' return false and leave both outputs untouched. '=' is 0x3D and the second byte
// of a CP932 character starts at 0x40, so the byte search cannot hit half a character.
bool KeyOf(std::string_view line, std::string_view* key, std::string_view* value) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';') return false;
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  *key = Trim(t.substr(0, eq));
  *value = Trim(t.substr(eq + 1));
  return true;
}

bool SameName(std::string_view a, std::string_view b) { return plat::CompareCp932NoCase(Trim(a), Trim(b)) == 0; }

// The first matching key wins. A later section with the same name turns inSection on again, so its
// keys are searched too when the earlier section lacks the key.
std::optional<std::string> FindValue(std::string_view bytes, std::string_view section, std::string_view key) {
  bool inSection = false;
  for (const Line& line : SplitLines(bytes)) {
    std::string_view name, k, v;
    if (SectionOf(line.text, &name)) inSection = SameName(name, section);
    else if (inSection && KeyOf(line.text, &k, &v) && SameName(k, key)) return std::string(v);
  }
  return std::nullopt;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

// An unreadable file, a missing section and a missing key all give the default. A key written as
// "key=" is found and gives an empty string, not the default.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    std::string_view file, std::size_t maxLength) {
  std::optional<std::string> bytes = ReadFile(IniPath(file));
  std::optional<std::string> value = bytes ? FindValue(*bytes, section, key) : std::nullopt;
  std::string_view out = value ? std::string_view(*value) : defaultValue;
  // maxLength counts a terminating null, as in the Windows call: 5 leaves room for 4 bytes. Zero
  // is answered first, because maxLength - 1 would wrap round to a huge size. The default is cut
  // in the same way.
  if (maxLength == 0) return {};
  return std::string(plat::CutCp932(out, maxLength - 1));
}

// The default stands for a missing value, not for a malformed one: strtol reads "12abc" as 12, and
// "abc" or an empty value as 0.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue, std::string_view file) {
  std::optional<std::string> bytes = ReadFile(IniPath(file));
  std::optional<std::string> value = bytes ? FindValue(*bytes, section, key) : std::nullopt;
  if (!value) return defaultValue;
  return static_cast<int>(std::strtol(value->c_str(), nullptr, 10));
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               std::string_view file) {
  // A line break or a bracket in a name, or a break in the value, would make other lines.
  if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
      section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos)
    return detail::Fail(ERROR_INVALID_PARAMETER);
  std::string path = IniPath(file);
  std::string old;
  // A missing file starts from empty text, but a file that exists and cannot be read ends the
  // call. Going on would replace its whole content with the one new line.
  if (Exists(path)) {
    std::optional<std::string> bytes = ReadFile(path);
    if (!bytes) return false;
    old = std::move(*bytes);
  }
  // The lines, and eol once taken from them, are views into old, so old must stay unchanged until
  // out is complete.
  std::vector<Line> lines = SplitLines(old);
  std::string_view eol = "\r\n";
  // New lines take the first line end found in the file, so a "\n" file gets "\n"; a file without
  // one gets "\r\n".
  for (const Line& l : lines)
    if (!l.end.empty()) {
      eol = l.end;
      break;
    }

  // Find the section, the key's line in it, and the last non-blank line of the section.
  std::ptrdiff_t sectionAt = -1, keyAt = -1, lastAt = -1;
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view name, k, v;
    if (SectionOf(lines[i].text, &name)) {
      // The next header ends the search, so a write concerns the first section of that name. Since
      // FindValue also starts there, a line added here is found before one in a later section of
      // the same name.
      if (sectionAt >= 0 && inSection) break;
      inSection = SameName(name, section);
      if (inSection) sectionAt = lastAt = static_cast<std::ptrdiff_t>(i);
    } else if (inSection) {
      // Blank lines do not move lastAt, so a new key goes above the gap before the next section.
      // With "[A]", "x=1", "", "[B]" and a new y in A, lastAt is 1 and y follows x.
      if (!Trim(lines[i].text).empty()) lastAt = static_cast<std::ptrdiff_t>(i);
      if (KeyOf(lines[i].text, &k, &v) && SameName(k, key)) {
        keyAt = static_cast<std::ptrdiff_t>(i);
        break;
      }
    }
  }

  std::string out;
  auto emit = [&](std::string_view text, std::string_view end) {
    out.append(text);
    out.append(end);
  };
  std::string newLine = std::string(key) + "=" + std::string(value);
  if (sectionAt < 0) {
    out = old;
    // Without this the header would be glued to a last line that has no line end.
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += eol;
    emit("[" + std::string(section) + "]", eol);
    emit(newLine, eol);
  } else {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      auto at = static_cast<std::ptrdiff_t>(i);
      if (at == keyAt) {
        std::string_view k, v;
        // The key keeps the spelling it has in the file, while blanks around it and '=' go:
        // writing 2 to "name" turns "Name = 1" into "Name=2".
        KeyOf(lines[i].text, &k, &v);
        emit(std::string(k) + "=" + std::string(value), lines[i].end);
        continue;
      }
      // When the new key follows a last line without an end, that line gets one first: "[A]\nx=1"
      // becomes "[A]\nx=1\ny=2\n".
      emit(lines[i].text, lines[i].end.empty() && at == lastAt && keyAt < 0 ? eol : lines[i].end);
      if (keyAt < 0 && at == lastAt) emit(newLine, eol);
    }
  }
  return WriteFileAtomic(path, out);
}

}  // namespace plat::fs
