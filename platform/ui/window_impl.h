// Inside the window layer: the window records, the thread queues and the shared state.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/region.h"
#include "platform/ui/scroll_bar_parts.h"
#include "platform/ui/window.h"

namespace plat::ui {

using Clock = std::chrono::steady_clock;

struct ThreadQueue;

struct ClassInfo {
  WNDCLASS wc;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<ClassInfo> cls;
  std::string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT_PTR id = 0;
  LONG_PTR userData = 0;
  RECT rect{};                    // parent's client coordinates; screen coordinates for a top-level window
  Window* parent = nullptr;       // children only
  HWND owner = nullptr;           // top-level windows only
  std::vector<Window*> children;  // z-order, top first
  WNDPROC proc;
  std::function<BOOL(MSG*)> preTranslate;
  WindowObject* object = nullptr;
  ThreadQueue* queue = nullptr;
  DWORD threadId = 0;
  bool destroying = false;

  // Scroll bars: the window's own (SB_HORZ, SB_VERT, shown by WS_HSCROLL / WS_VSCROLL) take
  // a non-client inset at the bottom and right edges of the window rectangle; a scroll-bar
  // control keeps its one bar in bars[SB_CTL]. The client area starts at the window's origin.
  ScrollBarState bars[3];
  SIZE inset{};
  bool ncDirty = false;  // the bars need painting

  // Painting.
  gfx::Region update;  // client coordinates
  bool erase = false;
  bool redrawOff = false;  // WM_SETREDRAW FALSE

  // Top-level windows.
  gfx::Canvas backing;
  bool dirty = false;  // painted since the backend last saw it
  RECT dirtyArea{};    // the bounds of what was painted since (backing coordinates)
  bool minimized = false;
  bool maximized = false;
  RECT restoreRect{};
  BYTE alpha = 255;
  bool layeredAlpha = false;
  gfx::Region shape;  // client coordinates
  bool hasShape = false;
  gfx::Canvas icon;  // 0xAARRGGBB; empty: the desktop's default
  std::size_t iconStamp = 0;
  void* native = nullptr;  // the backend's own record
  HWND lastFocus = nullptr;  // the window in this tree that last had the focus, given back on activation

  // A window of another process (a proxy from FindWindow).
  bool remote = false;
  pid_t remotePid = 0;
  std::uint64_t remoteHandle = 0;

  bool isChild() const { return parent != nullptr; }
  bool visible() const { return style & WS_VISIBLE; }
  int width() const { return rect.right - rect.left; }
  int height() const { return rect.bottom - rect.top; }
  int clientWidth() const { return std::max(0, width() - inset.cx); }
  int clientHeight() const { return std::max(0, height() - inset.cy); }
  RECT clientRect() const { return {0, 0, clientWidth(), clientHeight()}; }
};

struct SentMessage {
  MSG msg;
  LRESULT result = 0;
  bool done = false;
  ThreadQueue* sender = nullptr;  // null: a thread without a queue waits on `cv`
  std::condition_variable_any cv;
};

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT period;
  TIMERPROC fn;
  Clock::time_point due;
};

struct ThreadQueue {
  DWORD threadId = 0;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<Timer> timers;
  bool quit = false;
  int quitCode = 0;
  int inSend = 0;
  DWORD lastMessageTime = 0;
  std::condition_variable_any cv;
};

struct State {
  std::recursive_mutex mu;  // handles, queues, class table, top-level list
  std::map<std::uintptr_t, std::unique_ptr<Window>> windows;
  std::map<DWORD, ThreadQueue*> queues;
  std::map<std::string, std::shared_ptr<ClassInfo>> classes;  // lower-case names
  std::vector<Window*> topLevels;                             // z-order, top first
  std::uintptr_t nextHandle = 0x10000;
  UINT_PTR nextThreadTimer = 0x7000;

  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HWND tracked = nullptr;  // TrackMouseEvent(TME_LEAVE)
  HWND lastUnderMouse = nullptr;
  HWND lockedUpdate = nullptr;
  POINT cursorPos{};
  HCURSOR cursor = IDC_ARROW;
  int cursorShowCount = 0;
  BYTE keys[256] = {};
  // Double-click detection.
  UINT lastClickMsg = 0;
  HWND lastClickHwnd = nullptr;
  POINT lastClickPt{};
  Clock::time_point lastClickTime{};
  // A move or resize of a top-level window started by WM_NCLBUTTONDOWN.
  HWND dragging = nullptr;
  LRESULT dragHit = 0;
  POINT dragStart{};
  RECT dragRect{};
};

State& S();
Window* Get(HWND h);     // null when not (or no longer) a window of this process
Window* GetAny(HWND h);  // also remote proxies
ThreadQueue& MyQueue();
ThreadQueue* QueueFor(DWORD threadId);
DWORD ThisThreadId();
DWORD NowMs();

// Window layer internals shared across its files.
// Whether this thread's running loop has idle processing still to do: set when the loop
// handles a message that starts an idle period, cleared when its OnIdle answers FALSE (a
// staged change runs one phase per idle period). The scripted driver's "wait idle" asks.
bool IdleWorkLeft();
void SetIdleWorkLeft(bool left);

void PostInput(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallProc(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
POINT ClientOriginInTop(Window* w);  // the client area's origin in its top-level backing
Window* TopOf(Window* w);
// input.cpp: the enabled window under the pointer that a wheel turn goes to first; null when
// there is none and the turn goes to the focus window at once.
HWND WheelWindowAt(POINT screen);
RECT ScreenRect(Window* w);
bool IsVisibleDeep(Window* w);
// Front of its band (topmost or not), with the windows it owns above it; under S().mu.
void RaiseTopLevel(Window* w);
// Paint support (paint.cpp).
void InvalidateTree(Window* w, const gfx::Region& client, bool erase);
Window* FindPaintTarget(DWORD threadId);
void PresentDirty();
// Pixels of the backing within `area` changed; the backend is shown them by PresentDirty.
void MarkDirty(Window* top, const RECT& area);
void ResizeBacking(Window* top);
void ReleaseWindowDcs(Window* w);
// Input support (input.cpp).
void ForgetWindow(HWND h);
// After the active window `gone` (owned by `owner`) was hidden or destroyed: its owner is
// activated, else the front visible window that may be, as the desktop does.
void ActivateAfter(HWND gone, HWND owner);
// The focus back to the window of `top`'s tree that had it last, else to `top` itself.
void RestoreFocus(Window* top);
// Scroll bars (scroll_bar.cpp): a bar's rectangle in window coordinates, its repaint,
// the inset the shown bars take (answers whether the client size changed).
RECT ScrollBarRect(Window* w, int bar);
void RedrawScrollBar(Window* w, int bar);
bool UpdateScrollInset(Window* w, bool notify = true);
void PaintWindowBars(Window* w);
HDC GetWindowBarsDc(Window* w);  // paint.cpp: clipped to the visible bars; null when none show
void ForgetScrollTrack(HWND h);
// The caret (caret.cpp): off while a window of its top-level window paints, back after.
void CaretOffForPaint(Window* w);
void CaretBackAfterPaint();
void CaretBackingLost(Window* top);
void ForgetCaret(HWND h);
gfx::Region VisibleClientRegion(Window* w);  // paint.cpp: top-level backing coordinates
// Desktop toolbars (desktop_bar.cpp): a destroyed window's bar goes.
void ForgetDesktopBar(HWND h);
// Cross-process (ipc.cpp).
void PublishTopLevel(Window* w);
LRESULT RemoteSend(Window* proxy, UINT msg, WPARAM wParam, LPARAM lParam, bool post);
HWND RemoteFind(const char* cls, const char* title);

}  // namespace plat::ui
