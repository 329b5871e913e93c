// The TV line's mute, the recording source and the mixer check box, against the in-memory
// mixer; "quellmix.ini" read back by Python's configparser.
#include <gtest/gtest.h>
#include <utime.h>

#include <sys/stat.h>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/common/mixer/mixer_lines.h"
#include "app/common/mixer/mixer_switch.h"
#include "platform/framework/app.h"
#include "platform/framework/dialog.h"
#include "platform/fs/ini.h"
#include "platform/mixer/memory_mixer.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using namespace plat::mixer;

const std::string kVideoJa = "\x83\x72\x83\x66\x83\x49";  // "ビデオ" in CP932

struct LineSpec {
  std::string name;
  DWORD channels = 2;
  DWORD muteFlags = MIXERCONTROL_CONTROLF_UNIFORM;
};

// Builds a card with one speakers destination and a mute control on each source. The mute values
// are left empty here; the mixer supplies them, as zeros in number with the channels, which is why
// the tests expect 0 on lines they never set.
Device Speakers(const std::vector<LineSpec>& lines) {
  Destination dst;
  dst.name = "Speakers";
  dst.componentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
  for (const LineSpec& l : lines) {
    Line line{l.name, l.name, MIXERLINE_COMPONENTTYPE_SRC_ANALOG, l.channels, {}};
    line.controls.push_back({MIXERCONTROL_CONTROLTYPE_MUTE, l.muteFlags, "Mute", {}, {}, {}});
    dst.sources.push_back(line);
  }
  return {"card", {dst}};
}

// Puts a list control straight on a recording destination that has no source lines. The values run
// item by item and, within an item, channel by channel; a uniform control has one value for an
// item whatever the channel count.
Device Recording(DWORD type, DWORD flags, DWORD channels, std::vector<std::string> items, std::vector<LONG> values) {
  Destination dst;
  dst.name = "Recording";
  dst.componentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
  dst.channels = channels;
  dst.controls.push_back({type, flags, "Source", std::move(items), std::move(values), {}});
  return {"card", {dst}};
}

// The first mute value of each speakers source.
std::vector<LONG> Mutes() {
  // Reads the first device and its first destination, so a memory mixer with at least one device
  // must be in place. A mute without values, as on a line with no channels, shows as -1 to tell it
  // from an unmuted 0.
  std::vector<LONG> out;
  std::vector<Device> devices = MixerDevices();
  for (const Line& l : devices[0].destinations[0].sources)
    out.push_back(l.controls[0].values.empty() ? -1 : l.controls[0].values[0]);
  return out;
}

class MixerLinesTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    fw::RegisterFrameworkClasses();
    app_ = std::make_unique<CWinApp>("mixer test");
    ASSERT_TRUE(main_.CreateEx(0, fw::kDialogClass, "main", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    // SetMixerLineMute needs the thread's main window, so the application has to know it before a
    // test body runs.
    app_->m_pMainWnd = &main_;
  }
  void TearDown() override {
    // Undone in reverse: the application forgets the window before it is destroyed, and the system
    // mixer is put back so that no later test meets this one's card.
    app_->m_pMainWnd = nullptr;
    main_.DestroyWindow();
    app_.reset();
    UseSystemMixer();
    MachineRootTest::TearDown();
  }
  std::string IniPath() { return path("drives/c/Windows/quellmix.ini"); }
  std::optional<std::string> Recorded() {
    struct stat st;
    // The file's existence is tested first, because the profile read answers its empty default
    // both for a missing file and for a missing key. A missing file gives nullopt, which is how a
    // case states that nothing was written.
    if (stat(IniPath().c_str(), &st) != 0) return std::nullopt;
    return plat::fs::GetPrivateProfileString("Audio", "UnMute Device", "", "quellmix.ini", 127);
  }
  static void Pump() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }

  std::unique_ptr<CWinApp> app_;
  CWnd main_;
};

struct MuteCase {
  const char* what;
  std::vector<LineSpec> lines;  // empty: no mixer device at all
  std::string name;
  std::vector<LONG> mutes;  // after muting
  std::optional<std::string> recorded;
};

// Each case mutes and compares both the card and the recorded name, then unmutes where a line had
// been set. "TV" against the lines "tv" and "Video" mutes the second, since the name must match
// byte for byte.
TEST_F(MixerLinesTest, MuteSetsTheNamedLineElseVideoAndRecordsOnlyALineItSet) {
  const MuteCase cases[] = {
      {"name found", {{"Video"}, {"TV"}, {"CD"}}, "TV", {0, 1, 0}, "TV"},
      {"falls back to Video", {{"CD"}, {"Video"}}, "TV", {0, 1}, "Video"},
      {"exact bytes only", {{"tv"}, {"Video"}}, "TV", {0, 1}, "Video"},
      {"nothing found", {{"CD"}, {"Line"}}, "TV", {0, 0}, std::nullopt},
      {"no mixer", {}, "TV", {}, std::nullopt},
      {"line without channels", {{"TV", 0, 0}, {"Video"}}, "TV", {-1, 1}, "Video"},
  };
  for (const MuteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this a case would see the name recorded by the one before it: "nothing found" would
    // read "Video" instead of nullopt.
    std::remove(IniPath().c_str());
    UseMemoryMixer(c.lines.empty() ? std::vector<Device>{} : std::vector<Device>{Speakers(c.lines)});
    SetMixerLineMute(c.name.c_str(), 1);
    // Mutes takes the first device, which the case without a mixer does not have.
    if (!c.lines.empty()) {
      EXPECT_EQ(Mutes(), c.mutes);
    }
    EXPECT_EQ(Recorded(), c.recorded);
    if (!c.lines.empty() && c.recorded) {
      SetMixerLineMute(c.name.c_str(), 0);
      // The expected state after unmuting comes from the muted one: {0, 1, 0} becomes {0, 0, 0},
      // and the -1 of a line without channels stays.
      std::vector<LONG> unmuted = c.mutes;
      for (LONG& m : unmuted)
        if (m == 1) m = 0;
      EXPECT_EQ(Mutes(), unmuted);
    }
  }
  // Nothing is compared afterwards; the null name passes when the call returns.
  SetMixerLineMute(nullptr, 1);  // does nothing
}

TEST_F(MixerLinesTest, FileAlreadyNamingTheLineIsNotWritten) {
  UseMemoryMixer({Speakers({{"Video"}})});
  plat::testing::WriteFile(IniPath(), "[Audio]\r\nUnMute Device=Video\r\n");
  // The file's time is set back so that a rewrite, even one with the same bytes, would show as a
  // newer time.
  utimbuf old{946684800, 946684800};
  ASSERT_EQ(utime(IniPath().c_str(), &old), 0);
  // "TV" is not on the card, so the fallback "Video" is muted. The file already names that line,
  // not the requested one, and must therefore stay untouched.
  SetMixerLineMute("TV", 1);
  EXPECT_EQ(Mutes(), (std::vector<LONG>{1}));
  struct stat st;
  ASSERT_EQ(stat(IniPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 946684800);
}

// Another program's reader: the file is a plain INI file in CP932.
TEST_F(MixerLinesTest, IniFileReadsBackWithConfigparser) {
  UseMemoryMixer({DefaultCard()});
  // The file starts with another line's name, which forces a write, and with a foreign section,
  // which that write has to preserve.
  plat::testing::WriteFile(IniPath(), "[Other]\r\nkey=1\r\n[Audio]\r\nUnMute Device=CD\r\n");
  SetMixerLineMute(kVideoJa.c_str(), 1);
  EXPECT_EQ(Mutes(), (std::vector<LONG>{1, 0, 0}));
  std::string out = path("value.txt");
  // The script gets both paths as arguments and writes its result as UTF-8, so it can be compared
  // with a plain literal. configparser ignores the case of keys, so this checks the encoding and
  // the structure but not the key's spelling.
  std::string cmd =
      "python3 -c \"import configparser,sys; c=configparser.ConfigParser(); "
      "c.read(sys.argv[1], encoding='cp932'); "
      "open(sys.argv[2],'w',encoding='utf-8')"
      ".write(c['Audio']['UnMute Device'] + '|' + c['Other']['key'])\" '" +
      IniPath() + "' '" + out + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(plat::testing::ReadFile(out), "ビデオ|1");
}

struct RecordCase {
  const char* what;
  DWORD type;
  DWORD flags;
  DWORD channels;
  std::vector<std::string> items;
  std::vector<LONG> before;
  std::string name;
  std::vector<LONG> after;
};

// Each case gives the values before and after. In the per-channel case {1, 1, 0, 0, 0, 1} has
// "Video" on in both channels and "B" in the second; choosing "A" must clear them all and give {0,
// 0, 1, 1, 0, 0}. A multiple-choice list only gains items: "B" stays on beside "Video" and "A".
// When neither name is listed the old choice remains.
TEST_F(MixerLinesTest, RecordingLineLeavesOneItemInASingleChoiceList) {
  const DWORD mux = MIXERCONTROL_CONTROLTYPE_MUX, single = MIXERCONTROL_CONTROLTYPE_SINGLESELECT;
  const DWORD mixer = MIXERCONTROL_CONTROLTYPE_MIXER, uniform = MIXERCONTROL_CONTROLF_UNIFORM;
  const RecordCase cases[] = {
      {"mux: the name wins over Video", mux, uniform, 2, {"Video", "A", "B"}, {0, 0, 1}, "A", {0, 1, 0}},
      {"mux: Video", mux, uniform, 2, {"Video", "A", "B"}, {0, 1, 0}, "Video", {1, 0, 0}},
      {"mux: missing name, Video", mux, uniform, 2, {"B", "Video", "A"}, {1, 0, 0}, "Z", {0, 1, 0}},
      {"mux: neither listed", mux, uniform, 2, {"A", "B"}, {0, 1}, "Z", {0, 1}},
      {"single select per channel", single, 0, 2, {"Video", "A", "B"}, {1, 1, 0, 0, 0, 1}, "A", {0, 0, 1, 1, 0, 0}},
      {"multiple choice: name and Video", mixer, uniform, 2, {"Video", "A", "B"}, {0, 0, 1}, "A", {1, 1, 1}},
      {"multiple choice: Video only", mixer, uniform, 2, {"Video", "A", "B"}, {0, 0, 0}, "Video", {1, 0, 0}},
      {"line without channels", mux, 0, 0, {"Video", "A"}, {}, "A", {}},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    UseMemoryMixer({Recording(c.type, c.flags, c.channels, c.items, c.before)});
    SelectRecordingLine(c.name.c_str());
    EXPECT_EQ(MixerDevices()[0].destinations[0].controls[0].values, c.after);
  }
}

TEST_F(MixerLinesTest, RecordingLineIsSelectedOnEveryDevice) {
  Device a = Recording(MIXERCONTROL_CONTROLTYPE_MUX, MIXERCONTROL_CONTROLF_UNIFORM, 2, {"Video", "A"}, {0, 1});
  // A card without a recording destination stands between the two others, so the search has to go
  // on past it.
  Device b = Speakers({{"Video"}});
  // "Video" is item 1 here and item 0 on the first card, so an index found on one device would be
  // wrong on the next.
  Device c = Recording(MIXERCONTROL_CONTROLTYPE_MUX, MIXERCONTROL_CONTROLF_UNIFORM, 2, {"A", "Video"}, {1, 0});
  UseMemoryMixer({a, b, c});
  SelectRecordingLine("Video");
  auto devices = MixerDevices();
  EXPECT_EQ(devices[0].destinations[0].controls[0].values, (std::vector<LONG>{1, 0}));
  EXPECT_EQ(devices[2].destinations[0].controls[0].values, (std::vector<LONG>{0, 1}));
}

// The check box follows the control: the user's clicks, and changes made through another handle.
TEST_F(MixerLinesTest, SwitchMirrorsTheControl) {
  UseMemoryMixer({Speakers({{"Video"}, {"TV"}})});
  CMixerSwitch box;
  ASSERT_TRUE(box.Create("", WS_CHILD, CRect(0, 0, 20, 20), &main_, 0));
  // Item 5 does not exist, but a mute is a switch-class control, for which Init uses item 0 and
  // ignores the argument.
  ASSERT_TRUE(box.Init(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, "TV", MIXERCONTROL_CONTROLTYPE_MUTE, 5));
  EXPECT_TRUE(box.IsWindowEnabled());
  EXPECT_EQ(box.SendMessage(BM_GETCHECK), BST_UNCHECKED);
  // The point lies inside the 20 by 20 box. Releasing the button there makes the click that
  // reaches OnClicked by way of main_.
  box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));  // the parent reflects the click
  box.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(box.SendMessage(BM_GETCHECK), BST_CHECKED);
  EXPECT_EQ(Mutes(), (std::vector<LONG>{0, 1}));
  EXPECT_EQ(box.SetState(0), 1);
  EXPECT_EQ(box.SendMessage(BM_GETCHECK), BST_UNCHECKED);

  HMIXER other = nullptr;
  ASSERT_EQ(mixerOpen(&other, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  MIXERCONTROL mute{};
  // The line ID has to be that of "TV", the line the box is bound to, or the box would rightly
  // ignore the change.
  MIXERLINECONTROLS lc{sizeof lc, 1u << 16, {MIXERCONTROL_CONTROLTYPE_MUTE}, 1, sizeof mute, &mute};
  ASSERT_EQ(mixerGetLineControls(other, &lc, MIXER_GETLINECONTROLSF_ONEBYTYPE), MMSYSERR_NOERROR);
  LONG one = 1;
  // The mute is uniform, so one channel and one value cover the whole line.
  MIXERCONTROLDETAILS d{sizeof d, mute.dwControlID, 1, {}, sizeof one, &one};
  ASSERT_EQ(mixerSetControlDetails(other, &d, MIXER_SETCONTROLDETAILSF_VALUE), MMSYSERR_NOERROR);
  // The change notice waits in the message queue; until it is dispatched the box still shows the
  // old state.
  Pump();
  EXPECT_EQ(box.SendMessage(BM_GETCHECK), BST_CHECKED);
  mixerClose(other);
  box.DestroyWindow();
  // The control's last value was 1, so the 0 shows that the box is unbound and not that it read an
  // unmuted line.
  EXPECT_EQ(box.SetState(1), 0);  // closed with its window
}

struct SwitchInitCase {
  const char* what;
  DWORD controlType;
  int item;
  bool bound;
};

TEST_F(MixerLinesTest, SwitchBindsListItemsWithinRangeOnly) {
  // Item 1, "A", is the selected one, so a box bound to it must come up checked.
  Device card = Recording(MIXERCONTROL_CONTROLTYPE_MUX, MIXERCONTROL_CONTROLF_UNIFORM, 2, {"Video", "A"}, {0, 1});
  // The mux on a source line, since the switch binds source lines.
  Line src{"Rec", "Rec", MIXERLINE_COMPONENTTYPE_SRC_ANALOG, 2, card.destinations[0].controls};
  card.destinations[0].controls.clear();
  card.destinations[0].sources = {src};
  UseMemoryMixer({card});
  // The list has items 0 and 1, which makes 2 the first number out of range. The fourth type is
  // refused by its class before a mixer is opened; the mute passes that test and fails only in
  // CMixerBase::Init, as the card has none.
  const SwitchInitCase cases[] = {
      {"item 1", MIXERCONTROL_CONTROLTYPE_MUX, 1, true},
      {"item past the end", MIXERCONTROL_CONTROLTYPE_MUX, 2, false},
      {"negative item", MIXERCONTROL_CONTROLTYPE_MUX, -1, false},
      {"not a switch or list", 0x50030000, 0, false},
      {"no such control", MIXERCONTROL_CONTROLTYPE_MUTE, 0, false},
  };
  for (const SwitchInitCase& c : cases) {
    SCOPED_TRACE(c.what);
    CMixerSwitch box;
    ASSERT_TRUE(box.Create("", WS_CHILD, CRect(0, 0, 20, 20), &main_, 0));
    EXPECT_EQ(bool(box.Init(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, "Rec", c.controlType, c.item)), c.bound);
    // Init disables the box before its checks, so each failure leaves it disabled.
    EXPECT_EQ(bool(box.IsWindowEnabled()), c.bound);
    if (c.bound) {
      EXPECT_EQ(box.SendMessage(BM_GETCHECK), BST_CHECKED);
    }
  }
  // Create was not called, so Init stops at the missing window handle.
  CMixerSwitch windowless;
  EXPECT_FALSE(windowless.Init(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, "Rec", MIXERCONTROL_CONTROLTYPE_MUX, 0));
}

}  // namespace
