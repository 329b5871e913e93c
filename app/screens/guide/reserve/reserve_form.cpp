/*
 * Turns a programme or a loaded reservation into the dialog's values, and those values back into a
 * record, without touching a window. OpenForm starts from blank values, lays the request over them
 * and then corrects what the clock and the model rule out; BuildReservation goes the other way and
 * refuses bad input before it builds anything. In between, the date and time helpers adjust a
 * DateSel as the boxes change. Nothing is kept between calls, and the current time is passed in by
 * the caller.
 */
#include "app/screens/guide/reserve/reserve_form.h"

#include <cstdlib>
#include <cstring>
#include <tuple>

#include "platform/base/text.h"
#include "platform/base/time.h"

namespace guide {

ReserveRequest RequestFromReservation(const EpgReservation& r) {
  ReserveRequest q;
  char date[16];
  std::snprintf(date, sizeof date, "%04d%02d%02d", r.start->year, r.start->month, r.start->day);
  q.date = date;
  q.channelName = FieldUtf8(r.channelName);
  q.startMinute = (r.start->hour * 60 + r.start->minute) % 1440;
  q.endMinute = (r.end->hour * 60 + r.end->minute) % 1440;
  // An end before the start belongs to the next day: 23:30 to 00:15 gives 1410 and 15, so the end
  // becomes 1455.
  if (q.endMinute < q.startMinute) q.endMinute += 1440;
  q.title = FieldUtf8(r.title);
  // Record codes start at 1 and list positions at 0; BuildReservation adds the 1 back.
  q.periodIndex = r.period - 1;
  q.qualityIndex = r.quality - 1;
  q.tunerId = r.tunerId;
  q.updateStamp = r.updateStamp;
  q.folder = FieldUtf8(r.text);
  q.expiryDays = r.expiryDays;
  q.autoMarker = r.autoMarker;
  return q;
}

QualityChoice QualityChoiceFromIndex(int index) {
  if (index >= 0 && index <= 3) return {false, index};
  // Both DVD groups end up on the same positions: 5 and 8 both give position 1, and
  // BuildReservation writes either one back as index 8.
  if (index >= 4 && index <= 6) return {true, index - 4};
  if (index >= 7 && index <= 9) return {true, index - 7};
  return {false, 0};
}

int QualityListPosition(const QualityChoice& c, bool vcdSupport) {
  // Position 3 falls to 2 (long) on DVD, but to 0 (standard) on a hard disk without MPEG1.
  if (c.position == 3 && (c.dvd || !vcdSupport)) return c.dvd ? 2 : 0;
  return c.position;
}

std::optional<std::pair<SYSTEMTIME, SYSTEMTIME>> RequestTimes(const ReserveRequest& r) {
  if (r.date.size() != 8 || r.date.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  int year = std::atoi(r.date.substr(0, 4).c_str());
  int month = std::atoi(r.date.substr(4, 2).c_str());
  int day = std::atoi(r.date.substr(6, 2).c_str());
  if (!plat::IsValidDate(year, static_cast<unsigned>(month), static_cast<unsigned>(day))) {
    day = 1;
    if (++month > 12) month = 1, ++year;
  }
  const SYSTEMTIME base = plat::MakeSystemTime(year, month, day);
  // Minutes past midnight carry the date on: 1455 on 20240131 ends at 00:15 on 1 February.
  return std::make_pair(plat::AddMinutes(base, r.startMinute), plat::AddMinutes(base, r.endMinute));
}

DateSel DateSelFrom(const SYSTEMTIME& st) { return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute}; }

SYSTEMTIME ToSystemTime(const DateSel& d) { return plat::MakeSystemTime(d.year, d.month, d.day, d.hour, d.minute); }

// The month is raised before the days are compared, so with `t` on 20 March, 5 January first
// becomes 5 March and then 20 March. The loop then handles short months, such as 31 April to 30
// April. An earlier year is left as it is; the dialog's year box starts at the year it opened in.
void ClampDate(DateSel& d, const SYSTEMTIME& t) {
  if (d.year == t.wYear) {
    if (d.month < t.wMonth) d.month = t.wMonth;
    if (d.month == t.wMonth && d.day < t.wDay) d.day = t.wDay;
  }
  while (d.day > 1 && !plat::IsValidDate(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day))) --d.day;
}

// The hour is raised first and the minute is checked against the result. With `t` at 14:50, 13:55
// becomes 14:55 and 13:10 becomes 14:50.
void ClampTime(DateSel& d, const SYSTEMTIME& t) {
  if (d.year != t.wYear || d.month != t.wMonth || d.day != t.wDay) return;
  if (d.hour < t.wHour) d.hour = t.wHour;
  if (d.hour == t.wHour && d.minute < t.wMinute) d.minute = t.wMinute;
}

bool FitsPeriod(const DateSel& d, int period) {
  // Counts the weekdays from Sunday 1 to Saturday 7.
  const int w = plat::DayOfWeek(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)) + 1;
  switch (period) {
    case 3: return w >= 2 && w <= 6;
    case 4: return w >= 2 && w <= 7;
    case 5: return w == 1 || w == 7;
    default: return true;
  }
}

DateSel SnapToPeriodWeekday(const DateSel& d, int period) {
  // From the chosen date on, never back to the date the dialog opened with.
  DateSel out = d;
  SYSTEMTIME st = ToSystemTime(d);
  // Any period has a fitting day within a week, so seven steps are enough: a Saturday with period
  // 3 moves two days on to Monday. Hour and minute stay as chosen.
  for (int i = 0; i < 7 && !FitsPeriod(out, period); ++i) {
    st = plat::AddDays(st, 1);
    out.year = st.wYear, out.month = st.wMonth, out.day = st.wDay;
  }
  return out;
}

int ClampExpiry(int days) { return days <= 0 ? 1 : days >= 1000 ? 999 : days; }

bool IsFolderTextAllowed(const std::string& text) {
  // The folder is stored and used in CP932, where "¥" is the backslash's byte; a double-byte
  // character's second byte may be any of these bytes and is part of the character.
  const std::string cp932 = plat::Utf8ToCp932(text);
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(cp932[i]);
    if (plat::IsCp932LeadByte(b) && i + 1 < cp932.size()) {
      ++i;
      continue;
    }
    if (std::string_view("*'/\"\t\r\n\\:?<>|").find(char(b)) != std::string_view::npos) return false;
    if (b == '.' && i + 1 < cp932.size() && cp932[i + 1] == '.') return false;
  }
  return true;
}

// The tuner choice is not written here; the dialog hands it to the store along with the record.
FormError BuildReservation(const ReserveForm& f, std::int64_t nowUnix, ReservationPtr* out) {
  int length = (f.endHour * 60 + f.endMinute) - (f.start.hour * 60 + f.start.minute);
  // The form has no end date, so an end earlier than the start means the next day: 23:30 to 00:15
  // is -1395, plus 1440 gives 45 minutes.
  if (length < 0) length += 1440;
  if (length == 0) return FormError::kSameTimes;
  // A reservation that already had a stamp keeps it, so editing does not make it look newly
  // switched on.
  int updateStamp = f.update ? (f.updateStamp ? f.updateStamp : static_cast<int>(nowUnix)) : 0;
  // Unchecked is stored as 0 days, which OpenForm reads back as no expiry.
  const std::string expiryText = f.expiryCheck ? f.expiryText : "0";
  // DVD positions start at index 7, so long on DVD (position 2) is index 9 and is stored as code
  // 10.
  const int qualityIndex = f.dvd ? f.qualityPosition + 7 : f.qualityPosition;
  const int quality = qualityIndex + 1;
  // The folder is emptied before it is tested, so text left in a switched-off box cannot block OK.
  const bool keepFolder = !f.dvd && f.folderCheck && f.folderCheckEnabled;
  const std::string folder = keepFolder ? f.folder : "";
  if (!IsFolderTextAllowed(folder)) return FormError::kFolderText;
  if (f.expiryCheck && quality > kEpgQualityHddMpeg1) return FormError::kExpiryNeedsHdd;

  // All refusals come before this point, so `*out` is untouched unless the result is kNone.
  auto r = std::make_unique<OwnedReservation>();
  const SYSTEMTIME start = ToSystemTime(f.start);
  r->start() = ToBlock(start);
  r->end() = ToBlock(plat::AddMinutes(start, length));
  if (f.remind) {
    const EpgTimeBlock remind = ToBlock(plat::AddMinutes(start, -5));
    r->SetRemind(&remind);
  }
  EpgReservation& rec = r->rec();
  rec.channel = f.channelNumber;
  rec.quality = quality;
  rec.period = f.periodPosition + 1;
  SetFieldUtf8(rec.title, f.title, 64);
  SetFieldUtf8(rec.channelName, f.channel, 20);
  SetFieldUtf8(rec.text, folder, 64);
  rec.updateStamp = updateStamp;
  rec.expiryDays = std::atoi(expiryText.c_str());
  rec.autoMarker = 0;
  *out = std::move(r);
  return FormError::kNone;
}

namespace {

// The title is measured in CP932 bytes, and the dots appear only when something was cut off.
std::string QuotedTitle(const std::string& title) {
  const std::string cp932 = plat::Utf8ToCp932(title);
  const std::string cut(plat::CutCp932(cp932, 64));
  return "「" + plat::Cp932ToUtf8(cut) + (cut.size() < cp932.size() ? "..." : "") + "」";
}

void SetQuality(ReserveForm& f, int qualityIndex, bool vcdSupport) {
  const QualityChoice c = QualityChoiceFromIndex(qualityIndex);
  f.dvd = c.dvd;
  f.qualityPosition = QualityListPosition(c, vcdSupport);
}

}  // namespace

OpenedForm OpenForm(const ReserveRequest* request, const EpgReservation* existing, const OpenSettings& s,
                    const SYSTEMTIME& now) {
  OpenedForm o;
  ReserveForm& f = o.form;
  f.vcdSupport = s.vcdSupport;
  // One minute ahead, so a start set to it is not already past in the checks below.
  const SYSTEMTIME today = plat::AddMinutes(now, 1);
  // Used twice: for the defaults, and again to drop everything a finished programme had filled in.
  auto blank = [&] {
    o.titleFromProgramme = false;
    f.title.clear();
    f.channel.clear();
    f.periodPosition = 0;
    f.tunerChoice = 0;
    f.update = false;
    f.updateStamp = 0;
    f.folder.clear();
    f.folderCheck = false;
    f.expiryCheck = false;
    f.expiryText.clear();
    SetQuality(f, s.quality, s.vcdSupport);
    f.remind = s.remindTime != 0;
  };
  blank();
  // An edited reservation keeps its own reminder state instead of the user's default from blank().
  f.remind = existing ? IsRemindSet(existing->remind) : s.remindTime != 0;
  SYSTEMTIME start = today, end = plat::AddMinutes(today, 1);
  if (request) {
    o.titleFromProgramme = !request->title.empty();
    // 63 bytes is also the limit of the dialog's title box.
    f.title = plat::Cp932ToUtf8(plat::CutCp932(plat::Utf8ToCp932(request->title), 63));
    f.channel = request->channelName;
    f.periodPosition = request->periodIndex >= 0 && request->periodIndex <= 5 ? request->periodIndex : 0;
    // The second tuner is taken over only where there are two; otherwise the choice falls back to
    // any.
    f.tunerChoice = request->tunerId == kEpgTunerFirst                          ? 1
                    : request->tunerId == kEpgTunerSecond && s.tunerCount == 2 ? 2
                                                                               : 0;
    f.updateStamp = request->updateStamp;
    f.update = request->updateStamp != 0;
    f.folder = request->folder;
    f.folderCheck = !f.folder.empty();
    f.expiryCheck = request->expiryDays != 0;
    f.expiryText = f.expiryCheck ? std::to_string(request->expiryDays) : "";
    SetQuality(f, request->qualityIndex, s.vcdSupport);
    // With an unreadable date the default start and end remain.
    if (const auto times = RequestTimes(*request)) std::tie(start, end) = *times;
    if (plat::CompareSystemTime(end, now) < 0) {
      o.message = "番組" + QuotedTitle(request->title) + "は\nすでに放送が終了しています.";
      blank();
      // Clearing the request and moving the start ahead keep the check for a started programme
      // from replacing this message.
      request = nullptr;
      start = today;
      end = plat::AddMinutes(today, 1);
    }
  }
  // Only the start moves: at 20:10 a programme from 20:00 to 21:00 is offered as 20:11 to 21:00.
  if (plat::CompareSystemTime(start, now) < 0) {
    start = today;
    if (request) {
      o.message = "番組" + QuotedTitle(request->title) + "は\nすでに放送が開始しています. 開始時刻を調整します.";
      // OnChannelChange: the programme's title goes.
      o.titleFromProgramme = false;
      f.title.clear();
    }
  }
  f.start = DateSelFrom(start);
  f.endHour = end.wHour;
  f.endMinute = end.wMinute;
  if (f.dvd && !s.dvdAllowed) {
    f.dvd = false;
    f.qualityPosition = QualityListPosition({false, f.qualityPosition}, s.vcdSupport);
  }
  // Update recording goes with a period; the dialog greys its box at position 0 too.
  if (f.periodPosition == 0) {
    f.updateStamp = 0;
    f.update = false;
  }
  if (s.tunerCount == 1) f.tunerChoice = 1;
  return o;
}

// The texts are compared over their whole fields, so bytes after the end of a text count as well.
// `autoMarker` is not compared.
bool SameReservation(const EpgReservation& a, const EpgReservation& b) {
  const bool bothNoRemind = !IsRemindSet(a.remind) && !IsRemindSet(b.remind);
  const bool sameRemind =
      bothNoRemind || (IsRemindSet(a.remind) && IsRemindSet(b.remind) && CompareBlocks(*a.remind, *b.remind) == 0);
  return CompareBlocks(*a.start, *b.start) == 0 && CompareBlocks(*a.end, *b.end) == 0 && a.channel == b.channel &&
         a.quality == b.quality && a.period == b.period && a.tunerId == b.tunerId && a.updateStamp == b.updateStamp &&
         std::memcmp(a.title, b.title, sizeof a.title) == 0 &&
         std::memcmp(a.channelName, b.channelName, sizeof a.channelName) == 0 &&
         std::memcmp(a.text, b.text, sizeof a.text) == 0 && a.expiryDays == b.expiryDays && sameRemind;
}

}  // namespace guide
