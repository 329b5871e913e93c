// Applying the sheet: every page value compared with the record, handed to the running
// program, then written to its store (per user or the machine key) through the settings
// object's table. Kept apart from the windows so a test can run it on values alone.
#pragma once

#include <functional>
#include <string>

#include "app/common/settings/setting_dlg.h"
#include "app/main_window/settings/settings_target.h"

namespace sheet {

// The settings record with the page fields it writes the library, home, general and picture
// settings from.
class CSheetRecord : public settings::CSettingDlg {
 public:
  using CSettingDlg::CSettingDlg;
  settings::CSettingsMirror& Pages() { return pages_; }
  settings::LibFileTypes& FileTypes() { return libTypes_; }
};

// What the pages hold: the record's fields and the few values the pages keep in their own form.
struct SheetValues {
  settings::CSettingsMirror v;
  settings::LibFileTypes libTypes;
  double speed2 = 1.2, speed3 = 2.5;  // the playback page's speeds
  int startAtLogon = 0;               // the home screen page's box
  int autoDeleteOn = 0;               // the recording page's expiry box; off stores 0 days
  int libMusicId = -1, fenMusicId = -1, libSlideId = -1;  // the category lists' item data
  int channelSetupAccepted = 0;       // the TV page ended the sheet for the channel set-up
};

// The page values of a freshly loaded record.
SheetValues ValuesOf(const settings::CSettingsMirror& record);

// The pages shown: the general page always, then the home screen page on models with it,
// the six TV pages on models with TV, then the DVD, library and picture pages.
enum Page { kGeneral, kFen, kTv, kPlay, kRec, kQuality, kEpg, kDvd, kLibrary, kPicture, kPageCount };
struct PageSet {
  bool shown[kPageCount] = {};
};
PageSet PagesFor(bool fenSupported, bool tvSupported);

// The first folder of a shown page that does not exist, as the string number of its message
// (3012 recording, 3013 time-shift buffer, 3022 pictures), else 0. Folders of pages that are
// not shown, or that the user may not change (the machine's folders without the right to write
// the machine key), are not the user's to mend here and never stop Apply.
UINT MissingFolder(const SheetValues& values, const PageSet& pages, bool machineWritable = true);

struct SaveEnv {
  std::function<void(const std::string&)> notice;  // an information box
  std::string programPath;                         // for the start at logon; "" leaves it alone
  bool startAtLogonWas = false;                    // the box as the page started
};

void SaveSettings(CSheetRecord& record, const SheetValues& page, CSettingsTarget& target, const SaveEnv& env);

// The start at logon: the machine's Run value exists and is not empty.
bool StartsAtLogon(const std::string& programPath);
// Writes or removes the Run value and the autostart entry.
bool SetStartAtLogon(const std::string& programPath, bool on);

}  // namespace sheet
