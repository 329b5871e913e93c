#include "epg/fileservice/file_service.h"

#include <optional>
#include <string>

#include "epg/fileservice/confined_files.h"
#include "epg/fileservice/epg_folder_guard.h"
#include "include/mtepgrd_rpc.h"
#include "platform/fs/paths.h"
#include "platform/sync/mutex.h"

namespace epg {

namespace {

// A path argument: bounded, and with no NUL inside (it would cut the path short).
bool ReadPath(plat::RpcReader& in, std::string_view* path) {
  return in.String(path) && path->size() <= kMtepgrdMaxPath && path->find('\0') == std::string_view::npos;
}

}  // namespace

// The mutex lives inside the service: no other process can hold it and stall the calls.
FileService::FileService(DWORD mutexWaitMs) : mutex_(plat::CreateMutex(FALSE, nullptr)), mutexWaitMs_(mutexWaitMs) {}

FileService::~FileService() {
  if (mutex_) plat::CloseHandle(mutex_);
}

template <typename Op>
std::int32_t FileService::Serve(std::string_view first, std::string_view second, Op op) {
  std::string folder = EpgDataFolder();
  std::optional<std::string> a = ConfineToEpgFolder(folder, first);
  std::optional<std::string> b = second.empty() ? std::optional<std::string>("") : ConfineToEpgFolder(folder, second);
  if (!a || !b || !mutex_) return 0;
  DWORD wait = plat::WaitForSingleObject(mutex_, mutexWaitMs_);
  if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) return 0;
  bool ok = op(plat::fs::ToHostPath(folder), *a, *b);
  plat::ReleaseMutex(mutex_);
  return ok ? 1 : 0;
}

plat::RpcStatus FileService::Dispatch(std::uint32_t procedure, std::string_view arguments, std::int32_t* result) {
  plat::RpcReader in(arguments);
  std::string_view first, second, data;
  std::int32_t size = 0;
  switch (procedure) {
    case kMtepgrdCopyFile:
      if (!ReadPath(in, &first) || !ReadPath(in, &second) || !in.AtEnd() || second.empty())
        return plat::RpcStatus::BadArguments;
      *result = Serve(first, second, [](const std::string& folder, const std::string& from, const std::string& to) {
        return ConfinedCopyFile(folder, from, to);
      });
      return plat::RpcStatus::Ok;
    case kMtepgrdCreateDirectory:
    case kMtepgrdDeleteFile:
    case kMtepgrdRemoveDirectory:
      if (!ReadPath(in, &first) || !in.AtEnd()) return plat::RpcStatus::BadArguments;
      *result = Serve(first, {}, [procedure](const std::string& folder, const std::string& path, const std::string&) {
        if (procedure == kMtepgrdCreateDirectory) return ConfinedCreateDirectory(folder, path);
        if (procedure == kMtepgrdDeleteFile) return ConfinedDeleteFile(folder, path);
        return ConfinedRemoveDirectory(folder, path);
      });
      return plat::RpcStatus::Ok;
    case kMtepgrdFileWrite:
      // A negative size is refused; the data must be exactly `size` bytes.
      if (!in.I32(&size) || size < 0 || !in.Raw(static_cast<std::size_t>(size), &data) || !ReadPath(in, &first) ||
          !in.AtEnd())
        return plat::RpcStatus::BadArguments;
      // Written whole to a new file that then replaces the old one: a short or failed
      // write fails the call and leaves no cut-off file for the reader.
      *result = Serve(first, {}, [data](const std::string& folder, const std::string& path, const std::string&) {
        return ConfinedWriteFile(folder, path, data);
      });
      return plat::RpcStatus::Ok;
    default: return plat::RpcStatus::BadProcedure;
  }
}

}  // namespace epg
