// The programme being broadcast now on a channel, found in the programme table.
#pragma once

#include "app/screens/guide/model/epg_table.h"
#include "platform/base/win_types.h"

namespace shell {

struct CurrentProgram {
  guide::CEpgDay* day = nullptr;
  guide::CEpgChannel* channel = nullptr;
  guide::CEpgProgram* program = nullptr;  // may stay null on a found channel with a gap now
};

// The days are walked in order up to the first that begins after `now`; on a day not
// over yet, the first channel whose number is `channel` gives the answer and the programme
// covering now's minute of the day (late-night programmes of the day before included).
CurrentProgram FindCurrentProgram(const guide::CEpgTable& table, int channel, const SYSTEMTIME& now);

}  // namespace shell
