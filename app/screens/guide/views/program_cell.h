// One programme of the grid: an owner-painted static window with the start minute in a
// narrow strip, the wrapped title, a mark for a detail text and a background by genre,
// teletext mark or keyword hit. A click selects it, a double click reserves it, a drag
// scrolls the grid.
#pragma once

#include <string>

#include "app/screens/guide/model/epg_program.h"
#include "platform/framework/basic_controls.h"

namespace guideview {

inline constexpr UINT kCellSelectMessage = WM_APP + 2;  // (notify value, cell), sent to the parent
inline constexpr UINT kReserveCommand = 1053;           // the content frame reserves the selection

inline constexpr COLORREF kSelectedColour = RGB(255, 255, 0);
inline constexpr COLORREF kNeutralColour = RGB(242, 242, 242);
inline constexpr COLORREF kHighlightColour = RGB(242, 222, 242);  // also genre "B"
inline constexpr COLORREF kSelectionFrameColour = RGB(69, 69, 69);

// The background of a cell: `displayAttrib`'s low two bits choose genre (0), teletext (1),
// keyword hit (2) or no (3) colouring; bits 0x80 ... 0x08 enable the colours of "B", "C",
// "D", "F" and "J". A genre without a colour of its own takes the skin's cell colour.
COLORREF CellBackground(int displayAttrib, const guide::CEpgProgram& p, bool selected, COLORREF skinCell);

// A press and release count as a click when they are at most 2 pixels apart across.
inline bool IsClick(int originX, int x) { return originX - x >= -2 && originX - x <= 2; }

// What every cell of a grid shares: fonts, colours, the detail mark and the colouring mode.
struct CellStyle {
  CFont titleFont;   // the application's text height
  CFont minuteFont;  // 12 pixels
  CBitmap detailMark;
  COLORREF cellColour = RGB(255, 255, 255);
  COLORREF frameColour = RGB(128, 128, 128);
  int displayAttrib = 248;
  // Fonts at `textHeight`, the skin's colours and mark, the colouring mode.
  void Load(int textHeight, int displayAttrib);
};

// What a cell asks of the window that holds it.
class CProgramCellHost {
 public:
  virtual ~CProgramCellHost() = default;
  virtual void ScrollTableBy(int dx, int dy) = 0;
  virtual void ReserveSelected() = 0;
};

class CProgramCell : public CStatic {
 public:
  CProgramCell(guide::CEpgProgram* program, const CellStyle* style, CProgramCellHost* host);

  BOOL Create(const std::string& title, const RECT& r, CWnd* parent, UINT id = 0xFFFF);
  void SetStartMinute(unsigned minute) { m_StartMinute = minute; }
  void SetMinuteText(const std::string& text) { m_MinuteText = text; }
  void SetBorderStyle(int style) { m_BorderStyle = style; }
  // Stores the state; an all-day programme takes `minute` (unless -1) as its start minute.
  // Selected: takes the focus and answers the window that had it (as an integer).
  LRESULT SetSelected(int selected, int minute);

  int m_Selected = 0;
  LPARAM m_NotifyValue = 0;
  int m_BorderStyle = 3;
  std::string m_MinuteText = "00";
  unsigned m_StartMinute = 0;
  guide::CEpgProgram* m_pProgram;
  POINT m_DragOrigin{-1, -1};

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint p) override;
  void OnMouseMove(UINT flags, CPoint p) override;
  void OnLButtonUp(UINT flags, CPoint p) override;
  void OnLButtonDblClk(UINT flags, CPoint p) override;
  void OnSetFocus(CWnd* old) override;

 private:
  LRESULT OnImeSetContext(WPARAM wp, LPARAM lp);
  void NotifySelect();
  const CellStyle* style_;
  CProgramCellHost* host_;
};

}  // namespace guideview
