/*
 * Runs one download on a worker thread: the thread itself reads the settings into the downloader,
 * runs the chosen mode and then notifies the owner window. The stop event is handed to the
 * downloader before the thread starts, so even the first transfer can watch it.
 */
#include "epg/loader/download/download_thread.h"

#include "epg/loader/download/download_settings.h"
#include "outside/chtable/channel_table.h"
#include "platform/sync/handles.h"
#include "platform/ui/window.h"

namespace epgdl {

bool CDownloadThread::Start() {
  if (started_) return false;
  started_ = true;
  downloader_.stopEvent = thread_.StopEvent();
  return thread_.Start([this] {
    InitInstance();
    ExitInstance();
  });
}

void CDownloadThread::InitInstance() {
  const ServiceAddress service = ReadServiceAddress();
  downloader_.baseUrl = BaseUrl(service);
  downloader_.dataBaseUrl = DataBaseUrl(service);
  downloader_.indexPageUrl = IndexPageUrl(service);
  downloader_.epgFolder = GetEpgDataFolder();
  downloader_.loaderFolder = GetLoaderDataFolder();
  downloader_.channelTablePath = chtable::GetChannelTablePath();
  if (perChannel_) downloader_.DownloadByChannel();
  else if (prefectureCode_) downloader_.DownloadByPrefecture(prefectureCode_);
  else downloader_.DownloadFull();
}

void CDownloadThread::ExitInstance() {
  // Posted, not sent, so the worker never waits for the window's thread, which may itself be
  // waiting in Stop.
  if (owner_ && IsWindow(owner_)) PostMessage(owner_, kDownloadFinishedMessage, 0, 0);
}

bool CDownloadThread::Stop(DWORD milliseconds) {
  if (!started_) return true;
  thread_.RequestStop();
  return thread_.Join(milliseconds);
}

}  // namespace epgdl
