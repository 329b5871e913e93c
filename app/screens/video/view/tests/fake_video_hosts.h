// The program around a video view in its tests: one object answering every host the view is
// made with, each answer a field the test sets and every call it should see written down.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/screens/video/view/video_host.h"
#include "app/screens/video/view/video_view.h"

namespace video::testing {

// One object implements all five interfaces, so what the view changes through one host is seen
// through the others and by the test. Setters write the public fields that the getters read; calls
// without a field do nothing or give a fixed answer.
class FakeVideoHosts : public CVideoAppHost,
                       public CVideoFrameHost,
                       public CMainViewHost,
                       public CVideoGuideHost,
                       public CVideoLibraryHost {
 public:
  // All five entries are this same object, so it has to outlive the view that was given them.
  VideoHosts Hosts() { return {this, this, this, this, this}; }

  // The application.
  int PendingModeStep() const override { return step; }
  // Writes the field PendingModeStep reads, so a mode change can advance over several calls and
  // the test can follow it.
  void SetPendingModeStep(int s) override { step = s; }
  bool FenFullScreenRequested() const override { return fenFullScreen != 0; }
  void ClearFenFullScreenRequest() override { fenFullScreen = 0; }
  // Nothing here sets this back to false; a test that reuses the object must clear it.
  void SetViewCreationFailed() override { creationFailed = true; }
  void SetTunerCount(int count) override { tuners = count; }
  bool SpdifPresent() const override { return false; }
  bool SpdifOn() const override { return false; }
  // Hands out a reference to the member, so channels a test adds later show up in the next lookup.
  const chtable::CChannelTable& Channels() const override { return channels; }
  int PanelFitCapability() const override { return 0; }
  int DisplayAspectCode() const override { return aspect; }
  bool IsConsoleSession() const override { return true; }
  HBITMAP LoadSkinBitmap(const char*) const override { return nullptr; }
  void GetVideoColours(COLORREF* background, COLORREF* text) const override {
    *background = 0;
    *text = 0xFFFFFF;
  }

  // The main frame.
  HWND MainFrameWindow() const override { return frame; }
  int CurrentMode() const override { return mode; }
  // The mode set here is what CurrentMode answers from then on, so the view sees its own layout
  // change.
  void SetLayout(int m) override { mode = m; }
  // Tuner 2 reads the second slot; any other number, 0 included, reads the first.
  int SlotState(int tuner) const override { return slots[tuner == 2 ? 1 : 0]; }
  // Only notes the tuner. The slot's state stays as the test set it, so SlotState does not turn
  // idle after a stop.
  void StopReservationSlot(int tunerId) override { stoppedSlots.push_back(tunerId); }
  int SlotRemoteNumber(int) const override { return 0; }
  void NotifyRemoteReservation(int) override {}
  // Keeps the text and drops the flags. No box opens, so a test never waits for an answer.
  void ShowMessage(const std::string& text, UINT) override { messages.push_back(text); }
  int MoveFocusByArrow(UINT) override { return 0; }
  bool IsSessionLocked() const override { return false; }
  bool IsModalOpen() const override { return false; }
  void CloseEpgClientWindow() override {}
  std::string FindCurrentProgram(int) const override { return {}; }

  // The main view.
  bool HasMainView() const override { return true; }
  RECT MainViewRect() const override { return {0, 0, 1024, 768}; }
  VideoLayout Layout() const override { return {}; }
  void SetProgramPaneMaximized(int) override {}
  void SetVideoLayout(bool) override {}
  void ToggleBigVideo() override {}
  // Passes the request back to the view under test, which closes the loop a real main view would.
  // Until a test sets the view pointer, requests are refused.
  bool RequestMode(int m, int firstStep) override { return view && view->RequestMode(m, firstStep); }
  bool IsFenActive() const override { return false; }
  void ReactivateFenPanel() override {}

  // The guide's reservation list.
  void RefreshChannelListTitles() override {}
  void HighlightCurrentSource() override {}
  void RebuildChannelListPage() override {}
  void ShowListPageForMode() override {}
  void RefreshChapterList() override {}
  void SelectCurrentChapter() override {}
  void FillListPageOnce() override {}
  void ReRegisterRepeating(int) override {}
  void FindNextReservations() override {}
  bool HasReservationList() const override { return false; }
  void RefreshReservations() override {}
  // Space is reported as sufficient for every folder and size, so a recording is not turned down
  // on this answer.
  bool HasRecordFolderSpace(const std::string&, long long, int) const override { return true; }
  void SetDvdFreeBlocks(DWORD) override {}
  int GetQualityDataRate(int) const override { return 1600; }
  int IsQualityAvailable(int) const override { return 0; }

  // The library.
  bool LibraryCategories(std::vector<std::string> (&out)[4]) const override {
    // The lists are copied even when the answer is false, so a caller has to go by the returned
    // flag and not by whether the lists are filled.
    for (int g = 0; g < 4; ++g) out[g] = categories[g];
    return contentFrame;
  }
  std::optional<std::string> LibraryCategoryFolder(const std::string&) const override { return std::nullopt; }
  double LibraryResumePosition() const override { return 0; }
  void SaveLibraryResumePosition(const std::string&, double, double, int) override {}
  void SelectLibraryCategory(int, int) override {}
  void MoveLibrarySelection(int) override {}
  void SetLibraryFilter(const std::string& path) override { filters.push_back(path); }
  home::FenMusicMaker SlideShowMusic() override { return music; }

  // The defaults describe a program at rest: step 0 means no mode change is pending, and the mode
  // is 1.
  int step = 0, fenFullScreen = 0, mode = 1, aspect = 0, tuners = 0;
  int slots[2] = {0, 0};
  bool creationFailed = false;
  bool contentFrame = false;
  std::vector<std::string> categories[4];
  chtable::CChannelTable channels;
  home::FenMusicMaker music;
  HWND frame = nullptr;
  // Not owned: the fake never deletes it, and the test must keep it valid or null while
  // RequestMode can be called.
  CVideoView* view = nullptr;
  std::vector<std::string> messages, filters;
  std::vector<int> stoppedSlots;
};

}  // namespace video::testing
