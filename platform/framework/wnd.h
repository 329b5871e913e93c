// Windows as C++ objects: CCmdTarget (command, notification and message handlers in a
// readable table set up in the constructor) and CWnd (a window handle with the usual calls,
// virtual handlers for the common messages, reflection of owner-draw, custom-draw and colour
// messages to the control's own object).
//
// Handlers: a class maps what it handles in its constructor, for example
//   MapCommand(IDC_APPLY, &CMyDlg::OnApply);
//   MapControl(EN_CHANGE, IDC_NAME, &CMyDlg::OnChangeName);
//   MapNotify(NM_DBLCLK, IDC_LIST, &CMyDlg::OnDblClkList);    // void (NMHDR*, LRESULT*)
//   MapMessage(WM_APP + 501, &CMyWnd::OnPageClose);            // LRESULT (WPARAM, LPARAM)
// and overrides the virtual OnTimer, OnSize, OnPaint ... for the common messages.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/framework/gdi.h"
#include "platform/framework/object.h"
#include "platform/ui/window.h"

// --- geometry ---------------------------------------------------------------------------------
struct CPoint : POINT {
  CPoint(int px = 0, int py = 0) { x = px, y = py; }
  CPoint(POINT p) : POINT(p) {}
};
struct CSize : SIZE {
  CSize(int w = 0, int h = 0) { cx = w, cy = h; }
  CSize(SIZE s) : SIZE(s) {}
};
struct CRect : RECT {
  CRect() { left = top = right = bottom = 0; }
  CRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
  CRect(const RECT& r) : RECT(r) {}
  CRect(POINT p, SIZE s) : CRect(p.x, p.y, p.x + s.cx, p.y + s.cy) {}
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return {Width(), Height()}; }
  CPoint TopLeft() const { return {left, top}; }
  bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
  void DeflateRect(int dx, int dy) { left += dx, right -= dx, top += dy, bottom -= dy; }
  void InflateRect(int dx, int dy) { DeflateRect(-dx, -dy); }
  bool operator==(const CRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// --- drawing ----------------------------------------------------------------------------------
// A DC given by someone else (painting, WM_CTLCOLOR*), or a memory DC the object made with
// CreateCompatibleDC and deletes when it goes.
class CDC {
 public:
  explicit CDC(HDC dc = nullptr) : m_hDC(dc) {}
  virtual ~CDC() { DeleteDC(); }
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  HDC GetSafeHdc() const { return m_hDC; }
  BOOL CreateCompatibleDC(CDC* like);
  BOOL DeleteDC();  // only a DC this object made
  operator HDC() const { return m_hDC; }
  void FillSolidRect(const RECT& r, COLORREF c);
  void FillRect(const RECT& r, HBRUSH b) { ::FillRect(m_hDC, &r, b); }
  void FrameRect(const RECT& r, HBRUSH b) { ::FrameRect(m_hDC, &r, b); }
  void DrawFocusRect(const RECT& r) { ::DrawFocusRect(m_hDC, &r); }
  int DrawText(const std::string& text, RECT* r, UINT format) {
    return ::DrawText(m_hDC, text.c_str(), int(text.size()), r, format);
  }
  BOOL TextOut(int x, int y, const std::string& text) { return ::TextOut(m_hDC, x, y, text.c_str(), int(text.size())); }
  CSize GetTextExtent(const std::string& text) const;
  HGDIOBJ SelectObject(HGDIOBJ o) { return ::SelectObject(m_hDC, o); }
  COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
  COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  BOOL MoveTo(int x, int y) { return ::MoveToEx(m_hDC, x, y, nullptr); }
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL Rectangle(const RECT& r) { return ::Rectangle(m_hDC, r.left, r.top, r.right, r.bottom); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  int SaveDC() { return ::SaveDC(m_hDC); }
  BOOL RestoreDC(int level) { return ::RestoreDC(m_hDC, level); }
  int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, w, h, src->m_hDC, sx, sy, rop);
  }
  BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, w, h, src->m_hDC, sx, sy, sw, sh, rop);
  }
  HDC m_hDC;

 private:
  bool owned_ = false;
};

class CWnd;
class CDataExchange;
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps;

 private:
  HWND hwnd_;
};
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 private:
  HWND hwnd_;
};

// --- command targets ----------------------------------------------------------------------------

// The state a command's update handler sets (for menus and buttons that show commands).
class CCmdUI {
 public:
  UINT m_nID = 0;
  bool m_enabled = true;
  int m_check = 0;
  std::string m_text;
  bool m_textSet = false;
  void Enable(BOOL on = TRUE) { m_enabled = on; }
  void SetCheck(int check = 1) { m_check = check; }
  void SetText(const std::string& text) { m_text = text, m_textSet = true; }
};

class CCmdTarget : public CObject {
 public:
  using CommandFn = std::function<void()>;
  using RangeFn = std::function<void(UINT)>;
  using UpdateFn = std::function<void(CCmdUI*)>;
  using NotifyFn = std::function<void(NMHDR*, LRESULT*)>;

  // Handles the command or control notice `code` from control `id`; answers whether
  // someone did. Code 0 is a command (menu, accelerator, button click).
  virtual BOOL OnCmdMsg(UINT id, int code);
  // Runs the update handler of `ui.m_nID`; answers whether there is one.
  virtual BOOL OnUpdateCmd(CCmdUI* ui);

 protected:
  template <class T>
  void MapCommand(UINT id, void (T::*fn)()) {
    MapCommand(id, [this, fn] { (static_cast<T*>(this)->*fn)(); });
  }
  void MapCommand(UINT id, CommandFn fn) { commands_[{0, id}] = std::move(fn); }
  template <class T>
  void MapCommandRange(UINT first, UINT last, void (T::*fn)(UINT)) {
    ranges_.push_back({first, last, [this, fn](UINT id) { (static_cast<T*>(this)->*fn)(id); }});
  }
  template <class T>
  void MapControl(WORD code, UINT id, void (T::*fn)()) {
    commands_[{code, id}] = [this, fn] { (static_cast<T*>(this)->*fn)(); };
  }
  template <class T>
  void MapUpdate(UINT id, void (T::*fn)(CCmdUI*)) {
    updates_[id] = [this, fn](CCmdUI* ui) { (static_cast<T*>(this)->*fn)(ui); };
  }
  template <class T>
  void MapNotify(UINT code, UINT id, void (T::*fn)(NMHDR*, LRESULT*)) {
    notifies_[{code, id}] = [this, fn](NMHDR* h, LRESULT* r) { (static_cast<T*>(this)->*fn)(h, r); };
  }
  template <class T>
  void MapMessage(UINT msg, LRESULT (T::*fn)(WPARAM, LPARAM)) {
    messages_[msg] = [this, fn](WPARAM w, LPARAM l) { return (static_cast<T*>(this)->*fn)(w, l); };
  }

  // A notice from a control, looked up in the table; answers whether it was handled.
  bool HandleNotify(NMHDR* hdr, LRESULT* result);
  std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> messages_;

 private:
  struct Range {
    UINT first, last;
    RangeFn fn;
  };
  std::map<std::pair<int, UINT>, CommandFn> commands_;
  std::vector<Range> ranges_;
  std::map<UINT, UpdateFn> updates_;
  std::map<std::pair<UINT, UINT>, NotifyFn> notifies_;
};

// --- windows ----------------------------------------------------------------------------------

class CWnd : public CCmdTarget {
 public:
  CWnd();
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The object attached to a window; for a window without one, a stand-in object that
  // lives as long as the window.
  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromHandlePermanent(HWND hwnd);

  virtual BOOL CreateEx(DWORD exStyle, const char* className, const std::string& title, DWORD style, const RECT& r,
                        CWnd* parent, UINT id);
  BOOL Create(const char* className, const std::string& title, DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CreateEx(0, className, title, style, r, parent, id);
  }
  // Attaches this object to a window made elsewhere (a control of a dialog template).
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();
  virtual BOOL DestroyWindow();

  // The usual window calls.
  CWnd* GetParent() const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  void SetWindowText(const std::string& text) { ::SetWindowText(m_hWnd, text.c_str()); }
  // The top-level window's picture on the desktop (one picture serves big and small).
  void SetIcon(HICON icon, BOOL /*big*/) {
    if (icon) plat::ui::SetWindowIcon(m_hWnd, icon->pixels);
  }
  std::string GetWindowText() const { return ::GetWindowTextString(m_hWnd); }
  void GetWindowText(std::string& text) const { text = GetWindowText(); }
  void SetDlgItemText(int id, const std::string& text);
  std::string GetDlgItemText(int id) const;
  void SetDlgItemInt(int id, int value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* ok = nullptr, BOOL isSigned = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int first, int last, int check);
  int GetCheckedRadioButton(int first, int last) const;
  BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  void MoveWindow(const RECT& r, BOOL repaint = TRUE) {
    ::MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, repaint);
  }
  BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
  }
  void GetClientRect(RECT* r) const { ::GetClientRect(m_hWnd, r); }
  void GetWindowRect(RECT* r) const { ::GetWindowRect(m_hWnd, r); }
  void ScreenToClient(RECT* r) const;
  void ClientToScreen(RECT* r) const;
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(const RECT* r, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, r, erase); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  CWnd* SetFocus();
  static CWnd* GetFocus();
  UINT_PTR SetTimer(UINT_PTR id, UINT ms) { return ::SetTimer(m_hWnd, id, ms, nullptr); }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessage(m_hWnd, msg, wp, lp); }
  BOOL PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::PostMessage(m_hWnd, msg, wp, lp); }
  DWORD GetStyle() const { return DWORD(::GetWindowLong(m_hWnd, GWL_STYLE)); }
  BOOL ModifyStyle(DWORD remove, DWORD add);
  void SetFont(HFONT font, BOOL redraw = TRUE) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }
  HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }

  // Data exchange between the controls and the object's fields: save TRUE reads the
  // controls; answers FALSE when a control held something that does not fit its field.
  BOOL UpdateData(BOOL save = TRUE);
  virtual void DoDataExchange(CDataExchange*) {}

  virtual BOOL PreTranslateMessage(MSG* msg);
  // Every message of the window: the handler tables, the virtual handlers, then Default.
  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
  virtual BOOL OnCommand(WPARAM wp, LPARAM lp);
  virtual BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result);
  // A parent's WM_DRAWITEM, WM_NOTIFY, WM_COMMAND or WM_CTLCOLOR* about this control:
  // answers TRUE when this object handled it (then *result is the answer).
  virtual BOOL OnChildNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
  // Owner drawing reflected to the control (buttons, combo boxes, report lists).
  virtual void DrawItem(DRAWITEMSTRUCT*) {}
  // After the last message; frames and views delete themselves here.
  virtual void PostNcDestroy() {}

 protected:
  // The virtual handlers; each default does what the window would do without it.
  virtual int OnCreate(CREATESTRUCT*) { return int(Default()); }
  virtual void OnDestroy() { Default(); }
  virtual void OnSize(UINT, int, int) { Default(); }
  virtual void OnPaint() { Default(); }
  virtual BOOL OnEraseBkgnd(CDC*) { return BOOL(Default()); }
  virtual void OnTimer(UINT_PTR) { Default(); }
  virtual void OnClose() { Default(); }
  virtual void OnKeyDown(UINT, UINT, UINT) { Default(); }
  virtual void OnChar(UINT, UINT, UINT) { Default(); }
  virtual void OnLButtonDown(UINT, CPoint) { Default(); }
  virtual void OnLButtonUp(UINT, CPoint) { Default(); }
  virtual void OnLButtonDblClk(UINT, CPoint) { Default(); }
  virtual void OnRButtonDown(UINT, CPoint) { Default(); }
  virtual void OnRButtonUp(UINT, CPoint) { Default(); }
  virtual void OnMouseMove(UINT, CPoint) { Default(); }
  virtual void OnSetFocus(CWnd*) { Default(); }
  virtual void OnKillFocus(CWnd*) { Default(); }
  virtual void OnHScroll(UINT, UINT, CWnd*) { Default(); }
  virtual void OnVScroll(UINT, UINT, CWnd*) { Default(); }
  virtual HBRUSH OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
  virtual void OnDrawItem(int, DRAWITEMSTRUCT*) { Default(); }

  // A notice (WM_NOTIFY code) or command notification (WM_COMMAND code) this control sends
  // its parent, handled by the control's own object instead of the parent, e.g.
  //   MapReflectNotify(NM_CUSTOMDRAW, &CSkinSliderCtrl::OnCustomDraw);
  //   MapReflectCommand(BN_CLICKED, &CMixerSwitch::OnClicked);
  // Only a parent that is a framework window reflects.
  template <class T>
  void MapReflectNotify(UINT code, void (T::*fn)(NMHDR*, LRESULT*)) {
    reflectedNotifies_[code] = [this, fn](NMHDR* h, LRESULT* r) { (static_cast<T*>(this)->*fn)(h, r); };
  }
  template <class T>
  void MapReflectCommand(WORD code, void (T::*fn)()) {
    reflectedCommands_[code] = [this, fn] { (static_cast<T*>(this)->*fn)(); };
  }

  // The window's own handling of the message being handled.
  LRESULT Default();
  LRESULT DefWindowProc(UINT msg, WPARAM wp, LPARAM lp);

 private:
  struct Hook;
  friend struct Hook;
  LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
  bool OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
  void Attached(HWND hwnd);
  void Detached();
  std::unique_ptr<Hook> hook_;
  WNDPROC previous_;  // the procedure a subclassed window had
  bool subclassed_ = false;
  struct Current {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
  };
  std::vector<Current> current_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once the object is gone
  std::map<UINT, NotifyFn> reflectedNotifies_;
  std::map<WORD, CommandFn> reflectedCommands_;
};

// The identifiers of the standard buttons and commands.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr UINT ID_APPLY_NOW = 0x3021;
constexpr UINT ID_FILE_NEW = 0xE100;
constexpr UINT ID_APP_EXIT = 0xE141;
