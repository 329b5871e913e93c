/*
 * A modeless popup around one vertical trackbar, which turns each scroll into a volume for its
 * owner, passes remote and media keys on to the owner, and hides when it is deactivated.
 */
#include "app/common/kit/popups/slider_popup_dlg.h"

#include "app/common/kit/buttons/bbutton_ex.h"

CSliderPopupDlg::CSliderPopupDlg(CWnd* owner) : CDialog(IDD, owner), m_pOwner(owner) {
  SetTemplate(Template());
  MapMessage(WM_ACTIVATE, &CSliderPopupDlg::OnActivate);
}

fw::DialogTemplate CSliderPopupDlg::Template() {
  return {IDD,
          "",
          27,
          93,
          {{TRACKBAR_CLASS, "", IDC_VOLUME_SLIDER, 7, 7, 13, 79, TBS_VERT | TBS_NOTICKS | WS_TABSTOP, {}}},
          false};
}

void CSliderPopupDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_VOLUME_SLIDER, m_Slider);
  DDX_Slider(dx, IDC_VOLUME_SLIDER, m_nPosition);
}

void CSliderPopupDlg::OnVScroll(UINT code, UINT pos, CWnd* bar) {
  UpdateData(TRUE);
  // A vertical trackbar has its minimum at the top, so the position is inverted: with a maximum of
  // 100, position 0 gives volume 100 and position 30 gives 70.
  if (auto* target = dynamic_cast<IVolumeTarget*>(m_pOwner)) target->SetVolume(m_Slider.GetRangeMax() - m_nPosition);
  CDialog::OnVScroll(code, pos, bar);
}

LRESULT CSliderPopupDlg::OnActivate(WPARAM wParam, LPARAM) {
  if (LOWORD(wParam) == WA_INACTIVE) ShowWindow(SW_HIDE);
  return Default();
}

BOOL CSliderPopupDlg::PreTranslateMessage(MSG* msg) {
  const bool mine = msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd);
  if (mine && msg->message == WM_KEYDOWN && (kit::IsRemoteKey(msg->wParam) || kit::IsMediaKey(msg->wParam))) {
    // Posted to the owner because the popup or its slider has the keyboard; returning TRUE then
    // keeps the slider from handling the key too.
    if (m_pOwner && m_pOwner->m_hWnd) m_pOwner->PostMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}
