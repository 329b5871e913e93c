// The date bar: the broadcast days of the programme table as skin buttons (month/day and
// weekday, such as 12/15(水)) between two arrow buttons that scroll the list; choosing a day
// shows it in the whole guide.
#pragma once

#include <string>

#include "app/common/kit/buttons/bbutton_ex.h"
#include "platform/framework/common_controls.h"
#include "platform/framework/doc_view.h"

namespace guide {
class GuideHost;
}

namespace guideview {

// The day shown on the first date button: the first so that the selected day is in sight.
inline int DateBarFirstVisible(int selected, int visible) {
  return selected < visible ? 0 : selected - visible + 1;
}
// How many date buttons fit between the two arrows along a bar of `length`.
int DateBarVisibleCount(int length, int arrowLength, int buttonLength);
// "(日)" ... "(土)" for a YYYYMMDD date; "" for one that is no date.
std::string WeekdayText(const std::string& date);
// A date button's caption "MM/DD (曜)\tAlt+n", and the text drawn from one ("MM/DD(曜)").
std::string DateButtonCaption(const std::string& date, int index);
std::string DateButtonText(const std::string& caption);
// A date button's tip: the part after the first line feed of the string numbered as the
// button ("日付を変更します\n日付変更" when the program's strings have none).
std::string DateButtonTip(UINT buttonId);
// Its status prompt: the part before the line feed ("日付を変更します").
std::string DateButtonPrompt(UINT buttonId);

// A day of the date bar. While the pointer is over it, the frame's status prompt says what it
// does; once the pointer has left (looked at every 100 ms) the frame's idle prompt comes back,
// unless another date button has it.
class CDateButton : public CBButtonEx2 {
 public:
  static constexpr UINT_PTR kPromptTimer = 256;
  CDateButton();
  void DrawItem(DRAWITEMSTRUCT* dis) override;
  COLORREF m_Normal = RGB(0, 0, 0), m_Highlight = RGB(0, 0, 0);

 protected:
  void OnMouseMove(UINT flags, CPoint p) override;
  void OnTimer(UINT_PTR id) override;

 private:
  CFont font_;
  bool prompting_ = false;
};

class CDateBarView : public CFormView {
  DECLARE_DYNCREATE(CDateBarView)
 public:
  static constexpr UINT kArrowBack = 1, kArrowOn = 2;

  // Across or down as the main view lays out its panes (the direction its host tells once
  // the view is made).
  static constexpr int kLayoutsDirection = -1;
  CDateBarView();
  explicit CDateBarView(int horizontal);
  BOOL CreateEx(DWORD exStyle, const char* className, const std::string& title, DWORD style, const RECT& r,
                CWnd* parent, UINT id) override;
  void OnInitialUpdate() override;
  void OnUpdate(CView*, LPARAM, CObject*) override {}  // refreshes on its own
  BOOL PreTranslateMessage(MSG* msg) override;
  // The bar's height (running across) or width (running down) for its pane.
  static SIZE BarSize(bool horizontal);

  void SetDate(int index, const std::string& date);
  void UpdateButton(int index);
  void Refresh();
  void SelectDate(UINT id);

  struct DateRecord {
    std::string month, day, weekday;
  };
  DateRecord m_Dates[40];
  CBButtonEx m_Arrow[2];
  CDateButton m_Buttons[40];
  int m_FirstVisible = 0;
  int m_VisibleCount = 0;
  int m_Horizontal = 0;
  COLORREF m_Fill = RGB(255, 255, 255), m_Separator = RGB(128, 128, 128);

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;

 private:
  void Layout(int cx, int cy);
  void ShowButtons();
  void OnArrow(UINT id);
  int DayCount() const;
  // The document's host (the application).
  guide::GuideHost* Host() const;
  CBrush background_;
  CToolTipCtrl tips_;
  SIZE button_{0, 0}, arrow_{0, 0};
};

}  // namespace guideview
