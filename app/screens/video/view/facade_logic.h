// The small rules of the video view's operations that need no window: the DVD audio-output
// cycle, the rating code, the channel number of an engine channel, the media keys, the
// front-panel record and the tuner count.
#pragma once

#include <cstdint>

#include "outside/chtable/channel_table.h"
#include "platform/base/win_types.h"

namespace video {

// The DVD audio outputs' capability bits that allow outputs 14 to 16.
inline constexpr int kAudioCapsMultichannel = 0x1C00;

// The output after `current`: 1, 2, 5 (with S/PDIF, else 7), 7, 8, 9, 14 (with the
// capability bits, else 1), 15, 16, and back to 1; 1 after anything else.
int NextDvdAudioOutput(int current, bool spdifPresent, int audioCapabilities);

// The rating index of an engine parental level: 1, 3, 4, 6, 7, 8 give 0 to 5; -1 otherwise.
int RatingIndexForLevel(int level);

// The channel number the user sees for the engine's channel: a composite or S-video input
// (high word 4 or 5) is the code itself; a tuner channel is the number of the first entry
// whose tuning key equals it, 0 when none.
DWORD ChannelNumberForEngineChannel(DWORD engineChannel, const chtable::CChannelTable& channels);

// What a media key (WM_APPCOMMAND command) does to the current pane.
enum class MediaKeyAction { None, SkipDown, SkipUp, Stop, Pause, Play };
MediaKeyAction MediaKeyFor(int command, int playState, bool miniPlayerOpen);

// The pane's front-panel record: kind 1 to 6, state code, third and fourth word, position.
struct FrontPanelRecord {
  std::int32_t kind = 0;
  std::int32_t state = 0;
  std::int32_t third = 0;
  std::int32_t fourth = 0;  // channel, chapter or track
  double position = 0;
};
static_assert(sizeof(FrontPanelRecord) == 24);
// Sends the record to the display by its kind; no record (no current pane), screen mode 5
// or another kind shows no playback.
void SendFrontPanel(const FrontPanelRecord* record, int screenMode);

// The tuner count the video view answers: 0 without TV, the machine's m_TVNum when set,
// else the count found at creation.
int TunerCountAnswer(bool tvSupported, int machineTvNum, int countAtCreation);
// The count found at creation: 2 when the second TV pane exists and either its driver
// reports a reset driver or the answer above (with the count still 0) exceeds 1.
int TunerCountAtCreation(bool tvSupported, bool secondPaneExists, bool secondIsResetDriver, int machineTvNum);

}  // namespace video
