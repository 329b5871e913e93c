/*
 * Turns plain values such as codes, flags and counts into the video view's decisions. The
 * functions keep no state between calls, so the caller passes in all they depend on. Only
 * SendFrontPanel acts on the outside, picking one display call by the record's kind.
 */
#include "app/screens/video/view/facade_logic.h"

#include "include/mtlcdd.h"

namespace video {

int NextDvdAudioOutput(int current, bool spdifPresent, int caps) {
  switch (current) {
    case 1: return 2;
    case 2: return spdifPresent ? 5 : 7;
    case 5: return 7;
    case 7: return 8;
    case 8: return 9;
    // One of the three bits in 0x1C00 is enough: caps of 0x0400 lead to 14, caps of 0x0300 back to
    // 1.
    case 9: return (caps & kAudioCapsMultichannel) ? 14 : 1;
    case 14: return 15;
    case 15: return 16;
    default: return 1;
  }
}

int RatingIndexForLevel(int level) {
  static constexpr int kLevels[] = {1, 3, 4, 6, 7, 8};
  for (int i = 0; i < 6; ++i)
    if (kLevels[i] == level) return i;
  return -1;
}

DWORD ChannelNumberForEngineChannel(DWORD engineChannel, const chtable::CChannelTable& channels) {
  // For example, 0x40001 has the high word 4 and is returned unchanged, without a table search.
  const DWORD high = engineChannel >> 16;
  if (high == 4 || high == 5) return engineChannel;
  // Negative keys are skipped because the cast would turn -1 into 0xFFFFFFFF, which could equal an
  // engine code.
  for (const chtable::ChannelTableEntry& e : channels.Entries())
    if (e.key >= 0 && static_cast<DWORD>(e.key) == engineChannel) return static_cast<DWORD>(e.number);
  return 0;
}

MediaKeyAction MediaKeyFor(int command, int playState, bool miniPlayerOpen) {
  switch (command) {
    case 11: return MediaKeyAction::SkipDown;
    case 12: return MediaKeyAction::SkipUp;
    case 13: return MediaKeyAction::Stop;
    case 14: return playState == 2 && miniPlayerOpen ? MediaKeyAction::Pause : MediaKeyAction::Play;
    default: return MediaKeyAction::None;
  }
}

void SendFrontPanel(const FrontPanelRecord* r, int screenMode) {
  if (!r || screenMode == 5) {
    MTLCDD_ShowIdle();
    return;
  }
  switch (r->kind) {
    case 1: MTLCDD_ShowValue(r->fourth); break;
    case 2: MTLCDD_ShowTv(r->state, r->fourth, r->position, 1); break;
    case 3: MTLCDD_ShowTvRecording(r->state, r->third, r->fourth, r->position); break;
    case 4: MTLCDD_ShowFile(r->state, r->position); break;
    case 5: MTLCDD_ShowDvd(r->state, r->fourth, r->position); break;
    case 6: MTLCDD_ShowCd(r->state, r->fourth, r->position); break;
    default: MTLCDD_ShowIdle(); break;
  }
}

int TunerCountAnswer(bool tvSupported, int machineTvNum, int countAtCreation) {
  if (!tvSupported) return 0;
  return machineTvNum != 0 ? machineTvNum : countAtCreation;
}

// With a second pane and a machine count of 2 the answer is 2; with a machine count of 0 only a
// reset driver gives 2.
int TunerCountAtCreation(bool tvSupported, bool secondPaneExists, bool secondIsResetDriver, int machineTvNum) {
  // The count is not known yet while it is being found: it starts at 0.
  if (secondPaneExists && (secondIsResetDriver || TunerCountAnswer(tvSupported, machineTvNum, 0) > 1)) return 2;
  return 1;
}

}  // namespace video
