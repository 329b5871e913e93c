// The library pane as the video view makes it, over the engine stand-in, with services that
// record what the pane asks, a library that names the file to play, and MPEG-2 program
// streams of known length made by FFmpeg's tool.
#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/screens/library/catalogue/media_lib.h"
#include "app/screens/library/catalogue/tests/media_lib_stub.h"
#include "app/screens/video/libctrl/media_lib_ctrl.h"
#include "app/screens/video/library/lib_services.h"
#include "app/screens/video/library/video_view_lib.h"
#include "app/screens/video/pane/tests/pane_fixture.h"

namespace video::testing {

// Registered as the media library for exactly its own lifetime, so the pane's requests find the
// file and title a test has put here.
class FakeLibrary : public catalogue::testing::MediaLibStub {
 public:
  FakeLibrary() { catalogue::RegisterMediaLib(this); }
  ~FakeLibrary() override { catalogue::UnregisterMediaLib(this); }
  HWND GetWindow() override { return window; }
  // The pointer goes stale when a test assigns `file` again; a caller that needs the name longer
  // has to copy it.
  const char* GetPlayFileName() override { return file.c_str(); }
  const char* GetPlayTitle() override { return title.c_str(); }
  HWND window = nullptr;
  std::string file, title;
};

// Plays all four service roles in one object: calls are counted or recorded, and answers come from
// plain fields a test sets beforehand. Nothing resets between calls, so a test that loops over
// cases clears the counters and lists itself.
class FakeLibServices : public CLibLibrary, public CLibSlideShow, public CLibProgram, public CLibDvdWriter {
 public:
  // The same object fills all four places, so what one role changes is seen through the others.
  LibServices Parts() { return {this, this, this, this}; }
  CMediaLibCtrl link;
  double resume = 0;
  std::vector<std::tuple<std::string, double, double, int>> saved;
  std::vector<int> rowMoves;
  std::vector<std::string> errors, asked;
  std::function<void(int forward)> onRowMove;
  // The dubbing's engine side.
  int loadAnswer = 0, loads = 0, unloads = 0, checkAnswer = 0, checkType = 0, recheckAnswer = 0;
  // By default formatting is declined at each question, while a medium check of 0 and a copy
  // answer of 0 let a dubbing start without any dialog.
  int confirm = IDCANCEL, format = IDCANCEL, answer = IDNO, menuAnswer = 1, copyAnswer = 0, stopAnswer = 0;
  int copies = 0, stops = 0, programInfos = 0, locks = 0, mediaBusy = 0, finalizes = 0;
  bool dvdRam = true, drive = true, console = true, locked = false, reservations = true;
  // The dubbing tests convert byte limits to this unit by dividing by 2048, so the default stands
  // for 4,096,000,000 bytes.
  DWORD freeBlocks = 2'000'000;
  std::vector<std::string> menuTitles, programTitles;
  // Window given to the last StartFileDvdCopy; the dubbing tests post the end of the source to it.
  HWND copyNotify = nullptr;
  // The slide show.
  int slideState = 0, slideInterval = 0, musicAnswer = 0;
  std::vector<std::string> slideCalls;

  CMediaLibCtrl* LibraryLink() override { return &link; }
  double SelectedResumePosition() override { return resume; }
  void SaveResumePosition(const std::string& p, double pos, double d, int w) override { saved.emplace_back(p, pos, d, w); }
  // The move is recorded before the callback runs, because the callback may call back into the
  // pane and start the next file. Without a callback the list does not move.
  void SelectNextLibraryRow(int forward) override {
    rowMoves.push_back(forward);
    if (onRowMove) onRowMove(forward);
  }
  void SelectGenreCategory(int category, int genre) override { categories.emplace_back(category, genre); }
  std::vector<std::pair<int, int>> categories;
  void SetLibraryFilter(const std::string& text) override { filters.push_back(text); }
  std::vector<std::string> filters;

  void ShowImage(const std::string& path) override { slideCalls.push_back("image " + path); }
  void StartSlideShow(const std::vector<std::string>& paths) override {
    // Only the number of pictures is kept, not their paths.
    slideCalls.push_back("start " + std::to_string(paths.size()));
  }
  void PauseSlideShow() override { slideCalls.push_back("pause"); }
  void StopSlideShow() override { slideCalls.push_back("stop"); }
  int SlideShowState() const override { return slideState; }
  // Keeps both the history and the current state, so a test can tell a repeated mute from no call
  // at all.
  void SetSlideShowMusicMute(BOOL mute) override {
    slideMutes.push_back(mute);
    slideMusicMuted = mute;
  }
  int IsSlideShowMusicMuted() const override { return slideMusicMuted; }
  int slideMusicMuted = 0;
  std::vector<int> slideMutes;
  void SetSlideShowInterval(int seconds) override { slideInterval = seconds; }
  int SelectSlideShowMusic(const std::string& folder, int index) override {
    slideCalls.push_back("music " + folder + " " + std::to_string(index));
    return musicAnswer;
  }

  void ShowSurface(BOOL) override {}
  int DisplayAspectCode() const override { return aspectCode; }
  int aspectCode = 0;
  void RestoreWaveVolume() override {}
  void ShowListPageForMode() override {}
  void FillListPageOnce() override {}
  int IsAnyRecordingToDvd() const override { return 0; }
  int SlotState(int) const override { return 0; }
  void StopReservationSlot(int) override {}
  void ShowError(const std::string& text) override { errors.push_back(text); }
  // Each question gets the same answer: with IDYES and a failing format, both the blank-medium
  // question and the failure message return IDYES.
  int AskMessage(const std::string& text, const std::string&, UINT) override {
    asked.push_back(text);
    return answer;
  }
  bool IsConsoleSession() override { return console; }
  bool IsSessionLocked() override { return locked; }
  void Finalize(BOOL) override { ++finalizes; }
  bool RefreshReservations() override { return reservations; }
  void SetMediaBusy(int busy) override { mediaBusy = busy; }
  bool IsDvdRamSupported() override { return dvdRam; }
  bool HasDvdDrive() override { return drive; }
  // Counted even when loadAnswer refuses, so a refused load shows as one load with no unload to
  // match.
  int LoadRecordingSdk() override {
    ++loads;
    return loadAnswer;
  }
  int UnloadRecordingSdk() override {
    ++unloads;
    return 0;
  }
  // The type is written whatever the check answers, so `type` must point to a valid int.
  int CheckDvdRecordingDrive(int, int* type) override {
    *type = checkType;
    return checkAnswer;
  }
  int ConfirmFormat() override { return confirm; }
  // A successful format replaces the check result that RecheckDvdDrive then reports: check 1, IDOK
  // and recheck 0 give a writable medium, while recheck 1 leaves it refused. checkAnswer stays
  // changed afterwards, so each case has to set it again.
  int RunFormat(int) override {
    if (format == IDOK) checkAnswer = recheckAnswer;
    return format;
  }
  // Answers at once, inside the caller's own call, so tests need no waiting; the pane's callback
  // has finished before this returns.
  void RecheckDvdDrive(int, std::function<void(int, int)> done) override { done(checkAnswer, checkType); }
  // Keeps a copy of the title bytes as passed, so the test can compare the CP932 cut; the title
  // must not be null.
  int SetPvrMenuInformation(int, const char*, const char* title, int, int, int, int, int, int) override {
    menuTitles.push_back(title);
    return menuAnswer;
  }
  // The attempt is counted and the window kept even when copyAnswer reports a failed start.
  int StartFileDvdCopy(const char*, int, int, HWND notify) override {
    ++copies;
    copyNotify = notify;
    return copyAnswer;
  }
  // Counts the stop even when stopAnswer refuses it, which lets a test see that the pane asked
  // once and still ended the dubbing.
  int StopFileDvdCopy() override {
    ++stops;
    return stopAnswer;
  }
  DWORD GetRecFreeBlocks() override { return freeBlocks; }
  // An entry here shows that the medium's information was written at the end of a copy; a refused
  // stop is expected to leave the list empty.
  int SetProgramInfo(const char* title, int, int, int, int, int, int) override {
    programTitles.push_back(title);
    return 0;
  }
  int LockDevice() override {
    ++locks;
    return 0;
  }
};

class LibPaneTest : public PaneTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The pane as the container makes it, through the phases of the library screen.
  CVideoViewLib* MakeLibPane(RECT r = {0, 0, 846, 496});
  // `seconds` of test pattern and tone as an MPEG-2 program stream.
  std::string MakeRecording(const std::string& name, int seconds);
  // Runs the engine and the messages until `done` holds (a stuck state gives up after
  // 30000 rounds).
  bool PumpUntil(const std::function<bool()>& done);
  // Goes through lib_, so it may be called only after MakeLibPane has succeeded.
  CAvDeck* Engine() { return lib_->GetEngine(); }

  FakeLibrary library_;
  FakeLibServices services_;
  // Null until MakeLibPane succeeds, and not owned here: the pane was handed to fw::Adopt.
  CVideoViewLib* lib_ = nullptr;
};

}  // namespace video::testing
