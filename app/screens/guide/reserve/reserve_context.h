// What the reservation dialogs take from the program around them: the reservation window's
// reservations, the recording side, the channels, the library's folder captions and the
// settings they open with.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/screens/guide/reserve/reservation_book.h"
#include "app/screens/guide/reserve/reserve_form.h"
#include "outside/chtable/channel_table.h"

namespace guide {

struct ReserveContext {
  ReservationBook* book = nullptr;
  RecorderAccess* recorder = nullptr;
  std::vector<chtable::ChannelTableEntry> channels;  // in table order, with the guide's names
  std::vector<std::string> folderCaptions;           // the library's recording categories
  OpenSettings open;
  bool svideoUnsupported = false;
  int dvdDrive = 3;  // m_VCRRecFileDrv3
  // Runs the DVD media check once a DVD reservation is stored (null: none).
  std::function<void()> startDvdCheck;
};

// The settings part from the settings store and the model's answers; `channels` from
// `table` (null: the channel table file).
void ReadReserveSettings(ReserveContext& c, const chtable::CChannelTable* table);

}  // namespace guide
