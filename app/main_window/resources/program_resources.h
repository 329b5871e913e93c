// The resources TarvoFenView carries itself: the hand cursor of the ring window and the
// skin buttons, the program icon, the library items' marks for a design without its own
// (bitmaps 676, 678, 707), the face name of the kit's bold text (string 2012) and the
// captions of the search pane's mode buttons (strings 6400-6402), the channel buttons' window
// texts "Ch01" to "Ch12" (6200-6211), the channel page's close button (6501), and the
// reservation lists' row icons (694 automatic, 695 any other reservation, 16 x 16).
// main() installs the table as the program's; tests install it themselves.
#pragma once

#include "platform/resources/resources.h"

namespace shell {

inline constexpr WORD kHandCursorId = 101;
// The library items' marks a design may lack: unwatched, renewed, expiring (13 x 13).
inline constexpr WORD kUnwatchedMarkId = 676, kRenewalMarkId = 678, kExpiryMarkId = 707;
inline constexpr WORD kProgramIconId = 128;
inline constexpr UINT kKitFontFaceId = 2012;
inline constexpr WORD kAutoReservationIconId = 694, kReservationIconId = 695;

const plat::res::Table& ProgramResources();

}  // namespace shell
