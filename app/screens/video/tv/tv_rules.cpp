/*
 * Decisions for the TV pane as plain functions: each takes its facts as arguments and returns a
 * value, with no window or engine call. DecideState picks the number that describes the engine
 * through StatusSourceOf, maps it with StateFromStatus and settles the speed index. DecideButtons
 * and DecideFrontPanel branch on pane states of that kind. Nothing is remembered between calls, so
 * the caller passes the previous state and index in.
 */
#include "app/screens/video/tv/tv_rules.h"

#include <algorithm>
#include <cstdio>

#include "include/avdeck.h"

namespace video::tv {

// Engine statuses and pane states are numbered differently, so a status must pass through this
// table: status 3 gives kStateRewind, which is 5. Both 0 and 7 mean stopped, and a negative status
// keeps `current` too.
int StateFromStatus(int status, int current) {
  static constexpr int kStates[8] = {kStateStopped, kStatePlaying, kStateFastForward,   kStateRewind,
                                     kStatePaused,  kStatePreview, kStateRecordingOnly, kStateStopped};
  return status >= 0 && status <= 7 ? kStates[status] : current;
}

// Negative modes and those above kVcrModeFile fall to kMode, where the mode number itself serves
// as the status.
StatusSource StatusSourceOf(int mode) {
  if (mode == kVcrModeFile) return StatusSource::kFile;
  if (mode >= 0 && mode < kVcrModeFile) return StatusSource::kTv;
  return StatusSource::kMode;
}

StateOutcome DecideState(const StateInput& in) {
  StateOutcome out;
  out.recording = in.mode == kVcrModeRecording;
  out.state = StateFromStatus(StatusSourceOf(in.mode) == StatusSource::kMode ? in.mode : in.status, in.state);
  out.speedIndex = in.speedIndex;
  // Speeds are compared exactly, and a speed that matches none keeps the old index. When speed2
  // equals speed3 the speed can't tell 2 from 3, so the old index stands then as well. With the
  // defaults, 2.5 gives index 3.
  if (out.state == kStatePlaying) {
    if (in.speed == 1.0) out.speedIndex = 1;
    else if (in.speed2 != in.speed3 && in.speed == in.speed2) out.speedIndex = 2;
    else if (in.speed2 != in.speed3 && in.speed == in.speed3) out.speedIndex = 3;
  }
  // True only on the change: index 3 before and speed 1.0 now sets it, and the next call, starting
  // from 1, does not.
  out.backToNormal = out.speedIndex == 1 && in.speedIndex != 1;
  return out;
}

PlayStateReaction ReactToPlayState(const PlayStateFacts& f) {
  PlayStateReaction r;
  switch (f.code) {
    case kPlayStateStopped:
      // A segment's end arrives as a stop but is no real one: the text stays empty, the buttons
      // are left alone, and either the recording or the playback goes on.
      if (f.detail == kPlayStateSegmentEnded) {
        r.updateButtons = false;
        if (f.recording) r.continueRecording = true;
        else r.play = true;
        break;
      }
      r.stopRecording = f.dvdRecording;
      r.restartTimers = f.restartTimers;
      r.text = "停止";
      break;
    case kPlayStatePlaying: r.text = f.recording ? "録画" : "再生"; break;
    case kPlayStatePaused:
      r.text = "一時停止";
      r.seconds = 0;
      break;
    case kPlayStateFastForward: r.text = "早送り"; break;
    case kPlayStateRewind: r.text = "巻戻し"; break;
    case kPlayStateNoSignal:
      r.giveFileName = f.recording;
      r.noSignal = true;
      r.updateButtons = !f.recording;
      break;
    default: break;
  }
  return r;
}

ButtonMatrix DecideButtons(const ButtonFacts& f) {
  ButtonMatrix m;
  auto hideSeek = [&m](bool enabled) {
    for (ControlState* c : {&m.seekBar, &m.seekEarlier, &m.seekLater}) c->enabled = enabled, c->visible = false;
  };
  // Set before the early returns below, so it holds in each state.
  m.voice.visible = f.active;
  if (f.state == kStateUnknown) {
    hideSeek(false);
    m.clearLag = true;
    return m;
  }
  m.channelUp.enabled = m.channelDown.enabled = m.voice.enabled = true;
  if (f.state == kStatePreview) {
    m.stop.enabled = m.record.enabled = f.timeShift;
    hideSeek(false);
    return m;
  }
  // Tested after preview, so a pane in preview never gets here, even while recording.
  if (f.state == kStateRecordingOnly || (f.recording && f.dvdRecordMode)) {
    m.stop.enabled = m.record.enabled = true;
    hideSeek(false);
    m.clearTexts = true;
    return m;
  }
  const bool stopped = f.state == kStateStopped;
  m.play.enabled = m.record.enabled = true;
  m.stop.enabled = !stopped;
  for (int i = 0; i < 3; ++i) {
    m.speed[i].enabled = !stopped;
    // The index counts from 1 and the array from 0: index 2 presses speed[1].
    m.speed[i].pressed = f.speedIndex == i + 1;
  }
  for (ControlState* c : {&m.seekBar, &m.seekEarlier, &m.seekLater}) c->enabled = true, c->visible = !stopped;
  m.fastForward.enabled = !stopped && !f.atLiveEdge;
  m.rewind.enabled = !stopped && !f.atBufferStart;
  m.play.pressed = f.state == kStatePlaying;
  m.fastForward.pressed = f.state == kStateFastForward;
  m.rewind.pressed = f.state == kStateRewind;
  return m;
}

FrontPanelWords DecideFrontPanel(int state, bool recording, ChannelCode shown, int speedIndex) {
  FrontPanelWords w;
  if (recording) {
    w.kind = 3;
    w.third = state == kStateRecordingOnly ? 3 : 4;
  }
  const int high = int(shown >> 16);
  // An input is reduced to 254 or 255 and its number is dropped; a tuner channel passes its low
  // word, so 0x0000000C gives 12.
  w.fourth = high == 4 ? 254 : high == 5 ? 255 : int(shown & 0xFFFF);
  w.zeroPosition = state == kStatePlaying && speedIndex == 1;
  return w;
}

std::string ChannelDisplayText(ChannelCode code) {
  const int high = int(code >> 16), n = int(code & 0xFFFF);
  char text[16];
  if (high == 0) std::snprintf(text, sizeof text, "%d", n);
  else if (high == 4) std::snprintf(text, sizeof text, "V%d", n);
  else if (high == 5) std::snprintf(text, sizeof text, "S%d", n);
  else return "";
  return text;
}

TvPaneLayout LayoutTvPane(int w, int h, bool big, const RECT& picture) {
  TvPaneLayout l{};
  // The button row is centred as a strip 580 or 476 wide: with w = 800 outside the large layout,
  // x0 is 162 + 52 = 214 and play sits at 274.
  const int x0 = big ? (w - 580) / 2 + 97 : (w - 476) / 2 + 52;
  const int y = h - 46;
  l.rewind = {x0 + 30, y};
  l.play = {x0 + 60, y};
  l.speed[0] = {x0 + 103, y};
  l.speed[1] = {x0 + 115, y};
  l.speed[2] = {x0 + 127, y};
  l.fastForward = {x0 + 150, y};
  l.stop = {x0 + 210, y};
  l.record = {x0 + 250, y};
  l.eject = {x0 + 290, y};
  l.speedBack = {x0 + 100, y};
  const int x = big ? w - 67 : w - 56, y0 = big ? h - 66 : h - 54;
  l.voice = {x, y0 - 200};
  l.channelUp = {x, y0 - 161};
  l.channelNumber = {x, y0 - 129, x + 32, y0 - 111};
  l.channelDown = {x, y0 - 111};
  l.seekEarlier = {picture.left, h - 67};
  l.seekLater = {picture.right - 13, h - 67};
  // The bar leaves 13 pixels at each end of the picture for seekEarlier and seekLater.
  l.seekBar = {picture.left + 13, h - 69, picture.right - 13, h - 69 + 17};
  const int lagLeft = big ? 147 : 77;
  l.lag = {lagLeft, 14, lagLeft + 120, 14 + 15};
  // Outside the large layout the black area runs from the frame's edge to the right-hand
  // column, so the pane's own background never shows beside the picture.
  if (big)
    l.videoArea = {97, 14, w - 163, h - 52};
  else
    l.videoArea = {std::min<LONG>(14, picture.left), 14, std::max<LONG>(x - 14, picture.right), h - 52};
  return l;
}

}  // namespace video::tv
