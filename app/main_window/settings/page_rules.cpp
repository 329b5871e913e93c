/*
 * Turns typed, spun and stored numbers into values the settings pages can hold, without state or
 * windows. Out-of-range input is clamped, not refused. The spin functions also carry minutes into
 * hours, which the typed ones do not. Paired functions translate audio and guide choices to their
 * stored codes and back, and the rest builds category lists and time texts.
 */
#include "app/main_window/settings/page_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace sheet {
namespace {

constexpr SpeedState kSlowest{kMinSpeed, 1};

// The text's value; false when it does not start with a number.
bool ReadReal(const std::string& text, double* value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  *value = std::strtod(begin, &end);
  return end != begin;
}

}  // namespace

// The small addend keeps a product just below a whole number from being cut to the tenth beneath
// it.
int SpeedSpin(double speed) { return static_cast<int>(speed * 10 + 0.00001); }

// Cuts, does not round: 1.29 gives 12. The result stays within 1 to 99.
int SpeedTenths(double speed) { return std::clamp(static_cast<int>(speed * 10 + 0.0001), 1, 99); }

SpeedState SpeedTyped(const std::string& text) {
  double value = 0;
  // "nan" compares false either way, "inf" is above the range: both stay out of the cast.
  if (!ReadReal(text, &value) || !(value >= kMinSpeed)) return kSlowest;
  const int tenths = SpeedTenths(std::min(value, kMaxSpeed));
  return {tenths / 10.0, tenths};
}

Length LengthTyped(int hours, int minutes) {
  Length l{std::clamp(hours, 0, 1), std::clamp(minutes, 0, 59)};
  if (l.hours == 0 && l.minutes == 0) l.minutes = 1;  // no length at all is none
  return l;
}

Length HoursSpun(int position, Length now) { return LengthTyped(position, now.minutes); }

// Reaching 59 with no hours steps to 1:00, while at one hour 59 stays, as 1:59 is the maximum.
// Typing 0:59 is kept, since LengthTyped does not carry.
Length MinutesSpun(int position, Length now) {
  Length l{now.hours, std::clamp(position, 0, 59)};
  if (l.minutes == 59 && l.hours < 1) return {l.hours + 1, 0};
  if (l.minutes == 0 && l.hours == 0) l.minutes = 1;
  return l;
}

int LengthMinutes(Length l) { return std::clamp(std::clamp(l.hours, 0, 1) * 60 + std::clamp(l.minutes, 0, 59), 1, 119); }

Length LengthOf(int minutes) {
  minutes = std::clamp(minutes, 1, 119);
  return {minutes / 60, minutes % 60};
}

// Unlike the other length, this one may be zero and runs up to 2:59, or 179 minutes.
Length WarnLengthTyped(int hours, int minutes) { return {std::clamp(hours, 0, 2), std::clamp(minutes, 0, 59)}; }

Length WarnHoursSpun(int position, Length now) { return WarnLengthTyped(position, now.minutes); }

Length WarnMinutesSpun(int position, Length now) {
  Length l{now.hours, std::clamp(position, 0, 59)};
  if (l.minutes == 59 && l.hours < 2) return {l.hours + 1, 0};
  return l;
}

int WarnMinutes(Length l) { return std::clamp(l.hours, 0, 2) * 60 + std::clamp(l.minutes, 0, 59); }

Length WarnLengthOf(int minutes) {
  minutes = std::clamp(minutes, 0, 179);
  return {minutes / 60, minutes % 60};
}

int RecLevelTyped(int typed, bool audioChip) { return audioChip ? std::clamp(typed, -115, 11) : std::clamp(typed, -35, 12); }

int ExpiryDaysTyped(int typed) { return std::clamp(typed, 1, 999); }

// Codes come in runs of three for the choices with a sub-list: 8 is headphone with sub 1, 15 is
// virtual speaker with sub 1. An unlisted code reads as stereo and is written back as 1.
AudioOutput AudioOutputOf(int code) {
  switch (code) {
    case 2: return {kSurround, 0};
    case 5: return {kSpdif, 0};
    case 7: case 8: case 9: return {kHeadphone, code - 7};
    case 14: case 15: case 16: return {kVirtualSpeaker, code - 14};
    default: return {kStereo, 0};
  }
}

int AudioCodeOf(AudioOutput o) {
  const int sub = std::clamp(o.sub, 0, 2);
  switch (o.choice) {
    case kSurround: return 2;
    case kSpdif: return 5;
    case kHeadphone: return 7 + sub;
    case kVirtualSpeaker: return 14 + sub;
    default: return 1;
  }
}

int DisplayAttribOf(int colouring, const GuideGenres& g, int previous) {
  // The mask 0xFB covers the bits rewritten here, so bit 2 and those above bit 7 survive from the
  // previous value. Colouring 1 with news and drama over a previous 4 gives 4 + 1 + 8 + 128 = 141.
  int a = (previous & ~0xFB) | (std::clamp(colouring, 0, 2) & 3);
  a |= (g.news ? 1 << 3 : 0) | (g.music ? 1 << 4 : 0) | (g.sports ? 1 << 5 : 0) | (g.films ? 1 << 6 : 0) |
       (g.drama ? 1 << 7 : 0);
  return a;
}

GuideGenres GenresOf(int a) {
  return {(a >> 7) & 1, (a >> 6) & 1, (a >> 5) & 1, (a >> 4) & 1, (a >> 3) & 1};
}

// Row 0 is the "none" entry, so positions of real categories start at 1. The current text wins
// over the preferred one, and among duplicates the first match counts. If neither is found, the
// list's initial selection stands.
CategoryList BuildCategoryList(const std::vector<CatalogueTop>& tops, const std::string& current,
                               const std::string& preferred) {
  CategoryList list;
  list.items.push_back({kNoCategory, -1});
  int same = -1, fallback = -1;
  for (const CatalogueTop& top : tops) {
    if (top.name.empty()) continue;
    for (const CatalogueChild& child : top.children) {
      if (child.name.empty()) continue;
      std::string text = child.name;
      // Drops the parent's name and the one character after it: under "AB", "AB/C" becomes "C". A
      // child named exactly like its parent keeps its name.
      if (text.rfind(top.name, 0) == 0 && text.size() > top.name.size()) text.erase(0, top.name.size() + 1);
      const int position = static_cast<int>(list.items.size());
      if (same < 0 && text == current) same = position;
      if (fallback < 0 && text == preferred) fallback = position;
      list.items.push_back({text, child.id});
    }
  }
  if (current == kNoCategory) list.selected = 0;
  else if (same >= 0) list.selected = same;
  else if (fallback >= 0) list.selected = fallback;
  return list;
}

int SeekStepTyped(int typed) { return std::clamp(typed, 1, 3600); }

int SlideIntervalTyped(int typed) { return std::clamp(typed, 1, 300); }

DesignTimeTexts DesignTimeTextsOf(int time1, int time2, int time3) {
  auto text = [](int from, int to) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "( %d:%02d ～ %d:%02d )", from / 60, from % 60, to / 60, to % 60);
    return std::string(buffer);
  };
  // Times are minutes of the day, so 360 and 1080 give 6:00 and 18:00. A first time of 1440 reads
  // 0:00 where the day range starts but 24:00 where the late range ends.
  return {text(time1 == 1440 ? 0 : time1, time2), text(time2, time3), text(time3, time1)};
}

}  // namespace sheet
