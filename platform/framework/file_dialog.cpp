/*
 * Runs the modal dialog behind GetOpenFileName and GetSaveFileName and writes the answer into the
 * caller's record. Run checks the record, shows a FileDialog and copies its result out only after
 * IDOK, so a cancelled dialog leaves the record as it was. Inside the dialog, folder_ and
 * patterns_ decide what the list shows, and Open refills it from them. Typed names and file rows
 * all end in Take, which changes the folder, changes the filter or accepts the path. CFileDialog
 * keeps the buffers that its record points to and reads its answers back from that record.
 */
#include "platform/framework/file_dialog.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/framework/dialog.h"
#include "platform/framework/message_box.h"
#include "platform/fs/drives.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace {

using namespace fw;

// Stored as each row's item data, so the handlers tell folders from files without looking at the
// text.
enum Entry : UINT_PTR { kFile = 0, kFolder = 1, kParent = 2 };

bool HasDrive(const std::string& p) {
  return p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]));
}
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// "C:\a\.\b\..\c" as "C:\a\c": "." dropped, ".." climbs but never above the drive's root.
std::string Normalized(const std::string& path) {
  // The path must begin with a letter and a colon, since both are taken without a check; callers
  // test HasDrive first or join onto folder_.
  std::string drive(1, char(std::toupper(static_cast<unsigned char>(path[0]))));
  drive += ':';
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = 2; i <= path.size(); ++i) {
    // The end of the string counts as a separator, so the last part is handled like the others.
    if (i == path.size() || IsSeparator(path[i])) {
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      part.clear();
    } else {
      part += path[i];
    }
  }
  // Only a drive's root ends in a backslash, which makes it exactly three characters long; Open
  // relies on that.
  std::string out = drive + "\\";
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "\\" : "") + parts[i];
  return out;
}

// A normalized path with each part that exists spelt as it is stored ("c:\pictures\SUB"
// finds "C:\Pictures\Sub"); the parts after the first missing one stay as typed.
std::string StoredCase(const std::string& path) {
  std::string out = path.substr(0, 3);
  std::size_t start = 3;
  bool found = true;
  while (start < path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (found) {
      // Stays false unless the lookup succeeds, so that nothing is searched for below a missing
      // folder.
      found = false;
      // The part itself is the search pattern. A change of case keeps the length, so a match of
      // another length is a different name and is passed over.
      for (const auto& e : plat::fs::FindFiles(plat::fs::JoinPath(out, part)))
        if (e.name.size() == part.size()) {
          part = e.name;
          found = true;
          break;
        }
    }
    out = plat::fs::JoinPath(out, part);
    start = end + 1;
  }
  return out;
}

// The folder the dialog opens in: the caller's, the first name's folder, the current
// directory when it is on a drive, else the first drive's root.
std::string StartFolder(const OPENFILENAME& ofn) {
  // HasDrive has to hold before Normalized may be called, here and for the two choices below.
  if (ofn.lpstrInitialDir && HasDrive(ofn.lpstrInitialDir) && plat::fs::IsDirectory(ofn.lpstrInitialDir))
    return Normalized(ofn.lpstrInitialDir);
  if (ofn.lpstrFile && HasDrive(ofn.lpstrFile)) {
    std::string folder = plat::fs::FolderOf(ofn.lpstrFile);
    if (HasDrive(folder) && plat::fs::IsDirectory(folder)) return Normalized(folder);
  }
  std::string current = plat::fs::ToSystemPath(plat::fs::GetCurrentDirectory());
  if (HasDrive(current) && plat::fs::IsDirectory(current)) return Normalized(current);
  DWORD drives = plat::fs::GetLogicalDrives();
  // n % 26 wraps the count round: 2 to 25 are C to Z, then 26 is A and 27 is B.
  for (int n = 2; n < 26 + 2; ++n)  // C: first, then the rest
    if (drives & (1u << (n % 26))) return std::string(1, char('A' + n % 26)) + ":\\";
  return "C:\\";
}

struct FileType {
  std::string text;
  std::vector<std::string> patterns;
};

// Splits the record's filter into types. "Images\0*.bmp; *.jpg\0\0" gives one type with the text
// "Images" and the patterns "*.bmp" and "*.jpg", the blanks around them removed.
std::vector<FileType> TypesOf(const char* filter) {
  std::vector<FileType> types;
  // An empty text ends the list. Each text is expected to have its pattern string right behind it.
  for (const char* p = filter; p && *p;) {
    FileType t{p, {}};
    p += t.text.size() + 1;
    std::string patterns = p;
    p += patterns.size() + 1;
    std::string one;
    for (std::size_t i = 0; i <= patterns.size(); ++i) {
      if (i == patterns.size() || patterns[i] == ';') {
        while (!one.empty() && one.front() == ' ') one.erase(one.begin());
        while (!one.empty() && one.back() == ' ') one.pop_back();
        if (!one.empty()) t.patterns.push_back(one);
        one.clear();
      } else {
        one += patterns[i];
      }
    }
    types.push_back(std::move(t));
  }
  // A null or empty filter still yields one type, so index 0 is valid for the dialog's first
  // selection.
  if (types.empty()) types.push_back({"すべてのファイル (*.*)", {"*.*"}});
  return types;
}

// The dialog only reads the caller's record; its answer waits in chosen, chosenType and readOnly
// until Run copies it.
class FileDialog : public CDialog {
 public:
  FileDialog(OPENFILENAME& ofn, bool open) : ofn_(ofn), open_(open), types_(TypesOf(ofn.lpstrFilter)) {
    const char* title = ofn.lpstrTitle ? ofn.lpstrTitle : open ? "ファイルを開く" : "名前を付けて保存";
    fw::DialogTemplate t{
        0,
        title,
        260,
        190,
        {
            {WC_STATIC, "場所:", -1, 8, 8, 30, 10, SS_LEFT, {}},
            {WC_STATIC, "", kFileFolderId, 40, 8, 212, 10, SS_LEFT | SS_NOPREFIX, {}},
            {WC_LISTBOX, "", kFileListId, 8, 22, 244, 100, WS_TABSTOP | WS_GROUP | LBS_NOTIFY, {}},
            {WC_STATIC, "ファイル名:", -1, 8, 130, 62, 10, SS_LEFT, {}},
            {WC_EDIT, "", kFileNameId, 72, 128, 180, 14, WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, {}},
            {WC_STATIC, "ファイルの種類:", -1, 8, 148, 62, 10, SS_LEFT, {}},
            {WC_COMBOBOX, "", kFileTypeId, 72, 146, 180, 80, WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST, {}},
            {WC_BUTTON, "読み取り専用", kFileReadOnlyId, 8, 168, 80, 12, WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, {}},
            {WC_BUTTON, "OK", IDOK, 148, 168, 50, 16, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, {}},
            {WC_BUTTON, "キャンセル", IDCANCEL, 202, 168, 50, 16, WS_TABSTOP, {}},
        }};
    // Index 7 is the read-only box in the list above. Adding or moving a control before it means
    // changing this number.
    if (!open || (ofn.Flags & OFN_HIDEREADONLY)) t.controls.erase(t.controls.begin() + 7);
    SetTemplate(std::move(t));
    m_pParentWnd = ofn.hwndOwner ? CWnd::FromHandle(ofn.hwndOwner) : nullptr;
    MapControl(LBN_DBLCLK, kFileListId, &FileDialog::OnListDoubleClick);
    MapControl(LBN_SELCHANGE, kFileListId, &FileDialog::OnListSelect);
    MapControl(CBN_SELCHANGE, kFileTypeId, &FileDialog::OnTypeChange);
  }
  // Set by Take just before it ends the dialog with IDOK; empty until then.
  std::string chosen;
  // Zero-based, while the record's nFilterIndex counts from 1.
  int chosenType = 0;
  bool readOnly = false;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    list_ = ctl::ControlOf<ctl::ListBox>(::GetDlgItem(m_hWnd, kFileListId));
    auto* types = ctl::ControlOf<ctl::ComboBox>(::GetDlgItem(m_hWnd, kFileTypeId));
    for (const FileType& t : types_) types->AddString(t.text);
    // Turns the 1-based index into a position in types_. With three types, 2 gives position 1,
    // while 0 and 4 both fall back to position 0.
    type_ = ofn_.nFilterIndex >= 1 && ofn_.nFilterIndex <= types_.size() ? int(ofn_.nFilterIndex) - 1 : 0;
    types->SetCurSel(type_);
    patterns_ = types_[std::size_t(type_)].patterns;
    // The field gets the name alone; a folder in front of it has its say in StartFolder.
    if (ofn_.lpstrFile && *ofn_.lpstrFile) SetDlgItemText(kFileNameId, plat::fs::FileNameOf(ofn_.lpstrFile));
    if (ofn_.Flags & OFN_READONLY) CheckDlgButton(kFileReadOnlyId, 1);
    // Open uses list_ and patterns_, so both must be set before this call.
    Open(StartFolder(ofn_));
    HWND name = ::GetDlgItem(m_hWnd, kFileNameId);
    ::SetFocus(name);
    ::SendMessage(name, EM_SETSEL, 0, -1);
    // FALSE tells the dialog code that the focus has already been placed.
    return FALSE;
  }

  void OnOK() override {
    // Enter on a folder in the list opens it; on a file, takes it.
    if (::GetFocus() == list_->hwnd() && list_->GetCurSel() >= 0) {
      OnListDoubleClick();
      return;
    }
    // The dialog does not close here. Take ends it only once the name has passed its checks.
    Take(GetDlgItemText(kFileNameId));
  }

 private:
  void Open(const std::string& folder) {
    // The argument may be folder_ itself, as in OnTypeChange. That works because StoredCase
    // returns a new string before the assignment changes folder_.
    folder_ = StoredCase(folder);
    SetDlgItemText(kFileFolderId, folder_);
    std::vector<ctl::ListEntry> entries;
    // A drive's root such as "C:\" has three characters and no parent row.
    if (folder_.size() > 3) entries.push_back({"..\\", kParent});
    std::vector<ctl::ListEntry> files;
    for (const auto& e : plat::fs::FindFiles(plat::fs::JoinPath(folder_, "*"))) {
      if (e.isDirectory) {
        entries.push_back({e.name + "\\", kFolder});
        continue;
      }
      // The loop stops at the first matching pattern, so a file that fits both "*.jpg" and "*.j*"
      // is listed once.
      for (const std::string& p : patterns_)
        if (plat::fs::MatchesPattern(e.name, p)) {
          files.push_back({e.name, kFile});
          break;
        }
    }
    entries.insert(entries.end(), files.begin(), files.end());
    list_->SetItems(std::move(entries));
    // With no row selected, Enter in the list goes on to the name field's text instead of opening
    // an entry.
    list_->SetCurSel(-1);
  }

  // What a name means where the user typed it.
  std::string Resolve(const std::string& typed) const {
    // With folder_ at "C:\a\b", "D:\x" stands as typed, "\x" becomes "C:\x" and "..\x" becomes
    // "C:\a\x".
    if (HasDrive(typed)) return Normalized(typed);
    if (!typed.empty() && IsSeparator(typed[0])) return Normalized(folder_.substr(0, 2) + typed);
    return Normalized(plat::fs::JoinPath(folder_, typed));
  }

  // Explains why a name was not taken and returns to the field; the dialog stays open because
  // EndDialog is not called.
  void Refuse(const std::string& text) {
    MessageBox(m_hWnd, text, GetWindowText(), MB_OK | MB_ICONWARNING);
    FocusName();
  }
  // Selects the whole text too, so that typing replaces the name.
  void FocusName() {
    HWND name = ::GetDlgItem(m_hWnd, kFileNameId);
    ::SetFocus(name);
    ::SendMessage(name, EM_SETSEL, 0, -1);
  }

  // Decides what a name asks for, in this order: open a folder, filter the list, or be the answer.
  // Only the last case, after its checks, closes the dialog.
  void Take(std::string typed) {
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    if (typed.empty()) return;
    std::string path = Resolve(typed);
    // Tested before the default extension is added, so that typing an existing folder's name
    // enters it.
    if (plat::fs::IsDirectory(path)) {
      Open(path);
      SetDlgItemText(kFileNameId, "");
      return;
    }
    std::string name = plat::fs::FileNameOf(path);
    if (name.find_first_of("*?") != std::string::npos) {
      // Wildcards choose what the list shows.
      std::string folder = plat::fs::FolderOf(path);
      if (!plat::fs::IsDirectory(folder)) return Refuse(typed + "\nパスが見つかりません。");
      // Replaces the selected type's patterns until another selection in the type box; type_ is
      // unchanged, so the record still reports the box's type.
      patterns_ = {name};
      Open(Normalized(folder));
      return;
    }
    // With a default extension of "bmp", "a" becomes "a.bmp", while "a.txt" and "a." stay as they
    // are. The dot is added here, so the caller gives the extension without one.
    if (plat::fs::ExtensionOf(name).empty() && name.back() != '.' && ofn_.lpstrDefExt && *ofn_.lpstrDefExt)
      path += std::string(".") + ofn_.lpstrDefExt;
    // Taken again because the path may have gained an extension, which the messages below should
    // show.
    name = plat::fs::FileNameOf(path);
    bool mustExist = open_ && (ofn_.Flags & OFN_FILEMUSTEXIST);
    // The folder is tested before the file, so a wrong folder gets its own message.
    if ((mustExist || (ofn_.Flags & OFN_PATHMUSTEXIST)) && !plat::fs::IsDirectory(plat::fs::FolderOf(path)))
      return Refuse(typed + "\nパスが見つかりません。\nパスを確かめてから、もう一度指定してください。");
    if (mustExist && !plat::fs::IsFile(path))
      return Refuse(name + "\nファイルが見つかりません。\nファイル名を確かめてから、もう一度指定してください。");
    // Any answer but yes goes back to the name field with the dialog still open.
    if (!open_ && (ofn_.Flags & OFN_OVERWRITEPROMPT) && plat::fs::Exists(path) &&
        MessageBox(m_hWnd, name + " は既に存在します。\n上書きしますか?", GetWindowText(), MB_YESNO | MB_ICONWARNING) !=
            IDYES)
      return FocusName();
    // An existing file is returned in its stored spelling; a new name keeps the case that was
    // typed.
    chosen = StoredCase(path);
    chosenType = type_;
    readOnly = IsDlgButtonChecked(kFileReadOnlyId) != 0;
    EndDialog(IDOK);
  }

  // Serves Enter in the list as well, through OnOK.
  void OnListDoubleClick() {
    int sel = list_->GetCurSel();
    if (sel < 0) return;
    std::string text = list_->GetText(sel);
    switch (list_->GetItemData(sel)) {
      case kParent: Open(Normalized(plat::fs::JoinPath(folder_, ".."))); break;
      // Cuts off the backslash that Open added to the folder's name for display.
      case kFolder: Open(plat::fs::JoinPath(folder_, text.substr(0, text.size() - 1))); break;
      // A file row goes through the same checks as a typed name, including the overwrite question
      // when saving.
      default: Take(text); break;
    }
  }
  void OnListSelect() {
    int sel = list_->GetCurSel();
    // Selecting a folder row leaves the name field alone, so a name typed for saving survives
    // browsing.
    if (sel >= 0 && list_->GetItemData(sel) == kFile) SetDlgItemText(kFileNameId, list_->GetText(sel));
  }
  void OnTypeChange() {
    auto* types = ctl::ControlOf<ctl::ComboBox>(::GetDlgItem(m_hWnd, kFileTypeId));
    int sel = types->GetCurSel();
    if (sel < 0 || sel >= int(types_.size())) return;
    type_ = sel;
    // Also drops a wildcard filter that was typed in the name field.
    patterns_ = types_[std::size_t(sel)].patterns;
    Open(folder_);
  }

  OPENFILENAME& ofn_;
  bool open_;
  std::vector<FileType> types_;
  // What Open lists: the selected type's patterns, or the one wildcard name typed last.
  std::vector<std::string> patterns_;
  int type_ = 0;
  // Always a full path with its drive, as StoredCase returned it; Resolve takes the drive from its
  // first two characters.
  std::string folder_;
  ctl::ListBox* list_ = nullptr;
};

// FALSE stands for an unusable record, a cancelled dialog and a path that does not fit; the caller
// cannot tell them apart.
BOOL Run(OPENFILENAME* ofn, bool open) {
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
  fw::RegisterFrameworkClasses();
  FileDialog dlg(*ofn, open);
  if (dlg.DoModal() != IDOK) return FALSE;
  // The extra one is the closing zero: a path of 10 bytes needs nMaxFile to be at least 11.
  // Testing before the first write leaves the record unchanged on failure.
  if (dlg.chosen.size() + 1 > ofn->nMaxFile) return FALSE;  // the caller's buffer is too small
  std::snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", dlg.chosen.c_str());
  // Must come before the title is copied, which starts at nFileOffset.
  fw::FileOffsets(dlg.chosen, &ofn->nFileOffset, &ofn->nFileExtension);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle)
    std::snprintf(ofn->lpstrFileTitle, ofn->nMaxFileTitle, "%s", dlg.chosen.c_str() + ofn->nFileOffset);
  ofn->nFilterIndex = DWORD(dlg.chosenType + 1);
  // The flag is cleared as well as set, so a value passed in does not linger as an answer.
  ofn->Flags = dlg.readOnly ? ofn->Flags | OFN_READONLY : ofn->Flags & ~OFN_READONLY;
  return TRUE;
}

}  // namespace

// For "C:\Pictures\a.bmp" the last backslash is at 11 and the dot at 13, so the offsets are 12 and
// 14.
void fw::FileOffsets(const std::string& path, WORD* nameOffset, WORD* extensionOffset) {
  std::size_t name = path.find_last_of("\\/");
  name = name == std::string::npos ? 0 : name + 1;
  std::size_t dot = path.rfind('.');
  // A dot in a folder's name, as in "C:\a.b\c", or at the very end, as in "a.", does not start an
  // extension and gives 0.
  std::size_t ext = dot == std::string::npos || dot < name || dot + 1 == path.size() ? 0 : dot + 1;
  if (nameOffset) *nameOffset = WORD(name);
  if (extensionOffset) *extensionOffset = WORD(ext);
}

BOOL GetOpenFileName(OPENFILENAME* ofn) { return Run(ofn, true); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return Run(ofn, false); }

// --- CFileDialog ---------------------------------------------------------------------------

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExtension, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : open_(openFileDialog != FALSE), defExt_(defaultExtension ? defaultExtension : "") {
  if (filter) {
    filter_ = filter;
    for (char& c : filter_)
      if (c == '|') c = '\0';
    filter_.push_back('\0');  // "a|b||" ends in two zeros; a filter without "||" gets them too
  }
  if (fileName) std::snprintf(file_, sizeof file_, "%s", fileName);
  m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
  // The record holds bare pointers into this object's own members, so it is usable only while the
  // object lives and these strings are not changed.
  m_ofn.lpstrFilter = filter ? filter_.c_str() : nullptr;
  m_ofn.lpstrFile = file_;
  m_ofn.nMaxFile = sizeof file_;
  m_ofn.lpstrFileTitle = title_;
  m_ofn.nMaxFileTitle = sizeof title_;
  m_ofn.lpstrDefExt = defaultExtension ? defExt_.c_str() : nullptr;
  m_ofn.Flags = flags | OFN_EXPLORER;
}

INT_PTR CFileDialog::DoModal() {
  BOOL ok = open_ ? GetOpenFileName(&m_ofn) : GetSaveFileName(&m_ofn);
  return ok ? IDOK : IDCANCEL;
}

std::string CFileDialog::GetPathName() const { return m_ofn.lpstrFile ? m_ofn.lpstrFile : ""; }

// Until a dialog has succeeded the offset is normally 0, and the whole initial name comes back.
// The bound keeps substr from throwing if the caller has pointed the public record elsewhere.
std::string CFileDialog::GetFileName() const {
  std::string path = GetPathName();
  return m_ofn.nFileOffset <= path.size() ? path.substr(m_ofn.nFileOffset) : "";
}

std::string CFileDialog::GetFileExt() const {
  std::string path = GetPathName();
  return m_ofn.nFileExtension && m_ofn.nFileExtension <= path.size() ? path.substr(m_ofn.nFileExtension) : "";
}

std::string CFileDialog::GetFileTitle() const {
  std::string name = GetFileName();
  // Only the last dot counts: "a.b.txt" gives "a.b".
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}
