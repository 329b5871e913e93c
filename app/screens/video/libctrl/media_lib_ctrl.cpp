/*
 * Keeps one counted use of the shared media library and turns a finished recording into a library
 * entry. The start notice only stores values; the stop notice finds the file on disk, asks the
 * programme lookup for title, genre and texts, and hands the library a single request. That last
 * step takes its own short use of the library, so it does not depend on the link being open. The
 * recording notices and programme lookups swallow exceptions and answer 0 or nothing, so a failed
 * lookup does not reach the recording side.
 */
#include "app/screens/video/libctrl/media_lib_ctrl.h"

#include <cstdio>

#include "app/screens/guide/model/epg_program.h"
#include "app/screens/library/catalogue/catalog_records.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/video/libctrl/programme_lookup.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace video {
namespace {

constexpr std::size_t kTitleLimit = 250;  // CP932 bytes
constexpr std::size_t kNameLimit = 255;

catalogue::CatalogDate DateOf(const SYSTEMTIME& t) {
  return catalogue::CatalogDate::FromParts(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

// Stops at one character, so a lone "\" survives, while "C:\rec\\" becomes "C:\rec".
std::string WithoutTrailingSeparator(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

// One user of the library for the length of a call, without connecting: the stop notice
// must neither count a user more for good nor take the library's notices away from the
// owner that opened it (the video view).
class LibraryUse {
 public:
  LibraryUse() : lib_(catalogue::AcquireMediaLib()) {}
  ~LibraryUse() {
    if (lib_ != nullptr) catalogue::ReleaseMediaLib(lib_);
  }
  // A copy would give back a use that was counted only once.
  LibraryUse(const LibraryUse&) = delete;
  LibraryUse& operator=(const LibraryUse&) = delete;
  catalogue::IMediaLib* get() const { return lib_; }

 private:
  catalogue::IMediaLib* lib_;
};

}  // namespace

// Code 0x00040002 has high word 4 and gives 13. Small numbers have high word 0 and pass through,
// so applying this twice is harmless; GetEPG relies on that, because NotifyRecStop hands it a
// channel that is already mapped.
int LibraryChannel(int channelCode) {
  switch (static_cast<std::uint32_t>(channelCode) >> 16) {
    case 4: return 13;
    case 5: return 14;
    default: return channelCode;
  }
}

// Expects a channel already mapped by LibraryChannel: a raw composite code such as 0x00040000
// would be printed as the number 262144.
std::string ChannelLabel(int channel, const SYSTEMTIME& start) {
  std::string label;
  if (channel == 13) {
    label = "Video-IN ";
  } else if (channel == 14) {
    label = "S-Video  ";
  } else {
    char text[32];
    std::snprintf(text, sizeof text, "%d", channel);
    label = std::string(text) + "チャンネル  ";
  }
  return label + plat::FormatSystemTime(start, "%Y年%m月%d日 %H時%M分");
}

std::vector<std::string> CollectRecordingFiles(const std::string& folder, const std::string& file) {
  std::vector<std::string> files;
  if (file.empty()) return files;
  // The wildcard only narrows the listing; the comparison below then demands the whole name,
  // ignoring case, so "rec1" accepts "REC1" but not "rec10".
  for (const auto& e : plat::fs::FindFiles(plat::fs::JoinPath(folder, file + "*"))) {
    // The limit counts CP932 bytes, not characters: 128 double-byte characters make 256 bytes and
    // are skipped.
    if (e.isDirectory || plat::Utf8ToCp932(e.name).size() > kNameLimit) continue;
    if (!plat::EqualsNoCase(e.name, file)) continue;
    const bool hasExtension = e.name.find('.') != std::string::npos;
    // Any dot in the name counts as an extension. Without one, a file of 4096 bytes is skipped and
    // one of 4097 is kept.
    if (hasExtension ? e.size == 0 : e.size <= 4096) continue;
    files.push_back(plat::fs::JoinPath(folder, e.name));
  }
  return files;
}

CMediaLibCtrl::~CMediaLibCtrl() { Close(); }

// Acquires before releasing the duplicate use, so the count does not touch zero when the link is
// already open. The pointer is stored before Connect answers: after a refused connection this
// returns 0, yet IsOpen is true and Close still has a use to give back.
int CMediaLibCtrl::Open(HWND window, int) {
  try {
    catalogue::IMediaLib* lib = catalogue::AcquireMediaLib();
    if (lib == nullptr) return m_pMediaLib != nullptr ? 1 : 0;
    // Open on an open link keeps the one user it counted already.
    if (lib == m_pMediaLib) catalogue::ReleaseMediaLib(lib);
    m_pMediaLib = lib;
    lib->SetWriteAccess(settings::IsMachineKeyWritable() ? 1 : 0);
    return lib->Connect(window, 0) != 0 ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

// The pointer is dropped only when the release reports success; otherwise it stays and a later
// Close can try again. The destructor calls this too.
int CMediaLibCtrl::Close() {
  if (m_pMediaLib == nullptr) return 1;
  if (catalogue::ReleaseMediaLib(m_pMediaLib) == 0) return 0;
  m_pMediaLib = nullptr;
  return 1;
}

// Without a library `path` keeps its old value; with one, a null answer becomes an empty string.
void CMediaLibCtrl::GetPlayFileName(std::string& path) {
  if (m_pMediaLib == nullptr) return;
  const char* p = m_pMediaLib->GetPlayFileName();
  path = p != nullptr ? p : "";
}

void CMediaLibCtrl::GetPlayFileName2(std::string& path, std::string& title) {
  if (m_pMediaLib == nullptr) return;
  const char* p = m_pMediaLib->GetPlayFileName();
  const char* t = m_pMediaLib->GetPlayTitle();
  path = p != nullptr ? p : "";
  title = t != nullptr ? t : "";
}

const std::vector<std::string>* CMediaLibCtrl::GetSlideList() {
  return m_pMediaLib != nullptr ? m_pMediaLib->GetSlideList() : nullptr;
}

void CMediaLibCtrl::PlayLibraryContent() {
  if (m_pMediaLib != nullptr) m_pMediaLib->PlayCurrent();
}

HWND CMediaLibCtrl::GetLibraryWnd() {
  // A view that has gone answers nothing (asked by liveness, not by catching a fault).
  return m_pMediaLib ? MediaLibWindow(m_pMediaLib) : nullptr;
}

// Stores copies for NotifyRecStop, which receives nothing but the stop time. The recording flag is
// set last, so an exception while copying a string does not raise it.
void CMediaLibCtrl::NotifyRecStart(const std::string& folder, const std::string& file, const std::string& content,
                                   const SYSTEMTIME& start, int period, int renewalMark, int expiryDays,
                                   int channelCode, int mode, int encoderType, int backgroundCopy) {
  try {
    folder_ = WithoutTrailingSeparator(folder);
    file_ = file;
    content_ = content;
    start_ = start;
    period_ = period;
    renewalMark_ = renewalMark;
    expiryDays_ = expiryDays;
    channel_ = LibraryChannel(channelCode);
    // Turns the quality index into 1 to 4: -1 gives 1, 3 gives 4, and 5 wraps round to 2.
    mode_ = (mode < 0 ? 0 : mode % 4) + 1;
    encoderType_ = encoderType;
    backgroundCopy_ = backgroundCopy;
    recording_ = 1;
  } catch (...) {
  }
}

void CMediaLibCtrl::NotifyRecStop(const SYSTEMTIME& stop) {
  // Outside the try block, so the flag falls even when filing the recording fails.
  recording_ = 0;
  try {
    std::vector<std::string> files = CollectRecordingFiles(folder_, file_);
    if (files.empty()) return;
    catalogue::CNewContentRequest request;
    request.title = content_;
    request.quality = mode_;
    request.creatorVersion = encoderType_;
    request.renewalGroup = period_;
    request.renewalMark = renewalMark_;
    request.expiryDays = expiryDays_;
    // The result is ignored on purpose: when no programme is found the request still carries a
    // title, the times and the channel, and is filed with those.
    GetEPG(channel_, start_, stop, request);
    request.files = std::move(files);
    request.thumbnailFolder.clear();
    content_.clear();
    const LibraryUse use;
    if (use.get() == nullptr) return;
    use.get()->SetWriteAccess(settings::IsMachineKeyWritable() ? 1 : 0);
    use.get()->RegistoryNewContent(&request);
  } catch (...) {
  }
}

// Fills label, times and channel before the lookup, so a miss leaves a usable request. A title
// already present survives a miss but is replaced by a found programme's title; the station name
// is set only on a hit.
int CMediaLibCtrl::GetEPG(int channel, const SYSTEMTIME& start, const SYSTEMTIME& stop,
                          catalogue::CNewContentRequest& request) {
  try {
    channel = LibraryChannel(channel);
    const std::string label = ChannelLabel(channel, start);
    if (request.title.empty()) request.title = label;
    request.start = DateOf(start);
    request.end = DateOf(stop);
    request.channel = channel;
    request.genreCode = 0;
    request.text1.clear();
    request.text2.clear();
    request.text3.clear();
    const auto found = FindProgrammeAt(channel, start);
    if (!found) return 0;
    const guide::CEpgProgram& p = found->program;
    // A programme without a title keeps the reservation's name (or the label).
    if (!p.text.empty()) request.title = catalogue::CutText(p.text, kTitleLimit);
    // Every word is followed by three spaces, the last one included: "A" and "B" give "A   B   ".
    for (const guide::CEpgText& word : p.words) (request.text2 += word.view()) += "   ";
    request.genreCode = p.genre;
    request.text3 = p.detail;
    request.channelName = found->stationName;
    return 1;
  } catch (...) {
    return 0;
  }
}

// The same title rule as the request version: on a miss a non-empty `title` stays as it was, and
// only an empty one receives the label, although the result is 0 in both cases.
int CMediaLibCtrl::GetEPG(int channel, const SYSTEMTIME& t, int, std::string& title) {
  try {
    channel = LibraryChannel(channel);
    const std::string label = ChannelLabel(channel, t);
    if (title.empty()) title = label;
    const auto found = FindProgrammeAt(channel, t);
    if (!found) return 0;
    if (!found->program.text.empty()) title = catalogue::CutText(found->program.text, kTitleLimit);
    return 1;
  } catch (...) {
    return 0;
  }
}

// `end` is written only on success; a programme whose end text cannot be read as a time also gives
// 0.
int CMediaLibCtrl::GetEPGEndTime(int channel, const SYSTEMTIME& t, SYSTEMTIME& end) {
  try {
    const auto found = FindProgrammeAt(LibraryChannel(channel), t);
    if (!found) return 0;
    const auto e = ProgrammeEndTime(found->date, found->program.end);
    if (!e) return 0;
    end = *e;
    return 1;
  } catch (...) {
    return 0;
  }
}

}  // namespace video
