// CChannelListDlg, the list page of the TV screen modes beside the video: the channel table's
// channels (its last entry first) with the programme broadcast now, then the composite and
// S-video inputs. Activating a row (a click, the play command, an arrow key let go) tunes it
// on the shown TV pane; a refused tune (while recording) puts the highlight back on the row
// that was tuned before. The reservation list window owns the page (made by the maker the
// main window binds) and decides when each step runs.
#pragma once

#include <string>
#include <vector>

#include "app/screens/guide/reserve/channel_page.h"
#include "app/screens/video/pages/list_page_parts.h"
#include "platform/framework/gdi.h"

class CChannelListDlg : public CChannelPage {
 public:
  static constexpr UINT kIdCancel = video::ListPageParts::kIdCancel;
  static constexpr const char* kColumnSample = "WWWWWWWWWWWWWWW";

  explicit CChannelListDlg(CWnd* owner);
  ~CChannelListDlg() override;

  // The channels from the application's channel table (guide names first) with the titles
  // broadcast now; the rows are not touched.
  void Fill() override;
  // The shown TV pane's input counts (no S-video on a model without it).
  void CountVideoInputs() override;
  // The rows from the channels and the input counts.
  void FillRows();
  void Refresh() override;
  // Highlights the row of the source the shown TV pane shows.
  void SelectCurrentSource() override;
  // Takes the titles broadcast now; whether any changed.
  BOOL UpdateProgrammeTitles() override;
  // Column 0 as wide as the sample, column 1 the rest of the list.
  void FitColumns() override;
  // Tunes the selected row.
  void TuneSelectedRow();

  std::vector<unsigned> m_Numbers;
  std::vector<std::string> m_Names;
  std::vector<std::string> m_Titles;
  std::vector<std::string> m_RowTexts;
  WORD m_CompositeCount = 0;
  WORD m_SVideoCount = 0;
  int m_Remembered = -1;
  video::ListPageParts m_Parts;  // the rows' icon and the cancel button

 protected:
  BOOL OnInitDialog() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  void OnDestroy() override;

 private:
  void OnCancelButton();
  void OnListClick(NMHDR*, LRESULT*);
  LRESULT OnArrowUp(WPARAM, LPARAM);
  // Selects, focuses and shows one row (the others lose the selection).
  void HighlightRow(int row);

  COLORREF line_ = RGB(0, 0, 0);
};
