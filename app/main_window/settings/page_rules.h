// The settings pages' rules for what is typed or spun, kept apart from the windows so each
// can be checked as a table. Every rule keeps its value inside the range the program can use:
// nothing here answers a zero or negative speed, length, step or interval. A number field
// keeps what the user types; these rules read it (the spins follow at once) and the field
// shows the value in range when it is left.
#pragma once

#include <string>
#include <vector>

namespace sheet {

// --- play speeds (0.1 to 9.9, the spin in tenths 1 to 99) -------------------------------------
inline constexpr double kMinSpeed = 0.1, kMaxSpeed = 9.9;
struct SpeedState {
  double speed;
  int spin;
};
// A speed edit's text: no number (or 0 and below) gives 0.1, above the range 9.9, anything
// else its tenths ("1.25" is 1.2).
SpeedState SpeedTyped(const std::string& text);
// The spin position of a speed (tenths, with a margin against 1.2 * 10 = 11.999...).
int SpeedSpin(double speed);
// The stored tenths of a speed, within 1 to 99.
int SpeedTenths(double speed);

// --- the time-shift length: hours 0 to 1, minutes 0 to 59, never 0:00 --------------------------
struct Length {
  int hours;
  int minutes;
  bool operator==(const Length&) const = default;
};
// The two edits' numbers, each within its range; 0:00 becomes 0:01.
Length LengthTyped(int hours, int minutes);
// The spins: the minutes spin at its top carries into the hours (0:59 -> 1:00).
Length HoursSpun(int position, Length now);
Length MinutesSpun(int position, Length now);
// The stored minutes (1 to 119) and back.
int LengthMinutes(Length l);
Length LengthOf(int minutes);

// --- the free-space warning: hours 0 to 2, minutes 0 to 59 (0:00 is no warning) ------------------
Length WarnLengthTyped(int hours, int minutes);
// The spins; the minutes spin at its top carries into the hours (0:59 -> 1:00).
Length WarnHoursSpun(int position, Length now);
Length WarnMinutesSpun(int position, Length now);
int WarnMinutes(Length l);  // 0 to 179
Length WarnLengthOf(int minutes);

// --- the recording level: -115 to 11 with the audio chip, -35 to 12 without ----------------------
int RecLevelTyped(int typed, bool audioChip);
// --- the expiry of automatic reservations: 1 to 999 days -----------------------------------------
int ExpiryDaysTyped(int typed);

// --- the DVD audio output: the stored code and the page's choice -----------------------------------
enum AudioChoice { kStereo, kSurround, kSpdif, kHeadphone, kVirtualSpeaker };
struct AudioOutput {
  int choice = kStereo;
  int sub = 0;  // the headphone or speaker variant, 0 to 2
  bool operator==(const AudioOutput&) const = default;
};
AudioOutput AudioOutputOf(int code);
int AudioCodeOf(AudioOutput output);

// --- the guide's display attributes: colouring in bits 0-1, genres in bits 3-7 -------------------
struct GuideGenres {
  int drama = 1, films = 1, sports = 1, music = 1, news = 1;
};
int DisplayAttribOf(int colouring, const GuideGenres& g, int previous);
GuideGenres GenresOf(int displayAttrib);

// --- the category lists of the home screen and library pages --------------------------------------
// One top node of a catalogue with its children as the catalogue names them ("音楽/ジャズ").
struct CatalogueChild {
  std::string name;
  int id;
};
struct CatalogueTop {
  std::string name;
  std::vector<CatalogueChild> children;
};
struct CategoryItem {
  std::string text;
  int id;  // -1 for "なし"
};
struct CategoryList {
  std::vector<CategoryItem> items;  // "なし" first
  int selected = 0;
};
inline constexpr const char* kNoCategory = "なし";
// The items in catalogue order, each child without its parent's name and separator; the
// selection is "なし" for "なし", else the current text, else `preferred`, else "なし".
CategoryList BuildCategoryList(const std::vector<CatalogueTop>& tops, const std::string& current,
                               const std::string& preferred);

// --- plain numbers -----------------------------------------------------------------------------
int SeekStepTyped(int typed);       // 1 to 3600
int SlideIntervalTyped(int typed);  // 1 to 300 seconds

// --- the design times ---------------------------------------------------------------------------
// The three period texts "( 6:00 ～ 18:00 )" of the general page: day, night, late night. The
// day's start shows 1440 as 0:00; elsewhere a stored 1440 reads 24:00.
struct DesignTimeTexts {
  std::string day, night, lateNight;
};
DesignTimeTexts DesignTimeTextsOf(int time1, int time2, int time3);

}  // namespace sheet
