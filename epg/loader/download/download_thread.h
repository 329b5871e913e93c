// CDownloadThread: the EPG loader's worker. One run reads the service settings, runs one
// mode of CEpgDownloader and ends; its end is posted to the owner window as
// kDownloadFinishedMessage (0, 0). The object outlives its thread.
#pragma once

#include <string>

#include "epg/loader/download/epg_downloader.h"
#include "platform/sync/thread.h"
#include "platform/ui/messages.h"

namespace epgdl {

inline constexpr UINT kDownloadFinishedMessage = WM_APP + 100;

class CDownloadThread {
 public:
  // Before Start: the owner, and the mode (per channel, else per prefecture with a station
  // code, else the full mirror), and the mail address for the User-Agent.
  void SetOwner(HWND owner) { owner_ = owner; }
  void SetChannelMode(bool perChannel) { perChannel_ = perChannel; }
  void SetPrefectureCode(int stationCode) { prefectureCode_ = stationCode; }
  void SetMailAddress(const std::string& mail) { downloader_.mailAddress = mail; }

  // Starts the run on its own thread; false when one has started already.
  bool Start();
  // Asks the run to stop and waits at most `milliseconds` for its end (the stop request
  // abandons a transfer in progress, so the wait is short). True when the run has ended or
  // never started. The owner sets the cancel flag first.
  bool Stop(DWORD milliseconds);
  // The stop request alone: a transfer in progress is abandoned and the run ends soon after.
  void RequestStop() { thread_.RequestStop(); }
  // Manual-reset, signalled once the run has ended.
  HANDLE EndedEvent() const { return thread_.EndedEvent(); }

  // Read by the owner (and its cancel flag set).
  CEpgDownloader& Downloader() { return downloader_; }

 private:
  void InitInstance();
  void ExitInstance();

  HWND owner_ = nullptr;
  bool perChannel_ = false;
  int prefectureCode_ = 0;
  bool started_ = false;
  CEpgDownloader downloader_;
  plat::Thread thread_;
};

}  // namespace epgdl
