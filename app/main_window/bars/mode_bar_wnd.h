// The tab bar along the bottom of the main view: the guide and library tabs that choose
// what the content frame shows (kept per user), and buttons that open the browser, the
// mail program, the wake-up program, the slide show and the settings. The bar never keeps
// the focus: it goes back to the video view.
#pragma once

#include <functional>
#include <string>

#include "app/main_window/bars/mode_bar_host.h"
#include "app/common/kit/buttons/bbutton_ex.h"
#include "platform/framework/gdi.h"

// What the tab bar drives: the content frame.
class CTabContent {
 public:
  virtual ~CTabContent() = default;
  virtual void ShowContent(int content) = 0;  // 1 guide, 2 library
  // Opens the library's still images; false while there is no library.
  virtual bool StartSlideShow() = 0;
};

class CModeBarWnd : public CWnd {
 public:
  static constexpr int kHeight = 40;
  enum : UINT { kGuideTab = 1, kLibraryTab, kInternet, kMail, kAlarm, kSlideShow, kSettings };
  static constexpr const char* kWakeupDefault = "MTWakeup.exe";

  // `layout` is the main view's (1 stacked, else side by side).
  CModeBarWnd(CModeBarHost& host, int layout);

  BOOL Create(const RECT& r, CWnd* parent, UINT id = 0xE900);
  // Stores the content frame and selects the tab the user had (m_ContentMode, 1 by default).
  void SetContentFrame(CTabContent* content);
  // 1: the guide tab (the library's without TV); 2: the library tab; others nothing.
  void SelectTab(int n);
  void ShowTabs(bool show);
  int GetCurrentTab() const;  // 1 guide, 2 library, 0 none

  // Where each button goes for a client width (index = id - 1; empty for an absent one).
  struct Placement {
    RECT r[7];
  };
  static Placement Place(int layout, bool tv, int cx, int logoWidth);
  // The wake-up program's bare name: the setting (machine value, the user's own over it).
  static std::string WakeupProgram();

  CBButtonEx2& Button(UINT id) { return buttons_[id - 1]; }
  // How Internet and Mail reach the desktop; tests replace them.
  std::function<bool()> openBrowser, openMail;

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnSetFocus(CWnd* old) override;

 private:
  void OnTab(UINT id);
  void OnAlarm();
  void OnSlideShow();
  void OnSettings();
  int LogoWidth() const;
  CModeBarHost& host_;
  int layout_;
  CTabContent* content_ = nullptr;
  CBButtonEx2 buttons_[7];
  CBitmap back_, logo_;
};
