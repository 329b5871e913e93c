// Facts about the machine the system runs on.
#pragma once

#include <optional>
#include <string>

namespace plat {

// The running kernel's release ("6.8.0-45-generic"); nullopt with the last error set.
std::optional<std::string> KernelRelease();

}  // namespace plat
