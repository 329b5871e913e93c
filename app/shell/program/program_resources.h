// The resources TarvoFenView carries itself: the hand cursor of the ring window and the
// program icon. main() installs the table as the program's; tests install it themselves.
#pragma once

#include "platform/resources/resources.h"

namespace shell {

inline constexpr WORD kHandCursorId = 101;
inline constexpr WORD kProgramIconId = 128;

const plat::res::Table& ProgramResources();

}  // namespace shell
