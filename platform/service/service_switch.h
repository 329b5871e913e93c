// The command line of a program that is also a service: "install", "remove" or "debug"
// after '-' or '/', compared without case; anything else runs it as the service.
#pragma once

#include <string>
#include <vector>

namespace plat {

enum class ServiceSwitch { Install, Remove, Debug, Run };

// `args` are the arguments after the program; only the first counts, the rest is ignored.
ServiceSwitch ParseServiceSwitch(const std::vector<std::string>& args);

}  // namespace plat
