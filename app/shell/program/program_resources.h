// The resources TarvoFenView carries itself: the hand cursor of the ring window and the
// skin buttons, the program icon and the face name of the kit's bold text (string 2012).
// main() installs the table as the program's; tests install it themselves.
#pragma once

#include "platform/resources/resources.h"

namespace shell {

inline constexpr WORD kHandCursorId = 101;
inline constexpr WORD kProgramIconId = 128;
inline constexpr UINT kKitFontFaceId = 2012;

const plat::res::Table& ProgramResources();

}  // namespace shell
