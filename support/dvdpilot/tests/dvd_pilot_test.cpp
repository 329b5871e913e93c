/*
 * Checks that a pilot passes its calls to an engine it creates and owns, and that it gives fixed
 * answers while it has none. TestPilot overrides the factory method so that Init receives a
 * RecordingEngine, which writes its calls into a Calls log owned by the test. A table of
 * operations runs against the pilot before Init, between Init and Terminate, and after Terminate,
 * and the log shows which slots were reached. Further tests cover repeated Init and Terminate,
 * copying, and the exported create and free functions. The log must outlive the pilot, because the
 * engine's destructor still writes to it.
 */
#include "support/dvdpilot/dvd_pilot.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <vector>

#include "support/dvdpilot/dvd_engine.h"

namespace {

// Records each slot called with its first argument and answers 100 + slot.
struct Calls {
  std::vector<int> slots;
  std::vector<long> args;
  // Raised in the engine's constructor and lowered in its destructor, so it tells a deleted engine
  // from one that was only terminated.
  int engines = 0;  // alive
};

// Slot numbers run from 0 to 63 in the order the overrides stand here. The table in Ops repeats
// them, so a renumbered override needs its row changed too.
class RecordingEngine : public CDvdEngine {
 public:
  explicit RecordingEngine(Calls* c) : CDvdEngine(nullptr, nullptr, nullptr), c_(c) { ++c_->engines; }
  ~RecordingEngine() override { --c_->engines; }

  // Only one argument per call is kept: SetSubpicture(2, true) logs 2 and drops the flag, and
  // pointer or reference outputs are neither logged nor written. A call without a recorded
  // argument logs 0.
  DWORD Note(int slot, long arg = 0) {
    c_->slots.push_back(slot);
    c_->args.push_back(arg);
    return DWORD(100 + slot);
  }
  // Answers 100 - 99 = 1, the value the tests expect back from Init.
  int Initialize() override { return int(Note(0)) - 99; }
  int Terminate() override { return int(Note(1)); }
  DWORD Begin(int f) override { return Note(2, f); }
  DWORD End() override { return Note(3); }
  DWORD Play() override { return Note(4); }
  DWORD Stop() override { return Note(5); }
  DWORD Pause() override { return Note(6); }
  DWORD FastForward() override { return Note(7); }
  DWORD FastRewind() override { return Note(8); }
  DWORD NextChapter() override { return Note(9); }
  DWORD PrevChapter() override { return Note(10); }
  DWORD Menu() override { return Note(11); }
  DWORD TitleMenu() override { return Note(12); }
  DWORD AngleMenu() override { return Note(13); }
  DWORD ChapterMenu() override { return Note(14); }
  DWORD GetPosition(long&) override { return Note(15); }
  DWORD GetLength(long&) override { return Note(16); }
  DWORD GetNumChapters(DWORD t) override { return Note(17, long(t)); }
  DWORD GetChapter() override { return Note(18); }
  DWORD SetChapter(DWORD v) override { return Note(19, long(v)); }
  DWORD GetTitle() override { return Note(20); }
  DWORD SetTitle(DWORD v) override { return Note(21, long(v)); }
  DWORD GetAngle(DWORD*, DWORD*) override { return Note(22); }
  DWORD SetAngle(DWORD v) override { return Note(23, long(v)); }
  DWORD GetAudioLanguage(DWORD*, DWORD*, DWORD s) override { return Note(24, long(s)); }
  DWORD GetAudioStream(DWORD*, DWORD*) override { return Note(25); }
  DWORD SetAudioStream(DWORD v) override { return Note(26, long(v)); }
  DWORD SetAudioOutput(CAvDeck::DVD_AudioOutput_e o) override { return Note(27, o); }
  DWORD GetAudioOutput(CAvDeck::DVD_AudioOutput_e&) override { return Note(28); }
  // Taking 100 off leaves the slot itself, 29, as the enum value, so the pilot's answer differs
  // from the 0 it gives without an engine.
  CAvDeck::CC_Service_e GetClosedCaptionService() override { return CAvDeck::CC_Service_e(Note(29) - 100); }
  DWORD SetClosedCaptionService(CAvDeck::CC_Service_e s) override { return Note(30, s); }
  // 131 becomes true, which the table sees as 1 after its cast to DWORD.
  bool IsClosedCaptionsEnabled() override { return Note(31); }
  DWORD EnableClosedCaptions(bool on) override { return Note(32, on); }
  DWORD GetSubpicture(DWORD*, DWORD*, bool*) override { return Note(33); }
  DWORD SetSubpicture(DWORD n, bool) override { return Note(34, long(n)); }
  DWORD GetSubpictureLanguage(DWORD*, DWORD*, bool*, DWORD n) override { return Note(35, long(n)); }
  DWORD ToggleSubpicture() override { return Note(36); }
  bool IsSubpictureEnabled() override { return Note(37); }
  DWORD GetParentalSettings(DWORD&, char*, USHORT&) override { return Note(38); }
  DWORD SetParentalLevel(DWORD l) override { return Note(39, long(l)); }
  DWORD SetParentalPassword(const char*) override { return Note(40); }
  DWORD SetParentalCountry(USHORT c) override { return Note(41, c); }
  CAvDeck::DVDStates_e GetCurrentState() override { return CAvDeck::DVDStates_e(Note(42) - 100); }
  DWORD GetCurrentLocation(DWORD*, DWORD*, DWORD*, DWORD*) override { return Note(43); }
  int IsDriveControl() override { return int(Note(44)); }
  DWORD Eject(char d) override { return Note(45, d); }
  DWORD Eject() override { return Note(46); }
  bool IsDriveDoorOpen(char d) override { return Note(47, d); }
  bool IsDriveDoorOpen() override { return Note(48); }
  DWORD SetActiveDrive(char d) override { return Note(49, d); }
  // 150 - 100 + 'A' is 115, which still fits a signed char; 150 alone would not.
  char GetActiveDrive() override { return char(Note(50) - 100 + 'A'); }
  DWORD GetCurrentUOPS(CAvDeck::DVD_UOP_u&) override { return Note(51); }
  DWORD TimeShift(DWORD t, DWORD) override { return Note(52, long(t)); }
  void SetWndSize(int w, int) override { Note(53, w); }
  void MouseMove(POINT p) override { Note(54, p.x); }
  void MouseClick(POINT p) override { Note(55, p.x); }
  DWORD SelectButton(CAvDeck::DVDButtons_e b) override { return Note(56, b); }
  DWORD ActivateSelectedButton() override { return Note(57); }
  DWORD GetAudioCapabilities() override { return Note(58); }
  CAvDeck::DVDEngineType GetDecodeEngineType() override { return CAvDeck::DVDEngineType(Note(59) - 100); }
  DWORD GetNumTitles() override { return Note(60); }
  DWORD GetKaraokeMode(DWORD*, DWORD*) override { return Note(61); }
  DWORD SetKaraokeMode(DWORD m) override { return Note(62, long(m)); }
  DWORD DeviceChange(DWORD a, DWORD) override { return Note(63, long(a)); }

 private:
  Calls* c_;
};

class TestPilot : public CDvdPilot {
 public:
  explicit TestPilot(Calls* c) : CDvdPilot(nullptr, nullptr, nullptr), c_(c) {}
  // Ends the engine while the TestPilot part still exists. The log is declared before the pilot in
  // each test, so it is still there when the engine's destructor lowers the count.
  ~TestPilot() override { Terminate(); }

 protected:
  // The pilot takes ownership: the tests see the count fall to 0 after Terminate though nothing
  // here deletes the engine.
  CDvdEngine* NewEngine() override { return new RecordingEngine(c_); }

 private:
  Calls* c_;
};

// One row of the table: a call on the pilot and what must come of it in both states, without and
// with an engine.
struct Op {
  const char* name;
  std::function<DWORD(CDvdPilot&)> call;
  // kDvdFail in many rows. Calls that return a bool, an enum or a char give 0 here, and void calls
  // return a constant 7 in both answers, so for them just the log can tell the difference.
  DWORD noEngine;
  // Slots in the order called. Eject expects {5, 46}: the pilot calls Stop before it ejects.
  std::vector<int> slots;
  long arg;     // first argument the last slot receives
  DWORD answer; // with the engine
};

// Covers slots 2 to 63. Slots 0 and 1 have no row, because they are reached through Init and
// Terminate, which change whether there is an engine.
std::vector<Op> Ops() {
  using P = CDvdPilot;
  // Targets for output arguments. They are static because the lambdas run after Ops has returned,
  // and a lambda can use a static local without capturing it.
  static long l;
  static DWORD a, b, c, d;
  static bool f;
  static CAvDeck::DVD_AudioOutput_e out;
  static USHORT country;
  static char buf[8];
  static CAvDeck::DVD_UOP_u uops;
  const DWORD X = kDvdFail;
  auto s = [](int slot) { return DWORD(100 + slot); };
  return {
      {"Begin", [](P& p) { return p.Begin(1); }, X, {2}, 1, s(2)},
      {"End", [](P& p) { return p.End(); }, X, {3}, 0, s(3)},
      {"Play", [](P& p) { return p.Play(); }, X, {4}, 0, s(4)},
      {"Stop", [](P& p) { return p.Stop(); }, X, {5}, 0, s(5)},
      {"Pause", [](P& p) { return p.Pause(); }, X, {6}, 0, s(6)},
      {"FastForward", [](P& p) { return p.FastForward(); }, X, {7}, 0, s(7)},
      {"FastRewind", [](P& p) { return p.FastRewind(); }, X, {8}, 0, s(8)},
      {"NextChapter", [](P& p) { return p.NextChapter(); }, X, {9}, 0, s(9)},
      {"PrevChapter", [](P& p) { return p.PrevChapter(); }, X, {10}, 0, s(10)},
      {"Menu", [](P& p) { return p.Menu(); }, X, {11}, 0, s(11)},
      {"TitleMenu", [](P& p) { return p.TitleMenu(); }, X, {12}, 0, s(12)},
      {"AngleMenu", [](P& p) { return p.AngleMenu(); }, X, {13}, 0, s(13)},
      {"ChapterMenu", [](P& p) { return p.ChapterMenu(); }, X, {14}, 0, s(14)},
      {"GetPosition", [](P& p) { return p.GetPosition(l); }, X, {15}, 0, s(15)},
      {"GetLength", [](P& p) { return p.GetLength(l); }, X, {16}, 0, s(16)},
      {"GetNumChapters", [](P& p) { return p.GetNumChapters(2); }, X, {17}, 2, s(17)},
      {"GetChapter", [](P& p) { return p.GetChapter(); }, X, {18}, 0, s(18)},
      {"SetChapter", [](P& p) { return p.SetChapter(3); }, X, {19}, 3, s(19)},
      {"GetTitle", [](P& p) { return p.GetTitle(); }, X, {20}, 0, s(20)},
      {"SetTitle", [](P& p) { return p.SetTitle(2); }, X, {21}, 2, s(21)},
      {"GetNumTitles", [](P& p) { return p.GetNumTitles(); }, X, {60}, 0, s(60)},
      {"GetAngle", [](P& p) { return p.GetAngle(&a, &b); }, X, {22}, 0, s(22)},
      {"SetAngle", [](P& p) { return p.SetAngle(1); }, X, {23}, 1, s(23)},
      {"GetAudioLanguage", [](P& p) { return p.GetAudioLanguage(&a, &b, 1); }, X, {24}, 1, s(24)},
      {"GetAudioStream", [](P& p) { return p.GetAudioStream(&a, &b); }, X, {25}, 0, s(25)},
      {"SetAudioStream", [](P& p) { return p.SetAudioStream(1); }, X, {26}, 1, s(26)},
      {"SetAudioOutput", [](P& p) { return p.SetAudioOutput(CAvDeck::DVD_AudioOutput_StereoMono); }, X, {27}, 8, s(27)},
      {"GetAudioOutput", [](P& p) { return p.GetAudioOutput(out); }, X, {28}, 0, s(28)},
      {"GetClosedCaptionService", [](P& p) { return DWORD(p.GetClosedCaptionService()); }, 0, {29}, 0, 29},
      {"SetClosedCaptionService", [](P& p) { return p.SetClosedCaptionService(CAvDeck::CC_Service_CC1); }, X, {30}, 1, s(30)},
      {"IsClosedCaptionsEnabled", [](P& p) { return DWORD(p.IsClosedCaptionsEnabled()); }, 0, {31}, 0, 1},
      {"EnableClosedCaptions", [](P& p) { return p.EnableClosedCaptions(true); }, X, {32}, 1, s(32)},
      {"GetSubpicture", [](P& p) { return p.GetSubpicture(&a, &b, &f); }, X, {33}, 0, s(33)},
      {"SetSubpicture", [](P& p) { return p.SetSubpicture(2, true); }, X, {34}, 2, s(34)},
      {"GetSubpictureLanguage", [](P& p) { return p.GetSubpictureLanguage(&a, &b, &f, 3); }, X, {35}, 3, s(35)},
      {"ToggleSubpicture", [](P& p) { return p.ToggleSubpicture(); }, X, {36}, 0, s(36)},
      {"IsSubpictureEnabled", [](P& p) { return DWORD(p.IsSubpictureEnabled()); }, 0, {37}, 0, 1},
      {"GetParentalSettings", [](P& p) { return p.GetParentalSettings(a, buf, country); }, X, {38}, 0, s(38)},
      {"SetParentalLevel", [](P& p) { return p.SetParentalLevel(6); }, X, {39}, 6, s(39)},
      {"SetParentalPassword", [](P& p) { return p.SetParentalPassword("1"); }, X, {40}, 0, s(40)},
      {"SetParentalCountry", [](P& p) { return p.SetParentalCountry(81); }, X, {41}, 81, s(41)},
      {"GetCurrentState", [](P& p) { return DWORD(p.GetCurrentState()); }, 0, {42}, 0, 42},
      {"GetCurrentLocation", [](P& p) { return p.GetCurrentLocation(&a, &b, &c, &d); }, X, {43}, 0, s(43)},
      {"IsDriveControl", [](P& p) { return DWORD(p.IsDriveControl()); }, 0, {44}, 0, s(44)},
      {"Eject(drive)", [](P& p) { return p.Eject('E'); }, X, {5, 45}, 'E', s(45)},
      {"Eject", [](P& p) { return p.Eject(); }, X, {5, 46}, 0, s(46)},
      {"IsDriveDoorOpen(drive)", [](P& p) { return DWORD(p.IsDriveDoorOpen('E')); }, 0, {47}, 'E', 1},
      {"IsDriveDoorOpen", [](P& p) { return DWORD(p.IsDriveDoorOpen()); }, 0, {48}, 0, 1},
      {"SetActiveDrive", [](P& p) { return p.SetActiveDrive('F'); }, X, {49}, 'F', s(49)},
      {"GetActiveDrive", [](P& p) { return DWORD(p.GetActiveDrive()); }, 0, {50}, 0, 'A' + 50},
      {"GetCurrentUOPS", [](P& p) { return p.GetCurrentUOPS(uops); }, X, {51}, 0, s(51)},
      {"TimeShift", [](P& p) { return p.TimeShift(90, 1); }, X, {52}, 90, s(52)},
      {"SetWndSize", [](P& p) { p.SetWndSize(640, 480); return DWORD(7); }, 7, {53}, 640, 7},
      {"MouseMove", [](P& p) { p.MouseMove({5, 6}); return DWORD(7); }, 7, {54}, 5, 7},
      {"MouseClick", [](P& p) { p.MouseClick({8, 9}); return DWORD(7); }, 7, {55}, 8, 7},
      {"SelectButton", [](P& p) { return p.SelectButton(CAvDeck::DVD_Button_Left); }, X, {56}, 3, s(56)},
      {"ActivateSelectedButton", [](P& p) { return p.ActivateSelectedButton(); }, X, {57}, 0, s(57)},
      {"GetAudioCapabilities", [](P& p) { return p.GetAudioCapabilities(); }, 0, {58}, 0, s(58)},
      {"GetDecodeEngineType", [](P& p) { return DWORD(p.GetDecodeEngineType()); }, 0, {59}, 0, 59},
      {"GetKaraokeMode", [](P& p) { return p.GetKaraokeMode(&a, &b); }, X, {61}, 0, s(61)},
      {"SetKaraokeMode", [](P& p) { return p.SetKaraokeMode(2); }, X, {62}, 2, s(62)},
      {"DeviceChange", [](P& p) { return p.DeviceChange(0x8000, 0); }, X, {63}, 0x8000, s(63)},
  };
}

TEST(DvdPilot, EveryCallWithoutEngineAnswersItsFixedValueAndWithOneForwardsToItsSlot) {
  for (const Op& op : Ops()) {
    SCOPED_TRACE(op.name);
    // A fresh pilot and log for each row keep one operation's calls out of the next one's result.
    Calls calls;
    TestPilot pilot(&calls);
    EXPECT_EQ(op.call(pilot), op.noEngine);
    EXPECT_TRUE(calls.slots.empty());

    ASSERT_EQ(pilot.Init(), 1);
    // Init has logged slot 0. Without the clearing, Play would show {0, 4} instead of {4}.
    calls.slots.clear(), calls.args.clear();
    EXPECT_EQ(op.call(pilot), op.answer);
    EXPECT_EQ(calls.slots, op.slots);
    // Just the last call's argument is compared: for Eject('E') that is the 'E' of slot 45, not
    // the 0 logged by Stop.
    EXPECT_EQ(calls.args.back(), op.arg);

    EXPECT_EQ(pilot.Terminate(), 1);
    // Back to the fixed answer: after Terminate the pilot must behave as it did before Init.
    EXPECT_EQ(op.call(pilot), op.noEngine);
  }
}

TEST(DvdPilot, SecondInitEndsTheEarlierEngine) {
  Calls calls;
  {
    TestPilot pilot(&calls);
    ASSERT_EQ(pilot.Init(), 1);
    ASSERT_EQ(pilot.Init(), 1);
    // One alive after two were made means that the first was deleted, not merely terminated.
    EXPECT_EQ(calls.engines, 1);
    EXPECT_EQ(calls.slots, (std::vector<int>{0, 1, 0}));  // initialise, terminate, initialise
  }
  EXPECT_EQ(calls.engines, 0);
}

TEST(DvdPilot, TerminateTwiceAnswersOneBothTimes) {
  Calls calls;
  TestPilot pilot(&calls);
  pilot.Init();
  EXPECT_EQ(pilot.Terminate(), 1);
  // No engine is left to call, yet the answer is the same; the log checked below holds a single
  // slot 1.
  EXPECT_EQ(pilot.Terminate(), 1);
  EXPECT_EQ(calls.engines, 0);
  EXPECT_EQ(calls.slots, (std::vector<int>{0, 1}));
}

TEST(DvdPilot, OneOwnerPerEngine) {
  // Checked at compile time. Two pilots holding the same engine would each end and delete it.
  static_assert(!std::is_copy_constructible_v<CDvdPilot>);
  static_assert(!std::is_copy_assignable_v<CDvdPilot>);
}

TEST(DvdPilot, ExportsMakeAndFreeAPilot) {
  // No Init follows, so the pilot has no engine and Play gives the fixed failure value. The caller
  // holds the returned pointer until it hands it to DestroyDvdPilot.
  CDvdPilot* p = CreateDvdPilot(nullptr, nullptr, nullptr);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Play(), kDvdFail);
  DestroyDvdPilot(p);
  // Null is accepted, so a caller can free without checking first.
  DestroyDvdPilot(nullptr);
}

}  // namespace
