/*
 * Strips the '-' or '/' from the first argument and compares the whole remaining word, so
 * "-debugx" or a bare "-" still runs the service.
 */
#include "platform/service/service_switch.h"

#include "platform/base/text.h"

namespace plat {

ServiceSwitch ParseServiceSwitch(const std::vector<std::string>& args) {
  // Emptiness is tested before the first character is read.
  if (args.empty() || args[0].empty() || (args[0][0] != '-' && args[0][0] != '/')) return ServiceSwitch::Run;
  std::string_view word = std::string_view(args[0]).substr(1);
  if (CompareNoCase(word, "install") == 0) return ServiceSwitch::Install;
  if (CompareNoCase(word, "remove") == 0) return ServiceSwitch::Remove;
  if (CompareNoCase(word, "debug") == 0) return ServiceSwitch::Debug;
  return ServiceSwitch::Run;
}

}  // namespace plat
