/*
 * Checks the pane's rules as plain functions, with no window, engine or clock: facts go in, a
 * decision comes out. The larger tests are tables in which a row holds the inputs first and the
 * expected outcome after them, and a loop builds fresh input for each row. SCOPED_TRACE names the
 * row, so a failure can be found in the table. Button states are folded into one string per row to
 * keep that table readable. The layout test instead works out its coordinates from the pane size
 * and the picture rectangle.
 */
#include "app/screens/video/tv/tv_rules.h"

#include <gtest/gtest.h>

#include "include/avdeck.h"

namespace video::tv {
namespace {

TEST(TvPaneState, FromModeStatusAndSpeed) {
  // The first five values are inputs, among them the state and speed index held before the call;
  // the last four are what DecideState must return.
  struct Case {
    int mode, status;
    double speed;
    int stateBefore, indexBefore;
    int state, index;
    bool recording, backToNormal;
  };
  // The index held before matters. Speed 1.0 with index 3 before gives index 1 and raises
  // backToNormal, while 1.0 with index 1 before raises nothing. Speed 1.7 fits none of the steps,
  // so index 3 stays 3.
  const Case cases[] = {
      // Status -> state for the TV modes.
      {0, kStatusStopped, 1.0, 2, 1, kStateStopped, 1, false, false},
      {0, kStatusPlaying, 1.0, 1, 1, kStatePlaying, 1, false, false},
      {0, kStatusFastForward, 1.0, 2, 1, kStateFastForward, 1, false, false},
      {0, kStatusRewind, 1.0, 2, 1, kStateRewind, 1, false, false},
      {0, kStatusPaused, 1.0, 2, 1, kStatePaused, 1, false, false},
      {0, kStatusPreview, 1.0, 1, 1, kStatePreview, 1, false, false},
      {2, kStatusRecording, 1.0, 2, 1, kStateRecordingOnly, 1, true, false},
      {1, kStatusIdle, 1.0, 2, 1, kStateStopped, 1, false, false},
      // A status above 7 keeps the state.
      {0, 9, 1.0, 4, 1, 4, 1, false, false},
      // The mode itself is the status above mode 3.
      {5, 0, 1.0, 1, 1, kStatePreview, 1, false, false},
      // Speeds while playing: the index follows the engine; back to 1 raises the flag.
      {0, kStatusPlaying, 1.2, 2, 1, kStatePlaying, 2, false, false},
      {0, kStatusPlaying, 2.5, 2, 1, kStatePlaying, 3, false, false},
      {0, kStatusPlaying, 1.0, 2, 3, kStatePlaying, 1, false, true},
      {0, kStatusPlaying, 1.7, 2, 3, kStatePlaying, 3, false, false},
      // Recording while playing.
      {2, kStatusPlaying, 1.0, 1, 1, kStatePlaying, 1, true, false},
      // Not playing: the index is kept.
      {0, kStatusPaused, 1.0, 2, 2, kStatePaused, 2, false, false},
  };
  for (const Case& c : cases) {
    // Built anew for each row, so nothing carries over. The second and third speeds keep their
    // defaults here.
    StateInput in;
    in.mode = c.mode;
    in.status = c.status;
    in.speed = c.speed;
    in.state = c.stateBefore;
    in.speedIndex = c.indexBefore;
    const StateOutcome out = DecideState(in);
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " status " << c.status << " speed " << c.speed);
    EXPECT_EQ(out.state, c.state);
    EXPECT_EQ(out.speedIndex, c.index);
    EXPECT_EQ(out.recording, c.recording);
    EXPECT_EQ(out.backToNormal, c.backToNormal);
  }
  // Equal speeds 2 and 3 leave the index alone.
  StateInput same;
  // Speed 1.5 equals both steps, so it cannot tell index 2 from 3; the index held before, 2, has
  // to survive.
  same.status = kStatusPlaying, same.speed = 1.5, same.speed2 = 1.5, same.speed3 = 1.5, same.speedIndex = 2;
  EXPECT_EQ(DecideState(same).speedIndex, 2);
  // The mode chooses where the status is read from. Mode 4 is its own status, the same rule the
  // mode 5 row above depends on.
  EXPECT_EQ(StatusSourceOf(kVcrModeFile), StatusSource::kFile);
  EXPECT_EQ(StatusSourceOf(kVcrModeRecording), StatusSource::kTv);
  EXPECT_EQ(StatusSourceOf(4), StatusSource::kMode);
}

TEST(TvPaneState, PlayStateNotices) {
  // Five inputs, then seven expected flags and the text. The flags stand in the order of the
  // checks in the loop below.
  struct Case {
    WPARAM code;
    LPARAM detail;
    bool recording, dvd, restart;
    bool continueRec, play, stopRec, restartTimers, giveName, noSignal, update;
    const char* text;
  };
  // Code 0 splits on the detail: a segment end continues or replays without touching the buttons
  // or text, while another stop shows its text and updates the buttons.
  const Case cases[] = {
      // Segment end: a recording goes on in a new file; idle it plays again.
      {0, kPlayStateSegmentEnded, true, false, false, true, false, false, false, false, false, false, ""},
      {0, kPlayStateSegmentEnded, false, false, false, false, true, false, false, false, false, false, ""},
      // Another stop ends a DVD recording, restarts the timers when asked.
      {0, 0, true, true, false, false, false, true, false, false, false, true, "停止"},
      {0, 0, false, false, true, false, false, false, true, false, false, true, "停止"},
      {1, 0, true, false, false, false, false, false, false, false, false, true, "録画"},
      {1, 0, false, false, false, false, false, false, false, false, false, true, "再生"},
      {2, 0, false, false, false, false, false, false, false, false, false, true, "一時停止"},
      {3, 0, false, false, false, false, false, false, false, false, false, true, "早送り"},
      {4, 0, false, false, false, false, false, false, false, false, false, true, "巻戻し"},
      {5, 0, false, false, false, false, false, false, false, false, false, true, ""},
      // No signal: while recording the engine gets a file name and the buttons stay.
      {6, 0, true, false, false, false, false, false, false, true, true, false, ""},
      {6, 0, false, false, false, false, false, false, false, false, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " detail " << c.detail << " rec " << c.recording);
    // The braces fill the input by position. Three of the fields are bools in a row, so swapping
    // two in the struct would still compile and quietly change what is tested.
    const PlayStateReaction r = ReactToPlayState({c.code, c.detail, c.recording, c.dvd, c.restart});
    EXPECT_EQ(r.continueRecording, c.continueRec);
    EXPECT_EQ(r.play, c.play);
    EXPECT_EQ(r.stopRecording, c.stopRec);
    EXPECT_EQ(r.restartTimers, c.restartTimers);
    EXPECT_EQ(r.giveFileName, c.giveName);
    EXPECT_EQ(r.noSignal, c.noSignal);
    EXPECT_EQ(r.updateButtons, c.update);
    EXPECT_EQ(r.text, c.text);
  }
  // The seconds value is separate from the table: a pause gives 0, fast forward gives 3.
  EXPECT_EQ(ReactToPlayState({2, 0, false, false, false}).seconds, 0);
  EXPECT_EQ(ReactToPlayState({3, 0, false, false, false}).seconds, 3);
}

// One row per state: enabled (E), shown and enabled (S), hidden (-), pressed (P), off (.).
std::string Row(const ButtonMatrix& m) {
  // The order of the tests decides the letter: hidden wins over pressed, and pressed over enabled.
  // A P therefore does not say whether the button is also enabled.
  auto c = [](const ControlState& s) { return !s.visible ? '-' : s.pressed ? 'P' : s.enabled ? 'E' : '.'; };
  std::string r;
  // This order fixes what each position in the expected strings means: five transport buttons,
  // three speeds, three seek controls, then channel up, channel down and voice, 14 in all.
  for (const ControlState* s :
       {&m.play, &m.stop, &m.record, &m.fastForward, &m.rewind, &m.speed[0], &m.speed[1], &m.speed[2], &m.seekBar,
        &m.seekEarlier, &m.seekLater, &m.channelUp, &m.channelDown, &m.voice})
    r += c(*s);
  return r;
}

TEST(TvPaneButtons, EnableMatrixPerState) {
  struct Case {
    int state;
    bool timeShift, recording, dvdMode, liveEdge, bufferStart;
    const char* row;  // play stop rec ff fr s1 s2 s3 bar prev next up down voice
  };
  // Compare the playing rows: at the live edge the fourth letter turns from E to a dot, so fast
  // forward is off. At the start of the buffer the fifth does, so rewind is off. A DVD recording
  // that is playing gives the same row as recording only.
  const Case cases[] = {
      {kStateUnknown, false, false, false, false, false, "........---..."},
      {kStateStopped, false, false, false, false, false, "E.E..P..---EEE"},
      {kStatePlaying, false, false, false, false, false, "PEEEEPEEEEEEEE"},
      {kStatePlaying, false, false, false, true, false, "PEE.EPEEEEEEEE"},
      {kStatePaused, false, false, false, false, true, "EEEE.PEEEEEEEE"},
      {kStateFastForward, false, false, false, false, false, "EEEPEPEEEEEEEE"},
      {kStateRewind, false, false, false, false, false, "EEEEPPEEEEEEEE"},
      {kStateRecordingOnly, false, true, false, false, false, ".EE.....---EEE"},
      {kStatePlaying, false, true, true, false, false, ".EE.....---EEE"},
      {kStatePreview, true, false, false, false, false, ".EE.....---EEE"},
      {kStatePreview, false, false, false, false, false, "........---EEE"},
  };
  for (const Case& c : cases) {
    ButtonFacts f;
    f.state = c.state, f.timeShift = c.timeShift, f.recording = c.recording, f.dvdRecordMode = c.dvdMode;
    // Active and speed index 1 are fixed for all rows, which is why the sixth letter is P wherever
    // a speed is shown as pressed.
    f.atLiveEdge = c.liveEdge, f.atBufferStart = c.bufferStart, f.active = true, f.speedIndex = 1;
    SCOPED_TRACE(testing::Message() << "state " << c.state);
    EXPECT_EQ(Row(DecideButtons(f)), c.row);
  }
  // Default facts, with no state set, must already ask for the lag text to be cleared.
  ButtonFacts idle;
  EXPECT_TRUE(DecideButtons(idle).clearLag);
  idle.state = kStateRecordingOnly;
  EXPECT_TRUE(DecideButtons(idle).clearTexts);
  ButtonFacts shown;
  shown.state = kStatePlaying;
  // The index counts from 1 and the array from 0, so index 3 presses speed[2].
  shown.speedIndex = 3;
  EXPECT_TRUE(DecideButtons(shown).speed[2].pressed);
  EXPECT_FALSE(DecideButtons(shown).voice.visible);  // only on the active pane
}

TEST(TvPaneFrontPanel, Words) {
  // After the four inputs come the expected words and the zero position flag.
  struct Case {
    int state;
    bool recording;
    ChannelCode shown;
    int speedIndex;
    int kind, third, fourth;
    bool zero;
  };
  // Recording turns kind from 2 to 3 and the third word from 0 to 3, or to 4 while playing. The
  // fourth word is the channel number, but 254 for 0x40001 and 255 for 0x50001. The position is
  // zero only while playing at speed index 1.
  const Case cases[] = {
      {kStatePlaying, false, 8, 1, 2, 0, 8, true},         {kStatePlaying, false, 8, 2, 2, 0, 8, false},
      {kStatePaused, false, 0x40001, 1, 2, 0, 254, false}, {kStatePlaying, false, 0x50001, 1, 2, 0, 255, true},
      {kStateRecordingOnly, true, 12, 1, 3, 3, 12, false}, {kStatePlaying, true, 12, 1, 3, 4, 12, true},
  };
  for (const Case& c : cases) {
    const FrontPanelWords w = DecideFrontPanel(c.state, c.recording, c.shown, c.speedIndex);
    SCOPED_TRACE(testing::Message() << "state " << c.state << " shown " << c.shown);
    EXPECT_EQ(w.kind, c.kind);
    EXPECT_EQ(w.third, c.third);
    EXPECT_EQ(w.fourth, c.fourth);
    EXPECT_EQ(w.zeroPosition, c.zero);
  }
}

TEST(TvPaneTexts, ChannelDisplay) {
  // A plain channel is printed as its number. For an input code the high part picks the letter and
  // the low part the digit, so 0x40002 gives V2; the high part 3 has no letter and gives an empty
  // text.
  EXPECT_EQ(ChannelDisplayText(8), "8");
  EXPECT_EQ(ChannelDisplayText(0x40002), "V2");
  EXPECT_EQ(ChannelDisplayText(0x50001), "S1");
  EXPECT_EQ(ChannelDisplayText(0x30001), "");
}

TEST(TvPaneLayout, ButtonRowAndColumn) {
  // The same picture serves both pane sizes, so differences between them come from the pane's size
  // and the third argument.
  const RECT picture{77, 39, 671, 484};
  const TvPaneLayout small = LayoutTvPane(800, 561, false, picture);
  // The left edge of the centred 476 wide row plus 52: 162 + 52 = 214. Play is then at 274 and
  // eject at 504.
  const int x0 = (800 - 476) / 2 + 52;
  EXPECT_EQ(small.play.x, x0 + 60);
  EXPECT_EQ(small.play.y, 561 - 46);
  EXPECT_EQ(small.eject.x, x0 + 290);
  // The voice button is measured from the right and bottom edges, at 744 and 307, so it follows
  // the pane's size and not the button row.
  EXPECT_EQ(small.voice.x, 800 - 56);
  EXPECT_EQ(small.voice.y, 561 - 54 - 200);
  EXPECT_EQ(small.channelNumber.right - small.channelNumber.left, 32);
  EXPECT_EQ(small.seekBar.left, picture.left + 13);
  EXPECT_EQ(small.seekBar.bottom - small.seekBar.top, 17);
  const TvPaneLayout big = LayoutTvPane(1000, 700, true, picture);
  // With the third argument true the row is 580 wide and its inset 97, so play lands at 210 + 97 +
  // 60 = 367.
  EXPECT_EQ(big.play.x, (1000 - 580) / 2 + 97 + 60);
  EXPECT_EQ(big.lag.left, 147);
  EXPECT_EQ(big.videoArea.right, 1000 - 163);
}

}  // namespace
}  // namespace video::tv
