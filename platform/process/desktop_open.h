// Hands a file or an address to the desktop, which opens it with the user's program for
// its kind (xdg-open): the help file, the browser, the mail program. Nothing is waited for
// and no shell is involved.
#pragma once

#include <functional>
#include <string>

namespace plat {

// What the opener made of it, told on a thread of its own once it has ended: true when it
// handed the target to a program, false when no program took it (none for that kind).
using DesktopOpenEnded = std::function<void(bool opened)>;

// False when the opener could not be started (not installed); what it then makes of the
// target is the desktop's business. The opener and the program it starts write nothing to
// this program's terminal.
bool OpenWithDesktop(const std::string& target, DesktopOpenEnded ended = {});
// The user's mail program with a new message (xdg-email); false as above.
bool OpenMailProgram(DesktopOpenEnded ended = {});

}  // namespace plat
