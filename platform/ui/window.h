// Windows, message queues and timers in the other platform's vocabulary.
//
// Every thread that creates windows or calls GetMessage/PeekMessage has a message queue.
// PostMessage works from any thread; SendMessage calls the window procedure directly on
// the window's own thread and is marshalled to that thread (and waited for) from any other
// thread, or over a socket when the window belongs to another process. Only numbers cross
// a process boundary: wParam and lParam must not carry pointers there.
//
// Threads: a window belongs to the thread that created it (the UI thread), and only that
// thread touches it: creates, destroys, moves, shows, paints it, reads or changes its state.
// Other threads (workers) post to it (PostMessage, PostThreadMessage) or send to it
// (SendMessage: the procedure runs on the owner, the worker waits); besides those they may
// only ask IsWindow, FindWindow, GetWindowThreadProcessId and GetWindowText. The owner may
// destroy a window at any moment, so these calls read its record only under the layer's lock.
//
// A window's non-client area is only its scroll bars (scroll_bar.h), at the right and bottom
// edges; without them its window rectangle is its client area (the desktop draws the frame
// of a framed top-level window outside it). Top-level windows
// are desktop windows of the backend (SDL2, or the headless virtual screen); child windows,
// clipping, painting, focus and input routing belong to this layer. Text is UTF-8.
#pragma once

#include <functional>
#include <string>

#include "platform/gfx/dc.h"
#include "platform/ui/caret.h"
#include "platform/ui/messages.h"
#include "platform/ui/scroll_bar.h"

using WNDPROC = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = std::function<BOOL(HWND)>;

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc;             // empty: DefWindowProc
  HCURSOR hCursor = 0;             // 0: the cursor is left as it is
  HBRUSH hbrBackground = nullptr;  // erases the background when set
  std::string lpszClassName;
};

struct CREATESTRUCT {
  void* lpCreateParams;
  HWND hwndParent;
  UINT_PTR id;
  int cy, cx, y, x;
  DWORD style;
  const char* lpszName;
  const char* lpszClass;
  DWORD dwExStyle;
};

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  RECT rcPaint{};  // bounds of the update region, client coordinates
};

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

struct TRACKMOUSEEVENT {
  DWORD dwFlags;
  HWND hwndTrack;
};

// --- classes and windows -------------------------------------------------------------------

// Registering a class name again replaces it. Names compare without case.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(const char* className);
// A child needs WS_CHILD and a parent; a top-level window may have an owner (parent
// argument without WS_CHILD), which it stays above. `id` is the child id (may repeat).
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y, int w, int h,
                    HWND parent, UINT_PTR id, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Subclassing: replaces the procedure and answers the previous one.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
LRESULT CallWindowProc(const WNDPROC& proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
inline LONG GetWindowLong(HWND h, int i) { return LONG(GetWindowLongPtr(h, i)); }
inline LONG SetWindowLong(HWND h, int i, LONG v) { return LONG(SetWindowLongPtr(h, i, v)); }
BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buffer, int size);
std::string GetWindowTextString(HWND hwnd);
int GetClassName(HWND hwnd, char* buffer, int size);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);  // the first child (in z-order) with that id
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* pid);

// --- tree and geometry ------------------------------------------------------------------

HWND GetParent(HWND hwnd);               // the parent of a child, the owner of a top-level window
HWND GetAncestorTop(HWND hwnd);          // the top-level window holding hwnd
HWND SetParent(HWND hwnd, HWND parent);  // null: becomes a top-level window
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND parent);  // null: the top of the desktop's z-order
HWND GetDesktopWindow();
BOOL IsChild(HWND parent, HWND hwnd);
BOOL EnumChildWindows(HWND parent, const WNDENUMPROC& fn);      // every descendant, depth first
BOOL EnumThreadWindows(DWORD threadId, const WNDENUMPROC& fn);  // top-level windows

BOOL GetWindowRect(HWND hwnd, RECT* r);  // screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* r);
BOOL ClientToScreen(HWND hwnd, POINT* p);
BOOL ScreenToClient(HWND hwnd, POINT* p);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int w, int h, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint);
BOOL ShowWindow(HWND hwnd, int cmd);  // answers whether it was visible before
BOOL IsWindowVisible(HWND hwnd);      // it and all its parents
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
struct WINDOWPLACEMENT {
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  UINT showCmd = 0;  // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED
  POINT ptMinPosition{}, ptMaxPosition{};
  RECT rcNormalPosition{};  // where it is, or goes back to, when neither maximised nor minimised
};
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
BOOL EnableWindow(HWND hwnd, BOOL enable);  // answers whether it was disabled
BOOL IsWindowEnabled(HWND hwnd);
BOOL BringWindowToTop(HWND hwnd);
HWND WindowFromPoint(POINT screen);  // the deepest visible, enabled window there
HWND ChildWindowFromPoint(HWND parent, POINT client);

// Shape and opacity of top-level windows. The region (client coordinates) becomes the
// layer's: do not delete it after a successful call.
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw);
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);

// --- painting ------------------------------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase);  // r null: the whole client area
BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* r);
BOOL GetUpdateRect(HWND hwnd, RECT* r, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase);
BOOL UpdateWindow(HWND hwnd);  // paints hwnd and its children now
BOOL RedrawWindow(HWND hwnd, const RECT* r, HRGN rgn, UINT flags);
BOOL LockWindowUpdate(HWND hwnd);  // one window at a time; null unlocks
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);  // clipped to the visible part of the client area
int ReleaseDC(HWND hwnd, HDC hdc);

// --- messages ------------------------------------------------------------------------------

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int code);
// Sent messages are handled inside these calls; then posted and input messages in order,
// then WM_QUIT, WM_PAINT while a window needs painting, and WM_TIMER of due timers.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);  // FALSE on WM_QUIT
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);  // Enter, Escape, Tab and Backspace also as WM_CHAR
LRESULT DispatchMessage(const MSG* msg);
BOOL InSendMessage();
DWORD GetCurrentThreadId();
DWORD GetMessageTime();
UINT RegisterWindowMessage(const char* name);  // the same number in every process

// --- timers --------------------------------------------------------------------------------

// Setting an id a window already uses restarts that timer with the new period; a period
// of 0 fires as soon as the queue is otherwise empty. A null window gets a fresh id.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT ms, TIMERPROC fn);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// --- focus, activation, capture, cursors, keys ----------------------------------------------

HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetCapture(HWND hwnd);
HWND GetCapture();
BOOL ReleaseCapture();
BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme);
// The next (previous) shown, enabled WS_TABSTOP child after `control` (or the stop that holds
// it), wrapping; children with WS_EX_CONTROLPARENT lend theirs instead of being one.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The same over every window under `root`, as if each child without WS_TABSTOP were a
// control parent: the tab stops in depth-first order, hidden or disabled branches left out.
HWND GetNextTabStopInTree(HWND root, HWND control, BOOL previous);

// Module null: the system cursor `id` (an IDC_ number). Otherwise the cursor numbered `id`
// in the resource chain (the module only says "a program's resource"); 0 when none has it.
// A resource cursor is shared: every load answers the same handle, and it lives as long as
// the process (a window class may hold it), so DestroyCursor keeps it.
HCURSOR LoadCursor(void* module, HCURSOR id);
BOOL DestroyCursor(HCURSOR cursor);  // FALSE for a handle that is no cursor
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);  // answers the new show count; hidden below 0
BOOL GetCursorPos(POINT* p);
BOOL SetCursorPos(int x, int y);
SHORT GetKeyState(int vk);  // bit 15: down
SHORT GetAsyncKeyState(int vk);
UINT GetDoubleClickTime();

// --- the screen ---------------------------------------------------------------------------

int GetSystemMetrics(int index);
// SPI_GETWHEELSCROLLLINES (the lines a wheel notch scrolls: 3) and SPI_GETWORKAREA; FALSE for anything else.
BOOL SystemParametersInfo(UINT action, UINT param, void* value, UINT winIni);
namespace plat::ui {
// The lines a WM_MOUSEWHEEL scrolls a window by (positive: up, towards the start): whole
// notches times the system's lines per notch. What is left of a notch (a fine wheel sends
// less than WHEEL_DELTA) is kept in `carry` for the next message.
int WheelLines(int& carry, WPARAM wp);
}  // namespace plat::ui
HWND FindWindow(const char* className, const char* title);  // either may be null

// --- C++ windows --------------------------------------------------------------------------

namespace plat::ui {

// A window whose procedure is a virtual function. Unhandled messages go to Default(),
// which calls the class procedure the window was created with.
class WindowObject {
 public:
  virtual ~WindowObject();
  HWND Create(DWORD exStyle, const char* className, const char* title, DWORD style, const RECT& r, HWND parent,
              UINT_PTR id);
  HWND hwnd() const { return hwnd_; }

  virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) { return Default(msg, wParam, lParam); }
  // Answers TRUE when it has handled the posted message (the message loop then skips it).
  virtual BOOL PreTranslateMessage(MSG*) { return FALSE; }
  // After WM_NCDESTROY, the last message; the handle is gone.
  virtual void OnFinalMessage() {}

 protected:
  LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  friend void AttachObject(HWND, WindowObject*);
  friend void DetachObject(WindowObject*);
  HWND hwnd_ = nullptr;
  WNDPROC super_;
};

// The picture the desktop shows for a top-level window (taskbar, window switcher); FALSE
// for a child or no window.
BOOL SetWindowIcon(HWND hwnd, const gfx::Canvas& pixels);
gfx::Canvas GetWindowIcon(HWND hwnd);

// A pre-translation hook for a window made from a class (WindowObject has its own).
void SetPreTranslateHook(HWND hwnd, std::function<BOOL(MSG*)> hook);
// Shows the message to the pre-translation of its window, then of each parent up to and
// including `stop`, until one answers handled.
BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

// Dispatches messages until `done` answers true or WM_QUIT arrives (which is posted again
// for the outer loop). Timers, painting and sent messages keep working inside it.
void RunModalLoop(const std::function<bool()>& done);

// Every loop that runs messages until something ends it (modal loops, menus, a program's
// main loop) lives inside one of these, so that an observer (the test fixture's watchdog)
// learns when the thread's loops start and end: `started` true when the thread enters its
// outermost loop, false when it leaves it. One observer per process; null removes it.
void SetLoopObserver(std::function<void(bool started)> observer);
class LoopScope {
 public:
  LoopScope();
  ~LoopScope();
  LoopScope(const LoopScope&) = delete;
  LoopScope& operator=(const LoopScope&) = delete;
};

// Input as the host delivers it (the backends and the tests call these). Screen
// coordinates; `vk` a virtual key.
void InjectMouseMove(POINT screen);
void InjectMouseButton(UINT downMessage, POINT screen, bool down);  // WM_LBUTTONDOWN / R / M
void InjectWheel(POINT screen, int delta);
void InjectKey(UINT vk, bool down, bool repeat = false);
void InjectText(const std::string& utf8);

}  // namespace plat::ui
