// libMTEPGRDL.so: the client side of the file service. Stateless: every call opens its
// own connection, so the exports are re-entrant.
#include <cstdint>
#include <string>

#include "include/mtepgrd_rpc.h"

namespace {

int Call(std::uint32_t procedure, const plat::RpcWriter& args) {
  try {
    std::int32_t result = 0;
    if (!plat::CallLocalRpc(plat::LocalRpcSocketPath(kMtepgrdEndpoint), kMtepgrdInterface, procedure, args.data(),
                            kMtepgrdCallTimeoutMs, &result))
      return 0;
    return result;
  } catch (...) {  // nothing leaves the library
    return 0;
  }
}

int CallWithPaths(std::uint32_t procedure, const char* first, const char* second = nullptr) {
  plat::RpcWriter args;
  args.String(first);
  if (second) args.String(second);
  return Call(procedure, args);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int MTEPGRDL_CopyFile(const char* source, const char* destination) {
  if (!source || !destination) return 0;
  return CallWithPaths(kMtepgrdCopyFile, source, destination);
}

__attribute__((visibility("default"))) int MTEPGRDL_CreateDirectory(const char* folder) {
  if (!folder) return 0;
  return CallWithPaths(kMtepgrdCreateDirectory, folder);
}

__attribute__((visibility("default"))) int MTEPGRDL_DeleteFile(const char* path) {
  if (!path) return 0;
  return CallWithPaths(kMtepgrdDeleteFile, path);
}

__attribute__((visibility("default"))) int MTEPGRDL_RemoveDirectory(const char* folder) {
  if (!folder) return 0;
  return CallWithPaths(kMtepgrdRemoveDirectory, folder);
}

// Size 0 writes an empty file whatever `data` is; a negative size, or bytes without a
// pointer to them, fail before anything is sent.
__attribute__((visibility("default"))) int MTEPGRDL_FileWrite(int size, const void* data, const char* path) {
  if (!path || size < 0 || (size > 0 && !data) || static_cast<std::size_t>(size) > kMtepgrdMaxWrite) return 0;
  plat::RpcWriter args;
  args.I32(size);
  if (size > 0) args.Raw(std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size)));
  args.String(path);
  return Call(kMtepgrdFileWrite, args);
}

}  // extern "C"
