/*
 * Runs a list page from construction to close. The constructor joins the templates and takes the
 * brush colour, Create builds the child dialog, and OnInitDialog attaches the controls, makes the
 * list and learns the owner's video view. Remote-control keys arrive directly or as copies posted
 * by the list, and PreTranslateMessage posts them on to the video view. The list object lives from
 * OnInitDialog to OnDestroy, so the column and size methods test for it first.
 */
#include "app/common/kit/lists/list_panel_dlg.h"

#include "app/common/kit/lists/list_skin.h"
#include "app/common/kit/lists/list_templates.h"
#include "app/common/kit/lists/remote_keys.h"

namespace {
// For a client area of 300 x 400 the list is 296 x 329 and ends at y 355, so 45 pixels stay free
// below it.
constexpr int kListTop = 26;
constexpr int kListWidthLess = 4;
constexpr int kListHeightLess = 71;

// White goes in as the default and comes back when the design gives no background colours.
COLORREF PanelColor() {
  COLORREF c[2] = {RGB(255, 255, 255), RGB(255, 255, 255)};
  kit::GetBackgroundColors(c);
  return c[0];
}
}  // namespace

CListPanelDlg::CListPanelDlg(CWnd* owner)
    : CDialog(kit::kListPanelTemplate, owner), m_Brush(PanelColor()), m_pOwner(owner) {
  // Must come before Create, which needs the template to be in the chain.
  kit::JoinListTemplates();
}

CListPanelDlg::~CListPanelDlg() {
  // Destroyed while the object is still a CListPanelDlg: in the base destructor a virtual call
  // would no longer reach this class's OnDestroy.
  if (m_hWnd) DestroyWindow();
}

BOOL CListPanelDlg::Create() { return CreateFromTemplate(m_pOwner, true); }

BOOL CListPanelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Caption.SubclassDlgItem(kit::IDC_LIST_CAPTION, this);
  m_CloseBtn.SubclassDlgItem(IDCANCEL, this);
  m_PlayBtn.SubclassDlgItem(kit::IDC_LIST_PLAY, this);
  // The template hides these three; the pages decide their use.
  for (CWnd* w : {static_cast<CWnd*>(&m_Caption), static_cast<CWnd*>(&m_CloseBtn), static_cast<CWnd*>(&m_PlayBtn)})
    w->ShowWindow(SW_HIDE);
  m_pList = std::make_unique<CPanelListCtrl>();
  // Must be set before SubclassList, whose set-up reads the flag once.
  m_pList->m_FlatScroll = kit::IsFlatScroll();
  m_pList->SubclassList(kit::IDC_LIST_REPORT, this);
  m_pList->SetFocus();
  // An owner without this interface is allowed: the view stays null, remote-control keys are not
  // passed on, and closing moves no focus.
  if (auto* owner = dynamic_cast<IListPageOwner*>(m_pOwner)) m_pVideoView = owner->GetListPageVideoView();
  m_hVideoView = m_pVideoView ? m_pVideoView->m_hWnd : nullptr;
  CRect client;
  GetClientRect(&client);
  // OnSize passes over the list while it does not exist, so the list gets its first place here.
  OnSize(0, client.Width(), client.Height());
  return FALSE;  // the list has the focus
}

void CListPanelDlg::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, kit::IDC_LIST_CAPTION, m_CaptionText); }

int CListPanelDlg::AddColumnAuto(const std::string& title, int index, int subItem, const char* sample) {
  if (!m_pList || !m_pList->m_hWnd) return 0;
  // The sample decides the width when there is one; a null sample falls back to the title.
  return InsertColumn(title, index, subItem, m_pList->GetTextWidth(sample ? sample : title));
}

int CListPanelDlg::InsertColumn(const std::string& title, int index, int /*subItem*/, int width) {
  if (!m_pList || !m_pList->m_hWnd) return 0;
  return m_pList->InsertColumn(index, title, LVCFMT_LEFT, width);
}

CSize CListPanelDlg::GetListSize() const {
  CRect client;
  GetClientRect(&client);
  return {client.Width() - kListWidthLess, client.Height() - kListHeightLess};
}

void CListPanelDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (m_pList && m_pList->m_hWnd)
    m_pList->SetWindowPos(nullptr, 0, kListTop, cx - kListWidthLess, cy - kListHeightLess,
                          SWP_NOZORDER | SWP_NOACTIVATE);
}

void CListPanelDlg::OnDestroy() {
  // The video view may have gone first (its object with it): only its handle is asked.
  if (m_hVideoView && ::IsWindow(m_hVideoView)) ::SetFocus(m_hVideoView);
  CDialog::OnDestroy();
  // The list's window still exists here, since a parent gets WM_DESTROY before its children. The
  // list's destructor does not destroy a window it subclassed; that one goes with the dialog.
  m_pList.reset();
}

BOOL CListPanelDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillRect(client, m_Brush);
  return TRUE;
}

HBRUSH CListPanelDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT type) {
  if (type == WM_CTLCOLORDLG) return m_Brush;
  return CDialog::OnCtlColor(dc, wnd, type);
}

BOOL CListPanelDlg::PreTranslateMessage(MSG* msg) {
  // With no living video view the key falls through to the dialog's normal handling.
  if (kit::IsRemoteKey(*msg) && m_hVideoView && ::IsWindow(m_hVideoView)) {
    ::PostMessage(m_hVideoView, msg->message, msg->wParam, msg->lParam);
    return TRUE;
  }
  // Enter is no dialog key here: it reaches the focused control.
  if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) && msg->wParam == VK_RETURN) return FALSE;
  return CDialog::PreTranslateMessage(msg);
}
