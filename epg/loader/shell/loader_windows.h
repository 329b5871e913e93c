// MTEPGVBI's windows: the application, its empty document, the page view, the frame with
// its tray icon, and the status bar that owns the download worker.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "epg/loader/download/download_thread.h"
#include "epg/loader/shell/html_page.h"
#include "epg/loader/shell/tray_icon.h"
#include "platform/framework/app.h"
#include "platform/framework/common_controls.h"
#include "platform/framework/doc_view.h"
#include "platform/sync/thread.h"

namespace loader {

// Resource numbers.
inline constexpr UINT kIdrMainFrame = 128;  // template, icon, status bar dialog
inline constexpr UINT kIdsRunningTitle = 128;
inline constexpr UINT kIdsTrayTip = 129;
inline constexpr UINT kIdsConnecting = 130;
inline constexpr UINT kIdsDoneTitle = 133;
inline constexpr int kIdcStatus = 1000, kIdcBar1 = 1001, kIdcBar2 = 1002, kIdcCancel = 1003, kIdcDone = 1004;

inline constexpr UINT kPageFetchedMessage = WM_APP + 2;  // the page's fetch ended (to the view)

// How long the window waits for a worker asked to stop, and how long a cancelled run may
// finish its current file before its transfer is abandoned.
inline constexpr DWORD kStopWaitMs = 10000;
inline constexpr UINT kCancelGraceMs = 5000;

}  // namespace loader

class CMTEPGVBI2App : public CWinApp {
 public:
  CMTEPGVBI2App();
  ~CMTEPGVBI2App() override;
  BOOL InitInstance() override;
  int ExitInstance() override;
  bool m_bAuto = false;  // "auto": close when the run has ended

 private:
  HANDLE mutex_ = nullptr;
};

class CMTEPGVBI2Doc : public CDocument {
  DECLARE_DYNCREATE(CMTEPGVBI2Doc)
};

// Fetches one page on a thread of its own, so the window never waits for the network.
class CPageFetch {
 public:
  // One fetch: the HTTP status (0 when no answer came) and the page's bytes; it gives up
  // when `stop` is set.
  using Fetcher = std::function<long(const std::string& url, HANDLE stop, std::string& bytes)>;
  static long HttpFetch(const std::string& url, HANDLE stop, std::string& bytes);

  explicit CPageFetch(Fetcher fetch = &CPageFetch::HttpFetch, DWORD stopWaitMs = loader::kStopWaitMs);
  ~CPageFetch() { Stop(); }
  // Posts `message` to `notify` when the answer is in (or the fetch failed).
  void Start(const std::string& url, HWND notify, UINT message);
  // The answer: its HTTP status (0 when none came) and bytes.
  long Take(std::string& bytes, std::string& url);
  void Stop();

 private:
  // The answer of one fetch, shared with its thread: a fetch that outlives its stop writes
  // into its own answer, never into a view that is gone nor into a later fetch's.
  struct Answer {
    std::mutex mu;
    std::string url, bytes;
    long status = 0;
  };
  Fetcher fetch_;
  DWORD stopWaitMs_;
  std::shared_ptr<Answer> answer_;
  std::unique_ptr<plat::Thread> thread_;
};

class CMTEPGVBI2View : public CScrollView {
  DECLARE_DYNCREATE(CMTEPGVBI2View)
 public:
  CMTEPGVBI2View();
  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  void Navigate(const std::string& url);
  loader::HtmlPage& Page() { return page_; }
  bool PageLoaded() const { return loaded_; }

 protected:
  void OnSize(UINT type, int cx, int cy) override;
  void OnLButtonUp(UINT flags, CPoint p) override;
  void OnDestroy() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 private:
  LRESULT OnPageFetched(WPARAM, LPARAM);
  LRESULT OnMouseWheel(WPARAM, LPARAM);
  void Relayout();
  loader::HtmlPage page_;
  CPageFetch fetch_;
  std::string message_;  // shown instead of a page that could not be fetched
  bool loaded_ = false;
};

class CStatusDialogBar : public CDialog {
 public:
  CStatusDialogBar();
  ~CStatusDialogBar() override;
  BOOL CreateBar(CWnd* frame);
  // Reads the settings, hands the worker its owner, mode and mail address, starts the timers.
  void InitialUpdate(bool closeWhenFinished);
  int BarHeight() const;

  void OpenGate() { gate_ = true; }
  bool WorkerKnown() const { return known_; }
  // Asks a worker still known to stop (bounded), forgets it and tells the main program.
  void StopWorker();
  epgdl::CDownloadThread* Worker() { return worker_.get(); }

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

 protected:
  void OnTimer(UINT_PTR id) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDestroy() override;

 private:
  LRESULT OnDownloadFinished(WPARAM, LPARAM);
  void FinishRun();
  void OnCancelButton();
  void OnDoneButton();
  void UpdateProgress();

  std::unique_ptr<epgdl::CDownloadThread> worker_;
  CProgressCtrl bar1_, bar2_;
  UINT_PTR timer1_ = 0, timer2_ = 0, cancelTimer_ = 0;
  bool perChannel_ = false;
  bool finished_ = false;
  bool closeWhenFinished_ = false;
  bool ready_ = false;
  bool gate_ = false;
  bool known_ = false;       // started and not yet forgotten
  bool cancelling_ = false;  // cancel pressed while the worker runs: waiting for its end
};

class CVBIFrameWnd : public CFrameWnd {
  DECLARE_DYNAMIC(CVBIFrameWnd)
 public:
  CVBIFrameWnd();
  BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context, const RECT& r = {}) override;
  BOOL CreateEx(DWORD exStyle, const char* className, const std::string& title, DWORD style, const RECT& r,
                CWnd* parent, UINT id) override;
  void RecalcLayout() override;
  CStatusDialogBar m_wndStatusBar;
  loader::TrayIcon m_trayIcon;

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnClose() override;
  void OnDestroy() override;
};

class CMainFrame : public CVBIFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  CMainFrame();

 private:
  LRESULT OnPageLoaded(WPARAM, LPARAM);
};
