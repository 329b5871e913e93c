/*
 * Shows the shell's modal folder tree and changes the caller's string only when a real path was
 * chosen; the callback selects the starting folder and updates the status text.
 */
#include "app/main_window/settings/folder_chooser.h"

#include "platform/framework/folder_dialog.h"

namespace sheet {
namespace {

// The data pointer refers to a local of ChooseFolder, which stays alive because the dialog is
// modal. Items without a file-system path leave the status text alone.
int Callback(HWND dialog, UINT msg, LPARAM lParam, LPARAM data) {
  if (msg == BFFM_INITIALIZED) {
    const auto* preset = reinterpret_cast<const std::string*>(data);
    if (!preset->empty()) SendMessage(dialog, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(preset->c_str()));
  } else if (msg == BFFM_SELCHANGED && lParam) {
    char path[MAX_PATH] = {};
    if (SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam), path))
      SendMessage(dialog, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(path));
  }
  return 0;
}

}  // namespace

bool ChooseFolder(HWND owner, std::string& folder) {
  char name[MAX_PATH] = {};
  const std::string preset = folder;
  BROWSEINFO bi;
  bi.hwndOwner = owner;
  bi.pszDisplayName = name;
  bi.lpszTitle = "フォルダを選択してください.";
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  bi.lpfn = &Callback;
  bi.lParam = reinterpret_cast<LPARAM>(&preset);
  LPITEMIDLIST item = SHBrowseForFolder(&bi);
  if (!item) return false;
  char path[MAX_PATH] = {};
  const bool ok = SHGetPathFromIDList(item, path) && path[0];
  // The shell allocated the item list, so it is freed here on success and failure alike.
  CoTaskMemFree(item);
  if (ok) folder = path;
  return ok;
}

}  // namespace sheet
