// Choosing a folder: a modal dialog with the caller's title above a tree of the drives and
// their folders, a status line, OK and キャンセル. The caller's callback hears when the
// dialog starts (BFFM_INITIALIZED, where it may preselect a folder with BFFM_SETSELECTION)
// and each new selection (BFFM_SELCHANGED, where it may show the path with
// BFFM_SETSTATUSTEXT). The answer is the chosen folder as an item list (its system path),
// freed with CoTaskMemFree, or null when cancelled.
#pragma once

#include "platform/ui/window.h"

struct ITEMIDLIST;  // a folder the chooser answers; SHGetPathFromIDList gives its path
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

using BFFCALLBACK = int (*)(HWND dialog, UINT msg, LPARAM lParam, LPARAM data);

constexpr UINT BIF_RETURNONLYFSDIRS = 0x1;
constexpr UINT BIF_STATUSTEXT = 0x4;

// To the callback: lParam is null, or the new folder's item list (valid during the call).
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;
// To the dialog: lParam the text (ANSI forms; the wide numbers are +3 and +4).
constexpr UINT BFFM_SETSTATUSTEXTA = WM_USER + 100;
constexpr UINT BFFM_SETSELECTIONA = WM_USER + 102;  // wParam TRUE: lParam is a path
constexpr UINT BFFM_SETSELECTIONW = WM_USER + 103;
constexpr UINT BFFM_SETSTATUSTEXTW = WM_USER + 104;
constexpr UINT BFFM_SETSTATUSTEXT = BFFM_SETSTATUSTEXTA;
constexpr UINT BFFM_SETSELECTION = BFFM_SETSELECTIONA;

struct BROWSEINFO {
  HWND hwndOwner = nullptr;
  LPCITEMIDLIST pidlRoot = nullptr;  // null: every drive
  char* pszDisplayName = nullptr;    // MAX_PATH bytes: the chosen folder's name
  const char* lpszTitle = nullptr;
  UINT ulFlags = 0;
  BFFCALLBACK lpfn = nullptr;
  LPARAM lParam = 0;
  int iImage = 0;
};

LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* bi);
// Copies the folder's system path ("C:\Record") into `path` (MAX_PATH bytes).
BOOL SHGetPathFromIDList(LPCITEMIDLIST item, char* path);
void CoTaskMemFree(void* p);
