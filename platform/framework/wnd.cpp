#include "platform/framework/wnd.h"

#include <mutex>
#include <string>
#include <utility>

#include "platform/controls/button.h"

const CRuntimeClass CObject::classCObject{"CObject", nullptr, nullptr};

// --- drawing ----------------------------------------------------------------------------------

void CDC::FillSolidRect(const RECT& r, COLORREF c) { ::FillRect(m_hDC, &r, CBrush(c)); }

// Drops a DC this object made earlier before making the next; with a null like the new DC matches
// the screen. owned_ becomes true only here, so DeleteDC leaves borrowed handles alone.
BOOL CDC::CreateCompatibleDC(CDC* like) {
  DeleteDC();
  m_hDC = ::CreateCompatibleDC(like ? like->m_hDC : nullptr);
  owned_ = m_hDC != nullptr;
  return owned_;
}

BOOL CDC::DeleteDC() {
  if (!owned_) return FALSE;
  owned_ = false;
  return ::DeleteDC(std::exchange(m_hDC, nullptr));
}

CSize CDC::GetTextExtent(const std::string& text) const {
  SIZE s{};
  GetTextExtentPoint32(m_hDC, text.c_str(), int(text.size()), &s);
  return s;
}

// The DC from BeginPaint is not marked owned, so the base destructor leaves it and EndPaint
// releases it. The handle is copied because the CWnd may have lost its window by then.
CPaintDC::CPaintDC(CWnd* wnd) : hwnd_(wnd->m_hWnd) { m_hDC = BeginPaint(hwnd_, &m_ps); }
CPaintDC::~CPaintDC() { EndPaint(hwnd_, &m_ps); }
CClientDC::CClientDC(CWnd* wnd) : hwnd_(wnd->m_hWnd) { m_hDC = GetDC(hwnd_); }
CClientDC::~CClientDC() { ReleaseDC(hwnd_, m_hDC); }

// --- command targets ----------------------------------------------------------------------------

BOOL CCmdTarget::OnCmdMsg(UINT id, int code) {
  // A button click (BN_CLICKED, 0) is also the command of its id.
  if (auto it = commands_.find({code, id}); it != commands_.end()) {
    it->second();
    return TRUE;
  }
  // Ranges are tried only for commands and after the exact table, in mapping order, both ends
  // included. With an exact entry for 105 and a range 100 to 110, id 105 runs the exact one.
  if (code == 0)
    for (auto& r : ranges_)
      if (id >= r.first && id <= r.last) {
        r.fn(id);
        return TRUE;
      }
  return FALSE;
}

BOOL CCmdTarget::OnUpdateCmd(CCmdUI* ui) {
  auto it = updates_.find(ui->m_nID);
  if (it == updates_.end()) return FALSE;
  it->second(ui);
  return TRUE;
}

bool CCmdTarget::HandleNotify(NMHDR* hdr, LRESULT* result) {
  // The key is code plus control id, so the same notice from another control does not match.
  auto it = notifies_.find({hdr->code, UINT(hdr->idFrom)});
  if (it == notifies_.end()) return false;
  it->second(hdr, result);
  return true;
}

// --- the object behind a window ---------------------------------------------------------------

namespace {

// Guards both maps below. It is not recursive, so code that may look up a handle must not run
// while it is held.
std::mutex gMu;
std::map<HWND, CWnd*>& Permanent() {
  static std::map<HWND, CWnd*> map;
  return map;
}
// Stand-ins for windows without an object of their own, dropped once their window is gone.
std::map<HWND, std::unique_ptr<CWnd>>& StandIns() {
  static std::map<HWND, std::unique_ptr<CWnd>> map;
  return map;
}

// A stand-in never owns its window: it lets go of the handle before CWnd's destructor runs.
class CStandIn : public CWnd {
 public:
  ~CStandIn() override { m_hWnd = nullptr; }
};

}  // namespace

struct CWnd::Hook : plat::ui::WindowObject {
  explicit Hook(CWnd* o) : owner(o) {}
  CWnd* owner;
  LRESULT WndProc(UINT m, WPARAM w, LPARAM l) override { return owner->Dispatch(m, w, l); }
  BOOL PreTranslateMessage(MSG* m) override { return owner->PreTranslateMessage(m); }
  // Detached may delete the owner, and this Hook with it, so nothing may follow the call.
  void OnFinalMessage() override { owner->Detached(); }
  LRESULT CallDefault(UINT m, WPARAM w, LPARAM l) { return Default(m, w, l); }
};

CWnd::CWnd() = default;

// Clears the shared flag first, so a Dispatch still on the stack learns that the object is gone. A
// subclassed window is handed back and lives on; a created one is destroyed.
CWnd::~CWnd() {
  *alive_ = false;
  if (m_hWnd) {
    HWND h = m_hWnd;
    if (subclassed_) {
      UnsubclassWindow();
    } else {
      // The object goes first; the window falls back to its class procedure and goes too.
      {
        std::lock_guard lock(gMu);
        Permanent().erase(h);
      }
      hook_.reset();
      m_hWnd = nullptr;
      ::DestroyWindow(h);
    }
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  std::lock_guard lock(gMu);
  auto it = Permanent().find(hwnd);
  return it == Permanent().end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  // Asked before the lock below is taken, because FromHandlePermanent locks the same mutex.
  if (CWnd* w = FromHandlePermanent(hwnd)) return w;
  std::vector<std::unique_ptr<CWnd>> gone;  // deleted after the lock is let go
  std::lock_guard lock(gMu);
  for (auto it = StandIns().begin(); it != StandIns().end();) {
    if (IsWindow(it->first)) {
      ++it;
    } else {
      gone.push_back(std::move(it->second));
      it = StandIns().erase(it);
    }
  }
  auto& slot = StandIns()[hwnd];
  if (!slot) {
    slot = std::make_unique<CStandIn>();
    slot->m_hWnd = hwnd;
  }
  return slot.get();
}

void CWnd::Attached(HWND hwnd) {
  m_hWnd = hwnd;
  std::unique_ptr<CWnd> standIn;  // deleted after the lock is let go
  std::lock_guard lock(gMu);
  Permanent()[hwnd] = this;
  if (auto it = StandIns().find(hwnd); it != StandIns().end()) {
    standIn = std::move(it->second);
    StandIns().erase(it);
  }
}

void CWnd::Detached() {
  {
    std::lock_guard lock(gMu);
    Permanent().erase(m_hWnd);
  }
  m_hWnd = nullptr;
  subclassed_ = false;
  // Comes last because an override may delete this object, and outside the lock so that it can
  // still look up handles.
  PostNcDestroy();
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const std::string& title, DWORD style, const RECT& r,
                    CWnd* parent, UINT id) {
  ctl::RegisterStandardControls();
  // Must be in place before Create, because Dispatch takes the handle from it when the first
  // message arrives.
  hook_ = std::make_unique<Hook>(this);
  // The handle is known from the first message on.
  HWND h = hook_->Create(exStyle, className, title.c_str(), style, r, parent ? parent->m_hWnd : nullptr, id);
  return h != nullptr;
}

LRESULT CWnd::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
  if (!m_hWnd && hook_) Attached(hook_->hwnd());
  // A copy of the shared flag outlives the object, so it can still be read after a handler has
  // deleted this.
  const std::shared_ptr<const bool> alive = alive_;
  // Works as a stack: if a WM_SIZE handler sends another message, that one is pushed and popped,
  // and Default then finds WM_SIZE again.
  current_.push_back({msg, wp, lp});
  LRESULT r = WindowProc(msg, wp, lp);
  // A frame or view that went with its window while handling this (WM_CLOSE) is gone.
  if (!*alive) return r;
  current_.pop_back();
  // Done after WindowProc, so the earlier procedure still gets WM_NCDESTROY. Created windows
  // detach through OnFinalMessage instead. Detached may delete this, so only the local r is used
  // afterwards.
  if (msg == WM_NCDESTROY && subclassed_) Detached();
  return r;
}

// Refuses a dead window, an object that already has a window, and a window that already has an
// object, which keeps the pairing one to one.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!IsWindow(hwnd) || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
  Attached(hwnd);
  subclassed_ = true;
  // Both lambdas hold a bare this, so they must be removed before the object dies; the destructor
  // does so through UnsubclassWindow.
  previous_ = SetWindowProc(hwnd, [this](HWND, UINT m, WPARAM w, LPARAM l) { return Dispatch(m, w, l); });
  plat::ui::SetPreTranslateHook(hwnd, [this](MSG* m) { return PreTranslateMessage(m); });
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent && SubclassWindow(::GetDlgItem(parent->m_hWnd, int(id)));
}

// Gives the window back its earlier procedure and returns the handle, or null if nothing was
// subclassed. The window lives on, so PostNcDestroy is not called.
HWND CWnd::UnsubclassWindow() {
  if (!subclassed_) return nullptr;
  HWND h = m_hWnd;
  SetWindowProc(h, previous_);
  plat::ui::SetPreTranslateHook(h, nullptr);
  {
    std::lock_guard lock(gMu);
    Permanent().erase(h);
  }
  m_hWnd = nullptr;
  subclassed_ = false;
  return h;
}

BOOL CWnd::DestroyWindow() { return m_hWnd && ::DestroyWindow(m_hWnd); }

// Picks the handling beneath this object: the earlier procedure for a subclassed window, the
// Hook's default for a created one, and otherwise the system's.
LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (subclassed_ && previous_) return CallWindowProc(previous_, m_hWnd, msg, wp, lp);
  if (hook_ && hook_->hwnd()) return hook_->CallDefault(msg, wp, lp);
  return ::DefWindowProc(m_hWnd, msg, wp, lp);
}

LRESULT CWnd::Default() {
  if (current_.empty()) return 0;
  // Copied, because nested messages can grow the vector and move its elements. The original
  // parameters are passed on, whatever the handler did with its own.
  const Current c = current_.back();
  return DefWindowProc(c.msg, c.wp, c.lp);
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (OnWndMsg(msg, wp, lp, &result)) return result;
  return DefWindowProc(msg, wp, lp);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// For example, wp 0x00010065 with lp 0 gives id 0x65 and code 0, so it finds the menu's handler;
// with a control in lp the code stays 1.
BOOL CWnd::OnCommand(WPARAM wp, LPARAM lp) {
  // An accelerator's command (code 1, no control) is a command like a menu's.
  int code = !lp && HIWORD(wp) == 1 ? 0 : HIWORD(wp);
  return OnCmdMsg(LOWORD(wp), code);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lp, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lp);
  return hdr && HandleNotify(hdr, result);
}

// Called by the parent's OnWndMsg on the control's object. WM_DRAWITEM counts as handled even if
// DrawItem is not overridden, so the parent's OnDrawItem is not reached for such a control.
BOOL CWnd::OnChildNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lp));
    *result = TRUE;
    return TRUE;
  }
  if (msg == WM_COMMAND) {
    auto it = reflectedCommands_.find(HIWORD(wp));
    if (it == reflectedCommands_.end()) return FALSE;
    it->second();
    *result = 0;
    return TRUE;
  }
  // Reflected notices (NM_CUSTOMDRAW ...) go to the control's own table.
  if (msg == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    if (auto it = reflectedNotifies_.find(hdr->code); it != reflectedNotifies_.end()) {
      it->second(hdr, result);
      return TRUE;
    }
    return HandleNotify(hdr, result);
  }
  return FALSE;
}

// A mapped message ends here, so mapping WM_SIZE keeps OnSize from running. False sends the
// message on to DefWindowProc.
bool CWnd::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (auto it = messages_.find(msg); it != messages_.end()) {
    *result = it->second(wp, lp);
    return true;
  }
  // Messages about a control go to the control's object first.
  auto reflect = [&](HWND child) {
    CWnd* c = FromHandlePermanent(child);
    return c && c != this && c->OnChildNotify(msg, wp, lp, result);
  };
  switch (msg) {
    case WM_COMMAND:
      if (lp && reflect(reinterpret_cast<HWND>(lp))) return true;
      if (OnCommand(wp, lp)) return true;
      return false;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      if (hdr && reflect(hdr->hwndFrom)) return true;
      return OnNotify(wp, lp, result);
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (dis && reflect(dis->hwndItem)) return true;
      OnDrawItem(int(wp), dis);
      *result = TRUE;
      return true;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORDLG: {
      if (reflect(reinterpret_cast<HWND>(lp))) return true;
      // Wraps the sender's DC without owning it, so leaving the scope does not delete it.
      CDC dc(reinterpret_cast<HDC>(wp));
      *result = reinterpret_cast<LRESULT>(OnCtlColor(&dc, FromHandle(reinterpret_cast<HWND>(lp)), msg));
      return true;
    }
    case WM_CREATE: *result = OnCreate(reinterpret_cast<CREATESTRUCT*>(lp)); return true;
    case WM_DESTROY: OnDestroy(); return true;
    case WM_SIZE: OnSize(UINT(wp), LOWORD(lp), HIWORD(lp)); return true;
    case WM_PAINT: OnPaint(); return true;
    case WM_ERASEBKGND: {
      CDC dc(reinterpret_cast<HDC>(wp));
      *result = OnEraseBkgnd(&dc);
      return true;
    }
    case WM_TIMER: OnTimer(wp); return true;
    case WM_CLOSE: OnClose(); return true;
    case WM_KEYDOWN: OnKeyDown(UINT(wp), LOWORD(lp), HIWORD(lp)); return true;
    case WM_CHAR: OnChar(UINT(wp), LOWORD(lp), HIWORD(lp)); return true;
    // These macros keep the sign: with the mouse captured, a low word of 0xFFFB is x = -5, where
    // LOWORD would give 65531.
    case WM_LBUTTONDOWN: OnLButtonDown(UINT(wp), CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))); return true;
    case WM_LBUTTONUP: OnLButtonUp(UINT(wp), CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))); return true;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(UINT(wp), CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))); return true;
    case WM_RBUTTONDOWN: OnRButtonDown(UINT(wp), CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))); return true;
    case WM_RBUTTONUP: OnRButtonUp(UINT(wp), CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))); return true;
    case WM_MOUSEMOVE: OnMouseMove(UINT(wp), CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))); return true;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wp))); return true;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wp))); return true;
    case WM_HSCROLL: OnHScroll(LOWORD(wp), HIWORD(wp), FromHandle(reinterpret_cast<HWND>(lp))); return true;
    case WM_VSCROLL: OnVScroll(LOWORD(wp), HIWORD(wp), FromHandle(reinterpret_cast<HWND>(lp))); return true;
    default: return false;
  }
}

// --- the usual calls --------------------------------------------------------------------------

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

void CWnd::SetDlgItemText(int id, const std::string& text) { ::SetWindowText(::GetDlgItem(m_hWnd, id), text.c_str()); }
std::string CWnd::GetDlgItemText(int id) const { return GetWindowTextString(::GetDlgItem(m_hWnd, id)); }

// With isSigned FALSE the value is shown as its unsigned pattern, so -1 becomes 4294967295.
void CWnd::SetDlgItemInt(int id, int value, BOOL isSigned) {
  SetDlgItemText(id, isSigned ? std::to_string(value) : std::to_string(unsigned(value)));
}

// A signed negative comes back as its UINT pattern, so the caller converts it to int. A returned 0
// is ambiguous unless ok is checked.
UINT CWnd::GetDlgItemInt(int id, BOOL* ok, BOOL isSigned) const {
  std::string text = GetDlgItemText(id);
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // The whole text must be a number: "12x" stops at x and fails, as does "-5" when unsigned.
  bool good = !text.empty() && end && !*end && (isSigned || v >= 0);
  if (ok) *ok = good;
  return good ? UINT(v) : 0;
}

void CWnd::CheckDlgButton(int id, UINT check) {
  if (auto* b = ctl::ControlOf<ctl::Button>(::GetDlgItem(m_hWnd, id))) b->SetCheck(int(check));
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  auto* b = ctl::ControlOf<ctl::Button>(::GetDlgItem(m_hWnd, id));
  return b ? UINT(b->GetCheck()) : 0;
}

// Sets every id from first to last, both included; a check outside that range clears the whole
// group.
void CWnd::CheckRadioButton(int first, int last, int check) {
  for (int id = first; id <= last; ++id) CheckDlgButton(id, id == check);
}

int CWnd::GetCheckedRadioButton(int first, int last) const {
  for (int id = first; id <= last; ++id)
    if (IsDlgButtonChecked(id)) return id;
  return 0;
}

// Treats the RECT as two points, left/top and right/bottom, and converts each in place.
void CWnd::ScreenToClient(RECT* r) const {
  auto* p = reinterpret_cast<POINT*>(r);
  ::ScreenToClient(m_hWnd, &p[0]);
  ::ScreenToClient(m_hWnd, &p[1]);
}

void CWnd::ClientToScreen(RECT* r) const {
  auto* p = reinterpret_cast<POINT*>(r);
  ::ClientToScreen(m_hWnd, &p[0]);
  ::ClientToScreen(m_hWnd, &p[1]);
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add) {
  DWORD style = GetStyle();
  // Removal comes before adding, so a bit in both ends up set: style 5 with remove 4 and add 2
  // gives 3.
  DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLong(m_hWnd, GWL_STYLE, LONG(changed));
  return TRUE;
}
