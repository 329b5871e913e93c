// The file service's changes inside the EPG data folder: the platform's confined file
// calls, with the EPG data folder as the confining folder.
#pragma once

#include "platform/fs/confined_files.h"

namespace epg {

using plat::fs::ConfinedCopyFile;
using plat::fs::ConfinedCreateDirectory;
using plat::fs::ConfinedDeleteFile;
using plat::fs::ConfinedRemoveDirectory;
using plat::fs::ConfinedWriteFile;

}  // namespace epg
