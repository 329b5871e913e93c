// Hands a file or an address to the desktop, which opens it with the user's program for
// its kind (xdg-open): the help file, the browser, the mail program. Nothing is waited for
// and no shell is involved.
#pragma once

#include <string>

namespace plat {

// False when the opener could not be started (not installed); what it then makes of the
// target is the desktop's business.
bool OpenWithDesktop(const std::string& target);
// The user's mail program with a new message (xdg-email); false as above.
bool OpenMailProgram();

}  // namespace plat
