// The five file operations of the EPG file service, each confined to the EPG data folder
// and run one at a time under the service's function mutex.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/net/local_rpc.h"
#include "platform/sync/handles.h"

namespace epg {

class FileService {
 public:
  // `mutexWaitMs`: how long a call waits for its turn before it fails.
  explicit FileService(DWORD mutexWaitMs = 30000);
  ~FileService();
  FileService(const FileService&) = delete;
  FileService& operator=(const FileService&) = delete;

  // Decodes and serves one call (the local RPC server's dispatch).
  plat::RpcStatus Dispatch(std::uint32_t procedure, std::string_view arguments, std::int32_t* result);

 private:
  // Runs `op` on the EPG data folder and the confined paths (host paths) under the function
  // mutex; 0 when a path is outside or the turn does not come.
  template <typename Op>
  std::int32_t Serve(std::string_view first, std::string_view second, Op op);

  HANDLE mutex_;
  DWORD mutexWaitMs_;
};

}  // namespace epg
