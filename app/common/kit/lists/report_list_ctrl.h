// The owner-drawn report list of every list page and list window, in the design's list
// colours: a current row marked apart from the selection, optional grid lines, sort bars in
// its header, a title tip over cells whose text is cut. While an up or down arrow key is
// held in a list that has an owner page, programmatic selection changes are refused and the
// page is told once (WM_APP+500) when the key is released.
#pragma once

#include <memory>
#include <string>

#include "app/common/kit/lists/report_header_ctrl.h"
#include "app/common/kit/tips/title_tip.h"
#include "platform/framework/common_controls.h"

// Sent to the owner page when an up or down arrow key is released.
inline constexpr UINT WM_APP_LIST_ARROW_UP = WM_APP + 500;

class CReportListCtrl : public CListCtrl {
 public:
  // Draw flags.
  static constexpr UINT kGridLines = 0x1;
  static constexpr UINT kFocusAsSelected = 0x2;  // also: no focus rectangle
  static constexpr UINT kNoFocusRect = 0x4;
  static constexpr UINT kIconOnFocused = 0x8;
  static constexpr UINT kIconOnCurrent = 0x10;

  static constexpr COLORREF kSelectedBackground = 0xA5FDFA;
  static constexpr COLORREF kCurrentBackground = 0x37AFFF;

  // The first, third and fifth list colours of the design.
  CReportListCtrl();
  ~CReportListCtrl() override;

  // Subclasses the dialog's control `id` and sets it up; FALSE when there is no such control.
  BOOL SubclassList(UINT id, CWnd* parent);
  void SetColors(COLORREF background, COLORREF headerBackground, COLORREF text, COLORREF lines);
  // The string width of the text with a blank before and after it.
  int GetTextWidth(const std::string& text) const;
  BOOL DeleteAllItems();
  // Keeps the current row on its row: cleared when it goes, moved up when a row above goes.
  BOOL DeleteItem(int index);
  // Refused (0) while an arrow key is held.
  BOOL SetItemState(int index, UINT state, UINT mask);
  void SetCurrentItem(int index);
  int GetCurrentItem() const { return m_CurrentItem; }
  void SetDrawFlags(UINT flags) { m_DrawFlags = flags; }
  void SetOwnerPage(CWnd* page) { m_pOwnerPage = page; }
  // Sort bar on `column`: down for direction > 0, up for < 0; 0 clears every bar.
  void SetSortArrow(int column, int direction);
  CReportHeaderCtrl& GetReportHeader() { return m_Header; }
  ZTitleTip* GetTitleTip() const { return m_pTitleTip.get(); }
  bool IsLocked() const { return m_Lock; }

  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawItem(DRAWITEMSTRUCT* dis) override;

  BOOL m_FlatScroll = FALSE;  // set by the owner before the list is set up

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void OnMouseMove(UINT flags, CPoint p) override;
  // Hides the title tip (keys, leaving the list).
  void HideTitleTip();

 private:
  void SetUp();
  // The title tip over the cell under `p` (client coordinates) when its text is cut.
  void ShowTitleTipAt(CPoint p);
  void SetListViewColors();
  void SetUpFlatScrollBars();

  COLORREF m_Background = RGB(255, 255, 255);
  COLORREF m_TextColor = RGB(0, 0, 0);
  COLORREF m_GridColor = RGB(192, 192, 192);
  bool m_Lock = false;
  std::unique_ptr<ZTitleTip> m_pTitleTip;
  CWnd* m_pOwnerPage = nullptr;
  UINT m_DrawFlags = 0;
  int m_CurrentItem = -1;
  CReportHeaderCtrl m_Header;
  bool subclassedList_ = false;
};
