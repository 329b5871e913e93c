/*
 * Fills a dialog with the text of a service file and opens a further document on request. The text
 * is read once, while the dialog is being set up, whereas the document's path is looked up again
 * at each press of the button.
 */
#include "app/screens/guide/views/adams_info_dlg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/screens/guide/model/epg_folders.h"
#include "app/screens/guide/views/guide_templates.h"
#include "app/common/settings/settings_readers.h"
#include "include/mtdcepg.h"
#include "platform/base/text.h"
#include "platform/framework/message_box.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/process/desktop_open.h"
#include "platform/process/process.h"

namespace guideview {

namespace {}  // namespace

std::optional<std::string> ReadServiceText(const std::string& folder) {
  auto found = plat::fs::FindFiles(folder + "*.mtt");
  if (found.empty()) return std::nullopt;
  // The listing has no order of its own: the first by name.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  int length = 0;
  // The block handed back is this function's to free, so it is released below even when locking it
  // fails and no text comes out.
  HGLOBAL block = MTDCGetEPGGlobal((folder + found.front().name).c_str(), &length);
  if (block == nullptr) return std::nullopt;
  std::optional<std::string> text;
  if (const char* p = static_cast<const char*>(plat::GlobalLock(block))) {
    // The reported length bounds the search for a zero byte, so text without a terminator is not
    // read past it.
    text = plat::Cp932ToUtf8(std::string_view(p, ::strnlen(p, std::size_t(length))));
    plat::GlobalUnlock(block);
  }
  plat::GlobalFree(block);
  return text;
}

bool OpenDocumentFile(const std::string& path) {
  const std::string host = plat::fs::ToHostPath(path);
  if (host.empty() || !plat::fs::IsFile(host)) return false;
  return plat::OpenWithDesktop(host);
}

CAdamsInfoDlg::CAdamsInfoDlg(CWnd* parent) : CDialog(kAdamsInfoTemplate, parent) {
  UseGuideTemplates();
  MapCommand(kAdamsOpenId, &CAdamsInfoDlg::OnOpenInfo);
}

BOOL CAdamsInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_OpenButton.SubclassDlgItem(kAdamsOpenId, this);
  if (auto text = ReadServiceText(guide::GetEpgDataFolder())) SetDlgItemText(kAdamsTextId, *text);
  return TRUE;
}

void CAdamsInfoDlg::OnOpenInfo() {
  UpdateData(TRUE);
  // The machine's value only: a user cannot point it elsewhere.
  const std::string document = settings::GetRegString(kAdamsKey, nullptr, kAdamsValue, "");
  // An unset value ends quietly; the message below is for a path that is set but could not be
  // opened.
  if (document.empty()) return;
  if (!OpenDocumentFile(document)) AfxMessageBox(kNoAdamsInfo, MB_OK);
}

}  // namespace guideview
