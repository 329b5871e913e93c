/*
 * Keeps the tab captions in one vector and the current tab as an index into it, -1 while there are
 * no tabs. Clicks and arrow keys go through UserSelect, which asks the parent, changes the index
 * with SetCurSel and then reports the change. Tab rectangles are not stored: GetItemRect measures
 * the captions on each call, and both hit testing and painting use it, so they agree.
 */
#include "platform/controls/tab.h"

#include "platform/controls/geometry.h"

namespace ctl {

// An index out of range appends. The selection stays on the same caption: with tab 1 current,
// inserting at 0 makes it tab 2. The first tab inserted becomes current without a notice.
int Tab::InsertItem(int index, const std::string& text) {
  if (index < 0 || index > int(items_.size())) index = int(items_.size());
  items_.insert(items_.begin() + index, text);
  if (sel_ < 0) sel_ = 0;
  else if (sel_ >= index && items_.size() > 1) ++sel_;
  Invalidate();
  return index;
}

bool Tab::DeleteAllItems() {
  items_.clear();
  sel_ = -1;
  Invalidate();
  return true;
}

int Tab::SetCurSel(int index) {
  if (index < 0 || index >= int(items_.size())) return -1;
  int old = sel_;
  sel_ = index;
  Invalidate();
  return old;
}

// Tabs lie side by side from x = 2, each as wide as its caption plus 24. Captions of 30 and 40
// pixels give 2 to 56 and 56 to 120, so every earlier caption must be measured too.
bool Tab::GetItemRect(int index, RECT* r) const {
  if (index < 0 || index >= int(items_.size()) || !r) return false;
  HDC dc = GetDC(hwnd());
  SelectObject(dc, Font());
  int x = 2;
  for (int i = 0; i <= index; ++i) {
    SIZE s{};
    GetTextExtentPoint32(dc, items_[i].c_str(), int(items_[i].size()), &s);
    int w = s.cx + 24;
    if (i == index) *r = {x, 2, x + w, kTabHeight};
    x += w;
  }
  ReleaseDC(hwnd(), dc);
  return true;
}

RECT Tab::DisplayRect() const {
  RECT c;
  GetClientRect(hwnd(), &c);
  return {c.left + 4, c.top + kTabHeight + 4, c.right - 4, c.bottom - 4};
}

// The range check also serves the arrow keys, which pass sel_ - 1 or sel_ + 1 without clamping.
bool Tab::UserSelect(int index) {
  if (index < 0 || index >= int(items_.size()) || index == sel_) return false;
  NMHDR hdr;
  if (Notify(hdr, TCN_SELCHANGING)) return false;
  SetCurSel(index);
  Notify(hdr, TCN_SELCHANGE);
  return true;
}

LRESULT Tab::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN: {
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      for (int i = 0; i < int(items_.size()); ++i) {
        RECT r;
        if (GetItemRect(i, &r) && Contains(r, p)) {
          Control::OnMessage(msg, wp, lp);
          UserSelect(i);
        }
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wp == VK_LEFT) UserSelect(sel_ - 1);
      else if (wp == VK_RIGHT) UserSelect(sel_ + 1);
      return 0;
    default: return Control::OnMessage(msg, wp, lp);
  }
}

void Tab::Paint(HDC dc, const RECT& client) {
  PaintBackground(dc, client, WM_CTLCOLORSTATIC, theme::kFace);
  RECT body{client.left, client.top + kTabHeight, client.right, client.bottom};
  theme::Frame(dc, body, theme::kBorder);
  for (int i = 0; i < int(items_.size()); ++i) {
    RECT r;
    GetItemRect(i, &r);
    bool current = i == sel_;
    if (current) r = {r.left, r.top - 2, r.right, r.bottom + 1};
    theme::Fill(dc, r, current ? theme::kFace : theme::kHeader);
    RECT edge{r.left, r.top, r.right, r.bottom};
    theme::Frame(dc, edge, theme::kBorder);
    if (current) {
      // The current tab reaches one pixel into the body. This strip wipes its own bottom edge and
      // the body's border below it, so tab and page look joined.
      RECT cover{r.left + 1, r.bottom - 2, r.right - 1, r.bottom};
      theme::Fill(dc, cover, theme::kFace);
      RECT mark{r.left + 1, r.top + 1, r.right - 1, r.top + 3};
      theme::Fill(dc, mark, theme::kAccent);
    }
    theme::Text(dc, items_[i], r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, theme::kText, Font());
    if (current && Focused()) theme::FocusFrame(dc, Inflated(r, -3, -4));
  }
}

}  // namespace ctl
