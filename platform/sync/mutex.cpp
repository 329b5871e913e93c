#include "platform/sync/mutex.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <thread>

#include "platform/base/win_error.h"
#include "platform/sync/kernel_object.h"
#include "platform/sync/lock_file.h"

namespace plat {

namespace {

using namespace plat::locks;

class MutexObject : public KernelObject {
 public:
  explicit MutexObject(int fd) : fd_(fd) {}
  ~MutexObject() override {
    // Closing the descriptor drops the handle's presence and any ownership; an owned
    // mutex stays marked, so the next taker learns it was abandoned.
    if (fd_ >= 0) ::close(fd_);
  }

  DWORD TryAcquire() override {
    if (count_ > 0) {
      if (owner_ != std::this_thread::get_id()) return WAIT_TIMEOUT;
      ++count_;
      return WAIT_OBJECT_0;
    }
    bool abandoned = false;
    if (fd_ >= 0) {
      // Under the guard, so that an opener's look at the owner and this mark agree.
      Lock(fd_, kCreateGuard, F_WRLCK, true);
      if (!Lock(fd_, kOwner, F_WRLCK, false)) {
        Lock(fd_, kCreateGuard, F_UNLCK, false);
        return WAIT_TIMEOUT;
      }
      Record record = ReadRecord(fd_);
      abandoned = record.owned;
      // The mark matters only to another process that has the object open (with no other
      // handle, the object goes with its owner): set only then, or by such a process when it
      // opens the object later. An owner alone writes nothing.
      if (!record.owned && HeldByOther(fd_, kPresence)) {
        record.owned = true;
        WriteRecord(fd_, record);
      }
      Lock(fd_, kCreateGuard, F_UNLCK, false);
    }
    owner_ = std::this_thread::get_id();
    count_ = 1;
    return abandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
  }

  bool ChangesOutsideProcess() const override { return fd_ >= 0; }

  BOOL Release() {
    std::lock_guard<std::mutex> lock(WaitLock());
    if (count_ == 0 || owner_ != std::this_thread::get_id()) {
      SetLastError(ERROR_NOT_OWNER);
      return FALSE;
    }
    if (--count_ == 0) {
      if (fd_ >= 0) {
        Lock(fd_, kCreateGuard, F_WRLCK, true);
        Record record = ReadRecord(fd_);
        if (record.owned) {
          record.owned = false;
          WriteRecord(fd_, record);
        }
        Lock(fd_, kOwner, F_UNLCK, false);
        Lock(fd_, kCreateGuard, F_UNLCK, false);
      }
      owner_ = std::thread::id();
      NotifyWaiters();
    }
    return TRUE;
  }

  // For a creator that takes ownership at once (the lock is already held).
  void SetOwnedByCaller() {
    owner_ = std::this_thread::get_id();
    count_ = 1;
  }

 private:
  int fd_;
  std::thread::id owner_;
  unsigned count_ = 0;
};

// This process's named mutexes, so that its handles to one name share one object.
std::mutex g_namedLock;
std::map<std::string, std::weak_ptr<MutexObject>> g_named;

std::shared_ptr<MutexObject> FindOpen(const std::string& path) {
  auto it = g_named.find(path);
  if (it == g_named.end()) return nullptr;
  std::shared_ptr<MutexObject> object = it->second.lock();
  if (!object) g_named.erase(it);
  return object;
}

enum class Mode { Create, CreateOwned, Open };

HANDLE OpenNamed(const std::string& path, Mode mode) {
  std::lock_guard<std::mutex> lock(g_namedLock);
  if (std::shared_ptr<MutexObject> object = FindOpen(path)) {
    SetLastError(mode == Mode::Open ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
    return NewHandle(object);
  }
  int fd = OpenLockFile(path);
  if (fd < 0) {
    SetLastError(errno == EUCLEAN ? ERROR_INVALID_DATA : ErrorFromErrno(errno));
    return nullptr;
  }
  // The guard makes "does it exist, else create it" one step for every process.
  Lock(fd, kCreateGuard, F_WRLCK, true);
  const bool exists = HeldByOther(fd, kPresence);
  const unsigned uid = ::geteuid();
  Record record = ReadRecord(fd);
  LONG error = ERROR_SUCCESS;
  if (exists && record.creatorUid != uid && uid != 0) error = ERROR_ACCESS_DENIED;
  else if (!exists && mode == Mode::Open) error = ERROR_FILE_NOT_FOUND;
  else if (!Lock(fd, kPresence, F_RDLCK, false)) error = ErrorFromErrno(errno);
  if (error != ERROR_SUCCESS) {
    ::close(fd);  // drops the guard too
    SetLastError(error);
    return nullptr;
  }
  auto object = std::make_shared<MutexObject>(fd);
  if (!exists) {
    // A new object: whatever an earlier one left in the record is gone. No other process has
    // it open yet, so an owner from the start leaves the mark clear (see TryAcquire).
    if (mode == Mode::CreateOwned && Lock(fd, kOwner, F_WRLCK, false)) object->SetOwnedByCaller();
    WriteRecord(fd, Record{false, uid});
  } else if (!record.owned && HeldByOther(fd, kOwner)) {
    // Another process owns it and now has company: should it die owning it, this process
    // learns so from the mark.
    record.owned = true;
    WriteRecord(fd, record);
  }
  Lock(fd, kCreateGuard, F_UNLCK, false);
  g_named[path] = object;
  SetLastError(exists && mode != Mode::Open ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return NewHandle(object);
}

}  // namespace

HANDLE CreateMutex(BOOL initialOwner, const char* name) {
  if (!name || !*name) {
    auto object = std::make_shared<MutexObject>(-1);
    if (initialOwner) object->SetOwnedByCaller();
    SetLastError(ERROR_SUCCESS);
    return NewHandle(object);
  }
  std::optional<std::string> path = PathOfName(name);
  if (!path) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  return OpenNamed(*path, initialOwner ? Mode::CreateOwned : Mode::Create);
}

HANDLE OpenMutex(const char* name) {
  std::optional<std::string> path = PathOfName(name ? name : "");
  if (!path) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  return OpenNamed(*path, Mode::Open);
}

bool MutexExists(const char* name) {
  std::optional<std::string> path = PathOfName(name ? name : "");
  if (!path) return false;
  {
    std::lock_guard<std::mutex> lock(g_namedLock);
    if (FindOpen(*path)) return true;
  }
  int fd = ::open(path->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool exists = HeldByOther(fd, kPresence);
  ::close(fd);
  return exists;
}

BOOL ReleaseMutex(HANDLE mutex) {
  std::shared_ptr<MutexObject> object = ObjectAs<MutexObject>(mutex);
  return object ? object->Release() : FALSE;
}

}  // namespace plat
