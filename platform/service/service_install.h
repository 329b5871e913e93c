// Installing and removing a service: a systemd unit that starts it automatically, and
// its record in the machine hive under "SYSTEM\CurrentControlSet\Services\<name>".
#pragma once

#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace plat {

struct ServiceConfig {
  std::string name;  // the service and unit name
  std::string displayName;
  std::string imagePath;  // full host path of the program
};

// The folder of systemd units: TARVO_SYSTEMD_UNIT_DIR when set (tests), else
// "/etc/systemd/system".
std::string SystemdUnitFolder();

// The registry key of a service in the machine hive.
std::string ServiceKeyPath(std::string_view name);

// Writes "<name>.service", enables it for "multi-user.target" (the link systemd's enable
// would make) and records the service in the machine hive: own process, automatic start,
// normal error control, the local system account. ERROR_SUCCESS or the first error.
LONG InstallService(const ServiceConfig& config);

// Sends a running service the stop control and waits while it is stopping (polled every
// second, at most `maxPolls` times), then deletes its unit, link and hive record.
// ERROR_SERVICE_DOES_NOT_EXIST when neither unit nor record exists.
LONG RemoveService(std::string_view name, int maxPolls = 60);

}  // namespace plat
