/*
 * Keeps one process-wide pointer to the library view with a count of its users, and sends play
 * requests through a replaceable sender. One mutex guards the pointer and the count together. A
 * request's path and title are stored before its code is delivered, because the receiver gets only
 * the code and reads the rest back.
 */
#include "app/screens/library/catalogue/media_lib.h"

#include <mutex>

#include "platform/base/text.h"

namespace catalogue {
namespace {

std::mutex gLock;
IMediaLib* gView = nullptr;
int gUsers = 0;

}  // namespace

// The two numberings do not run in parallel (genre 2 gives 10, genre 3 gives 5), so each pair is
// spelled out.
int GenreModeCode(int genre) {
  switch (genre) {
    case kGenreRecordings: return kModeRecordings;
    case kGenreVideos: return kModeVideos;
    case kGenreImages: return kModeStillImages;
    case kGenreSound: return kModeSound;
    case kGenreLinks: return kModeLinks;
    default: return 0;
  }
}

void RegisterMediaLib(IMediaLib* view) {
  std::lock_guard lock(gLock);
  gView = view;
}

void UnregisterMediaLib(IMediaLib* view) {
  std::lock_guard lock(gLock);
  // A view that is no longer the registered one must not clear its successor or the successor's
  // user count.
  if (gView == view) {
    gView = nullptr;
    gUsers = 0;
  }
}

IMediaLib* AcquireMediaLib() {
  std::lock_guard lock(gLock);
  if (gView != nullptr) ++gUsers;
  return gView;
}

int ReleaseMediaLib(IMediaLib*) {
  std::lock_guard lock(gLock);
  if (gView != nullptr && gUsers > 0) --gUsers;
  return 1;
}

int MediaLibUseCount() {
  std::lock_guard lock(gLock);
  return gUsers;
}

bool IsMediaLibAlive(const IMediaLib* lib) {
  std::lock_guard lock(gLock);
  // Only the addresses are compared, so a pointer to a destroyed view may be passed in.
  return lib != nullptr && lib == gView;
}

HWND MediaLibWindow(IMediaLib* lib) { return IsMediaLibAlive(lib) ? lib->GetWindow() : nullptr; }

const std::vector<std::string>* CSlideListStore::Publish(std::vector<std::string> list) {
  // A deque's push_back leaves existing elements where they are, which keeps earlier pointers
  // valid. Only the newest list is compared: A, B, A stores three.
  if (lists_.empty() || lists_.back() != list) lists_.push_back(std::move(list));
  return &lists_.back();
}

bool CPlayRequestChannel::Deliver(int code) { return sender_ && sender_(code); }

bool CPlayRequestChannel::SendGenreNotice(int genre) {
  const int code = GenreModeCode(genre);
  if (code == 0 || MediaLibUseCount() <= 0) return false;
  return Deliver(code);
}

bool CPlayRequestChannel::SendCode(int code) { return Deliver(code); }

bool CPlayRequestChannel::SetPlaying(std::string_view path, const std::string& title) {
  if (!SetPath(path)) return false;
  title_ = CutText(title, kTitleLimit);
  return true;
}

bool CPlayRequestChannel::SetPath(std::string_view path) {
  // The limit counts CP932 bytes although UTF-8 is stored: 130 two-byte kanji make exactly 260 and
  // pass.
  if (plat::Utf8ToCp932(path).size() > kPathLimit) return false;
  path_ = std::string(path);
  return true;
}

bool CPlayRequestChannel::Send(int code, std::string_view path, const std::string* title) {
  if (!SetPath(path)) return false;
  if (title != nullptr) {
    title_ = CutText(*title, kTitleLimit);
  } else if (code == kPlayConvertVr) {
    // "D:\rec\a.b.vro" gives the title "a.b": only the last extension is cut.
    std::size_t slash = path.rfind('\\');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    title_ = CutText(dot == std::string_view::npos ? name : name.substr(0, dot), kTitleLimit);
  } else {
    title_.clear();
  }
  // The receiver reads the buffers back while the request is under way.
  struct Under {
    // A count, not a flag, so that a nested Send does not end the outer request's Sending() state.
    int& n;
    explicit Under(int& count) : n(count) { ++n; }
    ~Under() { --n; }
  } under(sending_);
  return Deliver(code);
}

}  // namespace catalogue
