// Who may call the file service: the service's own user and root always; other local
// users only when the service's record in the machine hive allows them, by user
// ("AllowedUsers") or by group ("AllowedGroups"), each a list of names or numeric ids
// separated by ',', ';' or spaces.
#pragma once

#include "platform/net/local_rpc.h"

namespace epg {

bool IsCallerAllowed(const plat::RpcCaller& caller);

}  // namespace epg
