// The main frame: the caption-less window over the whole screen that holds the main view,
// owns the screen modes and the ring window, and receives the program's own messages. Made
// by the single-document template; it belongs to its window.
#pragma once

#include <functional>
#include <memory>

#include "app/main_window/covers/ring_wnd.h"
#include "app/main_window/frame/current_program.h"
#include "app/common/kit/popups/error_message_dlg.h"
#include "platform/devices/device_events.h"
#include "app/main_window/recording/reservation_slots.h"
#include "platform/framework/doc_view.h"
#include "platform/power/system_events.h"

class CModeBarWnd;
class CTarvoEPGApp;
class CTarvoEPGView;
class CVideoView;

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  // Every 30 s from the start tasks on: keeps the machine awake and checks the design.
  static constexpr UINT_PTR kKeepAwakeTimer = 769;
  static constexpr UINT kKeepAwakeMs = 30000;
  // A close waiting for a dialog left open: tried again after 250 ms, doubling up to 8 s.
  static constexpr UINT_PTR kCloseRetryTimer = 771;
  static constexpr UINT kCloseRetryFirstMs = 250, kCloseRetryLastMs = 8000;
  // The answer that refuses a suspend.
  static constexpr LRESULT kBroadcastQueryDeny = 0x424D5144;

  CMainFrame();
  ~CMainFrame() override;

  // The frame's own class, found by class and title ("TarvoFenView") by a second start.
  BOOL CreateEx(DWORD exStyle, const char* className, const std::string& title, DWORD style, const RECT& r,
                CWnd* parent, UINT id) override;
  BOOL OnCreateClient(CREATESTRUCT* cs, CCreateContext* context) override;
  void RunStartTasks();
  void RefreshGuide(int newData);
  // The screen mode (0-5) the video view has switched to; the frame takes its size for it.
  void SetLayout(int mode);
  // Gives the keyboard focus to the video view (after every command of the mode bars).
  void FocusVideoView();
  // After a switch asked for by a request: the large-video layout the request stands for.
  void ApplyRequestLayout(int request);
  // The frame's size for the current mode, and the main view laid out in it.
  void ApplyFrameSize();
  // The programme broadcast now on the channel with that number (all null when none).
  shell::CurrentProgram FindCurrentProgram(int channel) const;
  // Asks the outside EPG client's window, when one is open, to close.
  static void CloseEpgClientWindow();
  static constexpr const char* kEpgClientTitle = "DataCast - MARODA";
  bool IsWindowAlive() const { return m_RingWnd.m_hWnd != nullptr; }
  // A dialog or message box of the program is up (its modal loop runs); the error box, which
  // has no loop of its own, does not count.
  bool ModalLoopRuns() const;
  CRingWnd& Ring() { return m_RingWnd; }

  // User messages go to the program-wide error box (message-box icon flags, MB_ICON*).
  BOOL ShowErrorMessage(const std::string& text, UINT flags) { return m_ErrorMessageDlg.ShowMessage(text, flags); }
  BOOL ShowErrorMessageId(UINT stringId, UINT flags) { return m_ErrorMessageDlg.ShowMessageId(stringId, flags); }

  // The reservation slots, one per tuner (t 0-based, n the tuner number 1 or 2): the
  // reservation list's hand-over arms slot t unless it is active; a stopped recording's
  // tuner id idles its slot.
  void StartSlotIfIdle(int t);
  void StartReservationSlot(int t);
  void StopReservationSlot(int tunerId);
  int GetSlotState(int n);
  bool FillReservationRecord(EpgReservation& r, int t);
  int IsTunerBusyWithin(int minutes);
  shell::ReservationSlots& Slots();
  static constexpr const char* kMsgArmedCloseText =
      "予約した録画が間もなく開始します.\nこの録画予約を取り消して, アプリケーションを終了しますか?";

  // The remote control's arrow keys move the focus between the program's windows.
  static int MoveFocusByArrow(UINT vk);

  // Device arrival and removal (and node changes, which the application hands over too).
  void OnDeviceChange(UINT message, WPARAM event, LPARAM data);
  // Finalizes an unfinalized DVD (ejecting it with 1) and hands the library pane's last played
  // item over (the library pane's part is not here yet).
  std::function<void(int eject)> m_FinalizeHook;
  // Whether an unfinalized DVD waits for its finalize; set by the disc parts, none until then.
  // A finalize takes longer than a session end allows: the end is refused with this message.
  std::function<bool()> m_FinalizePending;
  static constexpr const char* kMsgFinalizeBeforeSessionEnd =
      "ディスクのファイナライズが済んでいません.\nプログラムを終了してファイナライズしてから, もう一度終了してください.";
  // A camera import that could not file the pictures, and the still-image category shown after
  // an import (past the end: the first).
  static constexpr const char* kMsgImportFailed = "静止画のライブラリへの登録に失敗しました.";
  static constexpr int kImportedPicturesIndex = 35000;
  // Set while the user's session is locked (read when a DVD recording starts).
  int m_SessionLocked = 0;

  SIZE m_NormalSize{526, 356};
  SIZE m_GuideSize{1024, 700};
  int m_DefaultMode = 1;
  // The mode the user was in when the close hid the program behind the ring (which then shows
  // the default mode): the mode to start in after a close from the ring. -1: none.
  int m_ModeBehindRing = -1;
  int m_StoredMode = 1;
  int m_CurrentMode = -1;
  CRingWnd m_RingWnd;
  CErrorMessageDlg m_ErrorMessageDlg;
  CTarvoEPGView* m_pView = nullptr;

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR id) override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  LRESULT OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam);
  LRESULT OnMove(WPARAM wParam, LPARAM lParam);
  LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnClose(WPARAM wParam, LPARAM lParam);
  LRESULT OnQueryEndSession(WPARAM wParam, LPARAM lParam);
  LRESULT OnEndSession(WPARAM wParam, LPARAM lParam);
  LRESULT OnPowerBroadcast(WPARAM wParam, LPARAM lParam);
  LRESULT OnSessionChange(WPARAM wParam, LPARAM lParam);
  LRESULT OnAppCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
  void KeepAwake();
  // The close sequence; `finalized`: a retry after a dialog, the disc already finalized.
  void CloseSequence(bool finalized);
  // Restores, shows and activates the frame in mode 1, the ring window gone.
  void ComeBack();
  // Writes the mode and the large-video flag the next start begins with.
  void StoreModeForNextStart(int mode);
  CVideoView* Video() const;
  // The view's tab bar once it is a window, else null.
  CModeBarWnd* Tabs() const;
  LRESULT OnModeRequest(WPARAM wParam, LPARAM lParam);
  LRESULT OnEpgUpdated(WPARAM wParam, LPARAM lParam);
  LRESULT OnScheduleQuery(WPARAM wParam, LPARAM lParam);
  LRESULT OnSelectChannel(WPARAM wParam, LPARAM lParam);
  LRESULT OnDvdAudio(WPARAM wParam, LPARAM lParam);
  // The messages of parts that are not here yet: taken and left alone.
  LRESULT OnNotYet(WPARAM wParam, LPARAM lParam);
  LRESULT OnOpenFenContent(WPARAM wParam, LPARAM lParam);
  // A camera card's pictures into the library (a start or notice for mode 4 with a drive).
  // A failed import says so in a plain box; the switch to the library goes on.
  void RunCameraImport(int driveIndex);
  // After an import, on the start and on a request: the library's still-image categories.
  void ShowImportedPictures();
  // The close's question for each armed slot; false when the user keeps a reservation.
  bool AskToGiveUpArmedSlots();
  class SlotHost;
  std::unique_ptr<SlotHost> slotHost_;
  std::unique_ptr<shell::ReservationSlots> slots_;
  CTarvoEPGApp* app_;
  CRgn region_;
  HICON icon_ = nullptr;  // the program's icon 128
  bool startTasksDone_ = false;
  UINT closeRetryMs_ = 0;
  // The close sequence has offered the finalize: the tuners' end does not offer it again.
  bool closeFinalizeOffered_ = false;  // the wait of a close retried after a dialog; 0 when none waits
  // logind's sleep, lock and shutdown signals as this window's messages (none without logind).
  std::unique_ptr<plat::power::SystemEvents> systemEvents_;
  // Set at the session's end: the session notices are no longer taken, and the bridge stops
  // once the end's own (sent) messages have returned.
  bool sessionNoticesOff_ = false;
  static constexpr UINT_PTR kStopSystemEventsTimer = 772;
  // Drives and media coming and going, from udev and the drive table.
  std::unique_ptr<plat::devices::DeviceEvents> deviceEvents_;
};
