// The main frame: the caption-less window over the whole screen that holds the main view,
// owns the screen modes and the ring window, and receives the program's own messages.
#pragma once

#include <memory>

#include "app/shell/covers/ring_wnd.h"
#include "platform/ui/window.h"

class CTarvoEPGApp;
class CTarvoEPGView;

class CMainFrame : public plat::ui::WindowObject {
 public:
  // Every 30 s from the start tasks on: keeps the machine awake and checks the design.
  static constexpr UINT_PTR kKeepAwakeTimer = 769;
  static constexpr UINT kKeepAwakeMs = 30000;

  explicit CMainFrame(CTarvoEPGApp* app);
  ~CMainFrame() override;

  bool Create();
  void RunStartTasks();
  void RefreshGuide(int newData);
  bool IsWindowAlive() const { return m_RingWnd.hwnd() != nullptr; }
  CRingWnd& Ring() { return m_RingWnd; }

  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // The remote control's arrow keys move the focus between the program's windows.
  static int MoveFocusByArrow(UINT vk);

  SIZE m_NormalSize{526, 356};
  SIZE m_GuideSize{1024, 700};
  int m_DefaultMode = 1;
  int m_StoredMode = 1;
  int m_CurrentMode = -1;
  CRingWnd m_RingWnd;
  CTarvoEPGView* m_pView = nullptr;

 private:
  void OnCreate();
  LRESULT OnModeRequest(WPARAM wParam, LPARAM lParam);
  CTarvoEPGApp* app_;
  std::unique_ptr<CTarvoEPGView> view_;
  HRGN region_ = nullptr;
  bool startTasksDone_ = false;
};
