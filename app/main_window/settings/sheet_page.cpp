#include "app/main_window/settings/sheet_page.h"

#include <cstdlib>

#include "app/main_window/settings/folder_chooser.h"
#include "platform/controls/range_controls.h"

namespace sheet {

int CSheetPage::Number(UINT id) const { return static_cast<int>(std::strtol(Text(id).c_str(), nullptr, 10)); }

ctl::Spin* CSheetPage::SpinOf(UINT id) const {
  CWnd* w = GetDlgItem(id);
  return w ? ctl::ControlOf<ctl::Spin>(w->m_hWnd) : nullptr;
}

void CSheetPage::SetSpin(UINT id, int position) const {
  if (ctl::Spin* spin = SpinOf(id)) spin->SetPos(position);
}

void CSheetPage::BrowseInto(UINT edit) {
  std::string folder = Text(edit);
  if (!ChooseFolder(m_hWnd, folder)) return;
  SetDlgItemText(edit, folder);
  Changed();
}

}  // namespace sheet
