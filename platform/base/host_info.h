// Facts about the machine the system runs on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plat {

// The running kernel's release ("6.8.0-45-generic"); nullopt with the last error set.
std::optional<std::string> KernelRelease();

// This process's id: a handle kept across a fork belongs to the parent only.
std::uint32_t CurrentProcessId();

// Which file stands at a host path (its device and inode): the same only while the very same
// file is there, not one written in its place. nullopt when nothing is there.
struct HostFileIdentity {
  std::uint64_t device = 0, inode = 0;
  bool operator==(const HostFileIdentity&) const = default;
};
std::optional<HostFileIdentity> IdentifyHostFile(const std::string& hostPath);

}  // namespace plat
