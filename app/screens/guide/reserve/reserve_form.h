// The recording reservation dialog's values and the rules between them, apart from the
// window: the request it opens with, the quality list, the date and time clamps, the period
// weekdays, the expiry clamp, the folder text and the record built on OK.
#pragma once

#include <optional>
#include <string>

#include "app/screens/guide/reserve/owned_reservation.h"
#include "platform/base/win_types.h"

namespace guide {

// What opens the dialog filled in: a programme of the guide or the search list, or a
// reservation being edited. Texts are UTF-8.
struct ReserveRequest {
  std::string date;  // "YYYYMMDD"
  std::string channelName;
  int startMinute = 0;  // minutes after 00:00 of the date; 1440 or more is the next day
  int endMinute = 0;
  std::string title;
  int periodIndex = 0;   // period code - 1
  int qualityIndex = 0;  // quality code - 1
  int tunerId = 0;
  int updateStamp = 0;
  std::string folder;
  int expiryDays = 0;
  int autoMarker = 0;
};

// The request the list window builds from a loaded reservation.
ReserveRequest RequestFromReservation(const EpgReservation& r);

// A quality index as the dialog shows it: destination (DVD or hard disk) and the position in
// the quality list before the list drops what the model lacks. Hard-disk indexes 0-3 keep
// their position; the DVD-RAM indexes 4-6 and the DVD indexes 7-9 show as DVD at the same
// level (standard, high, long).
struct QualityChoice {
  bool dvd = false;
  int position = 0;
};
QualityChoice QualityChoiceFromIndex(int qualityIndex);
// The position selected in the quality list: DVD has no fourth entry, and without the MPEG1
// quality (m_VCDSupport) the hard-disk list has none either.
int QualityListPosition(const QualityChoice& choice, bool vcdSupport);

// The start and end of a request: the date plus the minutes (hours past 23 go on to the next
// day). A date that does not exist becomes the first of the next month (or 1 January of the
// next year). Nothing for a date text that is not eight digits.
std::optional<std::pair<SYSTEMTIME, SYSTEMTIME>> RequestTimes(const ReserveRequest& r);

// The date and time the combo boxes hold.
struct DateSel {
  int year = 0, month = 1, day = 1, hour = 0, minute = 0;
};
DateSel DateSelFrom(const SYSTEMTIME& st);
SYSTEMTIME ToSystemTime(const DateSel& d);
// OnDateChange: not before `t`'s month and day in `t`'s year; the day lowered until the date
// exists.
void ClampDate(DateSel& d, const SYSTEMTIME& t);
// OnStartTimeChange: on `t`'s date, not before `t`'s hour and minute.
void ClampTime(DateSel& d, const SYSTEMTIME& t);
// Whether the date's weekday fits period position (3 Monday-Friday, 4 Monday-Saturday, 5
// Saturday and Sunday); when not, the date moves on to the first day that fits.
bool FitsPeriod(const DateSel& d, int periodPosition);
DateSel SnapToPeriodWeekday(const DateSel& d, int periodPosition);
// Expiry days: 0 and below become 1, 1000 and above 999.
int ClampExpiry(int days);
// The record folder text: no separators, drive colons, wildcards, quotes, redirections,
// tabs, line breaks or "..".
bool IsFolderTextAllowed(const std::string& utf8);

// The values read from the dialog's controls on OK.
struct ReserveForm {
  std::string title;
  std::string channel;
  int channelNumber = 0;
  int tunerChoice = 0;  // 0 any, 1 or 2
  DateSel start;
  int endHour = 0, endMinute = 0;
  int periodPosition = 0;
  bool update = false;
  int updateStamp = 0;
  bool dvd = false;
  bool folderCheck = false;
  bool folderCheckEnabled = true;
  std::string folder;
  int qualityPosition = 0;
  bool expiryCheck = false;
  std::string expiryText;
  bool remind = false;
  bool vcdSupport = true;
};

enum class FormError {
  kNone,
  kSameTimes,        // start and end are equal
  kFolderText,       // 61238
  kExpiryNeedsHdd,   // expiry with a quality that is not a hard-disk one
};

// The record of OnOK steps 2-9, or the reason the dialog stays open. `nowUnix` stamps the
// update recording switched on now.
FormError BuildReservation(const ReserveForm& f, std::int64_t nowUnix, ReservationPtr* out);

// What the dialog opens with besides its request.
struct OpenSettings {
  int quality = 0;      // per-user m_Quality (an index)
  int remindTime = 0;   // per-user m_RemindTime
  bool vcdSupport = true;
  int tunerCount = 2;
  bool dvdAllowed = true;  // the DVD destination can be chosen on this model
};

// The dialog's values after construction and initialisation, with the message shown on
// opening ("" for none): a programme already over (3011) or already begun (3000).
struct OpenedForm {
  ReserveForm form;
  bool titleFromProgramme = false;
  std::string message;
};
OpenedForm OpenForm(const ReserveRequest* request, const EpgReservation* existing, const OpenSettings& s,
                    const SYSTEMTIME& now);

// Step 12: an automatic reservation edited without a change.
bool SameReservation(const EpgReservation& a, const EpgReservation& b);

}  // namespace guide
