/*
 * Carries out the library's commands: it turns a click, menu choice, button or drop into a dialog,
 * a change of the catalogue or link collection, and an update of the windows that show it. A
 * context menu first stores its target in selected_ (a category id or a content key), and
 * OnLibraryCommand later acts on that value; content buttons set it from the selected entry.
 * Catalogue genres and the links genre take separate paths, since links live in a collection of
 * their own that is saved through the view. Most changes follow one order: check medium and files,
 * change and save the data, then refresh the grid and the list page.
 */
#include "app/screens/library/actions/library_view_commands.h"

#include <cstdio>
#include <ctime>

#include "app/common/kit/popups/name_edit_dlg.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/library/actions/folder_rescan.h"
#include "app/screens/library/actions/library_dialogs.h"
#include "app/screens/library/actions/path_parts.h"
#include "app/screens/library/actions/picture_print.h"
#include "app/screens/library/actions/picture_turn.h"
#include "app/screens/library/actions/content_move.h"
#include "app/screens/library/actions/viewing_state.h"
#include "app/screens/library/views/link_windows.h"
#include "app/screens/library/views/list_page/library_list_dlg.h"
#include "app/common/discs/disc_checks.h"
#include "include/mtchkdsk.h"
#include "include/mtmkmtv.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "platform/controls/menu.h"
#include "platform/framework/folder_dialog.h"
#include "platform/framework/message_box.h"
#include "platform/framework/wait_cursor.h"
#include "platform/fs/files.h"

namespace libactions {

using catalogue::CatalogDate;
using catalogue::CLibraryContentInfo;

namespace {

constexpr const char* kAudioChip = "AudioChip";

// A date that is not valid, or cannot be converted, gives an all-zero SYSTEMTIME, so callers can
// format the result without a test of their own.
SYSTEMTIME Parts(const CatalogDate& d) {
  SYSTEMTIME st{};
  if (d.status != CatalogDate::kValid || !plat::SystemTimeFromOleDate(d.value, &st)) st = {};
  return st;
}

// Puts up to three texts in place of "%s", from left to right. Inserted text is not scanned again,
// so a title such as "100%s" appears as it is and cannot shift the later arguments. A "%s" beyond
// the third stays in the output, and one without a given argument becomes empty.
std::string Format(const char* format, const std::string& a, const std::string& b = "", const std::string& c = "") {
  std::string out;
  const std::string args[3] = {a, b, c};
  int n = 0;
  for (const char* p = format; *p; ++p) {
    if (p[0] == '%' && p[1] == 's' && n < 3) {
      out += args[n++];
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// Climbs to the outermost window so that the folder browser is owned by, and blocks, the whole
// application window rather than a child view.
HWND TopWindow(HWND w) {
  while (HWND parent = ::GetParent(w)) w = parent;
  return w;
}

CatalogDate Now() { return CatalogDate::FromUnix(std::time(nullptr)); }

void Say(HWND owner, const std::string& text, UINT flags = MB_OK) {
  ::MessageBox(owner, text, "", flags | MB_ICONINFORMATION);
}

}  // namespace

// Besides binding the view and the output, construction clears out expired recordings, once. The
// run gets the user's auto-delete setting as a flag, and its two refusals, a doubted clock and a
// failed save, are only logged: both keep the recordings.
CLibraryCommands::CLibraryCommands(CLibraryView& view, const CLibraryListHost& output)
    : view_(view), output_(output) {
  calls_.Create();
  if (catalogue::CLibraryCatalog* recordings = view_.GetCatalog(catalogue::kGenreRecordings)) {
    const ExpiryRun run = DeleteExpiredRecordings(*recordings, Now(), settings::GetLibAutoDelete() == 1);
    if (run.clockDoubted)
      std::fprintf(stderr, "library: the clock lies more than %d days past the newest recording; expired recordings are kept\n",
                   kClockTrustDays);
    if (run.notSaved) std::fprintf(stderr, "library: the recordings catalogue could not be saved; expired recordings are kept\n");
  }
}

// The pointer belongs to the contents window. Commands that change an entry work on a copy and
// hand that back, and null means there is no window or no such key in it.
const CLibraryContentInfo* CLibraryCommands::Entry(std::int32_t key) {
  CLibraryContentsWnd* contents = Contents();
  return contents ? contents->FindEntry(key) : nullptr;
}

// Ids from 0 up are real categories, so -1 covers both a missing category window and nothing
// checked. The caption is optional and meant for messages.
int CLibraryCommands::SelectedCategory(std::string* caption) {
  CLibraryCategoryWnd* category = view_.GetCategoryWnd();
  int id = -1;
  if (!category || category->GetCheckedItem(&id, caption) < 0) return -1;
  return id;
}

// Lists every file the catalogue knows for the content, not just the first part. Without a
// catalogue the list is empty.
std::vector<std::string> CLibraryCommands::FilesOf(std::int32_t key) {
  std::vector<std::string> files;
  if (catalogue::CLibraryCatalog* catalog = Catalog())
    for (const catalogue::CCatalogFileLocation& f : catalog->GetContentFiles(key)) files.push_back(f.folder + "\\" + f.fileName);
  return files;
}

// The player is asked to let go only when a file turns out to be held, so playback of something
// else is normally not disturbed. When that does not help, the user gets the message here and the
// caller just has to stop.
bool CLibraryCommands::FilesFree(const std::vector<std::string>& files) {
  if (FilesAreFree(files, [this] { view_.SendPlayRequest(catalogue::kPlayReleaseFile); })) return true;
  CLibraryView::ShowError(kInUse);
  return false;
}

bool CLibraryCommands::Ask(const std::string& text, const std::string& caption) {
  return ::MessageBox(view_.m_hWnd, text, caption, MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

// Sent rather than posted, so the view has handled it by the time this returns.
void CLibraryCommands::Reload() { view_.SendMessage(WM_LIBRARY_CATEGORY, 0, 0); }

// Expects a key to occur once: the loop ends at the first match, because removing an entry shifts
// the indexes after it. The index given to the view is the one the entry had before removal. An
// unknown key changes nothing.
void CLibraryCommands::RemoveFromGrid(CLibraryContentsWnd& contents, std::int32_t key) {
  for (int i = 0; i < contents.GetCount(); ++i)
    if (contents.GetEntry(i)->key == key) {
      contents.RemoveEntry(i);
      view_.ContentRemoved(i);  // a running fill of the list page keeps its place
      return;
    }
}

void CLibraryCommands::ListPageRemove(std::int32_t key) {
  if (CLibraryListDlg* page = view_.ListPage()) page->RemoveEntry(key);
}
// The page wants the category's caption next to the entry; with no category checked it gets an
// empty one.
void CLibraryCommands::ListPageUpdate(const CLibraryContentInfo& info) {
  CLibraryListDlg* page = view_.ListPage();
  if (!page) return;
  std::string caption;
  SelectedCategory(&caption);
  page->UpdateEntry(info, caption);
}

// The callbacks keep a plain `this`, so the page must not call them once this object is gone. The
// UserCommand in each of the first two lives until its callback returns and so spans the whole
// command, dialogs included.
void CLibraryCommands::FillListCommands(CLibraryListDlg& page) {
  auto& c = page.m_Commands;
  // The page removes its own row when the content went.
  c.remove = [this](std::int32_t key) {
    const CLibraryView::UserCommand command(view_);
    return DeleteContent(key, true) ? 1 : 0;
  };
  c.addToDisc = [this](std::int32_t key) {
    const CLibraryView::UserCommand command(view_);
    AddToDisc(key);
  };
  c.details = [this](const std::vector<std::string>& texts) { ShowDetails(texts); };
}

// --- Menus and buttons -------------------------------------------------------------------

BOOL CLibraryCommands::OnLibraryContextMenu(HWND window, CPoint screen) {
  // Returns FALSE for a window that is neither in the category list nor in the contents, so that
  // the caller can treat the click as not handled.
  const int genre = Genre();
  CLibraryCategoryWnd* category = view_.GetCategoryWnd();
  CLibraryContentsWnd* contents = Contents();
  if (category && window && ::IsChild(category->m_hWnd, window)) {
    const int id = category->IdOfWindow(window);
    if (id < 0) return FALSE;
    // From here until the next menu or button, selected_ is a category id; for an item below it is
    // a content key. Only the menu shown tells which, so an entry offered in the wrong menu would
    // act on an unrelated number.
    selected_ = id;
    ShowMenu(CategoryMenu(), screen);
    return TRUE;
  }
  if (!contents || !window || (window != contents->m_hWnd && !::IsChild(contents->m_hWnd, window))) return FALSE;
  // An item may have child windows of its own, and a click on one of those counts as a click on
  // the item.
  for (int i = 0; i < contents->GetCount(); ++i) {
    CLibraryItemWnd* item = contents->Item(i);
    if (!item || (item->m_hWnd != window && !::IsChild(item->m_hWnd, window))) continue;
    const CLibraryContentInfo* e = contents->GetEntry(i);
    selected_ = e->key;
    ContentMenuFacts f;
    f.genre = genre;
    f.unwatched = e->unwatched == 1;
    f.renewalMark = e->renewalMark;
    f.expiryDays = e->expiryDays;
    f.printing = settings::IsPrintSupported();
    f.tvOut = genre == catalogue::kGenreRecordings && output_.IsTvOutAvailable();
    f.discOutput = genre == catalogue::kGenreRecordings && MTCHKDSK_CheckOutputDVD() != 0;
    f.vrFiles = settings::IsVrFileSupported();
    // The conversion test comes last because it goes to the catalogue and the file itself; the
    // cheap conditions before it spare other genres and models that work.
    f.canConvertVr = genre == catalogue::kGenreRecordings && f.vrFiles && CanConvertToVr(e->key);
    ShowMenu(ContentMenu(f), screen);
    return TRUE;
  }
  // selected_ keeps its earlier value here. The only command this menu offers, adding a link,
  // works on the checked category and does not read it.
  ShowMenu(EmptyAreaMenu(genre), screen);
  return TRUE;
}

// The entries are remembered even if there are none and no popup appears. The choice is not
// returned by TrackPopupMenu: it reaches the view's window as a WM_COMMAND, so the target must
// already be in selected_.
void CLibraryCommands::ShowMenu(const std::vector<MenuEntry>& entries, CPoint screen) {
  lastMenu_ = entries;
  if (entries.empty()) return;
  HMENU menu = CreatePopupMenu();
  for (const MenuEntry& e : entries) AppendMenu(menu, MF_STRING, e.id, e.text.c_str());
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, view_.m_hWnd, nullptr);
  DestroyMenu(menu);
}

// Ids 15 to 20 are the content buttons, which act on the selected entry and are translated to menu
// ids first; 12 to 14 are the folder buttons and act on the checked category. Menu ids rely on the
// target stored when the menu was opened. Unknown ids return FALSE.
BOOL CLibraryCommands::OnLibraryCommand(UINT id) {
  if (id >= 15 && id <= 20) {
    const CLibraryContentInfo* e = Contents() ? Contents()->GetSelectedEntry() : nullptr;
    if (!e) return TRUE;  // nothing selected: nothing to do
    selected_ = e->key;
    id = CommandOfButton(id);
  }
  switch (id) {
    case 12: OnAddFolder(); return TRUE;
    case 13: OnDeleteFolder(); return TRUE;
    case 14: OnUpdateFolder(); return TRUE;
    case kCmdRenameFolder: OnRenameFolder(); return TRUE;
    case kCmdDelete:
      // The list page drops its own row only for a deletion it started itself; for one from a menu
      // or button it has to be told.
      if (DeleteContent(selected_, true)) ListPageRemove(selected_);
      return TRUE;
    case kCmdDetails: OnContentDetails(); return TRUE;
    case kCmdExternalOutput:
      // Selected only: the open is the one to the TV output.
      if (view_.SelectContent(selected_)) view_.PlayContent(1);
      return TRUE;
    case kCmdAddToDisc: AddToDisc(selected_); return TRUE;
    case kCmdAddLink: OnAddLink(); return TRUE;
    case kCmdEditLink: OnEditLink(); return TRUE;
    case kCmdRotateRight: RotateImage(selected_, true); return TRUE;
    case kCmdRotateLeft: RotateImage(selected_, false); return TRUE;
    case kCmdConvertVr: OnConvertToVr(); return TRUE;
    case kCmdPrint: PrintImage(selected_); return TRUE;
    case kCmdRenameContent: OnRenameContent(); return TRUE;
    case kCmdCancelRenewal: OnCancelRenewal(); return TRUE;
    case kCmdCancelExpiry: OnCancelExpiry(); return TRUE;
    case kCmdChangeExpiry: EditExpiry(true); return TRUE;
    case kCmdSetExpiry: EditExpiry(false); return TRUE;
    case kCmdToggleUnwatched: OnToggleUnwatched(); return TRUE;
    default: return FALSE;
  }
}

// --- Folders -----------------------------------------------------------------------------

void CLibraryCommands::OnAddFolder() {
  const int genre = Genre();
  if (genre == catalogue::kGenreLinks) return AddLinkCategory();
  catalogue::CLibraryCatalog* catalog = Catalog();
  CLibraryCategoryWnd* category = view_.GetCategoryWnd();
  if (!catalog || !category) return;
  char display[MAX_PATH] = {};
  BROWSEINFO bi;
  bi.hwndOwner = TopWindow(view_.m_hWnd);
  bi.pszDisplayName = display;
  bi.lpszTitle = "フォルダを指定してください.";
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  LPITEMIDLIST item = SHBrowseForFolder(&bi);
  if (!item) return;
  char path[MAX_PATH] = {};
  const BOOL got = SHGetPathFromIDList(item, path);
  // The caller owns the item list, and freeing it before the result is looked at covers the failed
  // conversion too.
  CoTaskMemFree(item);
  if (!got) return;
  const std::string folder = path;
  std::string driveName, folderName;
  int driveKind = 0;
  // Zero or more means the folder is registered already, and the names filled in serve the
  // message. With -1 the command ends quietly, with -2 a drive node has to be created first, and
  // any other negative value goes straight on to the folder, using the drive name returned here.
  const std::int32_t found = catalog->LocateFolder(folder, &driveName, &folderName, &driveKind);
  if (found >= 0) {
    Say(view_.m_hWnd, Format("「%s」は「%s/%s」の名称で既に登録されています.", folder, driveName, folderName));
    return;
  }
  if (found == -1) return;
  if (found == -2) {
    if (driveKind == MEDIATYPE_NETWORK) {
      driveName = "ネットワークドライブ";
    } else {
      const SYSTEMTIME st = Parts(Now());
      char text[64];
      // The generated name carries the current time so that discs can be told apart: 2004/03/08
      // 09:05:07 gives "ディスク_040308_090507".
      std::snprintf(text, sizeof text, "ディスク_%02d%02d%02d_%02d%02d%02d", st.wYear % 100, st.wMonth, st.wDay, st.wHour,
                    st.wMinute, st.wSecond);
      driveName = text;
    }
    if (catalog->AddDriveNode(folder, driveName) < 0) return;
  }
  std::string name;
  const std::int32_t id = AddFolderCategory(*catalog, folder, driveName, "", &name);
  if (id < 0) return;
  // The folder is scanned before its button appears and is selected, so the reload at the end
  // finds its contents registered.
  RescanCategoryFolder(view_.m_hWnd, *catalog, id, view_.Patterns(genre));
  category->AddButton(id, name);
  category->SelectItem(id);
  Reload();
}

void CLibraryCommands::OnDeleteFolder() {
  const int genre = Genre();
  if (genre == catalogue::kGenreLinks) return DeleteLinkCategory();
  catalogue::CLibraryCatalog* catalog = Catalog();
  CLibraryCategoryWnd* category = view_.GetCategoryWnd();
  std::string caption;
  const int id = SelectedCategory(&caption);
  if (!catalog || !category || id < 0) return;
  CLibraryDeleteDlg dlg("フォルダ削除", Format("メディアライブラリから「%s」フォルダ及びフォルダ内の全ファイルを削除します.", caption),
                        Format("ライブラリの登録情報とフォルダ内の全%sファイルを削除", GenreWord(genre)), &view_);
  if (dlg.DoModal() != IDOK) return;
  const bool withFiles = dlg.m_Choice == 1;
  catalogue::CCatalogNode node;
  if (!catalog->NodeQuery().GetNode(id, &node)) return;
  // A category can stand for a whole drive. Its folders are then checked and deleted one at a time
  // inside the removal, which is why the media check below is for single folders only.
  const bool drive = node.kind == catalogue::kNodeDrive || node.kind == catalogue::kNodeNetwork;
  if (!drive && !catalog->CheckFolderMedia(id, withFiles, true, true)) return;
  // Saved before any file goes, as for a content.
  bool complete = true;
  // The deletion runs inside RemoveAndSave, which reports whether the catalogue was saved and how
  // many files stayed. `complete` is set by the lambda and read after it, and tells whether each
  // part of the deletion worked.
  const auto removal = catalog->RemoveAndSave([&] {
    if (!drive) {
      complete = catalog->DeleteFolder(id, withFiles) >= 0;
      return;
    }
    // The child ids are gathered before anything is deleted, since deleting while FindNextChild
    // walks the same nodes would pull the ground from under it.
    std::vector<std::int32_t> children;
    catalogue::CCatalogNode child;
    for (std::int32_t c = catalog->NodeQuery().FindFirstChild(node.name, &child); c >= 0;
         c = catalog->NodeQuery().FindNextChild(&child))
      if (child.kind != catalogue::kNodeContent) children.push_back(child.id);
    // One folder that fails does not stop the others; it only clears `complete`, which keeps the
    // drive node in place because it still has something below it.
    for (std::int32_t c : children) {
      if (!catalog->CheckFolderMedia(c, withFiles, true, true) || catalog->DeleteFolder(c, withFiles) < 0) complete = false;
    }
    if (complete) {
      std::int32_t keys[64];
      int contentCount = 64, diskCount = 64, changerCount = 64;
      std::int32_t disks[64], changers[64];
      complete = catalog->NodeQuery().RemoveSubtree(node.name, keys, &contentCount, disks, &diskCount, changers,
                                                    &changerCount) >= 0;
    }
  });
  // A folder that did not go ends the command here, as does any failed save. A drive that went
  // only in part passes on and is reported by the next message.
  if (!removal.saved || (!drive && !complete)) {
    Say(view_.m_hWnd, kNotRemoved);
    if (removal.saved) Reload();  // the contents that went are gone from the view too
    return;
  }
  if (!complete || removal.filesStayed > 0) Say(view_.m_hWnd, "一部の情報は削除できませんでした.");
  category->RemoveButton(category->IndexOfId(id));
  category->SelectItemByIndex(0);
  Reload();
}

// Takes the checked category, not selected_, because this command comes from a button and not from
// a menu.
void CLibraryCommands::OnUpdateFolder() {
  const int id = SelectedCategory();
  if (id < 0) return;
  if (catalogue::CLibraryCatalog* catalog = Catalog())
    RescanCategoryFolder(view_.m_hWnd, *catalog, id, view_.Patterns(Genre()));
  Reload();
}

void CLibraryCommands::OnRenameFolder() {
  CLibraryCategoryWnd* category = view_.GetCategoryWnd();
  // The category may have gone since the menu was opened; an id without an index ends the command.
  if (!category || category->IndexOfId(selected_) < 0) return;
  CNameEditDlg dlg(&view_);
  dlg.m_nMode = CNameEditDlg::kRename;
  dlg.m_strName = category->GetItemText(category->IndexOfId(selected_));
  if (dlg.DoModal() != IDOK) return;
  // Catalogue genres pass the catalogue to RenameItem. Link categories are renamed in the link
  // collection, which is saved separately and only if the rename was accepted.
  if (Genre() != catalogue::kGenreLinks) {
    category->RenameItem(Catalog(), selected_, dlg.m_strName);
    return;
  }
  auto* links = dynamic_cast<CLinkCategoryWnd*>(category);
  if (links && links->RenameItem(view_.GetLinks(), selected_, dlg.m_strName)) view_.SaveLinks();
}

// --- Contents ----------------------------------------------------------------------------

BOOL CLibraryCommands::DeleteContent(std::int32_t key, bool ask) {
  if (Genre() == catalogue::kGenreLinks) return DeleteLink(key, ask);
  CLibraryContentsWnd* contents = Contents();
  catalogue::CLibraryCatalog* catalog = Catalog();
  const CLibraryContentInfo* e = Entry(key);
  if (!contents || !catalog || !e) return FALSE;
  bool withFiles = true;
  if (ask) {
    CLibraryDeleteDlg dlg("ファイル削除", Format("メディアライブラリから「%s」を削除します.", e->title),
                          Format("ライブラリの登録情報と%sファイルを削除", GenreWord(Genre())), &view_);
    if (dlg.DoModal() != IDOK) return FALSE;
    withFiles = dlg.m_Choice == 1;
  }
  const int category = SelectedCategory();
  if (category >= 0 && !catalog->CheckFolderMedia(category, withFiles, true, true)) return FALSE;
  // Every file of the content, not only the first: each one would be deleted.
  if (withFiles && !FilesFree(FilesOf(key))) return FALSE;
  // Saved before any file goes: a catalogue that cannot be saved keeps the content and
  // its files, never records of files that are gone.
  int answer = -1;
  const auto removal = catalog->RemoveAndSave([&] { answer = catalog->DeleteContent(key, withFiles); });
  if (!removal.saved) {
    CLibraryView::ShowError(kNotRemoved);
    return FALSE;
  }
  // The save can succeed although this content was not deleted; its grid entry then has to stay.
  if (answer < 0) return FALSE;
  // Files left behind do not undo the deletion: the record is gone, so the entry is removed and
  // the answer is still TRUE.
  if (removal.filesStayed > 0) CLibraryView::ShowError(kFilesStayed);
  RemoveFromGrid(*contents, key);
  return TRUE;
}

void CLibraryCommands::OnContentDetails() {
  const CLibraryContentInfo* e = Entry(selected_);
  if (!e) return;
  const bool recording = Genre() == catalogue::kGenreRecordings;
  CLibraryDetailDlg dlg(&view_);
  // Other genres, and recordings with no channel above 0, leave the field blank instead of showing
  // a 0.
  if (recording && e->channel > 0) dlg.m_Channel = std::to_string(e->channel);
  dlg.m_Title = e->title;
  if (recording) {
    // Both dates take the same path; one that is not valid shows as "0000/00/00 00:00:00".
    for (auto [date, out] : {std::pair{&e->start, &dlg.m_Start}, std::pair{&e->end, &dlg.m_End}}) {
      const SYSTEMTIME st = Parts(*date);
      char text[40];
      std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
                    st.wSecond);
      *out = text;
    }
    dlg.m_Performers = e->text2;
    dlg.m_Description = e->text3;
  }
  // For a link the entry's name holds the URL and its path the image, as OnEditLink fills them, so
  // the place shown is the URL.
  dlg.m_Place = Genre() == catalogue::kGenreLinks ? e->name : e->path;
  dlg.DoModal();
}

void CLibraryCommands::OnRenameContent() {
  const CLibraryContentInfo* e = Entry(selected_);
  catalogue::CLibraryCatalog* catalog = Catalog();
  if (!e || !catalog) return;
  CNameEditDlg dlg(&view_);
  dlg.m_nMode = CNameEditDlg::kRename;
  dlg.m_strName = e->title;
  if (dlg.DoModal() != IDOK) return;
  // ReplaceEntry takes a whole entry, so the copy carries all other fields over unchanged.
  CLibraryContentInfo copy = *e;
  copy.title = dlg.m_strName;
  Contents()->ReplaceEntry(copy);
  if (catalog->SetContentTitle(copy.key, copy.title) >= 0) catalog->Save();
  ListPageUpdate(copy);
}

// The texts come by position, with the channel before the title, unlike the order on the dialog.
// Missing ones leave their field blank and surplus ones are ignored.
void CLibraryCommands::ShowDetails(const std::vector<std::string>& texts) {
  CLibraryDetailDlg dlg(&view_);
  std::string* fields[] = {&dlg.m_Channel, &dlg.m_Title,      &dlg.m_Start,      &dlg.m_End,
                           &dlg.m_Place,   &dlg.m_Performers, &dlg.m_Description};
  for (std::size_t i = 0; i < texts.size() && i < std::size(fields); ++i) *fields[i] = texts[i];
  dlg.DoModal();
}

// Returns the genre on every path, so the result says nothing about success. Content that cannot
// be found or is refused for a disc ends silently; only a failed start gives a message.
int CLibraryCommands::AddToDisc(std::int32_t key) {
  const int genre = Genre();
  if (genre != catalogue::kGenreRecordings && genre != catalogue::kGenreImages) return genre;
  // The player lets go first, so that the authoring program does not meet a file still held open.
  view_.SendPlayRequest(catalogue::kPlayReleaseFile);
  catalogue::CLibraryCatalog* catalog = Catalog();
  catalogue::CCatalogContent content;
  catalogue::CatalogPartInfo part;
  if (!catalog || !catalog->GetContent(key, &content, 1) || !catalog->GetContentPart(key, &part, 1)) return genre;
  if (RefusedForDisc(part.fileName)) return genre;
  if (!StartDiscAuthoring(DiscAuthoringProgram(), part.partFolder + "\\" + part.fileName, content.title))
    CLibraryView::ShowError(kAuthoringFailed);
  return genre;
}

// Gives the path of the content's first part if it can be converted, "" if not. The menu passes
// `sideFiles` true and so also has the stream type examined; the command itself passes false and
// skips that test.
std::string CLibraryCommands::ConvertibleFile(std::int32_t key, bool sideFiles) {
  catalogue::CLibraryCatalog* catalog = Catalog();
  const int category = SelectedCategory();
  if (!catalog || Genre() != catalogue::kGenreRecordings || category < 0) return {};
  if (!catalog->CheckFolderMedia(category, false, true, false)) return {};
  catalogue::CatalogPartInfo part;
  if (!catalog->GetContentPart(key, &part, 1)) {
    CLibraryView::ShowError(CLibraryView::kPartMissing);
    return {};
  }
  // The text after the last dot counts: "a.b.mpg" gives "mpg", and a name without a dot gives "",
  // which still has to match the genre's patterns.
  const std::size_t dot = part.fileName.rfind('.');
  const std::string extension = dot == std::string::npos ? std::string() : part.fileName.substr(dot + 1);
  if (!libview::MatchesPattern(view_.Patterns(catalogue::kGenreRecordings), extension) || !EndsWithMpg(part.fileName))
    return {};
  if (part.changerKey != catalogue::kNoChanger) MNDVDChangerSetFolderMode(0);
  const std::string path = part.partFolder + "\\" + part.fileName;
  int type = 0;
  // The library function takes a narrow string in the Japanese code page, so the UTF-8 path is
  // converted for this call only; the path returned stays UTF-8. A result of 0 rules the file out.
  if (sideFiles && MTMKMTV_GetMpeg2Type(plat::Utf8ToCp932(path).c_str(), &type) == 0) return {};
  return path;
}

bool CLibraryCommands::CanConvertToVr(std::int32_t key) { return !ConvertibleFile(key, true).empty(); }

// The content is selected first, and nothing happens while the view is busy. BusyHold then keeps
// it marked busy until the function ends, which covers the catalogue lookups and the request to
// the player.
void CLibraryCommands::OnConvertToVr() {
  if (!view_.SelectContent(selected_) || view_.IsBusy()) return;
  const CLibraryView::BusyHold busy(view_);
  const std::string path = ConvertibleFile(selected_, false);
  catalogue::CLibraryCatalog* catalog = Catalog();
  if (path.empty() || !catalog) return;
  catalogue::CCatalogContent content;
  const bool titled = catalog->GetContent(selected_, &content, 1);
  // Without a catalogue record the title is passed as null, and the conversion is still requested.
  view_.SendPlayRequest(catalogue::kPlayConvertVr, path, titled ? &content.title : nullptr);
}

// The common gate for turning and printing: the entry is an image, its medium is there and its
// file is not held. With no category checked the medium test is skipped.
const CLibraryContentInfo* CLibraryCommands::PictureReady(std::int32_t key) {
  const CLibraryContentInfo* e = Entry(key);
  catalogue::CLibraryCatalog* catalog = Catalog();
  if (!e || !catalog || Genre() != catalogue::kGenreImages) return nullptr;
  const int category = SelectedCategory();
  if (category >= 0 && !catalog->CheckFolderMedia(category, false, true, true)) return nullptr;
  return FilesFree({e->path}) ? e : nullptr;
}

int CLibraryCommands::RotateImage(std::int32_t key, bool right) {
  const CLibraryContentInfo* e = PictureReady(key);
  if (!e) return 0;
  catalogue::CLibraryCatalog* catalog = Catalog();
  std::string work;
  settings::GetWorkFolder(work);
  // Keeping the original picture is the default when nothing is stored; only an explicit 0 turns
  // it off.
  const bool keep = settings::GetRegDword(nullptr, settings::kSection, "m_Pic_SaveOrg", 1) != 0;
  CLibraryContentInfo turned = *e;
  const TurnResult r = TurnPicture(*catalog, key, e->path, right, keep, work + "\\image");
  // `changed` and `turned` are separate answers. Without a change there is nothing to save or
  // redraw; with one the catalogue and the thumbnail are updated in any case, and only `turned`
  // decides between 1 and 0.
  if (!r.changed) {
    CLibraryView::ShowError(kTurnFailed);
    return 0;
  }
  catalog->Save();
  // The item shows the turned picture under its new name, still selected, not opened.
  turned.path = r.path;
  turned.name = NamePart(r.path);
  Contents()->RefreshThumbnail(turned, work + "\\image");
  return r.turned ? 1 : 0;
}

int CLibraryCommands::PrintImage(std::int32_t key) {
  const CLibraryContentInfo* e = PictureReady(key);
  if (!e) return 0;
  CWaitCursor wait;
  // The qualification is needed: inside the class the plain name would find this member instead of
  // the free function that prints.
  libactions::PrintImage(e->path, view_.m_hWnd);
  return 0;
}

// --- Links ---------------------------------------------------------------------------------

int CLibraryCommands::LinkCategoryIndex(int id) {
  auto* category = dynamic_cast<CLinkCategoryWnd*>(view_.GetCategoryWnd(catalogue::kGenreLinks));
  if (!category || (id < 0 && category->GetCheckedItem(&id, nullptr) < 0)) return -1;
  return category->CategoryIndex(id);
}

void CLibraryCommands::AddLinkCategory() {
  auto* category = dynamic_cast<CLinkCategoryWnd*>(view_.GetCategoryWnd(catalogue::kGenreLinks));
  catalogue::CLinkCollection* links = view_.GetLinks();
  if (!category || !links) return;
  CNameEditDlg dlg(&view_);
  dlg.m_nMode = CNameEditDlg::kAdd;
  if (dlg.DoModal() != IDOK || dlg.m_strName.empty()) return;
  links->AddCategory(dlg.m_strName);
  view_.SaveLinks();
  // The buttons are rebuilt from the collection, and the category just added is its last, hence
  // the index count - 1.
  category->FillFromLinks(links, TRUE);
  category->SelectItemByIndex(links->GetCount() - 1);
  Reload();
}

void CLibraryCommands::DeleteLinkCategory() {
  auto* category = dynamic_cast<CLinkCategoryWnd*>(view_.GetCategoryWnd(catalogue::kGenreLinks));
  catalogue::CLinkCollection* links = view_.GetLinks();
  std::string caption;
  const int id = SelectedCategory(&caption);
  // The index is fixed before the question is asked and used for the deletion afterwards; an
  // unknown category ends the command without a question.
  const int index = category && id >= 0 ? category->CategoryIndex(id) : -1;
  if (!links || index < 0) return;
  if (::MessageBox(view_.m_hWnd, Format("メディアライブラリから「%s」の登録情報を削除します.", caption), "",
                   MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
    return;
  links->DeleteCategory(index);
  view_.SaveLinks();
  // Refilled rather than dropping one button, so that the window follows the collection's indexes,
  // which move up after a deletion. The first category becomes the selected one.
  category->FillFromLinks(links, TRUE);
  category->SelectItemByIndex(0);
  Reload();
}

void CLibraryCommands::OnAddLink() {
  catalogue::CLinkCollection* links = view_.GetLinks();
  const int index = LinkCategoryIndex();
  if (Genre() != catalogue::kGenreLinks || !links || index < 0) return;
  CLinkItemDlg dlg(&view_);
  dlg.m_Mode = CLinkItemDlg::kAdd;
  if (dlg.DoModal() != IDOK) return;
  // The extra text is the caption, as the home screen shows it.
  if (!links->AddItem(index, dlg.GetUrl(), dlg.GetTitle(), dlg.GetImage(), dlg.GetTitle())) return;
  view_.SaveLinks();
  Reload();
}

void CLibraryCommands::OnEditLink() {
  auto* contents = dynamic_cast<CLinkContentsWnd*>(Contents());
  // This points into the collection itself, so the assignments after the dialog are the edit. A
  // cancel has to return before them.
  catalogue::CLinkItem* link = contents ? contents->LinkOf(selected_) : nullptr;
  if (Genre() != catalogue::kGenreLinks || !link) return;
  CLinkItemDlg dlg(&view_);
  dlg.m_Mode = CLinkItemDlg::kEdit;
  dlg.SetTitle(link->caption);
  dlg.SetUrl(link->target);
  dlg.SetImage(link->image);
  if (dlg.DoModal() != IDOK) return;
  link->target = dlg.GetUrl();
  // The extra text is kept equal to the caption, the same as when a link is added.
  link->caption = link->extra = dlg.GetTitle();
  link->image = dlg.GetImage();
  view_.SaveLinks();
  if (const CLibraryContentInfo* e = Entry(selected_)) {
    CLibraryContentInfo copy = *e;
    copy.title = link->caption;
    copy.name = link->target;
    copy.path = link->image;
    contents->RefreshEntry(copy);
    // The list page gets the entry as the contents window holds it after the refresh, not the
    // local copy.
    ListPageUpdate(*contents->FindEntry(copy.key));
  }
}

// Works in the checked category only: a link shown but not found among that category's items gives
// FALSE and nothing is removed.
BOOL CLibraryCommands::DeleteLink(std::int32_t key, bool ask) {
  auto* contents = dynamic_cast<CLinkContentsWnd*>(Contents());
  catalogue::CLinkCollection* links = view_.GetLinks();
  catalogue::CLinkItem* link = contents ? contents->LinkOf(key) : nullptr;
  catalogue::CLinkCategory* category = links ? links->GetCategory(LinkCategoryIndex()) : nullptr;
  if (!link || !category) return FALSE;
  if (ask && ::MessageBox(view_.m_hWnd, Format("メディアライブラリから「%s」の登録情報を削除します.", link->caption), "",
                          MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
    return FALSE;
  // The items are held by unique_ptr, so the search compares addresses; two links with equal texts
  // stay distinct. Removing the item destroys the link, so `link` must not be used after that.
  const auto at = std::find_if(category->items.begin(), category->items.end(),
                               [link](const std::unique_ptr<catalogue::CLinkItem>& i) { return i.get() == link; });
  if (at == category->items.end()) return FALSE;
  category->RemoveItem(std::size_t(at - category->items.begin()));
  view_.SaveLinks();
  Reload();
  return TRUE;
}

// Copies the link to the destination and then deletes the original. In that order a failure at
// worst leaves the link in both places and never loses it. DeleteLink also saves the collection
// and reloads the view, so a successful move needs nothing more.
void CLibraryCommands::MoveLink(int destination, int source, std::int32_t key) {
  if (destination == source) return CLibraryView::ShowError(MoveMessage(MoveOutcome::kSameFolder));
  catalogue::CLinkCollection* links = view_.GetLinks();
  const int to = LinkCategoryIndex(destination), from = LinkCategoryIndex(source);
  if (!links || to < 0 || !links->GetCategory(to)) return CLibraryView::ShowError(MoveMessage(MoveOutcome::kNoDestination));
  if (from < 0 || !links->GetCategory(from)) return CLibraryView::ShowError("移動元のフォルダは, 移動または削除されています.");
  auto* contents = dynamic_cast<CLinkContentsWnd*>(Contents());
  catalogue::CLinkItem* link = contents ? contents->LinkOf(key) : nullptr;
  if (!link) return CLibraryView::ShowError(MoveMessage(MoveOutcome::kFailed));
  if (!links->AddItem(to, link->target, link->caption, link->image, link->extra))
    return CLibraryView::ShowError(MoveMessage(MoveOutcome::kRegisterFailed));
  if (!DeleteLink(key, false)) CLibraryView::ShowError(MoveMessage(MoveOutcome::kUnregisterFailed));
}

void CLibraryCommands::OnLibraryDrop(int destination, int source, std::int32_t key) {
  if (Genre() == catalogue::kGenreLinks) return MoveLink(destination, source, key);
  catalogue::CLibraryCatalog* catalog = Catalog();
  if (!catalog) return;
  if (destination == source) return CLibraryView::ShowError(MoveMessage(MoveOutcome::kSameFolder));
  MoveOptions options;
  options.release = [this] { view_.SendPlayRequest(catalogue::kPlayReleaseFile); };
  MoveResult result;
  {
    // The block ends the wait cursor before a message box can appear.
    CWaitCursor wait;
    result = MoveContent(*catalog, key, destination, options);
  }
  if (result.outcome != MoveOutcome::kMoved) {
    // Some outcomes have no text and end silently; in each case but kMoved the entry stays in the
    // grid and on the list page.
    if (const std::string text = MoveMessage(result.outcome); !text.empty()) CLibraryView::ShowError(text);
    return;
  }
  if (CLibraryContentsWnd* contents = Contents()) RemoveFromGrid(*contents, key);
  ListPageRemove(key);
}

// --- Recordings' marks and expiry ----------------------------------------------------------

bool CLibraryCommands::Update(CLibraryContentInfo info, std::uint32_t field) {
  Contents()->ReplaceEntry(info);
  catalogue::CLibraryCatalog* catalog = Catalog();
  catalogue::CCatalogContent values;
  values.unwatched = info.unwatched;
  values.renewalMark = info.renewalMark;
  values.expiryDays = info.expiryDays;
  values.resume = info.resume;
  if (!catalog || !UpdateContentField(*catalog, info.key, field, values)) return false;
  catalog->Save();
  ListPageUpdate(info);
  return true;
}

// `field` and `mask` must name the same value, for instance expiryDays with kContentExpiry: the
// first changes the entry shown, the second picks what is stored. Despite the name the value need
// not be 0; marking as unwatched passes 1.
void CLibraryCommands::AskAndClear(const char* question, const char* caption, std::int32_t CLibraryContentInfo::*field,
                                   std::uint32_t mask, std::int32_t value) {
  const CLibraryContentInfo* e = Entry(selected_);
  if (!e || !Ask(question, caption)) return;
  CLibraryContentInfo copy = *e;
  copy.*field = value;
  Update(copy, mask);
}

void CLibraryCommands::OnToggleUnwatched() {
  const CLibraryContentInfo* e = Entry(selected_);
  if (!e) return;
  if (e->unwatched == 1)
    AskAndClear("このコンテンツの未視聴を解除しますか？", "未視聴解除", &CLibraryContentInfo::unwatched,
                catalogue::kContentUnwatched, 0);
  else
    AskAndClear("このコンテンツを未視聴にしますか？", "未視聴設定", &CLibraryContentInfo::unwatched,
                catalogue::kContentUnwatched, 1);
}

void CLibraryCommands::OnCancelRenewal() {
  AskAndClear("このコンテンツの更新を解除しますか？", "更新解除", &CLibraryContentInfo::renewalMark,
              catalogue::kContentRenewalMark, 0);
}

void CLibraryCommands::OnCancelExpiry() {
  AskAndClear("このコンテンツの有効期限を解除しますか？", "有効期限解除", &CLibraryContentInfo::expiryDays,
              catalogue::kContentExpiry, 0);
}

// The stored number counts from the recording's start, the dialog's number from today, so both
// ways need a conversion. Without an expiry yet, the date parts stay zero and the dialog does not
// use them.
void CLibraryCommands::EditExpiry(bool change) {
  const CLibraryContentInfo* e = Entry(selected_);
  if (!e) return;
  // Taken once, so that the days left and the new value are reckoned from the same moment even if
  // midnight passes while the dialog is open.
  const CatalogDate today = Now();
  const int left = change ? RemainingDays(e->start, e->expiryDays, today) : 0;
  SYSTEMTIME at{};
  if (change) at = Parts(ExpiryMoment(e->start, e->expiryDays));
  CExpiryDlg dlg(left, at.wYear, at.wMonth, at.wDay, change, &view_);
  if (dlg.DoModal() != IDOK) return;
  const int days = ClampExpiryDays(dlg.m_Days);
  // An unchanged number writes nothing. When setting a first expiry `left` is 0 and the clamped
  // answer at least 1, so that case always goes on.
  if (days == left) return;
  CLibraryContentInfo copy = *e;
  copy.expiryDays = ExpiryDaysFor(e->start, days, today);
  Update(copy, catalogue::kContentExpiry);
}

std::int32_t CLibraryCommands::RegisterImportedPhotos(const catalogue::CNewContentRequest& request,
                                                      const std::string& categoryName) {
  std::int32_t key = 0;
  // The lambda fills a local by reference and the key is read right after, so this depends on Run
  // not returning before the work is done.
  calls_.Run([&] {
    const CLibraryView::UserCommand command(view_);  // the import the user started
    key = FileImportedPhotos(view_, request, categoryName);
  });
  return key;
}

void CLibraryCommands::SaveResumePosition(const std::string& path, double position, double duration, bool finished) {
  // Asks for the recordings explicitly, not for the genre on screen, because playback can end
  // while another genre is shown.
  catalogue::CLibraryCatalog* recordings = view_.GetCatalog(catalogue::kGenreRecordings);
  if (!recordings) return;
  const PlaybackMarks marks = libactions::SaveResumePosition(*recordings, path, position, duration, finished);
  // A negative key means no recording was marked for this path, so there is nothing to save or
  // redraw.
  if (marks.key < 0) return;
  recordings->Save();
  CLibraryContentsWnd* contents = view_.GetContentsWnd(catalogue::kGenreRecordings);
  const CLibraryContentInfo* e = contents ? contents->FindEntry(marks.key) : nullptr;
  if (!e) return;
  CLibraryContentInfo copy = *e;
  copy.unwatched = marks.unwatched;
  copy.resume = marks.resume;
  contents->ReplaceEntry(copy);
  // The list page shows the current genre, so it is updated only if that is the recordings; the
  // recordings grid has been updated in either case.
  if (Genre() == catalogue::kGenreRecordings) ListPageUpdate(copy);
}

}  // namespace libactions
