// IMediaLib: the media library's interface to the rest of the main program, the records
// that cross it, the process-wide accessor pair, and the play-request channel to the video
// view.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/screens/library/catalogue/catalog_records.h"
#include "platform/base/win_types.h"

struct HWND__;
using HWND = HWND__*;

namespace catalogue {

// Library genre numbers.
enum LibraryGenre : std::int32_t {
  kGenreRecordings = 1,
  kGenreVideos = 2,
  kGenreImages = 3,
  kGenreSound = 4,
  kGenreLinks = 5,
};

// Play-request codes sent to the video view with kWmLibraryPlayRequest.
enum PlayRequestCode : int {
  kPlayOpen = 2,        // path and title
  kPlayStillImage = 3,  // path
  kModeRecordings = 4,
  kModeStillImages = 5,
  kModeSound = 6,
  kModeVideos = 10,
  kPlayVideo = 11,  // path
  kPlaySound = 12,  // path
  kPlayReleaseFile = 13,
  kPlayTvOut = 14,  // path and title
  kPlaySlideShow = 15,
  kModeLinks = 16,
  kPlayConvertVr = 17,  // path and title
};
constexpr UINT kWmLibraryPlayRequest = 0x0400 + 3975;  // WM_USER+3975 = 4999

// The genre-mode request of a genre, 0 for none.
int GenreModeCode(int genre);

// A request to register new content (a finished recording, imported pictures).
struct CNewContentRequest {
  std::int32_t channel = 0;         // 13 composite, 14 S-video
  std::int32_t quality = 1;         // 1..4
  std::int32_t creatorVersion = 0;  // of the side files
  std::uint16_t genreCode = 0;      // high byte the genre letter, low byte the sub-genre
  CatalogDate start;
  CatalogDate end;
  std::string title;
  std::string text1;
  std::string text2;  // performers
  std::string text3;  // details
  std::string thumbnailFolder;
  std::string channelName;         // at most 31 bytes used
  std::vector<std::string> files;  // full paths; the first decides folder, name and kind
  std::int32_t renewalGroup = 0;
  std::int32_t renewalMark = 0;
  std::int32_t expiryDays = 0;
};

// One library content as the library windows, the list page and the video panes pass it.
struct CLibraryContentInfo {
  std::int32_t key = -1;
  std::string title;
  std::int32_t channel = 0;
  std::string name;
  std::string path;
  CatalogDate start;
  CatalogDate end;
  std::string text2;
  std::string text3;
  std::uint32_t thumbnail = 0;  // a contents window's bitmap handle, not owned
  std::int32_t unwatched = 0;
  std::int32_t renewalMark = 0;
  double resume = 0;
  std::int32_t expiryDays = 0;
};

// The interface, in slot order; the library view implements it. GetSlideList's list stays
// valid for as long as the view lives, across later calls (the view keeps it in a
// CSlideListStore). Reach GetWindow through MediaLibWindow, which asks only a live view.
class IMediaLib {
 public:
  virtual ~IMediaLib() = default;
  virtual int Connect(HWND owner, DWORD value) = 0;
  virtual HWND GetWindow() = 0;
  virtual void RegistoryNewContent(const CNewContentRequest* request) = 0;
  virtual const char* GetPlayFileName() = 0;
  virtual const char* GetPlayTitle() = 0;
  virtual const std::vector<std::string>* GetSlideList() = 0;
  virtual int SelectImage(int index) = 0;
  virtual void SetWriteAccess(DWORD value) = 0;
  virtual void SetReserved(DWORD value) = 0;
  virtual int PlayCurrent() = 0;
};

// The single library view registers itself when its window exists and unregisters before
// it is destroyed, so AcquireMediaLib never hands out a destroyed view.
void RegisterMediaLib(IMediaLib* view);
void UnregisterMediaLib(IMediaLib* view);
// Null without a view; otherwise one user more.
IMediaLib* AcquireMediaLib();
// One user less (never below 0); always 1.
int ReleaseMediaLib(IMediaLib* lib);
int MediaLibUseCount();
// Whether `lib` is the view registered now (a view unregisters before it is destroyed).
bool IsMediaLibAlive(const IMediaLib* lib);
// The window of a live view; null for none or for a view that has gone.
HWND MediaLibWindow(IMediaLib* lib);

// The slide lists a view has handed out: each stays where it is until the store goes, so a
// caller may hold one across the next call. An unchanged list is handed out again.
class CSlideListStore {
 public:
  const std::vector<std::string>* Publish(std::vector<std::string> list);

 private:
  std::deque<std::vector<std::string>> lists_;
};

// The path and title of the last play request, which the video side reads back during
// the request; and the request's sending.
class CPlayRequestChannel {
 public:
  static constexpr std::size_t kPathLimit = 260;  // CP932 bytes
  static constexpr std::size_t kTitleLimit = 255;

  // Delivers a code to the video view; false when there is none to take it.
  using Sender = std::function<bool(int code)>;
  void SetSender(Sender sender) { sender_ = std::move(sender); }

  // Fills the buffers and sends. A path longer than the buffer is refused (false, nothing
  // sent): cut, it would name another file. Without a title the title is empty, except for
  // a DVD-VR conversion, which takes the file name without its extension.
  bool Send(int code, std::string_view path = {}, const std::string* title = nullptr);
  // The genre notice of `genre` (its mode code), sent only while the library has users;
  // false when not sent.
  bool SendGenreNotice(int genre);
  // A code that carries nothing (a genre notice), the buffers left as they are.
  bool SendCode(int code);
  // Puts a path in the path buffer (GetPlayFileName); false when it does not fit.
  bool SetPath(std::string_view path);
  // The path and the title of what is about to be played; false when the path does not fit.
  bool SetPlaying(std::string_view path, const std::string& title);
  const char* Path() const { return path_.c_str(); }
  const char* Title() const { return title_.c_str(); }
  // A request with its buffers is being delivered (its receiver reads them back).
  bool Sending() const { return sending_ > 0; }

 private:
  bool Deliver(int code);

  std::string path_;
  std::string title_;
  Sender sender_;
  int sending_ = 0;
};

}  // namespace catalogue
