// The programme running on a channel at a time, looked up in the EPG data folder for the
// recording link: the programme files are matched by the channel's number text, and a time
// after midnight also finds the previous day's late programmes ("2500" to "2600" at 01:30).
#pragma once

#include <optional>
#include <string>

#include "app/screens/guide/model/epg_program.h"
#include "platform/base/win_types.h"

namespace video {

// The texts a programme is matched with.
struct ProgrammeKeys {
  std::string channelText;  // " %02d "
  std::string day;          // "%Y%m%d" of the time
  std::string clock;        // "%H%M"
  std::string previousDay;  // "%Y%m%d" of the time one day earlier
  std::string lateClock;    // the clock with 24 hours added: 01:30 is "2530"

  static ProgrammeKeys Of(int channel, const SYSTEMTIME& t);
  // Start and end are "HHMM" texts compared byte by byte.
  bool Matches(const guide::CEpgScanRecord& r) const;
};

// The first programme of the EPG data folder that matches, in the file set's order.
std::optional<guide::CEpgScanRecord> FindProgrammeAt(int channel, const SYSTEMTIME& t);

// The end of a programme of the EPG day `date` ("YYYYMMDD") as a local time: an end of
// "2530" is 01:30 of the next day. Nullopt for texts that are not a date and a time.
std::optional<SYSTEMTIME> ProgrammeEndTime(const std::string& date, const std::string& end);

// How often the programme files were decoded since the process started (the lookup reads
// them again only when the folder's files or the channel table changed).
int ProgrammeFolderLoadCount();

}  // namespace video
