// The contract the main program relies on, checked through the exported calls.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "include/epgplanlink.h"
#include "outside/EpgPlanLink/plan_rules.h"
#include "outside/EpgPlanLink/plan_store.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using planlink::kDaySeconds;

// Wall-clock seconds of a moment in 2024, in May unless another month is given: W(10, 21, 0) is 10
// May, 21:00. The weekdays in the tests follow from 6 May being a Monday.
std::int64_t W(int day, int hour, int minute, int second = 0, int month = 5) {
  return plat::DaysFromCivil(2024, month, day) * kDaySeconds + hour * 3600 + minute * 60 + second;
}

// A reservation record with its own time blocks, as the main program builds one.
struct Res {
  // The record reaches its times through pointers, and they must point at the blocks of the same
  // Res. Whatever copies a Res therefore has to aim them anew.
  EpgTimeBlock start{}, end{}, remind{}, block1{}, block2{};
  EpgReservation rec{};

  Res() { Point(); }
  // The record is copied with the other object's pointers, which Point(o) then replaces. Without
  // that step the records collected by Enumerate would share the one buffer it reads into.
  Res(const Res& o) : start(o.start), end(o.end), remind(o.remind), block1(o.block1), block2(o.block2), rec(o.rec) {
    Point(o);
  }
  // Memberwise assignment would leave the record pointing at the blocks of the object on the
  // right.
  Res& operator=(const Res&) = delete;

  // A pointer that is null in the source stays null, so a copy still says which blocks were
  // supplied. Only addresses are set here; the contents were copied by the constructor.
  void Point(const Res& from) {
    rec.start = from.rec.start ? &start : nullptr;
    rec.end = from.rec.end ? &end : nullptr;
    rec.remind = from.rec.remind ? &remind : nullptr;
    rec.reservedBlock1 = from.rec.reservedBlock1 ? &block1 : nullptr;
    rec.reservedBlock2 = from.rec.reservedBlock2 ? &block2 : nullptr;
  }
  // A new record has start and end only; the other three pointers stay null until a test sets
  // them.
  void Point() {
    rec.start = &start;
    rec.end = &end;
  }
  // A buffer for reading: all five blocks supplied, filled with junk.
  static Res Buffer() {
    Res r;
    std::memset(&r.start, 0xAB, sizeof(EpgTimeBlock));
    std::memset(&r.remind, 0xAB, sizeof(EpgTimeBlock));
    std::memset(&r.block1, 0xAB, sizeof(EpgTimeBlock));
    std::memset(&r.block2, 0xAB, sizeof(EpgTimeBlock));
    // Junk from title to the end of the record, so that a field the read leaves unwritten cannot
    // pass for an empty one. The start and end pointers, set before this, must lie in front of
    // title to survive it.
    std::memset(r.rec.title, 0xCD, sizeof(EpgReservation) - offsetof(EpgReservation, title));
    r.rec.remind = &r.remind;
    r.rec.reservedBlock1 = &r.block1;
    r.rec.reservedBlock2 = &r.block2;
    return r;
  }
};

// Two calls with the same arguments give records of equal content, which the deletion by content
// relies on. The title is given as UTF-8 and stored as CP932. A negative `seconds` puts the end
// before the start, which one test uses on purpose.
Res Make(int tuner, std::int64_t start, std::int64_t seconds, int period, const std::string& title,
         int quality = kEpgQualityHddStandard, int channel = 4) {
  Res r;
  r.start = planlink::BlockFromWallSeconds(start);
  r.end = planlink::BlockFromWallSeconds(start + seconds);
  r.rec.tunerId = tuner;
  r.rec.period = period;
  r.rec.quality = quality;
  r.rec.channel = channel;
  CopyEpgField(r.rec.title, plat::Utf8ToCp932(title));
  CopyEpgField(r.rec.channelName, plat::Utf8ToCp932("テレビ東京"));
  return r;
}

// The end is the start plus the display seconds, and the channel value also takes in the start's
// minute (7 for 21:07). A memo that is to match a stored one must therefore be made with the same
// start and display time.
Res Memo(std::int64_t start, int displaySeconds, const std::string& text) {
  Res r = Make(kEpgTunerMemo, start, displaySeconds, kEpgPeriodOnce, text, kEpgQualityMemo,
               PackMemoChannel(5, 3, static_cast<int>(start / 60 % 60), displaySeconds));
  CopyEpgField(r.rec.channelName, plat::Utf8ToCp932("お知らせメモ"));
  return r;
}

// Everything one tuner enumerates, checked against its count.
std::vector<Res> Enumerate(int tuner) {
  std::vector<Res> out;
  // A count no tuner can have: a call that reports success without setting it fails the comparison
  // at the end.
  int count = -1;
  EXPECT_EQ(EpgPlanLink_CountReservations(tuner, &count), 0);
  Res buf = Res::Buffer();
  // Any result but 0 ends the walk, an error as well as the end of the list. The comparison with
  // the count tells a walk that broke off early from a complete one.
  for (int rc = EpgPlanLink_FindFirst(tuner, &buf.rec); rc == 0; rc = EpgPlanLink_FindNext(tuner, &buf.rec)) {
    // Stores a copy with its own blocks, so the next read into buf does not change it.
    out.push_back(buf);
  }
  EXPECT_EQ(count, static_cast<int>(out.size())) << "tuner " << tuner;
  return out;
}

// Add(Make(...)) is fine with a temporary: it lives until the call has returned, and so do the
// blocks its record points at.
int Add(const Res& r) { return EpgPlanLink_AddReservation(&r.rec); }
int Delete(const Res& r) { return EpgPlanLink_DeleteReservation(&r.rec); }
int Conflict(const Res& a, const Res& b) { return EpgPlanLink_CheckConflict(&a.rec, &b.rec); }
const EpgTimeBlock kZeroBlock{};

// For records whose start is a real date, as those read back are; WallSeconds gives a value for
// these.
std::int64_t StartOf(const Res& r) { return *planlink::WallSeconds(r.start); }
std::string Title(const Res& r) { return plat::Cp932ToUtf8(EpgFieldText(r.rec.title)); }

class EpgPlanLinkTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    const char* tz = std::getenv("TZ");
    // Copied at once, since the setenv below may invalidate the pointer that getenv returned.
    savedTz_ = tz ? tz : "";
    hadTz_ = tz != nullptr;
    ::setenv("TZ", "Asia/Tokyo", 1);
    ::tzset();
    // The tests place their reservations relative to this moment. One that ended more than the
    // grace time before it counts as over.
    SetNow(W(6, 12, 0));  // Monday 6 May 2024, noon
  }
  void TearDown() override {
    // An unset TZ and an empty one mean different zones to the C library, so the flag is needed to
    // put back the right one.
    if (hadTz_) ::setenv("TZ", savedTz_.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
    MachineRootTest::TearDown();
  }
  // Sets the clock to a Tokyo wall-clock time (nine hours ahead of UTC, no summer time).
  static void SetNow(std::int64_t tokyoWall) { plat::SetTestClock(tokyoWall - 9 * 3600); }

 private:
  std::string savedTz_;
  // Whether TZ was set at all; savedTz_ is empty in both cases.
  bool hadTz_ = false;
};

// The records go in out of order, so the expected order can come only from their start times.
TEST_F(EpgPlanLinkTest, EnumeratesInStartOrderTiesInInsertionOrder) {
  ASSERT_EQ(Add(Make(1, W(8, 21, 0), 3600, 1, "C")), 0);
  ASSERT_EQ(Add(Make(1, W(7, 21, 0), 3600, 1, "B")), 0);
  ASSERT_EQ(Add(Make(1, W(7, 19, 0), 3600, 2, "A")), 0);
  // Same minute as the two memos after it but 30 seconds later: the seconds count in the order,
  // and this one comes last although it was added first.
  ASSERT_EQ(Add(Memo(W(7, 20, 0, 30), 30, "second")), 0);
  ASSERT_EQ(Add(Memo(W(7, 20, 0), 30, "first")), 0);
  ASSERT_EQ(Add(Memo(W(7, 20, 0), 30, "tie")), 0);

  std::vector<std::string> titles;
  for (const Res& r : Enumerate(1)) titles.push_back(Title(r));
  EXPECT_EQ(titles, (std::vector<std::string>{"A", "B", "C"}));
  titles.clear();
  for (const Res& r : Enumerate(kEpgTunerMemo)) titles.push_back(Title(r));
  EXPECT_EQ(titles, (std::vector<std::string>{"first", "tie", "second"}));
  // The other tuner sees neither the programmes nor the memos added above.
  EXPECT_TRUE(Enumerate(128).empty());

  int count = -1;
  EXPECT_EQ(EpgPlanLink_CountReservations(5, &count), 0);  // an unknown id has none
  EXPECT_EQ(count, 0);
  Res buf = Res::Buffer();
  // With nothing to enumerate, FindFirst itself reports a result other than 0, so a caller's loop
  // never starts.
  EXPECT_NE(EpgPlanLink_FindFirst(5, &buf.rec), 0);
  EXPECT_NE(EpgPlanLink_FindNext(77, &buf.rec), 0);  // no FindFirst before
}

// A read writes through the block pointers the caller supplied and must leave the pointers
// themselves as they were. A block without a stored value is zeroed rather than left with its old
// content.
TEST_F(EpgPlanLinkTest, FillsTheCallersBlocksAndNeverItsPointers) {
  Res memo = Memo(W(7, 21, 7), 30, "メモ");
  ASSERT_EQ(EpgPlanLink_AddReservation(&memo.rec), 0);
  Res withRemind = Make(1, W(10, 21, 0), 3600, kEpgPeriodWeekly, "remind");
  withRemind.remind = planlink::BlockFromWallSeconds(W(10, 20, 55));
  withRemind.rec.remind = &withRemind.remind;
  withRemind.rec.updateStamp = 1714960000;
  withRemind.rec.expiryDays = 14;
  withRemind.rec.autoMarker = MakeAutoMarker(3);
  CopyEpgField(withRemind.rec.text, plat::Utf8ToCp932("ドラマ"));
  ASSERT_EQ(EpgPlanLink_AddReservation(&withRemind.rec), 0);

  Res buf = Res::Buffer();
  // The addresses before the read, to compare with those after it.
  EpgReservation pointers = buf.rec;
  ASSERT_EQ(EpgPlanLink_FindFirst(kEpgTunerMemo, &buf.rec), 0);
  EXPECT_EQ(buf.rec.start, pointers.start);
  EXPECT_EQ(buf.rec.remind, pointers.remind);
  EXPECT_EQ(buf.rec.reservedBlock2, pointers.reservedBlock2);
  EXPECT_EQ(buf.end.second, 30);  // a memo's end keeps its display seconds
  EXPECT_EQ(buf.end.minute, 7);
  EXPECT_EQ(buf.start.dayOfWeek, 3);  // Tuesday
  EXPECT_EQ(buf.rec.channel, 0x06000735);
  EXPECT_EQ(buf.rec.quality, kEpgQualityMemo);
  // The buffer held junk here, so zero bytes prove that the block was written.
  EXPECT_EQ(std::memcmp(&buf.remind, &kZeroBlock, sizeof(EpgTimeBlock)), 0) << "no remind: all zero";
  EXPECT_EQ(std::memcmp(&buf.block1, &kZeroBlock, sizeof(EpgTimeBlock)), 0);
  EXPECT_EQ(buf.rec.reservedText1[0], 0);
  EXPECT_EQ(buf.rec.reservedText3[19], 0);

  // The same buffer again: the memo's read has just zeroed its remind block, so the 20:55 below
  // must come from this record.
  ASSERT_EQ(EpgPlanLink_FindFirst(1, &buf.rec), 0);
  EXPECT_EQ(buf.remind.hour, 20);
  EXPECT_EQ(buf.remind.minute, 55);
  EXPECT_EQ(buf.start.dayOfWeek, 6);  // Friday
  EXPECT_EQ(buf.rec.updateStamp, 1714960000);
  EXPECT_EQ(buf.rec.expiryDays, 14);
  EXPECT_EQ(buf.rec.autoMarker, MakeAutoMarker(3));
  EXPECT_EQ(plat::Cp932ToUtf8(EpgFieldText(buf.rec.text)), "ドラマ");
  EXPECT_EQ(plat::Cp932ToUtf8(EpgFieldText(buf.rec.channelName)), "テレビ東京");

  // Null blocks in the buffer are left alone.
  Res bare;
  // The other three pointers of a fresh Res are null already, so the read gets no block at all and
  // must still fill in the plain fields.
  bare.rec.start = bare.rec.end = nullptr;
  ASSERT_EQ(EpgPlanLink_FindFirst(1, &bare.rec), 0);
  EXPECT_EQ(Title(bare), "remind");
}

// Deletion finds its record by comparing content. The copy below differs from the stored record in
// every field that must not count, and must still match; the table then alters the fields that do
// count, one at a time, and each must prevent the match.
TEST_F(EpgPlanLinkTest, DeletesByContentWithACopy) {
  Res first = Make(1, W(7, 21, 0), 3600, kEpgPeriodDaily, "ニュース");
  first.start.second = 0;
  first.remind = planlink::BlockFromWallSeconds(W(7, 20, 55));
  first.rec.remind = &first.remind;
  CopyEpgField(first.rec.text, "folder");
  ASSERT_EQ(EpgPlanLink_AddReservation(&first.rec), 0);
  ASSERT_EQ(Add(Make(1, W(7, 22, 0), 3600, 1, "after")), 0);

  // As the lists copy a reservation read back: seconds 0, no remind, blank reserved texts,
  // no reserved blocks, a day of week nobody checks.
  std::vector<Res> stored = Enumerate(1);
  ASSERT_EQ(stored.size(), 2u);
  // Taken from the read-back record rather than from `first`, so the match also has to survive the
  // trip through the store.
  Res copy = stored[0];
  copy.rec.reservedBlock1 = copy.rec.reservedBlock2 = nullptr;
  std::memset(&copy.remind, 0xEE, sizeof copy.remind);  // whatever the remind holds
  copy.start.second = copy.end.second = 0;
  copy.start.dayOfWeek = 7;
  std::memset(copy.rec.reservedText1, 0, sizeof copy.rec.reservedText1);
  // The stored text was "folder", so the deletion at the end also shows that the text is not
  // compared.
  std::memset(copy.rec.text, 0, sizeof copy.rec.text);

  // One altered field for each entry. The lambdas capture nothing, which lets them convert to
  // plain function pointers.
  struct Change {
    const char* what;
    void (*apply)(Res&);
  } changes[] = {
      {"tuner", [](Res& r) { r.rec.tunerId = 128; }},
      {"start minute", [](Res& r) { r.start.minute = 1; }},
      {"end day", [](Res& r) { r.end.day += 1; }},
      {"channel", [](Res& r) { r.rec.channel = 5; }},
      {"channel name", [](Res& r) { r.rec.channelName[0] = 'X'; }},
      {"title", [](Res& r) { r.rec.title[0] ^= 1; }},
      {"quality", [](Res& r) { r.rec.quality = 2; }},
      {"period", [](Res& r) { r.rec.period = 1; }},
      {"marker", [](Res& r) { r.rec.autoMarker = MakeAutoMarker(0); }},
  };
  for (const Change& c : changes) {
    // A fresh copy for each entry, so the changes do not add up. It has its own blocks, so
    // altering other.start leaves `copy` as it was.
    Res other = copy;
    c.apply(other);
    EXPECT_NE(EpgPlanLink_DeleteReservation(&other.rec), 0) << c.what;
  }
  // Nine refused deletions must have removed nothing.
  ASSERT_EQ(Enumerate(1).size(), 2u);

  // A table entry that holds nothing (dates ten years ahead), and one with no blocks.
  Res empty;
  empty.start = empty.end = planlink::BlockFromWallSeconds(W(6, 12, 0) + 3650 * kDaySeconds);
  empty.rec.tunerId = 1;
  EXPECT_NE(EpgPlanLink_DeleteReservation(&empty.rec), 0);
  // All block pointers are null here: the call has to refuse the record rather than read through
  // them.
  EpgReservation zero{};
  EXPECT_NE(EpgPlanLink_DeleteReservation(&zero), 0);
  EXPECT_NE(EpgPlanLink_DeleteReservation(nullptr), 0);

  // The unaltered copy matches at last, and only its record goes; the one an hour later stays.
  EXPECT_EQ(EpgPlanLink_DeleteReservation(&copy.rec), 0);
  std::vector<Res> left = Enumerate(1);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(Title(left[0]), "after");
  EXPECT_NE(EpgPlanLink_DeleteReservation(&copy.rec), 0) << "deleted twice";

  // Two equal memos: one delete takes one.
  ASSERT_EQ(Add(Memo(W(7, 9, 0), 10, "m")), 0);
  ASSERT_EQ(Add(Memo(W(7, 9, 0), 10, "m")), 0);
  // The record is built anew from the same arguments, without reading the stored one first.
  EXPECT_EQ(Delete(Memo(W(7, 9, 0), 10, "m")), 0);
  EXPECT_EQ(Enumerate(kEpgTunerMemo).size(), 1u);
}

// The daily reservation holds 21:00 to 22:00 from 6 May on, and the cases are tried against it in
// turn. The weekly case runs from 20:00 to 21:30 on 12 May and so shares half an hour with that
// day's occurrence. Memos are not held against each other or against programmes.
TEST_F(EpgPlanLinkTest, AddRefusesAnOverlapOnTheSameTuner) {
  ASSERT_EQ(Add(Make(1, W(6, 21, 0), 3600, kEpgPeriodDaily, "daily")), 0);
  struct Case {
    const char* what;
    Res r;
    int result;
  } cases[] = {
      {"a later day of the daily one", Make(1, W(9, 21, 30), 1800, 1, "x"), EPGPLANLINK_OVERLAP},
      {"weekly over it", Make(1, W(12, 20, 0), 5400, kEpgPeriodWeekly, "x"), EPGPLANLINK_OVERLAP},
      {"the other tuner", Make(128, W(9, 21, 30), 1800, 1, "x"), 0},
      {"back to back", Make(1, W(9, 22, 0), 3600, kEpgPeriodDaily, "x"), 0},
      {"before it", Make(1, W(9, 20, 0), 3600, 1, "x"), 0},
      {"memo over it", Memo(W(9, 21, 30), 30, "x"), 0},
      {"memo over the memo", Memo(W(9, 21, 30), 30, "x"), 0},
  };
  // The order matters: a case that is accepted stays in the store, and the later ones are checked
  // against it too.
  for (Case& c : cases) EXPECT_EQ(EpgPlanLink_AddReservation(&c.r.rec), c.result) << c.what;
  // The daily one, the one back to back with it and the one before it; the two refused cases left
  // nothing behind.
  EXPECT_EQ(Enumerate(1).size(), 3u);

  // The collision answer of the conflict test is exactly 1.
  EXPECT_EQ(Conflict(cases[0].r, Make(1, W(6, 21, 0), 3600, 2, "d")), 1);
  // One starts at 22:00, exactly when the other ends, so the two share no time.
  EXPECT_EQ(Conflict(cases[3].r, Make(1, W(6, 21, 0), 3600, 2, "d")), 0);
  // A missing record collides with nothing.
  EXPECT_EQ(EpgPlanLink_CheckConflict(nullptr, &cases[3].r.rec), 0);
}

TEST_F(EpgPlanLinkTest, AddIgnoresReservedFieldsAndAYearZeroRemind) {
  Res r = Make(1, W(7, 21, 0), 3600, 1, "owned copy");
  r.rec.reservedBlock1 = &r.block1;  // a Cancel path's owned copy has its own blocks
  r.block1 = planlink::BlockFromWallSeconds(W(1, 0, 0));
  r.rec.remind = &r.remind;  // all zero: no remind
  std::memset(r.rec.reservedText2, 'Z', sizeof r.rec.reservedText2);
  ASSERT_EQ(EpgPlanLink_AddReservation(&r.rec), 0);
  // The junk in the buffer makes sure that the zeros below were written by the read.
  Res buf = Res::Buffer();
  ASSERT_EQ(EpgPlanLink_FindFirst(1, &buf.rec), 0);
  EXPECT_EQ(buf.remind.year, 0);
  EXPECT_EQ(buf.block1.year, 0);
  EXPECT_EQ(buf.rec.reservedText2[0], 0);

  Res bad = Make(1, W(8, 21, 0), 3600, 1, "bad");
  // WallSeconds gives no value for month 13, so such a record has no start to store.
  bad.start.month = 13;
  EXPECT_NE(EpgPlanLink_AddReservation(&bad.rec), 0);
  // Ends one minute before it starts.
  Res backwards = Make(1, W(8, 21, 0), -60, 1, "backwards");
  EXPECT_NE(EpgPlanLink_AddReservation(&backwards.rec), 0);
  EXPECT_NE(EpgPlanLink_AddReservation(nullptr), 0);
  // The refused records must not have reached the store.
  EXPECT_EQ(Enumerate(1).size(), 1u);
}

// Texts are cut by the copy rule when the record is built; from there on they must come back
// unchanged. The cases lie around the 64-byte limit, where a cut could split a two-byte character.
TEST_F(EpgPlanLinkTest, KeepsTitlesAndFieldsByteForByte) {
  const std::string kanji = plat::Utf8ToCp932("録");
  struct Case {
    std::string title;   // CP932 handed to the writer's copy rule
    std::size_t stored;  // bytes that reach the field
  } cases[] = {
      {std::string(64, 'T'), 64},                    // full: no terminator
      {std::string(63, 'U') + kanji + "zzzzz", 63},  // lead byte at 64: 63 and a NUL
      {std::string(31, 'V') + kanji, 33},            // 2-byte characters stay whole
  };
  // The starts are an hour apart and each lasts ten minutes, so the overlap check accepts all
  // three.
  std::int64_t start = W(7, 6, 0);
  for (const Case& c : cases) {
    Res r = Make(1, start, 600, 1, "");
    CopyEpgField(r.rec.title, c.title);
    CopyEpgField(r.rec.channelName, std::string(20, 'N'));
    // These 38 characters take two bytes each, 76 in all, and are cut to 64 bytes, which is 32
    // whole characters.
    CopyEpgField(r.rec.text,
                 plat::Utf8ToCp932("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよ"));
    ASSERT_EQ(EpgPlanLink_AddReservation(&r.rec), 0);
    start += 3600;
  }
  std::vector<Res> back = Enumerate(1);
  ASSERT_EQ(back.size(), 3u);
  for (std::size_t i = 0; i < back.size(); ++i) {
    // Enumeration is by start, and the starts rose with the cases, so the record at i belongs to
    // case i.
    EXPECT_EQ(std::string(EpgFieldText(back[i].rec.title)), cases[i].title.substr(0, cases[i].stored));
    EXPECT_EQ(back[i].rec.reservedText1[0], 0);
    // The name fills 20 bytes with no terminator among them, so it is read with an explicit
    // length.
    EXPECT_EQ(std::string(back[i].rec.channelName, 20), std::string(20, 'N'));
    EXPECT_EQ(EpgFieldText(back[i].rec.text).size(), 64u);
    // A character cut in half would show up in the conversion.
    EXPECT_TRUE(plat::IsValidUtf8(plat::Cp932ToUtf8(EpgFieldText(back[i].rec.text))));
  }
  // The stored copy deletes with a record built from the same text.
  Res again = Make(1, W(7, 7, 0), 600, 1, "");
  // The second case, stored at 07:00. Its over-long title goes through the same copy rule and so
  // ends up as the same 63 bytes. The text is left out, as deletion does not compare it.
  CopyEpgField(again.rec.title, cases[1].title);
  CopyEpgField(again.rec.channelName, std::string(20, 'N'));
  EXPECT_EQ(EpgPlanLink_DeleteReservation(&again.rec), 0);
}

// Once a reservation is past its end and the grace time, a single one is dropped and a repeating
// one moves on to its next occurrence. The test steps the clock across that limit and compares
// what the enumeration gives.
TEST_F(EpgPlanLinkTest, DropsOrRollsOnPastReservations) {
  // Friday 10 May 2024 in Tokyo.
  Res once = Make(128, W(10, 21, 0), 3600, kEpgPeriodOnce, "once");
  Res weekdays = Make(1, W(10, 21, 0), 3600, kEpgPeriodMonToFri, "weekdays");
  weekdays.remind = planlink::BlockFromWallSeconds(W(10, 20, 55));
  weekdays.rec.remind = &weekdays.remind;
  // Its occurrences are 26 April, 3 May and 10 May. The last ended at 19:00, long before the times
  // set below, so the next one that is not over is 17 May.
  Res weekly = Make(128, W(26, 18, 0, 0, 4), 3600, kEpgPeriodWeekly, "weekly");  // a Friday, weeks ago
  Res memo = Memo(W(10, 22, 0), 30, "memo");
  for (Res* r : {&weekly, &once, &weekdays, &memo}) ASSERT_EQ(Add(*r), 0);

  // Within the grace time after its end nothing is dropped: the main program still
  // deletes the recorded one itself.
  SetNow(W(10, 22, 4));
  // 22:04 is four minutes after the 22:00 end, inside the five minutes of grace.
  EXPECT_EQ(Enumerate(1).size(), 1u);
  EXPECT_EQ(Enumerate(128).size(), 2u);
  EXPECT_EQ(Enumerate(kEpgTunerMemo).size(), 1u);

  // Ten minutes after the programmes' end and nine and a half after the memo's: all are now over.
  SetNow(W(10, 22, 10));
  std::vector<Res> tuner1 = Enumerate(1);
  ASSERT_EQ(tuner1.size(), 1u);
  EXPECT_EQ(Title(tuner1[0]), "weekdays");
  // Checked against the C library's calendar in the fixed zone: the next weekday is Monday.
  std::tm tm{};
  tm.tm_year = tuner1[0].start.year - 1900;
  tm.tm_mon = tuner1[0].start.month - 1;
  tm.tm_mday = tuner1[0].start.day;
  tm.tm_hour = tuner1[0].start.hour;
  // Lets mktime find out for itself whether summer time applies.
  tm.tm_isdst = -1;
  ASSERT_NE(std::mktime(&tm), -1);
  // mktime has filled in the weekday, counted from Sunday = 0, while dayOfWeek counts from Sunday
  // = 1. Monday is therefore 1 here and 2 in the next check.
  EXPECT_EQ(tm.tm_wday, 1);
  EXPECT_EQ(tuner1[0].start.dayOfWeek, 2);
  // One day on from Friday is Saturday, which the pattern skips along with Sunday: a shift of
  // three days. The end and the remind have to move by the same three days.
  EXPECT_EQ(StartOf(tuner1[0]), W(13, 21, 0));
  EXPECT_EQ(*planlink::WallSeconds(tuner1[0].end), W(13, 22, 0));
  EXPECT_EQ(*planlink::WallSeconds(tuner1[0].remind), W(13, 20, 55));

  std::vector<Res> tuner2 = Enumerate(128);
  // Of the two on this tuner the single one is gone and the weekly one has moved.
  ASSERT_EQ(tuner2.size(), 1u);
  EXPECT_EQ(Title(tuner2[0]), "weekly");
  EXPECT_EQ(StartOf(tuner2[0]), W(17, 18, 0));
  EXPECT_EQ(tuner2[0].start.dayOfWeek, 6);
  EXPECT_TRUE(Enumerate(kEpgTunerMemo).empty());

  // The roll-on is stored: the clock going back does not undo it.
  SetNow(W(10, 12, 0));
  // At noon on 10 May the old 21:00 start would be in the future again, but the stored start is
  // already that of Monday.
  EXPECT_EQ(StartOf(Enumerate(1)[0]), W(13, 21, 0));
  // A missed reservation does not block one of its old slot.
  EXPECT_EQ(Add(Make(1, W(10, 21, 0), 3600, 1, "new")), 0);
}

// A set is built between a begin and an end call and replaces the old one as a unit. Readers see
// the old set until the end call, and the order of adding is the order of reading.
TEST_F(EpgPlanLinkTest, ConditionsAreReplacedAsAWhole) {
  auto Condition = [](int seq, int kind, int index, const std::string& text) {
    EpgAutoCondition c{};
    c.sequence = seq;
    c.kind = kind;
    c.conditionIndex = index;
    c.genreCode = kind == kEpgConditionGenre ? 0x412A : 0;
    CopyEpgField(c.text, plat::Utf8ToCp932(text), 63);
    return c;
  };
  auto ReadAll = [] {
    std::vector<EpgAutoCondition> out;
    EpgAutoCondition c{};
    // These calls answer 1 for a record found, unlike the reservation calls, which answer 0.
    for (int rc = EpgPlanLink_FindFirstAutoCondition(&c); rc == 1; rc = EpgPlanLink_FindNextAutoCondition(&c)) {
      out.push_back(c);
    }
    return out;
  };
  const std::vector<EpgAutoCondition> set = {
      Condition(1, kEpgConditionKeyword, 0, "サッカー"),
      Condition(2, kEpgConditionExtraWord, 0, "日本代表"),
      Condition(3, kEpgConditionGenre, 1, ""),
      Condition(4, kEpgConditionPerformer, 2, "名前"),
  };
  EpgAutoCondition scratch{};
  // No set has been stored yet, so there is no first condition.
  EXPECT_NE(EpgPlanLink_FindFirstAutoCondition(&scratch), 1);
  EpgPlanLink_AddAutoCondition(&set[0]);  // outside a set: ignored
  EpgPlanLink_BeginAutoConditions();
  for (const EpgAutoCondition& c : set) EpgPlanLink_AddAutoCondition(&c);
  EXPECT_TRUE(ReadAll().empty()) << "not committed before the end call";
  EpgPlanLink_EndAutoConditions();
  std::vector<EpgAutoCondition> back = ReadAll();
  ASSERT_EQ(back.size(), set.size());
  // Comparing whole records bytewise works because both sides start out zeroed, which makes the
  // unused bytes behind a text equal too.
  for (std::size_t i = 0; i < set.size(); ++i) EXPECT_EQ(std::memcmp(&back[i], &set[i], sizeof(EpgAutoCondition)), 0);

  EpgPlanLink_BeginAutoConditions();
  EpgPlanLink_AddAutoCondition(&set[3]);
  EpgPlanLink_EndAutoConditions();
  back = ReadAll();
  // One condition, not five: the second set took the place of the first four.
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].kind, kEpgConditionPerformer);

  EpgPlanLink_BeginAutoConditions();
  EpgPlanLink_EndAutoConditions();
  EXPECT_TRUE(ReadAll().empty()) << "an empty set deletes every condition";
}

// The child process does all the writing and ends; the parent then reads. What the parent finds
// can only have come through the store's file, not from memory.
TEST_F(EpgPlanLinkTest, KeepsEverythingAcrossAProcessRestart) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child reports through its exit status, since a failed expectation in it would not reach
    // the parent. &= still makes every call after one has failed.
    int ok = Add(Make(1, W(7, 21, 0), 3600, 3, "週刊")) == 0;
    ok &= Add(Memo(W(7, 8, 0), 15, "朝")) == 0;
    EpgAutoCondition c{1, kEpgConditionKeyword, 0, 0, "kw"};
    EpgPlanLink_BeginAutoConditions();
    EpgPlanLink_AddAutoCondition(&c);
    ok &= EpgPlanLink_EndAutoConditions() == 0;
    ok &= EpgPlanLink_SetTunerCount(2) == 0;
    ok &= EpgPlanLink_ConfirmTimeRequest(3, 1290) == 0;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Comes before the content checks, so a write that failed in the child is not mistaken for data
  // that was lost.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::vector<Res> tuner1 = Enumerate(1);
  ASSERT_EQ(tuner1.size(), 1u);
  EXPECT_EQ(Title(tuner1[0]), "週刊");
  EXPECT_EQ(Enumerate(kEpgTunerMemo).size(), 1u);
  EpgAutoCondition c{};
  ASSERT_EQ(EpgPlanLink_FindFirstAutoCondition(&c), 1);
  EXPECT_STREQ(c.text, "kw");

  int error = 0;
  // These values are read from the store itself, under the names the exported calls write them
  // with.
  auto store = planlink::PlanStore::Open(&error);
  ASSERT_TRUE(store);
  // An optional without a value never equals a number, so a missing setting fails here as well.
  EXPECT_EQ(store->GetValue("tuner_count"), 2);
  EXPECT_EQ(store->GetValue("confirm_wparam"), 3);
  EXPECT_EQ(store->GetValue("confirm_lparam"), 1290);
}

// Setting the tuner count it already has writes nothing to the store (a start sets it each
// time); another count is written.
TEST_F(EpgPlanLinkTest, TheSameTunerCountAgainLeavesTheStoreUnwritten) {
  ASSERT_EQ(EpgPlanLink_SetTunerCount(2), 0);
  // In WAL mode a committed change is first appended to this log, so its growth shows that
  // something was written. It is there to be measured because the process keeps its connection
  // open; closing the last one normally removes the log.
  const std::string log = planlink::PlanStore::Path() + "-wal";
  const auto written = std::filesystem::file_size(log);
  ASSERT_GT(written, 0u);
  EXPECT_EQ(EpgPlanLink_SetTunerCount(2), 0);
  // SetValue found the value already stored and returned before writing.
  EXPECT_EQ(std::filesystem::file_size(log), written);
  EXPECT_EQ(EpgPlanLink_SetTunerCount(1), 0);
  EXPECT_GT(std::filesystem::file_size(log), written);
  int error = 0;
  auto store = planlink::PlanStore::Open(&error);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetValue("tuner_count"), 1);
}

// The connection the process keeps between calls follows the file: a store removed is made
// anew and another machine root has its own, never read through the old file.
TEST_F(EpgPlanLinkTest, CallsReadTheStoreAsItIsNowOnDisk) {
  ASSERT_EQ(Add(Make(1, W(7, 21, 0), 3600, kEpgPeriodOnce, "first")), 0);
  ASSERT_EQ(Enumerate(1).size(), 1u);
  const std::string file = planlink::PlanStore::Path();
  // The empty suffix is the database itself. The log and the shared-memory file belong to it and
  // have to go with it, so that the new store starts with nothing left over.
  for (const char* side : {"", "-wal", "-shm"}) std::remove((file + side).c_str());
  // The kept connection still refers to the removed file. The path is unchanged, so only the
  // comparison of the file's identity tells that it is out of date.
  EXPECT_TRUE(Enumerate(1).empty()) << "a removed store is made anew";
  ASSERT_EQ(Add(Make(1, W(8, 21, 0), 3600, kEpgPeriodOnce, "second")), 0);

  const std::string other = path("other-root"), mine = root();
  std::filesystem::create_directories(other);
  ::setenv("TARVO_MACHINE_ROOT", other.c_str(), 1);
  // Here the path differs instead, and the new root's store is empty.
  EXPECT_TRUE(Enumerate(1).empty());
  ::setenv("TARVO_MACHINE_ROOT", mine.c_str(), 1);
  std::vector<Res> back = Enumerate(1);
  ASSERT_EQ(back.size(), 1u);
  // Back at the first root, "second" is there and "first" is not: it went with the removed file.
  EXPECT_EQ(Title(back[0]), "second");
}

TEST_F(EpgPlanLinkTest, ProcessesAddingAtOnceNeverBothWinOneSlot) {
  // Each process adds its own memos and tries the same slot on tuner 1: the check and the
  // insertion are one transaction, so exactly one of them gets the slot.
  constexpr int kProcesses = 4;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int ok = 1;
      // Each process uses an hour of its own for its memos. They must all be accepted, even when a
      // process has to wait for another's write.
      for (int i = 0; i < 5; ++i) ok &= Add(Memo(W(8, p, i), 10, "m")) == 0;
      // The exit status carries the outcome: 0 for the slot won, 1 for a refusal as an overlap, 2
      // for any other answer and 3 for a memo that failed.
      const int slot = Add(Make(1, W(9, 21, 0), 3600, 1, "slot"));
      ::_exit(!ok ? 3 : slot == 0 ? 0 : slot == EPGPLANLINK_OVERLAP ? 1 : 2);
    }
    children.push_back(child);
  }
  int winners = 0;
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Losing the slot is a proper outcome; the two error statuses are not.
    ASSERT_LE(WEXITSTATUS(status), 1);
    winners += WEXITSTATUS(status) == 0;
  }
  EXPECT_EQ(winners, 1);
  EXPECT_EQ(Enumerate(1).size(), 1u);
  // Five from each of four processes, 20 in all: no write was lost to the competition.
  EXPECT_EQ(Enumerate(kEpgTunerMemo).size(), 5u * kProcesses);
}

// The main program may ask for a call by number, so each number has to keep giving the same
// function. This needs no store and therefore no fixture.
TEST(EpgPlanLinkExports, OrdinalTable) {
  const struct {
    int ordinal;
    void* proc;
  } expected[] = {
      {24, reinterpret_cast<void*>(&EpgPlanLink_CountReservations)},
      {25, reinterpret_cast<void*>(&EpgPlanLink_FindFirst)},
      {26, reinterpret_cast<void*>(&EpgPlanLink_FindNext)},
      {27, reinterpret_cast<void*>(&EpgPlanLink_AddReservation)},
      {28, reinterpret_cast<void*>(&EpgPlanLink_DeleteReservation)},
      {34, reinterpret_cast<void*>(&EpgPlanLink_AddAutoCondition)},
      {35, reinterpret_cast<void*>(&EpgPlanLink_FindFirstAutoCondition)},
      {36, reinterpret_cast<void*>(&EpgPlanLink_FindNextAutoCondition)},
      {37, reinterpret_cast<void*>(&EpgPlanLink_BeginAutoConditions)},
      {38, reinterpret_cast<void*>(&EpgPlanLink_CheckConflict)},
      {40, reinterpret_cast<void*>(&EpgPlanLink_SetTunerCount)},
      {41, reinterpret_cast<void*>(&EpgPlanLink_ConfirmTimeRequest)},
      {42, reinterpret_cast<void*>(&EpgPlanLink_EndAutoConditions)},
  };
  for (const auto& e : expected) EXPECT_EQ(EpgPlanLink_GetProcByOrdinal(e.ordinal), e.proc) << e.ordinal;
  // Numbers before, between and after the used ones give null rather than a neighbouring function.
  for (int unused : {0, 23, 29, 33, 39, 43}) EXPECT_EQ(EpgPlanLink_GetProcByOrdinal(unused), nullptr) << unused;
}

}  // namespace
