// Choosing a file to open or a name to save under: a modal dialog with the current folder's
// path, a list of its folders (first) and of the files that match the chosen type, the file
// name field, the file-type list from the caller's filter, OK and キャンセル. Double click or
// Enter opens a folder or takes a file; a typed name may hold a folder part, "..", a drive
// ("D:\") or wildcards (which filter the list). Paths are the system's drive-letter paths.
//
// GetOpenFileName / GetSaveFileName work on the OPENFILENAME record; CFileDialog wraps one
// with the filter in the "text|pattern|...||" form and keeps the answer.
#pragma once

#include <string>

#include "platform/framework/wnd.h"

constexpr DWORD OFN_READONLY = 0x1;          // out: the read-only box was ticked
constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;   // save: asks before replacing a file
constexpr DWORD OFN_HIDEREADONLY = 0x4;      // no read-only box
constexpr DWORD OFN_NOCHANGEDIR = 0x8;       // accepted; the current directory is never changed
constexpr DWORD OFN_PATHMUSTEXIST = 0x800;   // the folder part must exist
constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;  // open: the file must exist (implies the folder)
constexpr DWORD OFN_EXPLORER = 0x80000;      // accepted; there is one look

struct OPENFILENAME {
  DWORD lStructSize = sizeof(OPENFILENAME);
  HWND hwndOwner = nullptr;
  const char* lpstrFilter = nullptr;  // "text\0pattern;pattern\0...\0\0"; null: every file
  DWORD nFilterIndex = 0;             // 1-based; 0 means the first
  char* lpstrFile = nullptr;          // in: the first name (may hold a folder); out: the path
  DWORD nMaxFile = 0;
  char* lpstrFileTitle = nullptr;  // out: the file name alone (optional)
  DWORD nMaxFileTitle = 0;
  const char* lpstrInitialDir = nullptr;
  const char* lpstrTitle = nullptr;  // null: "ファイルを開く" / "名前を付けて保存"
  DWORD Flags = 0;
  // Out: byte offsets into lpstrFile of the file name and of its extension (after the dot;
  // 0 when the name has none).
  WORD nFileOffset = 0;
  WORD nFileExtension = 0;
  const char* lpstrDefExt = nullptr;  // appended (after a dot) to a typed name without one
};

BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

namespace fw {
// The dialog's control ids (tests and programs that look inside it).
enum : int {
  kFileFolderId = 1090,  // the current folder's path
  kFileListId = 1120,    // folders ("name\", "..\" first) then files
  kFileNameId = 1152,
  kFileTypeId = 1136,
  kFileReadOnlyId = 1040,
};
// Offsets of the file name and its extension in `path`, as the record answers them.
void FileOffsets(const std::string& path, WORD* nameOffset, WORD* extensionOffset);
}  // namespace fw

class CFileDialog {
 public:
  CFileDialog(BOOL openFileDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
              CWnd* parent = nullptr);
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;
  virtual ~CFileDialog() = default;

  // IDOK when a file was chosen, else IDCANCEL.
  virtual INT_PTR DoModal();
  std::string GetPathName() const;   // "C:\Pictures\a.bmp"
  std::string GetFileName() const;   // "a.bmp"
  std::string GetFileExt() const;    // "bmp", or ""
  std::string GetFileTitle() const;  // "a"

  OPENFILENAME m_ofn;

 private:
  bool open_;
  std::string filter_;  // the caller's filter with '|' turned into '\0'
  std::string defExt_;
  char file_[MAX_PATH] = {};
  char title_[MAX_PATH] = {};
};
