/*
 * Shows a modal tree of drives and folders and returns the chosen path as a heap item that the
 * caller frees with CoTaskMemFree. Each tree item's data is an index into folders_, which holds
 * its path and whether its subfolders have been listed. Folders are read as the user moves through
 * the tree, one level ahead of what is open, so that items can show whether they expand. The
 * caller's callback hears of the start and of selection changes, and can send messages back to set
 * the status line or the selection.
 */
#include "platform/framework/folder_dialog.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/static_text.h"
#include "platform/controls/tree_view.h"
#include "platform/framework/dialog.h"
#include "platform/fs/drives.h"
#include "platform/fs/files.h"

// An item is nothing more than a path in a fixed buffer, so it can be built on the stack as well
// as on the heap.
struct ITEMIDLIST {
  char path[MAX_PATH];
};

namespace {

enum : int { kTitleId = 100, kStatusId = 101, kTreeId = 102 };

// Allocated with calloc to match the free in CoTaskMemFree; a longer path is cut to fit the
// buffer.
LPITEMIDLIST MakeItem(const std::string& path) {
  auto* item = static_cast<ITEMIDLIST*>(std::calloc(1, sizeof(ITEMIDLIST)));
  std::snprintf(item->path, sizeof item->path, "%s", path.c_str());
  return item;
}

bool SameName(const std::string& a, const std::string& b) {
  // Equal lengths also let the loop index both strings with one counter.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

class FolderDialog : public CDialog {
 public:
  explicit FolderDialog(BROWSEINFO& bi) : bi_(bi) {
    fw::DialogTemplate t{
        0,
        "フォルダの参照",
        200,
        210,
        {
            {WC_STATIC, bi.lpszTitle ? bi.lpszTitle : "", kTitleId, 8, 6, 184, 20, SS_LEFT | SS_NOPREFIX, {}},
            {WC_STATIC, "", kStatusId, 8, 28, 184, 10, SS_LEFT | SS_NOPREFIX, {}},
            {WC_TREEVIEW,
             "",
             kTreeId,
             8,
             42,
             184,
             140,
             WS_TABSTOP | WS_GROUP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
             {}},
            {WC_BUTTON, "OK", IDOK, 88, 188, 50, 16, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, {}},
            {WC_BUTTON, "キャンセル", IDCANCEL, 142, 188, 50, 16, WS_TABSTOP, {}},
        }};
    // Index 1 is the status line, so it has to stay second in the list above.
    if (!(bi.ulFlags & BIF_STATUSTEXT)) t.controls.erase(t.controls.begin() + 1);
    SetTemplate(std::move(t));
    m_pParentWnd = bi.hwndOwner ? CWnd::FromHandle(bi.hwndOwner) : nullptr;
    MapMessage(BFFM_SETSTATUSTEXTA, &FolderDialog::OnSetStatus);
    MapMessage(BFFM_SETSELECTIONA, &FolderDialog::OnSetSelection);
  }
  std::string chosen, chosenName;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    tree_ = ctl::ControlOf<ctl::TreeView>(::GetDlgItem(m_hWnd, kTreeId));
    DWORD drives = plat::fs::GetLogicalDrives();
    for (int n = 0; n < 26; ++n) {
      // Bit n stands for the letter n places after A: bit 2 is C:.
      if (!(drives & (1u << n))) continue;
      auto info = plat::fs::GetDrive(char('A' + n));
      if (!info) continue;
      std::string root = std::string(1, info->letter) + ":";
      // A drive D: labelled "Data" is shown as "Data (D:)", and without a label as "D:".
      std::string text = info->label.empty() ? root : info->label + " (" + root + ")";
      Add(text, root + "\\", TVI_ROOT);
    }
    for (HTREEITEM h = tree_->GetRootItem(); h; h = tree_->GetNextSiblingItem(h)) Fill(h);
    // Set before the callback runs, so that a selection it makes during BFFM_INITIALIZED is
    // reported to it like later ones.
    started_ = true;
    if (bi_.lpfn) bi_.lpfn(m_hWnd, BFFM_INITIALIZED, 0, bi_.lParam);
    // The first drive is only a fallback, used when the callback has selected nothing.
    if (!tree_->GetSelectedItem()) tree_->SelectItem(tree_->GetRootItem());
    ::SetFocus(tree_->hwnd());
    return FALSE;
  }
  BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override {
    auto* nm = reinterpret_cast<NMTREEVIEW*>(lp);
    // Only the common header may be read until the sender is known to be the tree; other controls
    // send other structures.
    if (tree_ && nm->hdr.hwndFrom == tree_->hwnd()) {
      if (nm->hdr.code == TVN_SELCHANGED && nm->itemNew.hItem) {
        FillChildren(nm->itemNew.hItem);
        if (started_ && bi_.lpfn) {
          // This item lives on the stack, so the callback must copy the path if it wants to keep
          // it.
          ITEMIDLIST item{};
          std::snprintf(item.path, sizeof item.path, "%s", PathOf(nm->itemNew.hItem).c_str());
          bi_.lpfn(m_hWnd, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(&item), bi_.lParam);
        }
      } else if (nm->hdr.code == TVN_ITEMEXPANDED) {
        FillChildren(nm->itemNew.hItem);
      }
      return TRUE;
    }
    return CDialog::OnNotify(wp, lp, result);
  }
  void OnOK() override {
    HTREEITEM sel = tree_ ? tree_->GetSelectedItem() : nullptr;
    // Without a selection OK does nothing and the dialog stays open.
    if (!sel) return;
    chosen = PathOf(sel);
    // The text as shown in the tree: for a drive it may be "Data (D:)" while chosen is "D:\".
    chosenName = tree_->GetItemText(sel);
    EndDialog(IDOK);
  }

 private:
  struct Folder {
    std::string path;  // "C:\" or "C:\Record\Drama"
    bool filled = false;
  };
  HTREEITEM Add(const std::string& text, const std::string& path, HTREEITEM parent) {
    // Entries are only ever appended, so the index stored with a tree item stays valid for the
    // dialog's life.
    folders_.push_back({path, false});
    return tree_->InsertItem(text, parent, TVI_LAST, LPARAM(folders_.size() - 1));
  }
  std::string PathOf(HTREEITEM h) const { return folders_[std::size_t(tree_->GetItemData(h))].path; }
  // Lists the folders inside `h` once.
  void Fill(HTREEITEM h) {
    Folder& f = folders_[std::size_t(tree_->GetItemData(h))];
    if (f.filled) return;
    // Marked before the search, so an empty folder is not searched again either.
    f.filled = true;
    // A copy is needed: Add appends to folders_, which may move its elements and leave f dangling.
    // Do not use f once the loop below has begun.
    std::string base = f.path;
    // A drive's path already ends in a backslash, while "C:\Record" needs one.
    if (base.back() != '\\') base += '\\';
    for (const auto& e : plat::fs::FindFiles(base + "*"))
      if (e.isDirectory) Add(e.name, base + e.name, h);
  }
  // Lists the folders one level below `h`'s children, so that each shows whether it opens.
  void FillChildren(HTREEITEM h) {
    Fill(h);
    for (HTREEITEM c = tree_->GetChildItem(h); c; c = tree_->GetNextSiblingItem(c)) Fill(c);
  }
  LRESULT OnSetStatus(WPARAM, LPARAM lp) {
    ::SetWindowText(::GetDlgItem(m_hWnd, kStatusId), lp ? reinterpret_cast<const char*>(lp) : "");
    return 0;
  }
  // Walks from the drive down the path's folders, without regard to case, and selects the
  // deepest one found.
  LRESULT OnSetSelection(WPARAM isPath, LPARAM lp) {
    // Only selection by path text is handled; a request that passes an item returns 0 and changes
    // nothing.
    if (!isPath || !lp || !tree_) return 0;
    std::string path = reinterpret_cast<const char*>(lp);
    std::vector<std::string> parts;
    std::string part;
    // Splits at either kind of slash: "C:\Record\Drama" gives "C:", "Record" and "Drama".
    for (char c : path) {
      if (c == '\\' || c == '/') {
        if (!part.empty()) parts.push_back(part);
        part.clear();
      } else {
        part += c;
      }
    }
    if (!part.empty()) parts.push_back(part);
    if (parts.empty()) return 0;
    HTREEITEM at = nullptr;
    // Drives are compared by the first two characters of their path, because their text may carry
    // a label.
    for (HTREEITEM h = tree_->GetRootItem(); h; h = tree_->GetNextSiblingItem(h))
      if (SameName(PathOf(h).substr(0, 2), parts[0])) at = h;
    if (!at) return 0;
    for (std::size_t n = 1; n < parts.size(); ++n) {
      // The level may not have been listed yet, and without this the search below would find no
      // children.
      Fill(at);
      HTREEITEM next = nullptr;
      for (HTREEITEM c = tree_->GetChildItem(at); c && !next; c = tree_->GetNextSiblingItem(c))
        if (SameName(tree_->GetItemText(c), parts[n])) next = c;
      // If "C:\Record" exists but "C:\Record\Gone" does not, the walk stops and "C:\Record" is
      // selected.
      if (!next) break;
      at = next;
    }
    // Selecting the item that is already selected is no change, so the filling is not left to
    // TVN_SELCHANGED.
    if (tree_->GetSelectedItem() == at) FillChildren(at);
    tree_->SelectItem(at);
    return TRUE;
  }

  BROWSEINFO& bi_;
  ctl::TreeView* tree_ = nullptr;
  std::vector<Folder> folders_;
  bool started_ = false;
};

}  // namespace

// Null means cancelled or no record; otherwise the item belongs to the caller.
LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* bi) {
  if (!bi) return nullptr;
  fw::RegisterFrameworkClasses();
  FolderDialog dlg(*bi);
  if (dlg.DoModal() != IDOK) return nullptr;
  // The record carries no size for this buffer, so it must have room for MAX_PATH characters.
  if (bi->pszDisplayName) std::snprintf(bi->pszDisplayName, MAX_PATH, "%s", dlg.chosenName.c_str());
  return MakeItem(dlg.chosen);
}

// The caller's buffer must hold MAX_PATH characters. An item with an empty path gives FALSE, with
// path set to an empty string.
BOOL SHGetPathFromIDList(LPCITEMIDLIST item, char* path) {
  if (!item || !path) return FALSE;
  std::snprintf(path, MAX_PATH, "%s", item->path);
  return item->path[0] != 0;
}

void CoTaskMemFree(void* p) { std::free(p); }
