// The common part of the format and finalize progress dialogs: the operation is started on a
// worker thread, its percentage is read once a second (timer 2) and shown in progress bar
// 1219; the dialog ends with IDOK when the percentage is above 99 and the end succeeds,
// with 7 (IDNO) when the start fails. Enter, Escape and the close command are ignored.
// The worker only posts its result, so the dialog is always ended on the UI thread, and it
// is joined before the window goes. An operation that stalls (no change of the percentage,
// or an end that keeps failing, for m_nStallPolls polls) is ended with a message and IDABORT.
#pragma once

#include <atomic>

#include "app/screens/video/discs/dialogs/disc_access.h"
#include "platform/framework/common_controls.h"
#include "platform/framework/dialog.h"
#include "platform/sync/thread.h"

class CDiscProgressDlg : public CDialog {
 public:
  static constexpr int IDC_PROGRESS = 1219;
  static constexpr UINT_PTR kPollTimer = 2;
  static constexpr UINT kPollMs = 1000;
  // Ten minutes without progress.
  static constexpr int kStallPolls = 600;

  ~CDiscProgressDlg() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  int m_nStallPolls = kStallPolls;
  UINT m_nPollMs = kPollMs;
  // The last percentage read, and whether the start has answered that it started.
  int LastPercentage() const { return last_; }
  bool IsStarted() const { return started_; }

 protected:
  CDiscProgressDlg(UINT templateId, discs::DiscOperation operation, CWnd* parent);

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  void OnOK() override {}
  void OnCancel() override {}
  // A new percentage was read (the finalize dialog changes its text).
  virtual void OnPercentage(int) {}
  // The message shown when the operation stalls.
  virtual const char* StalledText() const = 0;

  CProgressCtrl m_Progress;
  std::atomic<bool> m_bRunning{false};

 private:
  LRESULT OnWorkerDone(WPARAM result, LPARAM);
  void Stalled();

  discs::DiscOperation operation_;
  plat::Thread worker_;
  bool started_ = false;  // the start answered 0
  int last_ = -1;
  int stillPolls_ = 0;
};

// Dialog 690: the finalize of the medium in the recording drive.
class CDvdFinalizeDlg : public CDiscProgressDlg {
 public:
  static constexpr UINT IDD = 690;
  static constexpr int IDC_TEXT = 32823;
  explicit CDvdFinalizeDlg(discs::DiscOperation operation, CWnd* parent = nullptr);
  static fw::DialogTemplate Template();

 protected:
  BOOL OnInitDialog() override;
  void OnPercentage(int percentage) override;
  const char* StalledText() const override;

 private:
  bool m_bTextSwitched = false;
};

// Dialog 688: the format of the medium in the recording drive.
class CDvdFormatDlg : public CDiscProgressDlg {
 public:
  static constexpr UINT IDD = 688;
  explicit CDvdFormatDlg(discs::DiscOperation operation, CWnd* parent = nullptr);
  static fw::DialogTemplate Template();

 protected:
  const char* StalledText() const override;
};
