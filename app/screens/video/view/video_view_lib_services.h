// What the library pane asks of the video view (video::LibServices): the library link the
// view embeds, the surface's slide show, the recording pane's DVD writer for the dubbing, and,
// through the view's hosts, the library view, the main frame and the reservation list.
#pragma once

#include <memory>

#include "app/screens/library/home/slideshow/slide_show_wnd.h"
#include "app/screens/video/libctrl/media_lib_ctrl.h"
#include "app/screens/video/library/lib_services.h"

class CVideoView;

namespace video {

class CVideoViewLibServices : public CLibLibrary, public CLibSlideShow, public CLibProgram, public CLibDvdWriter {
 public:
  explicit CVideoViewLibServices(CVideoView& view) : view_(view) {}
  ~CVideoViewLibServices() override;
  LibServices Parts() { return {this, this, this, this}; }

  // Opened when the library has come since the library screen began.
  CMediaLibCtrl* LibraryLink() override;
  double SelectedResumePosition() override;
  void SaveResumePosition(const std::string& path, double position, double duration, int watched80) override;
  void SelectGenreCategory(int category, int genre) override;
  void SelectNextLibraryRow(int forward) override;
  void SetLibraryFilter(const std::string& text) override;
  // The slide show paints in a window over the library pane's surface.
  void ShowImage(const std::string& path) override;
  void StartSlideShow(const std::vector<std::string>& paths) override;
  void PauseSlideShow() override;
  void StopSlideShow() override;
  int SlideShowState() const override;
  void SetSlideShowMusicMute(BOOL mute) override;
  int IsSlideShowMusicMuted() const override;
  // Kept here too: a slide show window made later (a new surface) starts with them.
  void SetSlideShowInterval(int seconds) override;
  int SelectSlideShowMusic(const std::string& folder, int index) override;
  CSlideShowWnd* SlideShowWindow() const { return slides_.get(); }
  void ShowSurface(BOOL show) override;
  int DisplayAspectCode() const override;
  void RestoreWaveVolume() override;
  void ShowListPageForMode() override;
  void FillListPageOnce() override;
  int IsAnyRecordingToDvd() const override;
  void Finalize(BOOL eject) override;
  void ShowError(const std::string& text) override;
  int AskMessage(const std::string& text, const std::string& caption, UINT style) override;
  bool IsConsoleSession() override;
  bool IsSessionLocked() override;
  int SlotState(int slot) const override;
  void StopReservationSlot(int tuner) override;
  bool RefreshReservations() override;
  void SetMediaBusy(int busy) override;
  bool IsDvdRamSupported() override;
  bool HasDvdDrive() override;
  int LoadRecordingSdk() override;
  int UnloadRecordingSdk() override;
  int CheckDvdRecordingDrive(int drive, int* mediaType) override;
  int ConfirmFormat() override;
  int RunFormat(int mediaType) override;
  void RecheckDvdDrive(int drive, std::function<void(int, int)> done) override;
  int SetPvrMenuInformation(int menu, const char* text, const char* title, int y, int mo, int d, int h, int mi,
                            int s) override;
  int StartFileDvdCopy(const char* path, int mediaType, int lpcm, HWND notify) override;
  int StopFileDvdCopy() override;
  DWORD GetRecFreeBlocks() override;
  int SetProgramInfo(const char* title, int y, int mo, int d, int h, int mi, int s) override;
  int LockDevice() override;

 private:
  // Made over the surface when the first picture comes; again when the surface was remade.
  CSlideShowWnd* Slides();

  CVideoView& view_;
  CMediaLibCtrl link_;
  std::unique_ptr<CSlideShowWnd> slides_;
  int intervalSeconds_ = 0;  // 0: the show's own
  std::string musicFolder_;
  int musicIndex_ = -1;
};

}  // namespace video
