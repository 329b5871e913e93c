/*
 * Keeps a settings page's number fields, spins and values in step. Typing updates the values and
 * spins but leaves the text alone; leaving the field or the page rewrites the text as well. Two
 * flags, starting_ and refreshing_, keep the page's own writes from counting as the user's.
 */
#include "app/main_window/settings/sheet_page.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "app/main_window/settings/folder_chooser.h"
#include "platform/controls/range_controls.h"

namespace sheet {

int CSheetPage::Number(UINT id) const {
  // Text without a leading number gives 0, and "9999999999" is held at INT_MAX instead of
  // wrapping.
  const long long n = std::strtoll(Text(id).c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

BOOL CSheetPage::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  Refresh();
  return TRUE;
}

void CSheetPage::MapNumberEdit(UINT id) {
  MapControl(EN_CHANGE, id, &CSheetPage::OnNumberTyped);
  MapControl(EN_KILLFOCUS, id, &CSheetPage::OnNumberLeft);
}

void CSheetPage::Refresh() {
  // Writing an edit raises EN_CHANGE at once; without the flag OnNumberTyped would mark the page
  // modified.
  refreshing_ = true;
  UpdateData(FALSE);
  ShowSpins();
  refreshing_ = false;
}

void CSheetPage::OnNumberTyped() {
  if (starting_ || refreshing_) return;
  SetModified(TRUE);
  TakeTyped();
  refreshing_ = true;
  ShowSpins();
  refreshing_ = false;
}

void CSheetPage::OnNumberLeft() {
  if (starting_ || refreshing_ || !m_hWnd) return;
  TakeTyped();
  Refresh();
}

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
