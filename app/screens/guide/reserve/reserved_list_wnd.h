// CReservedListWnd, the reservation panel beside the video: the all, manual and automatic
// reservation lists behind their tabs with the delete, edit, memo, change and reserve
// buttons (the reservation face), or the list page of the screen mode (the page face). It
// holds the reservations and runs their refresh, the hand-over of each tuner's next
// reservation to the main frame, the notice memos and the DVD media check.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/screens/guide/reserve/dvd_media_check.h"
#include "app/screens/guide/reserve/reserve_context.h"
#include "app/common/kit/buttons/scaled_button.h"
#include "app/common/kit/lists/list_panel_dlg.h"
#include "app/common/kit/lists/report_list_ctrl.h"
#include "platform/framework/common_controls.h"
#include "platform/framework/gdi.h"
#include "platform/framework/wnd.h"

// Posted by a list page's close button: back to the reservation face.
constexpr UINT WM_APP_SHOW_RESERVATIONS = WM_APP + 501;

class CChannelPage;
class CChapterPage;

class CReservedListWnd : public CWnd, public guide::ReserveHost, public IListPageOwner {
 public:
  static constexpr UINT kWindowId = 0xE900;
  static constexpr UINT_PTR kRefreshTimer = 386;
  static constexpr UINT kRefreshMs = 60000;
  static constexpr UINT_PTR kMemoTimer = 387;
  static constexpr UINT_PTR kDvdTimer = 388;
  enum : UINT {
    kIdAllList = 1152,
    kIdManualList = 1597,
    kIdAutoList = 1598,
    kIdDelete = 1074,
    kIdEdit = 1150,
    kIdMemo = 1072,
    kIdChange = 32791,
    kIdReserve = 1053,
    kIdAllTab = 1596,
    kIdManualTab = 1594,
    kIdAutoTab = 1595,
    kIdEpgLoader = 1155,
    kIdSelectAll = 57664,
  };

  // What the window asks of the program around it, set before it is made: the window is not
  // made while one is missing.
  struct Hooks {
    std::function<int()> screenMode;                                 // the main frame's
    std::function<void(int)> startSlotIfIdle;                        // CMainFrame::StartSlotIfIdle
    std::function<int(int)> slotState;                               // CMainFrame::GetSlotState (1-based)
    std::function<bool(EpgReservation&, int)> fillReservationRecord; // CMainFrame::FillReservationRecord
    std::function<bool()> refreshContentFrame;                       // CProgramWnd::RefreshReservations
    std::function<void()> updateAutoStatus;                          // the automatic list's status column
    std::function<void()> reserveSelectedProgramme;                  // CProgramWnd::OnReserve
    std::function<void(UINT)> moveFocusByArrow;
    std::function<bool()> wideLayout;                                // the main view's layout code
    std::function<void(int)> notifyRemote;
    std::function<CWnd*()> videoView;  // the list pages' keys and focus go to it
    // Lays the application's fade cover of `colour` over `screen` for a page switch; false
    // when none is laid (the main window minimised or behind the ring, the large video).
    std::function<bool(HWND owner, const RECT& screen, COLORREF colour)> fadeCover;
    const chtable::CChannelTable* channels = nullptr;
    // The captions of the library's recording categories (the reservation dialog's folders).
    std::function<std::vector<std::string>()> folderCaptions;
    bool Complete() const {
      return screenMode && startSlotIfIdle && slotState && fillReservationRecord && refreshContentFrame && updateAutoStatus &&
             reserveSelectedProgramme && moveFocusByArrow && wideLayout && notifyRemote && videoView && fadeCover &&
             channels && folderCaptions;
    }
  };

  CReservedListWnd();
  ~CReservedListWnd() override;

  // The window class (double clicks, arrow cursor, the design's brush) and the window, a
  // child with the caller's style kept to its child bits. FALSE without every hook or without
  // the recorder.
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id = kWindowId);
  Hooks& hooks() { return hooks_; }
  // The video view's recording side, set before the window is made.
  void SetRecorder(guide::RecorderAccess& recorder) { recorder_ = &recorder; }
  guide::ReservationBook& Book() { return *book_; }

  // Runs the reservation dialog (busy meanwhile); 1 when it stored a reservation.
  int OpenReserveDialog(const guide::ReserveRequest* request, const EpgReservation* existing, CWnd* parent);
  void ShowReservationLists();
  void HideReservationLists();
  void ShowListPageForMode();
  // The list page of the current screen mode (TV modes 0 and 1: the channel page); null for
  // the others and before the window exists.
  CListPanelDlg* GetListPageForMode() const;
  // The channel page's steps, each nothing before the window exists.
  void RebuildChannelList();
  void CountExternalInputs();
  BOOL RefreshChannelTitles();
  void HighlightCurrentSource();
  // The first time the mode's page is shown after a mode change: fits its columns.
  void FillListPageOnce();
  CChannelPage* ChannelPage() const { return channelPage_.get(); }
  // The chapter page's refill and current-chapter selection, nothing before its window exists.
  void RefreshChapterList();
  void SelectCurrentChapter();
  CChapterPage* ChapterPage() const { return chapterPage_.get(); }
  void RefreshReservations();
  // A device came or went: the next periodic check reloads the reservations.
  void ForgetReservationCount() {
    if (book_) book_->ForgetCount();
  }
  // The list of the selected tab.
  CListCtrl& CurrentList();
  CListCtrl& List(int i) { return lists_[i]; }
  bool ReservationFace() const { return face_ == 1; }

  // guide::ReserveHost
  bool IsTvSupported() const override;
  void StartSlotIfIdle(int t) override;
  int GetSlotState(int n) const override;
  bool FillReservationRecord(EpgReservation& rec, int t) const override;
  bool RefreshContentFrame() override;
  void UpdateAutoStatus() override;
  void NotifyRemoteReservation(int mailNumber) override;
  int Message(const std::string& text, UINT type) override;

  BOOL PreTranslateMessage(MSG* msg) override;
  // IListPageOwner
  CWnd* GetListPageVideoView() const override { return hooks_.videoView ? hooks_.videoView() : nullptr; }

  // The column widths the window keeps for the next start: a width changed in any of the
  // three lists since they were made (the current list first), else the one read.
  std::vector<int> WidthsToKeep() const;

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnTimer(UINT_PTR id) override;
  void OnSetFocus(CWnd* old) override;
  void OnKillFocus(CWnd* next) override;
  // The lists paint their own field colour.
  HBRUSH OnCtlColor(CDC*, CWnd*, UINT) override { return nullptr; }
  void PostNcDestroy() override { delete this; }

 private:
  void OnDelete();
  void OnEdit();
  void OnMemo();
  void OnReserve();
  void OnChange();
  void OnEpgLoader();
  void OnSelectAll();
  void OnTab(UINT id);
  void OnListDblClk(NMHDR*, LRESULT*);
  LRESULT OnShowReservations(WPARAM, LPARAM);
  LRESULT OnImeSetContext(WPARAM, LPARAM);
  void MakeChildren();
  // Gives the shown page the whole client area (hidden in the reservation face).
  void FitListPage();
  // The fade cover over a visible window before a page switch; whether it was laid.
  bool CoverPageSwitch();
  void FillLists();
  void ScheduleMemos();
  void ShowDueMemos();
  void StartDvdCheck();
  std::vector<guide::SelectedRow> SelectedRows() const;
  guide::ReserveContext Context();
  void ReadColours();

  Hooks hooks_;
  guide::RecorderAccess* recorder_ = nullptr;
  guide::DiskSpace disks_;
  std::unique_ptr<guide::ReservationBook> book_;
  std::unique_ptr<guide::DvdMediaCheck> dvdCheck_;
  CImageList rowImages_;      // 0 automatic (icon 694), 1 any other reservation (695)
  CReportListCtrl lists_[3];  // all, manual, automatic
  CScaledButton buttons_[5];  // delete, edit, memo, change, reserve
  CBButtonEx2 tabs_[3];       // all, manual, automatic
  int selectedTab_ = 1;       // manual
  std::vector<int> readWidths_;
  CBrush background_;
  COLORREF headingLine_ = RGB(0, 0, 0);
  CFont font_;
  bool focus_ = false;
  bool heading_ = false;
  int face_ = 0;
  int shownPageMode_ = -1;
  std::unique_ptr<CChannelPage> channelPage_;
  std::unique_ptr<CChapterPage> chapterPage_;
  std::unique_ptr<CListPanelDlg> libraryPage_;
  bool channelPageFilled_ = false;
};
