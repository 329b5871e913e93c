// The reservation and memo dialogs' rules apart from their windows.
#include "app/screens/guide/reserve/memo_form.h"
#include "app/screens/guide/reserve/reserve_form.h"
#include "app/screens/guide/reserve/tests/reserve_fixture.h"
#include "platform/base/time.h"

namespace guide::testing {
namespace {

std::string Sel(const DateSel& d) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", d.year, d.month, d.day, d.hour, d.minute);
  return text;
}

// Follows each quality index through the list position to the code BuildReservation stores. In
// these rows a choice without DVD stores its position plus 1 and a DVD choice its position plus 8:
// index 5 gives DVD position 1 and code 9. Indexes 4 to 6 and 7 to 9 end in the same three
// choices, and 12 falls back to position 0 without DVD.
TEST(ReserveForm, QualityIndexToListAndCode) {
  struct Case {
    int index;
    bool vcd;
    bool dvd;
    int position;
    int storedCode;  // what OK stores for that choice
  } cases[] = {
      {0, true, false, 0, 1}, {1, true, false, 1, 2}, {2, true, false, 2, 3}, {3, true, false, 3, 4},
      {3, false, false, 0, 1},  // no MPEG1 quality on this model: "標準"
      {4, true, true, 0, 8},  {5, true, true, 1, 9},  {6, true, true, 2, 10},  // DVD-RAM: the DVD of its level
      {7, true, true, 0, 8},  {8, true, true, 1, 9},  {9, true, true, 2, 10}, {12, true, false, 0, 1},
  };
  for (const Case& c : cases) {
    const QualityChoice choice = QualityChoiceFromIndex(c.index);
    const int position = QualityListPosition(choice, c.vcd);
    EXPECT_EQ(choice.dvd, c.dvd) << c.index;
    EXPECT_EQ(position, c.position) << c.index;
    // Only the quality is under test, but the times must differ, because BuildReservation refuses
    // equal ones.
    ReserveForm f;
    f.start = {2030, 5, 10, 20, 0};
    f.endHour = 21;
    f.dvd = choice.dvd;
    f.qualityPosition = position;
    ReservationPtr r;
    ASSERT_EQ(BuildReservation(f, 0, &r), FormError::kNone);
    EXPECT_EQ(r->rec().quality, c.storedCode) << c.index;
  }
}

// The form holds a date only for the start. An end that is earlier on the clock falls on the next
// day, so 23:00 to 01:00 from 10 May ends on 11 May, while equal times are an error and not a
// reservation of 24 hours.
TEST(ReserveForm, RecordFromTheControls) {
  ::setenv("TZ", "Asia/Tokyo", 1);
  struct Case {
    const char* what;
    int startHour, startMinute, endHour, endMinute;
    const char* end;
    FormError error;
  } cases[] = {
      {"evening", 20, 0, 21, 30, "2030-05-10 21:30", FormError::kNone},
      {"across midnight", 23, 0, 1, 0, "2030-05-11 01:00", FormError::kNone},
      {"equal times", 20, 0, 20, 0, "", FormError::kSameTimes},
  };
  for (const Case& c : cases) {
    ReserveForm f;
    f.title = "ニュース";
    f.channel = "ＮＨＫ総合";
    f.channelNumber = 1;
    f.start = {2030, 5, 10, c.startHour, c.startMinute};
    f.endHour = c.endHour;
    f.endMinute = c.endMinute;
    f.remind = true;
    ReservationPtr r;
    ASSERT_EQ(BuildReservation(f, 0, &r), c.error) << c.what;
    if (c.error != FormError::kNone) continue;
    EXPECT_EQ(plat::FormatSystemTime(ToSystemTime(r->end()), "%Y-%m-%d %H:%M"), c.end) << c.what;
    // The remind time is a full time of its own, 300 seconds before the start: 19:55 for 20:00.
    EXPECT_EQ(plat::SecondsBetween(ToSystemTime(r->remind()), ToSystemTime(r->start())), 300);
    EXPECT_EQ(FieldUtf8(r->rec().channelName), "ＮＨＫ総合");
  }

  ReserveForm f;
  f.start = {2030, 5, 10, 20, 0};
  f.endHour = 21;
  f.update = true;
  ReservationPtr r;
  // The second argument is the stamp for an update form that has none of its own yet. Once the
  // form carries one, 5 below, that one is kept.
  ASSERT_EQ(BuildReservation(f, 1900000000, &r), FormError::kNone);
  EXPECT_EQ(r->rec().updateStamp, 1900000000);
  EXPECT_FALSE(r->HasRemind());
  f.updateStamp = 5;
  ASSERT_EQ(BuildReservation(f, 1900000000, &r), FormError::kNone);
  EXPECT_EQ(r->rec().updateStamp, 5);
  // Expiry needs the hard disk.
  f.expiryCheck = true;
  f.expiryText = "7";
  f.dvd = true;
  EXPECT_EQ(BuildReservation(f, 0, &r), FormError::kExpiryNeedsHdd);
  f.dvd = false;
  ASSERT_EQ(BuildReservation(f, 0, &r), FormError::kNone);
  EXPECT_EQ(r->rec().expiryDays, 7);
}

TEST(ReserveForm, FolderText) {
  struct Case {
    const char* text;
    bool allowed;
  } cases[] = {
      {"ドラマ", true},  {"Record 2", true}, {"a*b", false},  {"a'b", false},  {"a/b", false},   {"a\"b", false},
      {"a\tb", false},   {"a\nb", false},    {"a\rb", false}, {"a\\b", false}, {"C:x", false},   {"a?b", false},
      {"a<b", false},    {"a>b", false},     {"a|b", false},  {"..", false},   {"x..y", false},
      // Checked as stored, in CP932: "¥" is the backslash there; a double-byte character
      // whose second byte is 0x5C ("表", "ソ") or a full-width backslash is a character.
      {"a¥b", false},    {"¥", false},       {"表示", true},  {"ソフト", true}, {"a＼b", true},
      {"能力..", false},
  };
  // A backslash counts only as a whole character, not as the second half of a double-byte one, yet
  // stepping over such characters must not hide the ".." at the end of the last row.
  for (const Case& c : cases) EXPECT_EQ(IsFolderTextAllowed(c.text), c.allowed) << c.text;
  ReserveForm f;
  f.start = {2030, 5, 10, 20, 0};
  f.endHour = 21;
  f.folderCheck = true;
  f.folder = "..\\..\\etc";
  ReservationPtr r;
  EXPECT_EQ(BuildReservation(f, 0, &r), FormError::kFolderText);
  f.folderCheck = false;  // an unchecked folder is not stored, so not checked either
  EXPECT_EQ(BuildReservation(f, 0, &r), FormError::kNone);
}

TEST(ReserveForm, DateAndTimeClampsAndPeriods) {
  const SYSTEMTIME t = At(10, 12, 1);  // now + 1 minute
  // ClampDate lifts only the date and leaves 08:00 alone, which is still too early on that day;
  // ClampTime then lifts it to 12:01. Whether a time is too early depends on the date, so the date
  // goes first.
  DateSel d{2030, 4, 3, 8, 0};
  ClampDate(d, t);
  EXPECT_EQ(Sel(d), "2030-05-10 08:00");
  ClampTime(d, t);
  EXPECT_EQ(Sel(d), "2030-05-10 12:01");
  // 2031 is not a leap year, so day 31 is cut to 28 instead of running on into March.
  DateSel feb{2031, 2, 31, 8, 0};
  ClampDate(feb, t);
  EXPECT_EQ(Sel(feb), "2031-02-28 08:00");

  // 2030-05-12 is a Sunday, 2030-05-18 a Saturday.
  struct Case {
    DateSel chosen;
    int period;
    const char* snapped;
  } cases[] = {
      {{2030, 5, 26, 20, 0}, 3, "2030-05-27 20:00"},  // Sunday weeks ahead, Monday-Friday: the next Monday
      {{2030, 5, 25, 20, 0}, 3, "2030-05-27 20:00"},
      {{2030, 5, 12, 20, 0}, 4, "2030-05-13 20:00"},
      {{2030, 5, 14, 20, 0}, 5, "2030-05-18 20:00"},
      {{2030, 5, 14, 20, 0}, 2, "2030-05-14 20:00"},
  };
  // Snapping moves forward and keeps the time: Tuesday 14 May goes to Saturday 18 May for period
  // 5, and stays where it is for period 2.
  for (const Case& c : cases) EXPECT_EQ(Sel(SnapToPeriodWeekday(c.chosen, c.period)), c.snapped);

  EXPECT_EQ(ClampExpiry(0), 1);
  EXPECT_EQ(ClampExpiry(-4), 1);
  EXPECT_EQ(ClampExpiry(365), 365);
  EXPECT_EQ(ClampExpiry(1500), 999);
}

TEST(ReserveForm, OpeningFromAProgrammeAReservationOrBlank) {
  ::setenv("TZ", "Asia/Tokyo", 1);
  // The seconds matter: a form that cannot keep its programme's start begins at the next whole
  // minute, 12:01, and a programme that ended at 12:00 has been over for 30 seconds.
  const SYSTEMTIME now = At(10, 12, 0, 30);
  ReserveRequest programme;
  programme.date = "20300510";
  programme.channelName = "ＮＨＫ総合";
  programme.startMinute = 23 * 60 + 30;
  // Minutes count from midnight of the programme's date and may pass 1440: 1485 is 00:45 on the
  // next day, which the form shows as hour 0, minute 45.
  programme.endMinute = 24 * 60 + 45;
  programme.title = "深夜の番組";
  programme.qualityIndex = 1;
  // On the air since 11:00: the form keeps the end at 13:00, but moves the start to 12:01 and
  // leaves the title empty.
  ReserveRequest begun = programme;
  begun.startMinute = 11 * 60;
  begun.endMinute = 13 * 60;
  // Nothing is left to record here, so the form gets the times of a blank one, 12:01 to 12:02.
  ReserveRequest ended = begun;
  ended.endMinute = 12 * 60;
  ReserveRequest badDate = programme;
  // Day 32 of December rolls over to 1 January 2031 and is not refused.
  badDate.date = "20301232";
  ReserveRequest ramQuality = programme;
  // Index 5 is a DVD quality at list position 1. In the one-tuner row that position stays 1, while
  // the DVD choice is dropped and the tuner choice becomes 1.
  ramQuality.qualityIndex = 5;
  ramQuality.tunerId = kEpgTunerSecond;
  ramQuality.periodIndex = 2;
  ramQuality.updateStamp = 77;
  ramQuality.expiryDays = 14;

  struct Case {
    const char* what;
    const ReserveRequest* request;
    OpenSettings settings;
    const char* start;
    int endHour, endMinute;
    const char* title;
    bool dvd;
    int quality, tuner, period;
    bool update;
    const char* expiry;
    const char* message;  // the start of it
  } cases[] = {
      {"programme after midnight", &programme, {}, "2030-05-10 23:30", 0, 45, "深夜の番組", false, 1, 0, 0, false, "",
       ""},
      {"begun", &begun, {}, "2030-05-10 12:01", 13, 0, "", false, 1, 0, 0, false, "", "番組「深夜の番組」は\nすでに放送が開始"},
      {"ended", &ended, {0, 0, true, 2, true}, "2030-05-10 12:01", 12, 2, "", false, 0, 0, 0, false, "",
       "番組「深夜の番組」は\nすでに放送が終了"},
      {"date that does not exist", &badDate, {}, "2031-01-01 23:30", 0, 45, "深夜の番組", false, 1, 0, 0, false, "", ""},
      {"DVD-RAM quality, second tuner", &ramQuality, {}, "2030-05-10 23:30", 0, 45, "深夜の番組", true, 1, 2, 2, true,
       "14", ""},
      {"second tuner on a one-tuner model", &ramQuality, {0, 0, true, 1, false}, "2030-05-10 23:30", 0, 45,
       "深夜の番組", false, 1, 1, 2, true, "14", ""},
      {"blank", nullptr, {3, 1, false, 2, true}, "2030-05-10 12:01", 12, 2, "", false, 0, 0, 0, false, "", ""},
  };
  for (const Case& c : cases) {
    const OpenedForm o = OpenForm(c.request, nullptr, c.settings, now);
    const ReserveForm& f = o.form;
    EXPECT_EQ(Sel(f.start), c.start) << c.what;
    EXPECT_EQ(f.endHour, c.endHour) << c.what;
    EXPECT_EQ(f.endMinute, c.endMinute) << c.what;
    EXPECT_EQ(f.title, c.title) << c.what;
    EXPECT_EQ(f.dvd, c.dvd) << c.what;
    EXPECT_EQ(f.qualityPosition, c.quality) << c.what;
    EXPECT_EQ(f.tunerChoice, c.tuner) << c.what;
    EXPECT_EQ(f.periodPosition, c.period) << c.what;
    EXPECT_EQ(f.update, c.update) << c.what;
    EXPECT_EQ(f.expiryText, c.expiry) << c.what;
    EXPECT_EQ(o.message.substr(0, std::string(c.message).size()), c.message) << c.what;
  }

  // From a reservation: its remind time decides the remind check.
  OwnedReservation r;
  r.start() = Block(At(10, 20, 0));
  r.end() = Block(At(10, 21, 0));
  r.rec().quality = 9;
  r.rec().period = 3;
  r.rec().tunerId = kEpgTunerFirst;
  SetFieldUtf8(r.rec().title, "連続ドラマ");
  SetFieldUtf8(r.rec().text, "ドラマ");
  const ReserveRequest fromReservation = RequestFromReservation(r.rec());
  EXPECT_EQ(fromReservation.date, "20300510");
  EXPECT_EQ(fromReservation.startMinute, 1200);
  EXPECT_EQ(fromReservation.endMinute, 1260);
  // The second setting is 1 here and 0 in the later call, each time the opposite of the expected
  // remind check, so the setting cannot be what decides it.
  OpenedForm o = OpenForm(&fromReservation, &r.rec(), {0, 1, true, 2, true}, now);
  EXPECT_FALSE(o.form.remind);
  EXPECT_TRUE(o.form.dvd);
  EXPECT_EQ(o.form.qualityPosition, 1);
  EXPECT_EQ(o.form.folder, "ドラマ");
  EXPECT_TRUE(o.form.folderCheck);
  const EpgTimeBlock remind = Block(At(10, 19, 55));
  r.SetRemind(&remind);
  o = OpenForm(&fromReservation, &r.rec(), {0, 0, true, 2, true}, now);
  EXPECT_TRUE(o.form.remind);
}

TEST(MemoForm, PackingEndAndTimes) {
  ::setenv("TZ", "Asia/Tokyo", 1);
  // A new memo starts two minutes after the current minute, with the seconds dropped: 10:59:30
  // gives 11:01, carried over the hour.
  MemoForm f = NewMemoForm(At(10, 10, 59, 30));
  EXPECT_EQ(Sel(f.start), "2030-05-10 11:01");
  f.text = "会議";
  f.start = {2030, 5, 10, 21, 7};
  f.positionPosition = 4;  // 中央
  f.sizePosition = 2;      // 大
  f.displayPosition = 5;   // 30 s
  ReservationPtr memo = BuildMemo(f);
  // The exact number is checked because the round trip below would still pass if packing and
  // unpacking changed together, and memos already stored would then be misread.
  EXPECT_EQ(memo->rec().channel, 0x06000735);
  EXPECT_EQ(memo->rec().quality, kEpgQualityMemo);
  EXPECT_EQ(memo->rec().tunerId, kEpgTunerMemo);
  EXPECT_EQ(FieldUtf8(memo->rec().channelName), "お知らせメモ");
  // The display time is kept in the seconds of the end: choice 5 gives 30 seconds, and choice 0
  // below gives 5.
  EXPECT_EQ(memo->end().second, 30);
  f.start = {2030, 5, 10, 12, 0};
  f.displayPosition = 0;
  EXPECT_EQ(BuildMemo(f)->end().second, 5);

  // The memo was built before the form was changed to display choice 0, so 5 is expected back.
  const MemoForm back = MemoFormFromRecord(memo->rec());
  EXPECT_EQ(back.positionPosition, 4);
  EXPECT_EQ(back.sizePosition, 2);
  EXPECT_EQ(back.displayPosition, 5);
  EXPECT_EQ(back.text, "会議");

  f.start = {2030, 5, 10, 12, 2};
  // The start is 61 seconds away here and 62 in the next check, so the limit lies between the two.
  EXPECT_TRUE(IsMemoStartTooEarly(f, At(10, 12, 0, 59)));
  EXPECT_FALSE(IsMemoStartTooEarly(f, At(10, 12, 0, 58)));
}

}  // namespace
}  // namespace guide::testing
