// Controls that show or pick a number in a range: the trackbar (with custom draw of its
// channel and thumb), the spin buttons (with a buddy edit) and the progress bar.
#pragma once

#include <functional>

#include "platform/controls/control.h"

namespace ctl {

class Trackbar : public Control {
 public:
  void SetRange(int lo, int hi, bool redraw = true);
  int GetRangeMin() const { return lo_; }
  int GetRangeMax() const { return hi_; }
  void SetPos(int pos);
  int GetPos() const { return pos_; }
  void SetPageSize(int page) { page_ = page; }
  RECT GetChannelRect() const;
  RECT GetThumbRect() const;

  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void Paint(HDC dc, const RECT& client) override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS; }

 private:
  bool Vertical() const { return Style() & TBS_VERT; }
  int PosAt(POINT p) const;
  // Moves the thumb as the user does: WM_HSCROLL/WM_VSCROLL with `code` to the parent.
  void UserMove(int pos, WORD code);
  // One NM_CUSTOMDRAW notice; `state` receives the item state as the owner left it.
  LRESULT Stage(DWORD stage, HDC dc, const RECT& r, DWORD_PTR part, UINT* state = nullptr);
  void PaintPart(HDC dc, const RECT& r, DWORD_PTR part, bool notify, const std::function<void()>& draw);
  int lo_ = 0, hi_ = 100, pos_ = 0, page_ = 10;
  bool dragging_ = false;
};

class Spin : public Control {
 public:
  void SetRange(int lo, int hi);
  void GetRange(int& lo, int& hi) const { lo = lo_, hi = hi_; }
  int SetPos(int pos);  // answers the previous position
  int GetPos() const { return pos_; }
  void SetBuddy(HWND buddy);
  HWND GetBuddy() const { return buddy_; }

  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void Paint(HDC dc, const RECT& client) override;
  bool TakesFocusOnClick() const override { return false; }

 private:
  void Step(int delta);
  void ShowInBuddy();
  int lo_ = 100, hi_ = 0, pos_ = 0;  // the other platform's default range runs backwards
  HWND buddy_ = nullptr;
  int pressed_ = 0;  // +1 upper half, -1 lower half
};

class Progress : public Control {
 public:
  void SetRange(int lo, int hi);
  int SetPos(int pos);
  int GetPos() const { return pos_; }

 protected:
  void Paint(HDC dc, const RECT& client) override;
  bool TakesFocusOnClick() const override { return false; }

 private:
  int lo_ = 0, hi_ = 100, pos_ = 0;
};

}  // namespace ctl
