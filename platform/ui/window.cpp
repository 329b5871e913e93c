// Window records: classes, creation and destruction, the tree, geometry, z-order, styles
// and the default procedure.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/base/text.h"
#include "platform/ui/backend.h"
#include "platform/ui/desktop_bar.h"
#include "platform/ui/window_impl.h"

namespace plat::ui {

void KillWindowTimers(Window* w);  // queue.cpp

namespace {

// The object whose Create is running on this thread. CreateWindowEx takes it as soon as the new
// window has a handle.
thread_local WindowObject* tPendingObject = nullptr;

// A position or width with this value asks CreateWindowEx to choose one.
constexpr int kUseDefault = int(0x80000000);

Window* TopLevelAt(POINT screen);

}  // namespace

// Moves a top-level window to the front of its band (topmost windows before the others),
// with the windows it owns kept above it.
void RaiseTopLevel(Window* w) {
  auto& tl = S().topLevels;
  tl.erase(std::remove(tl.begin(), tl.end(), w), tl.end());
  // A topmost window goes to the very front, any other just before the first window that is not
  // topmost. With T topmost, raising B in [T, A, B] gives [T, B, A].
  auto pos = tl.begin();
  if (!(w->exStyle & WS_EX_TOPMOST))
    pos = std::find_if(tl.begin(), tl.end(), [](Window* o) { return !(o->exStyle & WS_EX_TOPMOST); });
  tl.insert(pos, w);
  // Collected before raising, because each raise rearranges the list being walked. An owned window
  // raised after its owner lands in front of it when both are in the same band.
  std::vector<Window*> owned;
  for (Window* o : tl)
    if (o->owner == w->handle) owned.push_back(o);
  for (Window* o : owned) RaiseTopLevel(o);
}

namespace {

// Puts a window at the back of its band: a topmost one behind the last topmost window but still
// before the ordinary ones, any other at the end of the list.
void LowerTopLevel(Window* w) {
  auto& tl = S().topLevels;
  tl.erase(std::remove(tl.begin(), tl.end(), w), tl.end());
  if (w->exStyle & WS_EX_TOPMOST) {
    auto pos = std::find_if(tl.begin(), tl.end(), [](Window* o) { return !(o->exStyle & WS_EX_TOPMOST); });
    tl.insert(pos, w);
  } else {
    tl.push_back(w);
  }
}

// Repaints what a child covers or used to cover. The rectangle is in the parent's coordinates, as
// a child's rect is; a top-level window has nothing to repaint here.
void InvalidateParentArea(Window* w, const RECT& r) {
  if (w->parent) InvalidateTree(w->parent, gfx::Region(r), true);
}

// Takes a window and its children down. WM_DESTROY reaches the parent before its children,
// WM_NCDESTROY after them. The record stays in the window table through both messages, so the
// procedure can still use the handle.
void DestroyTree(Window* w) {
  HWND h = w->handle;
  CallProc(w, WM_DESTROY, 0, 0);
  // A copy, because each child removes itself from the list as it goes.
  std::vector<Window*> kids = w->children;
  for (Window* c : kids)
    if (Get(c->handle)) DestroyTree(c);
  KillWindowTimers(w);
  ForgetWindow(h);
  ForgetDesktopBar(h);
  ReleaseWindowDcs(w);
  CallProc(w, WM_NCDESTROY, 0, 0);
  WindowObject* obj = w->object;
  // The record is moved out of the table under the lock but lives until this function returns.
  // Detach and the parent test below still need it.
  std::unique_ptr<Window> owned;
  {
    std::lock_guard lock(S().mu);
    if (w->parent) {
      auto& sib = w->parent->children;
      sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
    } else {
      auto& tl = S().topLevels;
      tl.erase(std::remove(tl.begin(), tl.end(), w), tl.end());
    }
    auto it = S().windows.find(reinterpret_cast<std::uintptr_t>(h));
    owned = std::move(it->second);
    S().windows.erase(it);
  }
  if (!w->parent) TheBackend().Detach(w);
  // Comes last, when the handle can no longer be looked up.
  if (obj) DetachObject(obj);
}

}  // namespace

// Follows parents, not owners, so an owned popup is its own top.
Window* TopOf(Window* w) {
  while (w->parent) w = w->parent;
  return w;
}

// Adds up the parents' offsets. A button at (5, 5) in a pane at (10, 20) of a window at (100, 50)
// starts at (115, 75).
RECT ScreenRect(Window* w) {
  if (!w->parent) return w->rect;
  RECT p = ScreenRect(w->parent);
  return gfx::Offset(w->rect, p.left, p.top);
}

// Like ScreenRect, but stops at the top-level window, whose own place on the screen does not
// count. In the example above the button gives (15, 25).
POINT ClientOriginInTop(Window* w) {
  if (!w->parent) return {0, 0};
  POINT p = ClientOriginInTop(w->parent);
  return {p.x + w->rect.left, p.y + w->rect.top};
}

// Needs the window and all its parents to be visible and not minimised; IsWindowVisible does not
// look at the minimised state. A null window gives true.
bool IsVisibleDeep(Window* w) {
  for (; w; w = w->parent)
    if (!w->visible() || w->minimized) return false;
  return true;
}

// Puts the object in front of the class procedure, which is kept in super_ for Default to call.
// The window must exist. Both functions stored in it hold the bare address of the object, so the
// object has to outlive the window or undo this in its destructor.
void AttachObject(HWND h, WindowObject* obj) {
  Window* w = Get(h);
  obj->hwnd_ = h;
  obj->super_ = w->proc;
  w->object = obj;
  w->proc = [obj](HWND, UINT m, WPARAM wp, LPARAM lp) { return obj->WndProc(m, wp, lp); };
  w->preTranslate = [obj](MSG* m) { return obj->PreTranslateMessage(m); };
}

// The handle is cleared first, so a destructor run from OnFinalMessage finds no window to put
// back. Nothing here touches the object after that call.
void DetachObject(WindowObject* obj) {
  obj->hwnd_ = nullptr;
  obj->OnFinalMessage();
}

// Does not destroy the window, which lives on with its class procedure. OnFinalMessage will not
// come for it later, as the window no longer knows the object.
WindowObject::~WindowObject() {
  if (hwnd_) {
    // The object goes first: the window falls back to its class procedure.
    if (Window* w = Get(hwnd_)) {
      w->proc = super_;
      w->object = nullptr;
      w->preTranslate = nullptr;
    }
  }
}

// Passes the object to CreateWindowEx through tPendingObject, so that WndProc sees the messages
// from WM_NCCREATE on.
HWND WindowObject::Create(DWORD exStyle, const char* className, const char* title, DWORD style, const RECT& r,
                          HWND parent, UINT_PTR id) {
  tPendingObject = this;
  HWND h = CreateWindowEx(exStyle, className, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                          id, nullptr);
  // Needed when creation fails before the object is taken, for example with an unknown class. It
  // would otherwise be attached to the next window made on this thread.
  tPendingObject = nullptr;
  return h;
}

// For messages WndProc does not handle: runs the class procedure saved when the object was
// attached, or the default procedure when there is none.
LRESULT WindowObject::Default(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (super_) return super_(hwnd_, msg, wParam, lParam);
  return DefWindowProc(hwnd_, msg, wParam, lParam);
}

// Replaces the window's current hook, including the one AttachObject sets for an object. A handle
// without a window is ignored.
void SetPreTranslateHook(HWND hwnd, std::function<BOOL(MSG*)> hook) {
  if (Window* w = Get(hwnd)) w->preTranslate = std::move(hook);
}

// Offers the message to the hooks from its own window upwards, until one returns TRUE or the
// window `stop` has had its turn. If `stop` is not among the parents, the walk ends at the
// top-level window.
BOOL WalkPreTranslateTree(HWND stop, MSG* msg) {
  for (Window* w = Get(msg->hwnd); w;) {
    if (w->preTranslate) {
      // Called through a copy, so that a hook which replaces itself does not end the function
      // being run.
      auto hook = w->preTranslate;
      if (hook(msg)) return TRUE;
    }
    if (w->handle == stop) break;
    w = w->parent;
  }
  return FALSE;
}

}  // namespace plat::ui

using namespace plat::ui;

// Names are stored in lower case, which makes lookups ignore case. Registering a name again
// replaces the entry for later windows; existing ones share ownership of the old ClassInfo and
// keep it. A null class or an empty name gives 0.
ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || wc->lpszClassName.empty()) return 0;
  auto info = std::make_shared<ClassInfo>();
  info->wc = *wc;
  std::lock_guard lock(S().mu);
  S().classes[plat::ToLowerAscii(wc->lpszClassName)] = info;
  return ATOM(0xC000 + S().classes.size());
}

// Windows of the class go on working, since each holds its own reference to the class data.
BOOL UnregisterClass(const char* className) {
  std::lock_guard lock(S().mu);
  return S().classes.erase(plat::ToLowerAscii(className ? className : "")) > 0;
}

// Builds the record, enters it in the table and the tree, attaches a waiting WindowObject, and
// only then sends WM_NCCREATE and WM_CREATE, so handlers can already use the handle. First size
// and move messages follow, and showing comes last. Returns null for an unknown class, a missing
// parent, or a window refused or destroyed during creation.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y, int w, int h,
                    HWND parent, UINT_PTR id, void* param) {
  std::shared_ptr<ClassInfo> cls;
  {
    std::lock_guard lock(S().mu);
    auto it = S().classes.find(plat::ToLowerAscii(className ? className : ""));
    if (it == S().classes.end()) return nullptr;
    cls = it->second;
  }
  Window* parentW = parent ? Get(parent) : nullptr;
  bool child = style & WS_CHILD;
  // A child needs a living parent. Other windows may have none, but one that is given must exist.
  if ((child && !parentW) || (parent && !parentW)) return nullptr;
  if (x == kUseDefault) x = y = 0;
  if (w == kUseDefault) w = 640, h = 480;
  auto win = std::make_unique<Window>();
  Window* wp = win.get();
  wp->cls = cls;
  wp->title = title ? title : "";
  // Visibility is held back until the end, so that ShowWindow sees a hidden window and sends
  // WM_SHOWWINDOW after WM_CREATE.
  wp->style = style & ~WS_VISIBLE;
  wp->exStyle = exStyle;
  wp->id = id;
  // A negative size becomes zero.
  wp->rect = {x, y, x + std::max(w, 0), y + std::max(h, 0)};
  wp->bars[SB_HORZ].max = wp->bars[SB_VERT].max = 100;  // a window bar's first range
  UpdateScrollInset(wp, false);                         // no messages yet: nothing to invalidate or size
  wp->proc = cls->wc.lpfnWndProc;
  wp->queue = &MyQueue();
  wp->threadId = ThisThreadId();
  {
    std::lock_guard lock(S().mu);
    wp->handle = reinterpret_cast<HWND>(S().nextHandle);
    S().nextHandle += 4;
    S().windows[reinterpret_cast<std::uintptr_t>(wp->handle)] = std::move(win);
    if (child) {
      wp->parent = parentW;
      parentW->children.push_back(wp);  // new children go to the bottom of the z-order
    } else {
      // The owner is the top-level window of the given parent: a popup made for a button belongs
      // to the button's frame.
      if (parentW) wp->owner = TopOf(parentW)->handle;
      wp->backing.Resize(wp->width(), wp->height());
      RaiseTopLevel(wp);
    }
  }
  HWND hwnd = wp->handle;
  // Taken at once: windows the new one makes while it is created (a list's header) are not its object's.
  if (WindowObject* pending = std::exchange(tPendingObject, nullptr)) AttachObject(hwnd, pending);
  // Children are not attached to the backend. SetParent attaches or detaches a window that changes
  // between the two kinds.
  if (!child) TheBackend().Attach(wp);
  CREATESTRUCT cs{param, parent, id, h, w, y, x, style, title, className, exStyle};
  // Zero from WM_NCCREATE or -1 from WM_CREATE refuses the window. WM_CREATE is not sent after a
  // refused WM_NCCREATE.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // A handler may have destroyed the window while answering WM_CREATE.
  if (!Get(hwnd)) return nullptr;
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(wp->clientWidth(), wp->clientHeight()));
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(wp->rect.left, wp->rect.top));
  if (!child) PublishTopLevel(wp);
  // Children and WS_EX_NOACTIVATE windows are shown without being activated.
  if (style & WS_VISIBLE) ShowWindow(hwnd, child || (exStyle & WS_EX_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  return hwnd;
}

// Hides the window, destroys the windows it owns, then its own tree, and at the end lets another
// window become active if this one was.
BOOL DestroyWindow(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w || w->destroying) return FALSE;
  // Makes a second call from a handler such as WM_DESTROY return FALSE in place of starting over.
  w->destroying = true;
  if (w->visible()) {
    if (w->parent) InvalidateParentArea(w, w->rect);
    w->style &= ~WS_VISIBLE;
    if (!w->parent) TheBackend().Update(w);
  }
  // Both values are read now because DestroyTree frees the record.
  const bool wasActive = !w->parent && S().active == hwnd;
  const HWND owner = w->parent ? nullptr : w->owner;
  // Owned top-level windows go with their owner.
  std::vector<HWND> owned;
  {
    std::lock_guard lock(S().mu);
    for (Window* o : S().topLevels)
      if (o->owner == hwnd) owned.push_back(o->handle);
  }
  // Works on handles gathered beforehand, since each call changes the top-level list. One that has
  // already gone with another is no longer found, and the call returns FALSE.
  for (HWND o : owned) DestroyWindow(o);
  DestroyTree(w);
  if (wasActive) ActivateAfter(hwnd, owner);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return GetAny(hwnd) != nullptr; }

// Returns the procedure that was in place, for the new one to pass messages to with
// CallWindowProc. For a window with a WindowObject that is the call into the object. Without a
// window the result is empty.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
  Window* w = Get(hwnd);
  if (!w) return {};
  return std::exchange(w->proc, std::move(proc));
}

// An empty procedure stands for the default one.
LRESULT CallWindowProc(const WNDPROC& proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

// An unknown index gives 0, the same answer as a missing window.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE: return LONG_PTR(w->exStyle);
    case GWL_ID: return LONG_PTR(w->id);
    case GWLP_USERDATA: return w->userData;
  }
  return 0;
}

// Returns the old value. An index outside the four cases changes nothing and returns 0.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWL_STYLE: {
      // Visibility changes go through ShowWindow; the rest is stored.
      bool vis = w->visible();
      w->style = (DWORD(value) & ~WS_VISIBLE) | (vis ? WS_VISIBLE : 0);
      // The new style may add or remove scroll bars, which changes the client area.
      UpdateScrollInset(w);
      if (!w->parent) TheBackend().Update(w);
      break;
    }
    case GWL_EXSTYLE: {
      bool wasTop = w->exStyle & WS_EX_TOPMOST;
      w->exStyle = DWORD(value);
      if (!w->parent) {
        // Changing the topmost bit moves the window to the front of its new band; otherwise the
        // z-order stays as it was.
        if (wasTop != bool(w->exStyle & WS_EX_TOPMOST)) RaiseTopLevel(w);
        TheBackend().Update(w);
      }
      break;
    }
    case GWL_ID: w->id = UINT_PTR(value); break;
    case GWLP_USERDATA: w->userData = value; break;
  }
  return old;
}

// Goes through WM_SETTEXT, so the window's own procedure can act on the text; DefWindowProc is
// what stores it. Null becomes an empty title.
BOOL SetWindowText(HWND hwnd, const char* text) {
  return BOOL(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

// Copies the stored title under the lock, without sending WM_GETTEXT. The result is empty when
// there is no such window.
std::string GetWindowTextString(HWND hwnd) {
  std::lock_guard lock(S().mu);
  Window* w = GetAny(hwnd);
  return w ? w->title : std::string();
}

// Copies at most size - 1 bytes and always ends them with a zero: "Hello" into 4 bytes gives "Hel"
// and returns 3.
int GetWindowText(HWND hwnd, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::string t = GetWindowTextString(hwnd);
  int n = std::min<int>(int(t.size()), size - 1);
  std::memcpy(buffer, t.data(), std::size_t(n));
  buffer[n] = 0;
  return n;
}

// Gives the name as it was spelled at registration, not the lower-case key, and shortens it as
// GetWindowText does.
int GetClassName(HWND hwnd, char* buffer, int size) {
  Window* w = Get(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  const std::string& n = w->cls->wc.lpszClassName;
  int k = std::min<int>(int(n.size()), size - 1);
  std::memcpy(buffer, n.data(), std::size_t(k));
  buffer[k] = 0;
  return k;
}

// A top-level window gives 0, whatever id it was made with.
int GetDlgCtrlID(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && w->parent ? int(w->id) : 0;
}

// Searches direct children from the top of the z-order, so with repeated ids the front one is
// found.
HWND GetDlgItem(HWND parent, int id) {
  Window* p = Get(parent);
  if (!p) return nullptr;
  for (Window* c : p->children)
    if (int(c->id) == id) return c->handle;
  return nullptr;
}

// Returns the thread id and, when `pid` is given, the process: the recorded one for a remote
// window, this process for its own.
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* pid) {
  std::lock_guard lock(S().mu);
  Window* w = GetAny(hwnd);
  if (!w) return 0;
  if (pid) *pid = w->remote ? DWORD(w->remotePid) : DWORD(::getpid());
  return w->threadId;
}

// For a top-level window this is its owner, which may be null.
HWND GetParent(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  return w->parent ? w->parent->handle : w->owner;
}

HWND GetAncestorTop(HWND hwnd) {
  Window* w = Get(hwnd);
  return w ? TopOf(w)->handle : nullptr;
}

// Moves a window under another parent, or to the top level for null or the desktop, without
// changing its place on the screen. A pane at (10, 10) in a frame at (100, 50) becomes a top-level
// window at (110, 60). WS_CHILD and WS_POPUP are left to the caller. Null is returned on failure,
// but also when there was no parent before.
HWND SetParent(HWND hwnd, HWND parent) {
  if (parent == GetDesktopWindow()) parent = nullptr;
  Window* w = Get(hwnd);
  Window* p = parent ? Get(parent) : nullptr;
  if (!w || (parent && !p) || w == p) return nullptr;
  for (Window* a = p; a; a = a->parent)
    if (a == w) return nullptr;  // would make a loop
  HWND old = w->parent ? w->parent->handle : nullptr;
  // Measured before the parent link changes, since ScreenRect depends on it.
  RECT screen = ScreenRect(w);
  bool vis = w->visible();
  if (vis && w->parent) InvalidateParentArea(w, w->rect);
  ReleaseWindowDcs(w);
  {
    std::lock_guard lock(S().mu);
    if (w->parent) {
      auto& sib = w->parent->children;
      sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
    } else {
      auto& tl = S().topLevels;
      tl.erase(std::remove(tl.begin(), tl.end(), w), tl.end());
    }
  }
  // A top-level window turned child gives up its backend side and its own canvas.
  if (!w->parent && p) {
    TheBackend().Detach(w);
    w->backing = gfx::Canvas();
  }
  bool wasTop = !w->parent;
  w->parent = p;
  if (p) {
    RECT ps = ScreenRect(p);
    w->rect = gfx::Offset(screen, -ps.left, -ps.top);
    p->children.insert(p->children.begin(), w);  // a re-parented window goes on top
  } else {
    w->rect = screen;
    w->backing.Resize(w->width(), w->height());
    {
      std::lock_guard lock(S().mu);
      RaiseTopLevel(w);
    }
    // A window that was top-level already is attached, so it must not be attached twice.
    if (!wasTop) TheBackend().Attach(w);
  }
  if (vis) InvalidateTree(w, gfx::Region(RECT{0, 0, w->width(), w->height()}), true);
  return old;
}

// The lists run from front to back: GW_HWNDNEXT is the window just below, GW_HWNDPREV the one just
// above. Siblings of a top-level window are the other top-level windows.
HWND GetWindow(HWND hwnd, UINT cmd) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
  if (cmd == GW_OWNER) return w->parent ? nullptr : w->owner;
  std::lock_guard lock(S().mu);
  const std::vector<Window*>& sib = w->parent ? w->parent->children : S().topLevels;
  auto it = std::find(sib.begin(), sib.end(), w);
  if (it == sib.end()) return nullptr;
  switch (cmd) {
    case GW_HWNDFIRST: return sib.front()->handle;
    case GW_HWNDLAST: return sib.back()->handle;
    case GW_HWNDNEXT: return it + 1 == sib.end() ? nullptr : (*(it + 1))->handle;
    case GW_HWNDPREV: return it == sib.begin() ? nullptr : (*(it - 1))->handle;
  }
  return nullptr;
}

// Without a parent this is the frontmost top-level window, visible or not.
HWND GetTopWindow(HWND parent) {
  if (!parent || parent == GetDesktopWindow()) {
    std::lock_guard lock(S().mu);
    return S().topLevels.empty() ? nullptr : S().topLevels.front()->handle;
  }
  return GetWindow(parent, GW_CHILD);
}

// A fixed value that SetParent and GetTopWindow treat as no parent.
HWND GetDesktopWindow() { return reinterpret_cast<HWND>(std::uintptr_t(0x10010)); }

// Looks at any depth but does not count the window itself, and does not follow owners.
BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = Get(hwnd);
  for (Window* a = w ? w->parent : nullptr; a; a = a->parent)
    if (a->handle == parent) return TRUE;
  return FALSE;
}

// Visits each child before the child's own children. The handles are copied and looked up again
// before their turn, as the callback may destroy siblings. False from the callback stops the whole
// walk.
static bool EnumTree(Window* w, const WNDENUMPROC& fn) {
  std::vector<HWND> kids;
  for (Window* c : w->children) kids.push_back(c->handle);
  for (HWND k : kids) {
    Window* c = Get(k);
    if (!c) continue;
    if (!fn(k) || !EnumTree(c, fn)) return false;
  }
  return true;
}

// FALSE means either that there is no such window or that the callback stopped the walk.
BOOL EnumChildWindows(HWND parent, const WNDENUMPROC& fn) {
  Window* w = Get(parent);
  return w && EnumTree(w, fn);
}

// The lock is released before the callbacks run, so they do not hold up other threads and may call
// functions that take it.
BOOL EnumThreadWindows(DWORD threadId, const WNDENUMPROC& fn) {
  std::vector<HWND> list;
  {
    std::lock_guard lock(S().mu);
    for (Window* w : S().topLevels)
      if (w->threadId == threadId) list.push_back(w->handle);
  }
  for (HWND h : list)
    if (IsWindow(h) && !fn(h)) return FALSE;
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* r) {
  Window* w = Get(hwnd);
  if (!w || !r) return FALSE;
  *r = ScreenRect(w);
  return TRUE;
}

// Leaves out the scroll bars.
BOOL GetClientRect(HWND hwnd, RECT* r) {
  Window* w = Get(hwnd);
  if (!w || !r) return FALSE;
  *r = w->clientRect();
  return TRUE;
}

// The client area starts at the window's own corner, so the origin of ScreenRect is all that needs
// adding.
BOOL ClientToScreen(HWND hwnd, POINT* p) {
  Window* w = Get(hwnd);
  if (!w || !p) return FALSE;
  RECT s = ScreenRect(w);
  p->x += s.left, p->y += s.top;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* p) {
  Window* w = Get(hwnd);
  if (!w || !p) return FALSE;
  RECT s = ScreenRect(w);
  p->x -= s.left, p->y -= s.top;
  return TRUE;
}

// Shifts the points by the distance between the two origins; null stands for the screen. From a
// pane at (110, 70) to a window at (100, 50) each point gains (10, 20). The shift is returned too,
// x in the low word.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a{}, b{};
  if (from) ClientToScreen(from, &a);
  if (to) ClientToScreen(to, &b);
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) points[i].x += dx, points[i].y += dy;
  return MAKELONG(WORD(dx), WORD(dy));
}

// Works out the new rectangle, then the z-order, stores both, and after that repaints and sends
// messages, so handlers already see the new state. Showing or hiding comes after WM_MOVE and
// WM_SIZE.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  RECT old = w->rect;
  RECT r = old;
  if (!(flags & SWP_NOMOVE)) r = {x, y, x + old.right - old.left, y + old.bottom - old.top};
  if (!(flags & SWP_NOSIZE)) {
    cx = std::max(cx, 0), cy = std::max(cy, 0);
    if (!w->parent) {
      // The window's own limits hold also when the program sizes it.
      MINMAXINFO mmi{};
      mmi.ptMaxTrackSize = {100000, 100000};
      SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
      // The upper limit is raised to the lower one if a handler gives a maximum below its minimum;
      // clamp needs ordered limits.
      cx = std::clamp<int>(cx, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
      cy = std::clamp<int>(cy, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    }
    r.right = r.left + cx, r.bottom = r.top + cy;
  }
  bool zChanged = false;
  if (!(flags & SWP_NOZORDER)) {
    std::lock_guard lock(S().mu);
    // Set even when the order turns out the same, so a z-order call repaints a visible window
    // unless SWP_NOREDRAW is given.
    zChanged = true;
    if (!w->parent) {
      if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
      if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
      if (after == HWND_BOTTOM) LowerTopLevel(w);
      else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) RaiseTopLevel(w);
      else if (Window* a = Get(after); a && !a->parent) {
        auto& tl = S().topLevels;
        tl.erase(std::remove(tl.begin(), tl.end(), w), tl.end());
        // `after` is the window that ends up directly above this one.
        tl.insert(std::find(tl.begin(), tl.end(), a) + 1, w);
      }
    } else {
      auto& sib = w->parent->children;
      sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
      // Next to a sibling the child goes just below it. HWND_TOP, or a window that is no sibling,
      // puts it in front.
      Window* a = Get(after);
      if (after == HWND_BOTTOM) sib.push_back(w);
      else if (a && a->parent == w->parent) sib.insert(std::find(sib.begin(), sib.end(), a) + 1, w);
      else sib.insert(sib.begin(), w);
    }
  }
  bool moved = r.left != old.left || r.top != old.top;
  bool sized = r.right - r.left != old.right - old.left || r.bottom - r.top != old.bottom - old.top;
  w->rect = r;
  if (sized && !w->parent) ResizeBacking(w);
  bool redraw = !(flags & SWP_NOREDRAW) && w->visible();
  if (redraw && (moved || sized || zChanged)) {
    // The parent repaints the old area, and the window repaints itself at its new place.
    if (w->parent) InvalidateParentArea(w, old);
    InvalidateTree(w, gfx::Region(RECT{0, 0, w->width(), w->height()}), true);
  }
  if (moved) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(r.left, r.top));
  if (sized)
    SendMessage(hwnd, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                MAKELPARAM(w->clientWidth(), w->clientHeight()));
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  // Looked up again, because a handler may have destroyed the window.
  if ((w = Get(hwnd)) && !w->parent) TheBackend().Update(w);
  return TRUE;
}

// Keeps the z-order; without `repaint` nothing is redrawn.
BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Returns whether the window was visible before, not whether the call worked. Minimising,
// maximising and restoring apply to top-level windows; for a child those commands just show it.
BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  bool was = w->visible();
  bool show = cmd != SW_HIDE;
  bool activate = !w->parent && !(w->exStyle & WS_EX_NOACTIVATE) &&
                  (cmd == SW_SHOW || cmd == SW_SHOWNORMAL || cmd == SW_RESTORE || cmd == SW_SHOWMAXIMIZED);
  bool minimize = cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE;
  if (!show) {
    if (!was) return FALSE;
    if (w->parent) InvalidateParentArea(w, w->rect);
    w->style &= ~WS_VISIBLE;
    SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
    // The focus must not stay in a hidden window or in one of its children.
    if (Window* f = Get(S().focus); f && (f == w || IsChild(hwnd, f->handle))) S().focus = nullptr;
    if (S().active == hwnd) {
      S().active = nullptr;
      ActivateAfter(hwnd, w->owner);
    }
  } else {
    if (!was) {
      w->style |= WS_VISIBLE;
      SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    }
    if (!w->parent) {
      if (minimize && !w->minimized) {
        w->minimized = true;
        w->style |= WS_MINIMIZE;
        SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        if (S().active == hwnd) S().active = nullptr;
        activate = false;
      } else if (!minimize && w->minimized && cmd != SW_SHOWNA) {
        w->minimized = false;
        w->style &= ~WS_MINIMIZE;
        SendMessage(hwnd, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                    MAKELPARAM(w->clientWidth(), w->clientHeight()));
      }
      if (cmd == SW_SHOWMAXIMIZED && !w->maximized) {
        // Saved before the resize, as this is the rectangle to go back to. `maximized` is set
        // before it too, so the WM_SIZE from SetWindowPos says SIZE_MAXIMIZED.
        w->restoreRect = w->rect;
        w->maximized = true;
        w->style |= WS_MAXIMIZE;
        SIZE s = TheBackend().ScreenSize();
        SetWindowPos(hwnd, nullptr, 0, 0, s.cx, s.cy, SWP_NOZORDER | SWP_NOACTIVATE);
      } else if ((cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) && w->maximized) {
        // Cleared before the resize, so that its WM_SIZE says SIZE_RESTORED.
        w->maximized = false;
        w->style &= ~WS_MAXIMIZE;
        RECT r = w->restoreRect;
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
    if (!was || !w->parent) InvalidateTree(w, gfx::Region(RECT{0, 0, w->width(), w->height()}), true);
  }
  if ((w = Get(hwnd)) && !w->parent) TheBackend().Update(w);
  // The messages sent above may have destroyed the window.
  if (activate && Get(hwnd)) SetActiveWindow(hwnd);
  return was;
}

// Needs WS_VISIBLE on the window and all its parents. A minimised window still counts as visible.
BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  for (; w; w = w->parent)
    if (!w->visible()) return FALSE;
  return TRUE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && w->maximized;
}

// Minimised is reported ahead of maximised. The normal rectangle is the saved one while the window
// is maximised, else the current one.
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  Window* w = Get(hwnd);
  if (!w || !placement) return FALSE;
  placement->flags = 0;
  placement->showCmd = w->minimized ? SW_SHOWMINIMIZED : w->maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  placement->rcNormalPosition = w->maximized ? w->restoreRect : w->rect;
  return TRUE;
}

// Returns whether the window was disabled before. A call that changes nothing sends no WM_ENABLE.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  bool wasDisabled = w->style & WS_DISABLED;
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) w->style &= ~WS_DISABLED;
  else w->style |= WS_DISABLED;
  // A disabled window may not keep the focus, nor may a child inside it.
  if (!enable && (S().focus == hwnd || IsChild(hwnd, S().focus))) SetFocus(nullptr);
  SendMessage(hwnd, WM_ENABLE, enable, 0);
  return wasDisabled;
}

// Looks at the window's own flag, so a child of a disabled parent can still count as enabled.
BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

namespace plat::ui {
namespace {

// Goes from front to back and passes over windows that are hidden, minimised, see-through, or cut
// away at this point by their shape.
Window* TopLevelAt(POINT screen) {
  std::lock_guard lock(S().mu);
  for (Window* w : S().topLevels) {
    if (!w->visible() || w->minimized || (w->exStyle & WS_EX_TRANSPARENT) || !w->rect.contains(screen)) continue;
    if (w->hasShape && !w->shape.Contains({screen.x - w->rect.left, screen.y - w->rect.top})) continue;
    return w;
  }
  return nullptr;
}

// Follows the frontmost matching child downwards, with the point moved into each child's
// coordinates. Disabled windows are found like others. If no child takes the point, the window
// itself is the answer.
Window* DeepestAt(Window* w, POINT client) {
  // A point on a window's scroll bars is the window's, not a child's under them.
  if (!w->clientRect().contains(client)) return w;
  for (Window* c : w->children) {
    if (!c->visible() || !c->rect.contains(client)) continue;
    const POINT inner{client.x - c->rect.left, client.y - c->rect.top};
    if (c->hasShape && !c->shape.Contains(inner)) continue;  // outside a shaped child's region
    // A strip at (100, 10) with a button at 38 gets (150, 20) as (50, 10) and returns the button.
    // At (110, 20) it returns itself, so the loop goes on to the sibling behind.
    Window* hit = DeepestAt(c, inner);
    // A see-through child lets the pointer through to what lies under it, but not its own
    // children (a button on a transparent strip is still a button).
    if (hit == c && (c->exStyle & WS_EX_TRANSPARENT)) continue;
    return hit;
  }
  return w;
}

}  // namespace
}  // namespace plat::ui

HWND WindowFromPoint(POINT screen) {
  Window* top = TopLevelAt(screen);
  if (!top) return nullptr;
  return DeepestAt(top, {screen.x - top->rect.left, screen.y - top->rect.top})->handle;
}

// Unlike WindowFromPoint it looks one level down and does not pass over see-through children. A
// point outside the parent gives null, a point on no child gives the parent.
HWND ChildWindowFromPoint(HWND parent, POINT client) {
  Window* p = Get(parent);
  if (!p || !RECT{0, 0, p->width(), p->height()}.contains(client)) return nullptr;
  if (!p->clientRect().contains(client)) return parent;  // on its scroll bars
  for (Window* c : p->children)
    if (c->visible() && c->rect.contains(client) &&
        (!c->hasShape || c->shape.Contains({client.x - c->rect.left, client.y - c->rect.top})))
      return c->handle;
  return parent;
}

// Copies the region and deletes the handle, so the caller must not use it afterwards. A null
// region makes the window rectangular again.
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  w->hasShape = rgn != nullptr;
  w->shape = rgn ? rgn->region : gfx::Region();
  if (rgn) DeleteObject(rgn);
  if (!w->parent) TheBackend().Update(w);
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
  return 1;
}

// Works on windows that already have WS_EX_LAYERED; the flags choose which of the two values is
// used.
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
  Window* w = Get(hwnd);
  if (!w || !(w->exStyle & WS_EX_LAYERED)) return FALSE;
  if (flags & LWA_ALPHA) w->alpha = alpha;
  if (flags & LWA_COLORKEY) {
    // A colour key cuts the window's shape where its pixels have that colour, now.
    gfx::Pixel k = gfx::PixelFromColor(key) & 0xFFFFFF;
    const gfx::Canvas& c = w->backing;
    // Taken from the pixels as they are at this call. Later painting does not change the shape
    // until the key is set again.
    w->shape = gfx::Region::FromMask(c.width(), c.height(), [&](int x, int y) { return (c.at(x, y) & 0xFFFFFF) != k; });
    w->hasShape = true;
  }
  if (!w->parent) TheBackend().Update(w);
  return TRUE;
}

namespace plat::ui {

// Top-level windows only. The stamp goes up with each call, even for the same picture.
BOOL SetWindowIcon(HWND hwnd, const gfx::Canvas& pixels) {
  Window* w = Get(hwnd);
  if (!w || w->parent) return FALSE;
  w->icon = pixels;
  ++w->iconStamp;
  TheBackend().Update(w);
  return TRUE;
}

gfx::Canvas GetWindowIcon(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && !w->parent ? w->icon : gfx::Canvas();
}

}  // namespace plat::ui

// What a window does with messages it leaves alone. Several cases send to the parent, so an
// unhandled wheel turn, menu request or Alt+F4 climbs the tree until a window handles it. Zero is
// the answer for the rest and for a missing window.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_ERASEBKGND: {
      HBRUSH b = w->cls->wc.hbrBackground;
      // Without a class brush nothing is erased, and 0 reports that.
      if (!b) return 0;
      RECT r = w->clientRect();
      FillRect(reinterpret_cast<HDC>(wParam), &r, b);
      return 1;
    }
    case WM_PAINT: {
      // Beginning and ending the paint marks the area as painted; without it WM_PAINT would keep
      // coming.
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETREDRAW: w->redrawOff = !wParam; return 0;
    case WM_SETTEXT: {
      {
        std::lock_guard lock(S().mu);
        w->title = lParam ? reinterpret_cast<const char*>(lParam) : "";
      }
      if (!w->parent) TheBackend().Update(w);
      return TRUE;
    }
    case WM_GETTEXT: return GetWindowText(hwnd, reinterpret_cast<char*>(lParam), int(wParam));
    case WM_GETTEXTLENGTH: return LRESULT(w->title.size());
    // The point is in screen coordinates. Only the window's client area and its scroll bars are
    // told apart; its children play no part.
    case WM_NCHITTEST: {
      RECT s = ScreenRect(w);
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (!s.contains(p)) return HTNOWHERE;
      POINT in{p.x - s.left, p.y - s.top};
      if (w->clientRect().contains(in)) return HTCLIENT;
      if ((w->style & WS_VSCROLL) && ScrollBarRect(w, SB_VERT).contains(in)) return HTVSCROLL;
      if ((w->style & WS_HSCROLL) && ScrollBarRect(w, SB_HORZ).contains(in)) return HTHSCROLL;
      return HTNOWHERE;
    }
    case WM_SETCURSOR: {
      // Parents are asked first, so a parent that sets a cursor decides for its children.
      if (w->parent && SendMessage(w->parent->handle, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (LOWORD(std::uintptr_t(lParam)) == HTCLIENT && w->cls->wc.hCursor) {
        SetCursor(w->cls->wc.hCursor);
        return TRUE;
      }
      return FALSE;
    }
    case WM_MOUSEACTIVATE: return 1;  // MA_ACTIVATE
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
      if (wParam == WPARAM(HTVSCROLL) || wParam == WPARAM(HTHSCROLL)) {
        RECT s = ScreenRect(w);
        POINT in{GET_X_LPARAM(lParam) - s.left, GET_Y_LPARAM(lParam) - s.top};
        BeginScrollTrack(hwnd, wParam == WPARAM(HTVSCROLL) ? SB_VERT : SB_HORZ, in);
        return 0;
      }
      if (wParam == WPARAM(HTCAPTION) || (wParam >= WPARAM(HTLEFT) && wParam <= WPARAM(HTBOTTOMRIGHT))) {
        // A child may stand in for the caption or an edge: the drag is set up for its top-level
        // window, from this pointer position and rectangle, and the capture keeps the moves coming
        // there.
        Window* top = TopOf(w);
        S().dragging = top->handle;
        S().dragHit = LRESULT(wParam);
        S().dragStart = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        S().dragRect = top->rect;
        SetCapture(top->handle);
      }
      return 0;
    }
    case WM_RBUTTONUP: {
      // An unhandled release of the right button asks for the window's context menu.
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // The release has client coordinates, while WM_CONTEXTMENU takes a screen point.
      ClientToScreen(hwnd, &p);
      SendMessage(hwnd, WM_CONTEXTMENU, WPARAM(hwnd), MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // A window that does not scroll with the wheel hands it to its parent.
      if (w->parent && (w->style & WS_CHILD)) return SendMessage(w->parent->handle, msg, wParam, lParam);
      // Nothing under the pointer scrolled: the focus window and its parents have their turn,
      // unless they had it already (the focus is the window pointed at or inside it, or the
      // turn came to the focus first), and only once.
      static thread_local bool toFocus = false;
      const HWND focus = GetFocus();
      const HWND pointed = WheelWindowAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      // `toFocus` is set while the focus window has its turn. That turn can climb back to this
      // same case, and the flag ends it there.
      if (toFocus || !focus || !pointed || focus == pointed || IsChild(focus, pointed)) return 0;
      toFocus = true;
      const LRESULT r = SendMessage(focus, msg, wParam, lParam);
      toFocus = false;
      return r;
    }
    case WM_CONTEXTMENU:
      // A child without a menu of its own lets its parent offer one.
      if (w->parent && (w->style & WS_CHILD)) return SendMessage(w->parent->handle, msg, wParam, lParam);
      return 0;
    case WM_NCLBUTTONUP:
      // A press and release queued together: the release comes after the press began.
      if ((wParam == WPARAM(HTVSCROLL) || wParam == WPARAM(HTHSCROLL)) && ScrollTracking()) EndScrollTrack();
      return 0;
    case WM_SYSCOMMAND:
      // The system keeps the low four bits of the command for itself, so they are masked off.
      switch (wParam & 0xFFF0) {
        // Posted, so the window closes after the current message is done.
        case SC_CLOSE: PostMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 in a child travels up to its top-level window, which closes.
      if (wParam != VK_F4) return 0;
      if (w->parent) return SendMessage(w->parent->handle, msg, wParam, lParam);
      PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_ACTIVATE:
      // The window that had the focus when this one was left gets it back (a dialog's
      // button, a view's control), else the window itself.
      if (LOWORD(wParam) != WA_INACTIVE && S().focus != hwnd && !IsChild(hwnd, S().focus)) RestoreFocus(w);
      return 0;
  }
  return 0;
}

// Looks at this process's top-level windows from front to back, then asks RemoteFind. Class names
// ignore case, titles must match exactly, and a null argument matches anything.
HWND FindWindow(const char* className, const char* title) {
  {
    std::lock_guard lock(S().mu);
    for (Window* w : S().topLevels) {
      if (className && !plat::EqualsNoCase(w->cls->wc.lpszClassName, className)) continue;
      if (title && w->title != title) continue;
      return w->handle;
    }
  }
  // With nothing to search for, other processes are not asked.
  if (!className && !title) return nullptr;
  return RemoteFind(className, title);
}

// Answers two questions, the work area and the wheel's lines per notch. Any other action, or a
// null value, gives FALSE.
BOOL SystemParametersInfo(UINT action, UINT, void* value, UINT) {
  if (action == SPI_GETWORKAREA && value) {
    *static_cast<RECT*>(value) = plat::ui::WorkArea();
    return TRUE;
  }
  if (action != SPI_GETWHEELSCROLLLINES || !value) return FALSE;
  *static_cast<UINT*>(value) = 3;
  return TRUE;
}

namespace plat::ui {
// Turns wheel movement into lines and keeps the part below a full notch in `carry`. With 100
// carried, a turn of 40 makes 140: one notch of 120, so 3 lines, and 20 stays. A turn of -40 would
// instead drop the 100 and leave -40.
int WheelLines(int& carry, WPARAM wp) {
  // A turn the other way drops what was left of the last one.
  const int delta = SHORT(HIWORD(wp));
  if ((carry > 0 && delta < 0) || (carry < 0 && delta > 0)) carry = 0;
  carry += delta;
  const int notches = carry / WHEEL_DELTA;
  carry -= notches * WHEEL_DELTA;
  UINT perNotch = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
  return notches * int(perNotch);
}
}  // namespace plat::ui

// Screen sizes come from the backend at each call, so they follow a mode change; the rest are
// fixed. An unknown index gives 0.
int GetSystemMetrics(int index) {
  SIZE s = TheBackend().ScreenSize();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return s.cx;
    case SM_CYSCREEN: return s.cy;
    // The screen height less the caption's 19 pixels: 749 on a screen of 768.
    case SM_CYFULLSCREEN: return s.cy - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return kScrollBarSize;
    case SM_CYCAPTION: return 19;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
  }
  return 0;
}
