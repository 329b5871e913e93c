// CEpgDownloader: the loader's HTTP client for the EPG data service (libcurl) and the three
// ways of fetching the EPG data into the EPG data folder through the file service.
//
// Calling order of the HTTP layer: Connect, then per resource HttpGet and ReadBody, then
// Close. Any failure of Connect or HttpGet closes the session, so every later request of
// the run fails at once. Only the worker thread uses it; the counters, the current file
// text and the cancel flag are also read (and the flag set) by the status window.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sync/handles.h"

namespace epgdl {

// One response: its bytes (empty: no block) and the lines a list parser made of them.
struct EpgBody {
  std::string bytes;
  long status = 0;
  std::vector<std::string> lines;
};

// The status window's counters: first bar estimate, announced, done; second bar estimate
// (never set), announced, done.
struct DownloadProgress {
  std::atomic<std::uint32_t> firstEstimate{0}, firstAnnounced{0}, firstDone{0};
  std::atomic<std::uint32_t> secondEstimate{0}, secondAnnounced{0}, secondDone{0};
  // Clears all but the two estimates.
  void Clear() {
    firstAnnounced = firstDone = 0;
    secondAnnounced = secondDone = 0;
  }
};

// Asked on a 401 answer: may replace the user name and password; true to send again.
using PasswordPrompt = std::function<bool(std::string& user, std::string& password)>;

class CEpgDownloader {
 public:
  CEpgDownloader();
  ~CEpgDownloader();
  CEpgDownloader(const CEpgDownloader&) = delete;
  CEpgDownloader& operator=(const CEpgDownloader&) = delete;

  // --- HTTP layer (1 success, 0 failure) ---
  int Connect(const std::string& url);
  int HttpGet(const std::string& relativePath);
  // Hands the response over. 0 when the body could not be read whole or when the status
  // is not 2xx: an error page is never taken as content (the session stays open).
  int ReadBody(EpgBody& body);
  int Close();
  bool IsOpen() const { return curl_ != nullptr; }

  // --- The run's settings, set before a mode runs ---
  std::string baseUrl, dataBaseUrl, indexPageUrl;
  std::string epgFolder;     // "C:\EPG data\" form
  std::string loaderFolder;  // FILELIST.TXT's folder
  std::string channelTablePath;
  std::string mailAddress;
  PasswordPrompt passwordPrompt;  // none: a 401 answer fails the request
  HANDLE stopEvent = nullptr;     // when set, a transfer in progress is abandoned
  int retryDelayMs = 2000;        // between tries of an unresolved host name

  // --- The modes ---
  void DownloadByChannel();
  void DownloadByPrefecture(int stationCode);
  void DownloadFull();

  // --- Shared with the status window ---
  std::atomic<bool> cancel{false};
  DownloadProgress progress;
  std::atomic<std::uint32_t> failedWrites{0};  // file-service calls that failed
  std::string CurrentFile() const;
  void SetCurrentFile(const std::string& text);

  // The station code of each channel of the user's channel table, in table order (0: none),
  // and the codes alone.
  std::vector<int> ChannelList() const;
  std::vector<int> ChannelStationCodes() const;

 private:
  struct Transfer;
  bool Cancelled() const;
  bool StopRequested() const;
  void TearDown();
  int Perform(const std::string& relativePath, bool freshConnection);
  int FinishRequest(int code);

  bool StoreFile(const EpgBody& body, const std::string& path);
  bool MakeFolder(const std::string& path);
  void MakeFolderPath(const std::string& base, const std::string& relativeFile);
  bool FetchList(const std::string& path, const char* prefix, EpgBody& list);
  void FetchListedFiles(const EpgBody& list, std::atomic<std::uint32_t>* done);
  bool FetchFileList(const std::vector<int>& codes);
  bool DownloadTree(const EpgBody& page, const std::string& folder, const std::string& prefix, int depth,
                    const std::vector<int>& codes);
  bool MustRefresh(const std::string& relativeName, const std::vector<int>& codes) const;
  void DeleteUnlisted();
  void CopyChannelFiles(const std::vector<int>& codes);
  void CopyMasterFiles();
  void CountFailure(int result);

  // HTTP state.
  void* curl_ = nullptr;  // CURL*
  std::string scheme_, server_, objectPath_, user_, password_;
  long port_ = 80;
  int retriesLeft_ = 2;
  bool requestOpen_ = false;
  bool readFailed_ = false;
  long status_ = 0;
  std::string received_;
  std::string headers_;

  std::string listFile_;
  mutable std::mutex currentMutex_;
  std::string current_;
};

}  // namespace epgdl
