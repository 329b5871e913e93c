// The search result list: every programme of the table that meets the search pane's
// condition, one row with a check box each, sorted by start. A double click (or Enter) on a
// row reserves it; the ticked rows are reserved together by the content frame. The row texts
// are read back by the reservation maker.
#pragma once

#include <string>

#include "app/common/kit/lists/report_list_ctrl.h"
#include "platform/framework/doc_view.h"

namespace guideview {

// Days from 1899-12-30 (the OLE date's day count); 2004-12-15 is 38336.
long OleDaySerial(int year, int month, int day);
// A row's sort value: its start as an OLE date-time times 3600, truncated. The start is the
// day's date plus the start minutes, so hours of 24 and more stay on their own day's count.
long RowValue(const std::string& date, unsigned startMinute);

class CReserveListView : public CView {
  DECLARE_DYNCREATE(CReserveListView)
 public:
  static constexpr UINT kListId = 1152;
  static constexpr int kColumns = 5;

  CReserveListView();
  BOOL CreateEx(DWORD exStyle, const char* className, const std::string& title, DWORD style, const RECT& r,
                CWnd* parent, UINT id) override;
  // Fills the list when the search condition pane sends the update; other senders change nothing.
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  void OnInitialUpdate() override {}
  void OnDraw(CDC* dc) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  CReportListCtrl m_List;
  int m_ColumnWidth[kColumns];

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDC* dc) override;

 private:
  LRESULT OnImeSetContext(WPARAM wp, LPARAM lp);
  void OnDoubleClick(NMHDR* hdr, LRESULT* result);
  void ReserveRow();
  COLORREF band_ = RGB(128, 128, 128);
  CBrush background_;
};

}  // namespace guideview
