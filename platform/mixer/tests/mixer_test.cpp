/*
 * Drives the mixer calls against cards built in memory, so that what they return can be checked
 * without sound hardware. The tests share one pattern: install a card with UseMemoryMixer, open a
 * handle, find a line and then a control by type, and use the control's id to read or write
 * details. The mixer in use is shared by the whole process, so the fixture installs a default card
 * before each test and puts the system mixer back afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/mixer/memory_mixer.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using namespace plat::mixer;

// Tests that need another card call UseMemoryMixer again, which replaces the one installed here.
class MixerTest : public plat::testing::MachineRootTest {
 protected:
  // The base fixture is set up first and torn down last, so the mixer is switched only while the
  // base fixture is in place.
  void SetUp() override {
    MachineRootTest::SetUp();
    UseMemoryMixer({DefaultCard()});
  }
  void TearDown() override {
    UseSystemMixer();
    MachineRootTest::TearDown();
  }
};

// Finds the control of the given type on a line. A failed lookup is recorded with EXPECT because
// gtest's ASSERT macros cannot be used in a function that returns a value; the caller goes on with
// whatever `c` then holds.
MIXERCONTROL ControlOf(HMIXER m, DWORD lineId, DWORD type) {
  MIXERCONTROL c{};
  // The braces around `type` fill the union through its first member, dwControlID; with ONEBYTYPE
  // the same storage is read as dwControlType.
  MIXERLINECONTROLS lc{sizeof lc, lineId, {type}, 1, sizeof c, &c};
  EXPECT_EQ(mixerGetLineControls(m, &lc, MIXER_GETLINECONTROLSF_ONEBYTYPE), MMSYSERR_NOERROR);
  return c;
}

TEST_F(MixerTest, DefaultCardHasTheSpeakersSourcesAndTheRecordingMux) {
  ASSERT_EQ(mixerGetNumDevs(), 1u);
  MIXERCAPS caps{};
  ASSERT_EQ(mixerGetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
  EXPECT_EQ(caps.cDestinations, 2u);
  HMIXER m = nullptr;
  ASSERT_EQ(mixerOpen(&m, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);

  MIXERLINE dst{};
  dst.cbStruct = sizeof dst;
  dst.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
  ASSERT_EQ(mixerGetLineInfo(m, &dst, MIXER_GETLINEINFOF_COMPONENTTYPE), MMSYSERR_NOERROR);
  ASSERT_EQ(dst.cConnections, 3u);
  std::vector<std::string> names;
  // Source numbers start at 0 within their destination, so cConnections is the loop's bound.
  for (DWORD i = 0; i < dst.cConnections; ++i) {
    MIXERLINE src{};
    src.cbStruct = sizeof src;
    src.dwDestination = dst.dwDestination;
    src.dwSource = i;
    ASSERT_EQ(mixerGetLineInfo(m, &src, MIXER_GETLINEINFOF_SOURCE), MMSYSERR_NOERROR);
    names.push_back(src.szName);
    EXPECT_EQ(ControlOf(m, src.dwLineID, MIXERCONTROL_CONTROLTYPE_MUTE).dwControlType, MIXERCONTROL_CONTROLTYPE_MUTE);
  }
  // Names are compared byte for byte and in source order, so reordering the default card's sources
  // fails here too.
  EXPECT_EQ(names, (std::vector<std::string>{"\x83\x72\x83\x66\x83\x49", "CD", "Line"}));

  MIXERLINE in{};
  in.cbStruct = sizeof in;
  in.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
  ASSERT_EQ(mixerGetLineInfo(m, &in, MIXER_GETLINEINFOF_COMPONENTTYPE), MMSYSERR_NOERROR);
  MIXERCONTROL mux = ControlOf(m, in.dwLineID, MIXERCONTROL_CONTROLTYPE_MUX);
  ASSERT_EQ(mux.cMultipleItems, 3u);
  EXPECT_TRUE(mux.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE);
  MIXERCONTROLDETAILS_LISTTEXT texts[3]{};
  // The empty braces only zero the union; the item count is set by name on the next line, because
  // the union's first member is the window handle. Three items of one channel need three LISTTEXT
  // records.
  MIXERCONTROLDETAILS d{sizeof d, mux.dwControlID, 1, {}, sizeof texts[0], texts};
  d.cMultipleItems = 3;
  ASSERT_EQ(mixerGetControlDetails(m, &d, MIXER_GETCONTROLDETAILSF_LISTTEXT), MMSYSERR_NOERROR);
  EXPECT_STREQ(texts[2].szName, "Line");
  EXPECT_EQ(mixerClose(m), MMSYSERR_NOERROR);
  // The first close ended the handle, so a second one must be refused.
  EXPECT_EQ(mixerClose(m), MMSYSERR_INVALHANDLE);
}

// A change reaches the callback window of every open handle of the device, once, and only
// when a value changed; one channel written sets them all.
TEST_F(MixerTest, WriteSetsEveryChannelAndPostsTheChangeNotice) {
  // Two channels and a control without flags give the mute one value per channel.
  Line line{"Video", "Video", MIXERLINE_COMPONENTTYPE_SRC_ANALOG, 2, {}};
  line.controls.push_back({MIXERCONTROL_CONTROLTYPE_MUTE, 0, "Mute", {}, {}, {}});
  Destination dst;
  dst.componentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
  dst.sources = {line};
  UseMemoryMixer({{"card", {dst}}});

  WNDCLASS wc;
  wc.lpszClassName = "MixerTestWnd";
  std::vector<MSG> got;
  // Only change notices are kept; other window messages would upset the count below.
  wc.lpfnWndProc = [&got](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    if (msg == MM_MIXM_CONTROL_CHANGE) got.push_back(MSG{h, msg, wp, lp, 0, {}});
    return DefWindowProc(h, msg, wp, lp);
  };
  RegisterClass(&wc);
  HWND w = CreateWindowEx(0, "MixerTestWnd", "", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
  HMIXER watcher = nullptr, writer = nullptr;
  // Only the watcher names a window. The change is made through the other handle, which shows that
  // notices go by device and not by the handle that wrote.
  ASSERT_EQ(mixerOpen(&watcher, 0, DWORD_PTR(w), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
  ASSERT_EQ(mixerOpen(&writer, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  MIXERCONTROL mute = ControlOf(writer, 0, MIXERCONTROL_CONTROLTYPE_MUTE);

  LONG one = 1;
  MIXERCONTROLDETAILS d{sizeof d, mute.dwControlID, 1, {}, sizeof one, &one};
  ASSERT_EQ(mixerSetControlDetails(writer, &d, MIXER_SETCONTROLDETAILSF_VALUE), MMSYSERR_NOERROR);
  // The second, identical write changes nothing, so it must not add a notice.
  ASSERT_EQ(mixerSetControlDetails(writer, &d, MIXER_SETCONTROLDETAILSF_VALUE), MMSYSERR_NOERROR);
  // Notices are posted, not sent, so the window procedure sees them only once the queue is pumped.
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].lParam, LPARAM(mute.dwControlID));
  EXPECT_EQ(got[0].wParam, WPARAM(watcher));
  // Looks at the stored card itself: one value was written and both channels hold it.
  EXPECT_EQ(MixerDevices()[0].destinations[0].sources[0].controls[0].values, (std::vector<LONG>{1, 1}));

  LONG both[2] = {};
  d = {sizeof d, mute.dwControlID, 2, {}, sizeof both[0], both};
  ASSERT_EQ(mixerGetControlDetails(watcher, &d, MIXER_GETCONTROLDETAILSF_VALUE), MMSYSERR_NOERROR);
  EXPECT_EQ(both[1], 1);
  // Three channels are more than the line's two, so the call is refused.
  d.cChannels = 3;
  EXPECT_EQ(mixerGetControlDetails(watcher, &d, MIXER_GETCONTROLDETAILSF_VALUE), MMSYSERR_INVALPARAM);
  mixerClose(watcher);
  mixerClose(writer);
  DestroyWindow(w);
}

// A line without channels has no values for a control that is not uniform: details are refused.
TEST_F(MixerTest, ZeroChannelLineRefusesDetails) {
  Line line{"Video", "Video", MIXERLINE_COMPONENTTYPE_SRC_ANALOG, 0, {}};
  line.controls.push_back({MIXERCONTROL_CONTROLTYPE_MUTE, 0, "Mute", {}, {}, {}});
  Destination dst;
  dst.componentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
  dst.sources = {line};
  UseMemoryMixer({{"card", {dst}}});
  HMIXER m = nullptr;
  ASSERT_EQ(mixerOpen(&m, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  // The control can still be looked up by type; only its details are refused.
  MIXERCONTROL mute = ControlOf(m, 0, MIXERCONTROL_CONTROLTYPE_MUTE);
  LONG v = 1;
  // Neither asking for no channels nor for the single-channel shorthand may get through.
  for (DWORD channels : {0u, 1u}) {
    MIXERCONTROLDETAILS d{sizeof d, mute.dwControlID, channels, {}, sizeof v, &v};
    EXPECT_EQ(mixerGetControlDetails(m, &d, MIXER_GETCONTROLDETAILSF_VALUE), MMSYSERR_INVALPARAM);
    EXPECT_EQ(mixerSetControlDetails(m, &d, MIXER_SETCONTROLDETAILSF_VALUE), MMSYSERR_INVALPARAM);
  }
  mixerClose(m);
}

// Without a card (this machine, CI) the system mixer is the stand-in card; with one, its lines.
TEST_F(MixerTest, SystemMixerAlwaysHasADevice) {
  // Replaces the default card from SetUp. The test asks for at least one device, since a machine
  // may have several cards.
  UseSystemMixer();
  EXPECT_GE(mixerGetNumDevs(), 1u);
}

}  // namespace
