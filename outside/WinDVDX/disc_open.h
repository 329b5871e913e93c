// Opening a disc's navigation. The disc's information files are checked first (ifo_check.h);
// the navigation library's own remarks are kept, not printed: a disc that opens says
// nothing, and one that cannot be opened gets one line on stderr naming its drive and why.
#pragma once

#include <string>

struct dvdnav_s;

namespace windvdx {

// The navigation of the disc whose root is `hostFolder` (drive `letter`), or null. `lastSaid`
// keeps what was said about this drive, so the same refusal is said once, not at each try.
dvdnav_s* OpenNavigation(char letter, const std::string& hostFolder, std::string* lastSaid);
void CloseNavigation(dvdnav_s* nav);

}  // namespace windvdx
