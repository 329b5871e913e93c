// The program around a TV pane in its tests: the channel table, the error box, the slots and
// lists, and the video view's DVD operations handed straight to the pane's engine (when the
// test gives one) as the recording pane. Answers are fields; calls are written down.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/video/tv/recording/tv_recording_services.h"
#include "app/screens/video/tv/tv_services.h"
#include "include/avdeck.h"
#include "platform/base/text.h"
#include "platform/framework/message_box.h"

namespace video::testing {

// One object answers both interfaces: RecordingServices() returns this same object, so what the
// pane and the recording pane do lands in one set of fields. The fake never deletes the engine it
// points to.
class FakeTvServices : public CTvServices, public CTvRecordingServices {
 public:
  chtable::CChannelTable channels;
  std::vector<std::string> messages;
  // True stands for the console session. A test sets it to false to play an unlock that happened
  // in another session.
  bool console = true;
  int slotState = 0;
  // One shot: Finalize clears it, so a test that wants the question asked again has to set it
  // again.
  bool finalizeMedium = false;
  // Runs inside Finalize, which lets a test look at the pane's window at that very moment.
  std::function<void()> onFinalize;
  int finalizes = 0;
  // While this is null, the calls handed on to the engine answer -1.
  CAvDeck* engine = nullptr;  // the recording pane's
  std::vector<int> reRegistered, slotsStopped;
  // Titles are kept as they were passed in, before the conversion to code page 932.
  std::vector<std::string> menuTitles, programTitles;
  int locks = 0, busy = 0, mutexes = 0;
  std::vector<int> trays;
  // The blank-medium question, the format and the drive check after it.
  int yesNo = IDNO;
  // Left empty, RunFormat answers IDCANCEL, as if the user had backed out.
  std::function<int()> format;
  std::vector<std::string> questions, warnings;
  // The library's video category folders by name.
  std::function<std::optional<std::string>(const std::string&)> categoryFolder;

  // --- CTvServices ---
  const chtable::CChannelTable* Channels() const override { return &channels; }
  int DisplayAspectCode() const override { return 0; }
  bool IsConsoleSession() const override { return console; }
  bool IsSessionLocked() const override { return false; }
  bool IsModalOpen() const override { return false; }
  void ShowMessage(const std::string& text, UINT) override { messages.push_back(text); }
  // One state stands for every slot; the slot number is ignored.
  int SlotState(int) const override { return slotState; }
  int SlotRemoteNumber(int) const override { return 0; }
  void NotifyRemoteReservation(int) override {}
  void CloseEpgClientWindow() override {}
  void ReRegisterRepeating(int slot) override { reRegistered.push_back(slot); }
  void FindNextReservations() override {}
  void RefreshChannelListTitles() override {}
  void HighlightCurrentSource() override {}
  void RebuildChannelListPage() override {}
  void ShowListPageForMode() override {}
  int StoredMute(bool) const override { return 0; }
  void SwitchTuner(int) override {}
  void RestoreWaveVolume() override {}
  int RecordingTuner() const override { return 0; }
  bool AnyTunerRecordsToDvd() const override { return false; }
  int IsFinalizeMedium() override { return finalizeMedium; }
  // The order matters: the count is already raised when the callback runs, and the flag is cleared
  // last, so a callback that sets finalizeMedium loses that value.
  void Finalize(BOOL) override {
    ++finalizes;
    if (onFinalize) onFinalize();
    finalizeMedium = false;
  }
  CTvRecordingServices& RecordingServices() override { return *this; }

  // --- CTvRecordingServices ---
  bool HasReservationList() const override { return false; }
  int GetQualityDataRate(int) const override { return 1600; }
  int IsQualityAvailable(int) const override { return 0; }
  bool HasRecordFolderSpace(const std::string&, long long, int) const override { return true; }
  void RefreshReservations() override {}
  void SetDvdFreeBlocks(DWORD) override {}
  std::string FindCurrentProgram(int) const override { return {}; }
  void StopReservationSlot(int tunerId) override { slotsStopped.push_back(tunerId); }
  // An empty function means that no category folder exists.
  std::optional<std::string> LibraryCategoryFolder(const std::string& name) const override {
    return categoryFolder ? categoryFolder(name) : std::nullopt;
  }
  bool HasRecordingDrive() const override { return true; }
  int MainEngineIndex() const override { return 0; }
  void SetMainEngineIndex(int) override {}
  // Without an engine, type is not written, so the caller keeps the value it put there.
  int CheckDvdRecordingDrive(int drive, int* type) override {
    return engine ? engine->TV_ChkVRRecodingDrive(drive, type) : -1;
  }
  int LoadRecordingSdk() override { return engine ? engine->TV_LoadRecordingSDK() : -1; }
  int UnloadRecordingSdk() override { return engine ? engine->TV_UnLoadRecordingSDK() : -1; }
  int IsRecordingSdkInitialized() override { return engine ? engine->TV_IsInitializeRecordingSDK() : -1; }
  // The title is noted before the engine check, so a test without an engine still sees it. The
  // converted strings are temporaries that live until the call returns; the engine gets pointers
  // into them.
  int SetPvrMenuInformation(int flag, const std::string& text, const std::string& title, const SYSTEMTIME& t) override {
    menuTitles.push_back(title);
    if (!engine) return -1;
    return engine->TV_SetPVRMenuInformation(flag, plat::Utf8ToCp932(text).c_str(), plat::Utf8ToCp932(title).c_str(),
                                            t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  }
  // The path goes to the engine as it is, unlike the titles, which are converted first.
  int StartDvdCapture(const std::string& path, WORD kbps, int res, bool flag, int level, int type, int lpcm) override {
    return engine ? engine->TV_StartCaptureDR(path.c_str(), kbps, res, flag, level, type, lpcm) : -1;
  }
  int StartDvdCaptureNoTs(const std::string& path, WORD kbps, int res, bool flag, int level, int type,
                          int lpcm) override {
    return engine ? engine->TV_StartCaptureDRNoTs(path.c_str(), kbps, res, flag, level, type, lpcm) : -1;
  }
  // Noted first and handed on second, as in SetPvrMenuInformation.
  int SetProgramInfo(const std::string& title, const SYSTEMTIME& t) override {
    programTitles.push_back(title);
    if (!engine) return -1;
    return engine->TV_SetProgramInfo(plat::Utf8ToCp932(title).c_str(), t.wYear, t.wMonth, t.wDay, t.wHour,
                                     t.wMinute, t.wSecond);
  }
  // Counts attempts, including those answered with -1 because there is no engine.
  int LockDevice() override {
    ++locks;
    return engine ? engine->TV_LockDevice() : -1;
  }
  DWORD GetRecFreeBlocks() override { return 0; }
  void AcquireFinalizeMutex() override { ++mutexes; }
  int OpenTray(int drive) override {
    trays.push_back(drive);
    return 0;
  }
  void SetMediaBusy() override { ++busy; }
  void ShowVideo(bool) override {}
  int ConfirmFormat(int) override { return IDCANCEL; }
  int RunFormat() override { return format ? format() : IDCANCEL; }
  // Calls done before it returns, so a caller must be ready for the answer at once. Without an
  // engine, done receives -1 and type 0.
  void RecheckDvdDrive(int drive, std::function<void(int, int)> done) override {
    int type = 0;
    const int answer = CheckDvdRecordingDrive(drive, &type);
    done(answer, type);
  }
  // Keeps the text only and drops the caption. The answer is IDNO unless the test changes yesNo.
  int AskYesNo(const std::string& text, const std::string&) override {
    questions.push_back(text);
    return yesNo;
  }
  void ShowWarning(const std::string& text, const std::string&) override { warnings.push_back(text); }
};

}  // namespace video::testing
