/*
 * Formats the row texts and translates between list rows and tuning codes; RowSource and SourceRow
 * assume the same row order, so a change to one needs its mirror in the other.
 */
#include "app/screens/video/channels/channel_rows.h"

#include <cstdio>

namespace video {

namespace {
std::string Format(const char* format, auto... args) {
  // The first pass only measures; a negative result, an encoding error, ends as an empty string.
  const int n = std::snprintf(nullptr, 0, format, args...);
  std::string s(std::size_t(n > 0 ? n : 0), '\0');
  std::snprintf(s.data(), s.size() + 1, format, args...);
  return s;
}
}  // namespace

std::string ChannelText(unsigned number, const std::string& name) {
  return Format("%02d  %s", int(number), name.c_str());
}

std::string ChannelRowText(unsigned number, const std::string& name, const std::string& title) {
  return Format("%02d  %s  %s", int(number), name.c_str(), title.c_str());
}

std::string InputText(int kind, int n, int count) {
  const bool composite = kind == kCompositeKind;
  const char* name = composite ? kCompositeName : kSVideoName;
  if (count >= 2) return Format(composite ? "V%d  %s%d" : "S%d  %s%d", n, name, n);
  return Format(composite ? "V%d  %s" : "S%d  %s", n, name);
}

DWORD RowSource(int row, const std::vector<unsigned>& numbers, int composite, int svideo) {
  const int channels = int(numbers.size());
  if (row < 0) return 0;
  if (row < channels) return numbers[std::size_t(row)];
  // With three channels and two composite inputs, row 4 gives 0x40002 and row 5 gives 0x50001.
  if (row < channels + composite) return DWORD(kCompositeKind) << 16 | DWORD(row - channels + 1);
  if (row < channels + composite + svideo) return DWORD(kSVideoKind) << 16 | DWORD(row - channels - composite + 1);
  return 0;
}

int SourceRow(int source, const std::vector<unsigned>& numbers, int composite, int svideo) {
  const int channels = int(numbers.size());
  // As unsigned, -1 becomes 0xFFFFFFFF, so it can't pass for a channel below 0x10000, and its kind
  // 0xFFFF matches no input.
  const unsigned code = unsigned(source);
  const int kind = int(code >> 16), n = int(code & 0xFFFF);
  if (code < 0x10000) {
    int row = -1;
    // No early exit, so the last match wins: with numbers 12, 3, 0x10003 and 1, source 3 gives row
    // 2, not row 1.
    for (int i = 0; i < channels; ++i)
      if ((numbers[std::size_t(i)] & 0xFFFF) == code) row = i;
    return row;
  }
  if (kind == kCompositeKind && n >= 1 && n <= composite) return channels + n - 1;
  if (kind == kSVideoKind && n >= 1 && n <= svideo) return channels + composite + n - 1;
  return -1;
}

}  // namespace video
