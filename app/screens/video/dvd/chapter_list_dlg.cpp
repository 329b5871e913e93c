/*
 * Lists the chapters or tracks a source reports and turns a click, the play command or the arrow
 * message into SelectNumber on that source. Refresh refills before it selects, because the
 * selection needs the new rows. Rows count from 0 and chapters from 1, so row 4 is chapter 5. The
 * source is looked up at each use, the page's own before the bound one, and without either the
 * page neither fills nor plays.
 */
#include "app/screens/video/dvd/chapter_list_dlg.h"

#include "app/common/app/skin_binding.h"
#include "app/common/kit/lists/list_skin.h"
#include "app/common/kit/lists/list_templates.h"
#include "app/common/kit/lists/report_list_ctrl.h"
#include "app/common/settings/drive_search.h"
#include "app/screens/video/dvd/dvd_rules.h"

namespace {
constexpr int kColumnLess = 18;
}  // namespace

namespace {
video::CChapterSource* gSource = nullptr;
}  // namespace

void video::SetChapterSource(CChapterSource* source) { gSource = source; }
video::CChapterSource* video::ChapterSource() { return gSource; }

CChapterListDlg::CChapterListDlg(CWnd* owner, video::CChapterSource* source) : CChapterPage(owner), m_Source(source) {
  // Only the line colour is asked for; without the skin function m_Line stays 0, which is black.
  if (const auto colours = shell::BoundSkin().pfnGetTarvoColorForList)
    colours(nullptr, nullptr, nullptr, nullptr, &m_Line, nullptr);
  MapCommand(video::ListPageParts::kIdCancel, &CChapterListDlg::OnCancelButton);
  MapCommand(kit::IDC_LIST_PLAY, [this] { PlaySelectedRow(); });
  MapNotify(NM_CLICK, kit::IDC_LIST_REPORT, &CChapterListDlg::OnListClick);
  MapMessage(WM_APP_LIST_ARROW_UP, &CChapterListDlg::OnPlayRequest);
}

CChapterListDlg::~CChapterListDlg() = default;

BOOL CChapterListDlg::OnInitDialog() {
  CListPanelDlg::OnInitDialog();
  CPanelListCtrl* list = GetList();
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT | (kit::IsFlatScroll() ? LVS_EX_FLATSB : 0));
  list->SetOwnerPage(this);
  InsertColumn("タイトル", 0, 0, 2 * list->GetStringWidth(kColumnSample));
  m_Parts.Create(this);
  CRect client;
  GetClientRect(&client);
  // Places the parts just created for the present client size instead of waiting for the next size
  // message.
  OnSize(SIZE_RESTORED, client.Width(), client.Height());
  return FALSE;  // the list has the focus
}

void CChapterListDlg::OnSize(UINT type, int cx, int cy) {
  CListPanelDlg::OnSize(type, cx, cy);
  m_Parts.Place(cx, cy);
}

void CChapterListDlg::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  kit::DrawListHeading(dc, AudioCdInActiveDrive() ? "LIST_LEFTTOP_TRK" : "LIST_LEFTTOP_CHP", m_Line, r.right);
}

void CChapterListDlg::OnDestroy() {
  CListPanelDlg::OnDestroy();
  m_Parts.Destroy();
}

// True only when the audio CD found is in the DVD pane's own drive; a CD in another drive leaves
// the page listing chapters.
bool CChapterListDlg::AudioCdInActiveDrive() const {
  std::string root = "D:\\";
  return Source() && settings::FindAudioCdDrive(root) >= 0 && root[0] == Source()->GetDvdActiveDrive();
}

void CChapterListDlg::Refill() {
  CPanelListCtrl* list = GetList();
  if (m_Refilling || !m_hWnd || !list || !list->m_hWnd || !Source()) return;
  // SelectNumber and UpdateWindow below run other code before the rows are finished; a Refill
  // called from there returns at once instead of clearing a half-filled list.
  m_Refilling = true;
  list->DeleteAllItems();
  const int count = Source()->GetDvdChapterCount();
  // Without chapter information the list stays empty and m_Tracks keeps its last value; a count of
  // 0 still updates it.
  if (count != -1) {
    m_Tracks = AudioCdInActiveDrive();
    // The engine's track one is selected only while the pane has no disc or is stopped, so a
    // refill does not restart a CD that is playing or paused.
    if (video::dvd::RefillStartsTrackOne(m_Tracks, Source()->DvdPaneState())) Source()->SelectNumber(1);
    Source()->SetAudioCdFlag(m_Tracks);
    for (int i = 1; i <= count; ++i) list->InsertItem(list->GetItemCount(), video::dvd::ChapterRowText(i, m_Tracks));
    UpdateData(FALSE);
    if (count > 0) {
      Invalidate();
      UpdateWindow();
    }
  }
  m_Refilling = false;
}

void CChapterListDlg::SelectCurrent() {
  CPanelListCtrl* list = GetList();
  if (!Source() || !list || !list->m_hWnd) return;
  const int chapter = Source()->GetDvdChapter();
  // The list may be older than the engine's answer, so a chapter beyond the rows is ignored.
  if (chapter <= 0 || chapter > list->GetItemCount()) return;
  const int row = chapter - 1;
  // The other rows are deselected first, since PlaySelectedRow takes the first selected row and
  // would otherwise play a leftover. The search goes on from i, so clearing that row does not
  // disturb it.
  for (int i = list->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list->GetNextItem(i, LVNI_SELECTED))
    if (i != row) list->SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list->EnsureVisible(row, FALSE);
}

void CChapterListDlg::Refresh() {
  Refill();
  SelectCurrent();
}

void CChapterListDlg::FitColumns() {
  CPanelListCtrl* list = GetList();
  if (!list || !list->m_hWnd) return;
  CRect client;
  list->GetClientRect(&client);
  // A client 200 wide gives a column of 182.
  list->SetColumnWidth(0, client.Width() - kColumnLess);
}

void CChapterListDlg::FocusList() {
  if (CPanelListCtrl* list = GetList(); list && list->m_hWnd) list->SetFocus();
}

void CChapterListDlg::PlaySelectedRow() {
  CPanelListCtrl* list = GetList();
  if (!Source() || !list || !list->m_hWnd) return;
  const int row = list->GetNextItem(-1, LVNI_SELECTED);
  if (row >= 0) Source()->SelectNumber(row + 1);
}
