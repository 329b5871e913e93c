// Which source the TV pane tunes: the engine's tuning key for a channel code, channel up and
// down over the channel table, and the input cycle tuner -> composite -> S-video -> tuner.
// A composite input n is the code 0x40000 | n, an S-video input 0x50000 | n.
#pragma once

#include <optional>

#include "outside/chtable/channel_table.h"

namespace video::tv {

inline constexpr int kCompositeCode = 0x40000, kSVideoCode = 0x50000;

bool IsCompositeCode(int code);
bool IsSVideoCode(int code);
bool IsInputCode(int code);  // composite or S-video

// What `TV_Pellatune` takes for a code: an input code as it is; for a channel number the key
// of the first entry with its low 16 bits and a known key. None when no entry has it, so that
// nothing is tuned and the caller answers failure.
std::optional<int> SelectChannel(int code, const chtable::CChannelTable& channels);

// The channel number that channel down (`SkipUp`) or channel up (`SkipDown`) selects from the
// shown channel: the entry before (or after) the shown one in the file's order, wrapping at
// the ends. None for an input source or a shown number that no entry with a known key has.
std::optional<int> SkipUp(int shown, const chtable::CChannelTable& channels);
std::optional<int> SkipDown(int shown, const chtable::CChannelTable& channels);

// The step of the input button from the engine's source.
struct InputStep {
  enum Kind {
    kNothing,      // no input to go to
    kSelect,       // SelectChannel (code)
    kNextChannel,  // back to the tuner with no tuner channel shown yet: TV_NextChannel
  } kind = kNothing;
  int code = 0;
};
// `composite` and `svideo` are the engine's input counts; a model without S-video counts none.
// `lastTunerChannel` is the last tuner channel number shown, 0 for none.
InputStep NextInput(int source, int composite, int svideo, bool svideoUnsupported, int lastTunerChannel);

}  // namespace video::tv
