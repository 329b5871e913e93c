// The channel windows' rules without windows: the texts of channel and input rows and
// panels, the source a row of the channel list tunes and the row that shows a source, and
// the string a channel button's window text comes from.
#pragma once

#include <string>
#include <vector>

#include "app/screens/video/tv/logic/input_codes.h"
#include "platform/base/win_types.h"

namespace video {

// "%02d  %s": a tuner channel's number and name.
std::string ChannelText(unsigned number, const std::string& name);
// "%02d  %s  %s": number, name and programme title (the list's row text).
std::string ChannelRowText(unsigned number, const std::string& name, const std::string& title);
// Input n of a kind (4 composite, 5 S-video) among `count` such inputs: "V%d  %s" / "S%d  %s"
// with the input's name, or "V%d  %s%d" / "S%d  %s%d" with n after it when there are two or more.
std::string InputText(int kind, int n, int count);

// The code the channel list's row tunes: the channel rows their number, then composite
// inputs 0x40000 | n, then S-video inputs 0x50000 | n; 0 for a row past them all.
DWORD RowSource(int row, const std::vector<unsigned>& numbers, int composite, int svideo);
// The row that shows a source (GetChannel's answer): a tuner channel (below 0x10000) the last
// channel row with that number in its low 16 bits; an input within its count its input row;
// -1 for anything else.
int SourceRow(int source, const std::vector<unsigned>& numbers, int composite, int svideo);

// The channel buttons' window texts: "Ch01" to "Ch12" are strings 6200 to 6211.
inline constexpr UINT kChannelTextBase = 6200;
inline UINT ChannelButtonStringId(int number) { return kChannelTextBase + UINT(number) - 1; }

}  // namespace video
