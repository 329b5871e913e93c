// What the main view answers the video view for the media library: the library view of the
// content frame, its list page and its music categories. Without the library view (not made
// yet, or a layout change under way) nothing is there to open, keep or move.
#include "app/main_window/content/program_wnd.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/screens/library/actions/library_view_commands.h"
#include "app/screens/library/home/fen/library_music.h"
#include "app/screens/library/views/library_view.h"
#include "app/screens/library/views/list_page/library_list_dlg.h"

CLibraryView* CTarvoEPGView::LibraryView() const { return m_pProgramWnd ? m_pProgramWnd->Library() : nullptr; }

bool CTarvoEPGView::LibraryCategories(std::vector<std::string> (&out)[4]) const {
  if (!m_pProgramWnd) return false;
  CLibraryView* library = LibraryView();
  for (int genre = 1; genre <= 4; ++genre) {
    out[genre - 1].clear();
    CLibraryCategoryWnd* categories = library ? library->GetCategoryWnd(genre) : nullptr;
    for (int i = 0; categories && i < categories->GetCount(); ++i) out[genre - 1].push_back(categories->GetItemText(i));
  }
  return true;
}

std::optional<std::string> CTarvoEPGView::LibraryCategoryFolder(const std::string& name) const {
  CLibraryView* library = LibraryView();
  std::string folder;
  if (!library || !library->IsContentRegistered(catalogue::kGenreRecordings, name, &folder)) return std::nullopt;
  return folder;
}

double CTarvoEPGView::LibraryResumePosition() const {
  CLibraryView* library = LibraryView();
  return library ? library->SelectedResumePosition() : 0;
}

void CTarvoEPGView::SaveLibraryResumePosition(const std::string& path, double position, double duration,
                                              int watched80) {
  CLibraryView* library = LibraryView();
  if (auto* commands = library ? dynamic_cast<libactions::CLibraryCommands*>(library->CommandSink()) : nullptr)
    commands->SaveResumePosition(path, position, duration, watched80 != 0);
}

void CTarvoEPGView::SelectLibraryCategory(int index, int genre) {
  if (CLibraryView* library = LibraryView()) library->SelectGenreCategory(index, genre);
}

void CTarvoEPGView::MoveLibrarySelection(int forward) {
  CLibraryView* library = LibraryView();
  if (CLibraryListDlg* page = library ? library->ListPage() : nullptr) page->MoveSelection(forward);
}

void CTarvoEPGView::SetLibraryFilter(const std::string& path) {
  CLibraryView* library = LibraryView();
  if (CLibraryListDlg* page = library ? library->ListPage() : nullptr) page->SelectByPath(path);
}

home::FenMusicMaker CTarvoEPGView::SlideShowMusic() {
  // The library's sound catalogue as it is when the player looks (none without the library).
  return home::LibraryMusicMaker([this]() -> catalogue::CLibraryCatalog* {
    CLibraryView* library = LibraryView();
    return library ? library->GetCatalog(catalogue::kGenreSound) : nullptr;
  });
}
