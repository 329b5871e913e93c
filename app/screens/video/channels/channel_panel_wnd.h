// CChannelPanelWnd, the area below the docked mini player's picture: a column of channel
// panels, the table's last entry at the top. Without panels (no channel table, or not in a
// TV screen mode when they were to be made) it borrows the list of the reservation list
// window's current list page, shown without its header in one column, and gives it back to
// that page when panels appear or the window goes. A one-second check keeps titles and the
// highlight current and switches between the two.
#pragma once

#include <memory>
#include <vector>

#include "app/screens/video/channels/channel_panel.h"
#include "platform/framework/gdi.h"
#include "platform/framework/wnd.h"

class CListPanelDlg;
class CPanelListCtrl;

class CChannelPanelWnd : public CWnd {
 public:
  static constexpr UINT_PTR kCheckTimer = 101;
  static constexpr UINT kCheckPeriod = 1000;
  static constexpr UINT_PTR kWidthTimer = 100;
  static constexpr UINT kWidthPeriod = 500;

  CChannelPanelWnd();
  ~CChannelPanelWnd() override;

  // Its own class (double clicks, arrow cursor, the list background); a child clipping its
  // children, with the caller's style kept to its child bits. The object frees itself after
  // its window is gone.
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id);

  // One panel per channel-table entry, only in a TV screen mode.
  void BuildPanels();
  void DestroyPanels();
  // Takes the current list page's list (only when none is borrowed).
  void BorrowList();
  // Gives the borrowed list back to the page it came from.
  void ReturnList();
  // The borrowed list over the whole client area, its first column as wide as the list.
  void FitList();

  const std::vector<std::unique_ptr<CChannelPanel>>& Panels() const { return panels_; }
  CPanelListCtrl* BorrowedList() const { return list_; }
  const std::vector<DWORD>& SavedWidths() const { return widths_; }

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  // The panel's own brush (the class has none: the brush goes with the window).
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR id) override;
  void PostNcDestroy() override { delete this; }

 private:
  void Check();
  void KeepWidths();
  // The borrowed list's page and list while both still exist, else null.
  bool LenderAlive() const;
  void LayOutPanels();

  CBrush background_;
  std::vector<std::unique_ptr<CChannelPanel>> panels_;
  // What was borrowed: the list, its page and both windows (to tell whether they still exist).
  CPanelListCtrl* list_ = nullptr;
  CListPanelDlg* page_ = nullptr;
  HWND listWnd_ = nullptr;
  HWND pageWnd_ = nullptr;
  CRect place_;  // in the page's client coordinates
  std::vector<DWORD> widths_;
};
