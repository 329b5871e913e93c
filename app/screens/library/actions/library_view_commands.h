// The commands of the library view's buttons and popup menus, on the view's windows and
// catalogues: folders (add, delete, rescan, rename), contents (rename, delete, details,
// external output, disc, DVD-VR), the recordings' marks and expiry, and turning pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/screens/library/actions/library_commands.h"
#include "app/screens/library/actions/photo_import.h"
#include "app/screens/library/views/library_view.h"
#include "app/screens/library/views/list_page/library_list_host.h"

namespace libactions {

class CLibraryCommands : public CLibraryCommandSink {
 public:
  // Deletes the recordings that have expired: the view is new and not loaded yet. `output`
  // says whether the video view offers its TV output (the menu's external output).
  CLibraryCommands(CLibraryView& view, const CLibraryListHost& output);

  BOOL OnLibraryCommand(UINT id) override;
  BOOL OnLibraryContextMenu(HWND window, CPoint screen) override;
  void FillListCommands(CLibraryListDlg& page) override;
  // A content dragged onto another category of the shown genre: its files (or its link) move
  // there; what went wrong is told.
  void OnLibraryDrop(int destination, int source, std::int32_t key) override;

  // The entries the last popup menu offered (for the driver and tests), and its item.
  const std::vector<MenuEntry>& LastMenu() const { return lastMenu_; }
  std::int32_t SelectedKey() const { return selected_; }

  // Stores the resume position and unwatched mark after playback of `path`.
  void SaveResumePosition(const std::string& path, double position, double duration, bool finished);
  // Removes a content (asking first with `ask`); TRUE when it went.
  BOOL DeleteContent(std::int32_t key, bool ask);
  // Turns the picture of `key`; 1 when a turned picture was written.
  int RotateImage(std::int32_t key, bool right);
  // Prints the picture of `key` on one page; always 0.
  int PrintImage(std::int32_t key);
  // Hands a content to the disc-authoring program; the selected genre.
  int AddToDisc(std::int32_t key);
  // Whether the recording of `key` converts to DVD-VR: its disc present, its part readable
  // (else said), a file of the recordings' patterns ending in "mpg" and an MPEG-2 stream.
  bool CanConvertToVr(std::int32_t key);
  // Files imported pictures; from any thread, the filing runs on the view's. The new
  // content key, 0 when nothing was filed.
  std::int32_t RegisterImportedPhotos(const catalogue::CNewContentRequest& request, const std::string& categoryName);

 private:
  int Genre() const { return view_.GetSelectedGenre(); }
  catalogue::CLibraryCatalog* Catalog() { return view_.GetCatalog(); }
  CLibraryContentsWnd* Contents() { return view_.GetContentsWnd(); }
  const catalogue::CLibraryContentInfo* Entry(std::int32_t key);
  int SelectedCategory(std::string* caption = nullptr);
  std::vector<std::string> FilesOf(std::int32_t key);
  bool FilesFree(const std::vector<std::string>& files);
  bool Ask(const std::string& text, const std::string& caption);
  // The picture of `key` with its folder present and its file free, or null (the user told).
  const catalogue::CLibraryContentInfo* PictureReady(std::int32_t key);
  void Reload();
  // The shown grid without that content.
  void RemoveFromGrid(CLibraryContentsWnd& contents, std::int32_t key);
  // The list page after a shown content changed: its row gone, or written again where it
  // stands (the page keeps its order).
  void ListPageRemove(std::int32_t key);
  void ListPageUpdate(const catalogue::CLibraryContentInfo& info);
  // The details dialog over the texts of one content.
  void ShowDetails(const std::vector<std::string>& texts);

  void ShowMenu(const std::vector<MenuEntry>& entries, CPoint screen);
  void OnAddFolder();
  void OnDeleteFolder();
  void OnUpdateFolder();
  void OnRenameFolder();
  void OnRenameContent();
  void OnContentDetails();
  void OnConvertToVr();
  // The file of a recording ready for the conversion (its disc present, a changer in folder
  // mode), or "" (a missing part said); with `sideFiles` its stream must be MPEG-2 too.
  std::string ConvertibleFile(std::int32_t key, bool sideFiles);
  void OnToggleUnwatched();
  // The links genre: a link added to or edited in the selected category, removed, moved.
  void AddLinkCategory();
  void DeleteLinkCategory();
  void OnAddLink();
  void OnEditLink();
  BOOL DeleteLink(std::int32_t key, bool ask);
  void MoveLink(int destination, int source, std::int32_t key);
  // The collection's index of a links category button (-1: the checked one); -1 for none.
  int LinkCategoryIndex(int id = -1);
  void OnCancelRenewal();
  void OnCancelExpiry();
  void EditExpiry(bool change);
  // Asks, then sets one mark of the selected recording to `value`.
  void AskAndClear(const char* question, const char* caption, std::int32_t catalogue::CLibraryContentInfo::*field,
                   std::uint32_t mask, std::int32_t value);
  // Copies the changed record into the contents window and the catalogue; false when the
  // content is gone from the catalogue.
  bool Update(catalogue::CLibraryContentInfo info, std::uint32_t field);

  CLibraryView& view_;
  const CLibraryListHost& output_;
  CUiThreadCalls calls_;
  std::int32_t selected_ = -1;  // content key, or category id for 6000
  std::vector<MenuEntry> lastMenu_;
};

}  // namespace libactions
