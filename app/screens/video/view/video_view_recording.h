// What the TV panes' recording asks of the video view: its DVD writer on the recording pane,
// the disc dialogs and prompts, the recording drive numbers, and (through its hosts) the
// programme guide's, main frame's and library's answers.
#pragma once

#include "app/screens/video/tv/recording/tv_recording_services.h"

class CVideoView;

namespace video {

class CVideoViewRecording : public CTvRecordingServices {
 public:
  explicit CVideoViewRecording(CVideoView& view) : view_(view) {}

  // The program's share: the hosts'.
  bool HasReservationList() const override;
  int GetQualityDataRate(int quality) const override;
  int IsQualityAvailable(int quality) const override;
  bool HasRecordFolderSpace(const std::string& folder, long long minutes, int quality) const override;
  void RefreshReservations() override;
  void SetDvdFreeBlocks(DWORD blocks) override;
  std::string FindCurrentProgram(int channel) const override;
  void StopReservationSlot(int tunerId) override;
  std::optional<std::string> LibraryCategoryFolder(const std::string& name) const override;

  // The video view's own.
  bool HasRecordingDrive() const override;
  int MainEngineIndex() const override;
  void SetMainEngineIndex(int index) override;
  int CheckDvdRecordingDrive(int drive, int* mediaType) override;
  int LoadRecordingSdk() override;
  int UnloadRecordingSdk() override;
  int IsRecordingSdkInitialized() override;
  int SetPvrMenuInformation(int flag, const std::string& text, const std::string& title, const SYSTEMTIME& t) override;
  int StartDvdCapture(const std::string& path, WORD kbps, int resolution, bool flag, int level, int mediaType,
                      int lpcm) override;
  int StartDvdCaptureNoTs(const std::string& path, WORD kbps, int resolution, bool flag, int level, int mediaType,
                          int lpcm) override;
  int SetProgramInfo(const std::string& title, const SYSTEMTIME& t) override;
  int LockDevice() override;
  DWORD GetRecFreeBlocks() override;
  void AcquireFinalizeMutex() override;
  int OpenTray(int drive) override;
  void SetMediaBusy() override;
  void ShowVideo(bool show) override;
  int ConfirmFormat(int mediaType) override;
  int RunFormat() override;
  void RecheckDvdDrive(int drive, std::function<void(int, int)> done) override;
  int AskYesNo(const std::string& text, const std::string& title) override;
  void ShowWarning(const std::string& text, const std::string& title) override;

 private:
  CVideoView& view_;
};

}  // namespace video
