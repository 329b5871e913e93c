// The TV modes' channel page among the reservation list window's pages. The video side makes
// it (the channel windows: the channels, the inputs and their tuning); the list window decides
// when each step runs. The main window binds the maker; without one the list window has no
// channel page.
#pragma once

#include <functional>
#include <memory>

#include "app/common/kit/lists/list_panel_dlg.h"

class CChannelPage : public CListPanelDlg {
 public:
  using CListPanelDlg::CListPanelDlg;

  // The channels with the titles broadcast now; the shown TV pane's input counts.
  virtual void Fill() = 0;
  virtual void CountVideoInputs() = 0;
  // The rows from the channels and the input counts.
  virtual void Refresh() = 0;
  // Highlights the row of the source the shown TV pane shows.
  virtual void SelectCurrentSource() = 0;
  // Takes the titles broadcast now; whether any changed.
  virtual BOOL UpdateProgrammeTitles() = 0;
  virtual void FitColumns() = 0;
};

// The DVD screen's chapter page (the DVD's chapters or an audio CD's tracks), made by the video
// side as the channel page is.
class CChapterPage : public CListPanelDlg {
 public:
  using CListPanelDlg::CListPanelDlg;

  virtual void Refill() = 0;
  virtual void SelectCurrent() = 0;
  virtual void Refresh() = 0;
  virtual void FitColumns() = 0;
};

namespace guide {

using ChapterPageMaker = std::unique_ptr<CChapterPage> (*)(CWnd* owner);
void SetChapterPageMaker(ChapterPageMaker maker);

// The library screen's page (its contents), made by the library side with what the program
// answers it.
using LibraryPageMaker = std::function<std::unique_ptr<CListPanelDlg>(CWnd* owner)>;
void SetLibraryPageMaker(LibraryPageMaker maker);

using ChannelPageMaker = std::unique_ptr<CChannelPage> (*)(CWnd* owner);
// Binds the maker (null: none).
void SetChannelPageMaker(ChannelPageMaker maker);

}  // namespace guide
