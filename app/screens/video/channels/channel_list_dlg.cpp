/*
 * Reads the channel table into four parallel vectors, turns them and the input counts into list
 * rows, and tunes the row the user activates. The row index ties the list to a source: SourceRow
 * and RowSource convert it with the same numbers and counts, so Fill and CountVideoInputs have to
 * run before Refresh. m_Remembered holds the last row known to be tuned, which the highlight
 * returns to when the host refuses a tune.
 */
#include "app/screens/video/channels/channel_list_dlg.h"

#include "app/screens/guide/model/epg_table.h"
#include "app/common/app/skin_binding.h"
#include "app/screens/guide/views/guide_host.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/common/kit/lists/list_skin.h"
#include "app/common/kit/lists/list_templates.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/video/channels/channel_host.h"
#include "app/screens/video/channels/channel_rows.h"
#include "app/screens/guide/model/guide_names.h"
#include "platform/controls/icon.h"
#include "platform/resources/resources.h"

namespace {
// Pixels held back from the title column, which keeps the two columns together narrower than the
// list's client area.
constexpr int kTitleColumnLess = 18;
}  // namespace

CChannelListDlg::CChannelListDlg(CWnd* owner) : CChannelPage(owner) {
  // A skin may lack this function; line_ then stays black.
  if (const auto colours = shell::BoundSkin().pfnGetTarvoColorForList)
    colours(nullptr, nullptr, nullptr, nullptr, &line_, nullptr);
  MapCommand(kIdCancel, &CChannelListDlg::OnCancelButton);
  MapCommand(kit::IDC_LIST_PLAY, [this] { TuneSelectedRow(); });
  MapNotify(NM_CLICK, kit::IDC_LIST_REPORT, &CChannelListDlg::OnListClick);
  MapMessage(WM_APP_LIST_ARROW_UP, &CChannelListDlg::OnArrowUp);
}

CChannelListDlg::~CChannelListDlg() = default;

BOOL CChannelListDlg::OnInitDialog() {
  CListPanelDlg::OnInitDialog();
  CPanelListCtrl* list = GetList();
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT | (kit::IsFlatScroll() ? LVS_EX_FLATSB : 0));
  list->SetOwnerPage(this);
  const int first = list->GetStringWidth(kColumnSample);
  CRect client;
  list->GetClientRect(&client);
  InsertColumn("チャンネル", 0, 0, first);
  // A client 400 wide with a sample 150 wide leaves 400 - 150 - 18 = 232 for the titles.
  InsertColumn("番組", 1, 1, client.Width() - first - kTitleColumnLess);

  m_Parts.Create(this);
  GetClientRect(&client);
  // The parts exist only since the step above, so the size the window already has is passed on by
  // hand to place them.
  OnSize(SIZE_RESTORED, client.Width(), client.Height());
  return FALSE;  // the list has the focus
}

void CChannelListDlg::OnSize(UINT type, int cx, int cy) {
  CListPanelDlg::OnSize(type, cx, cy);
  m_Parts.Place(cx, cy);
}

void CChannelListDlg::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  kit::DrawListHeading(dc, "LIST_LEFTTOP_CH", line_, r.right);
}

void CChannelListDlg::OnDestroy() {
  CListPanelDlg::OnDestroy();
  m_Parts.Destroy();
}

void CChannelListDlg::OnCancelButton() { video::ListPageParts::PostClose(this); }

void CChannelListDlg::OnListClick(NMHDR*, LRESULT*) { TuneSelectedRow(); }

LRESULT CChannelListDlg::OnArrowUp(WPARAM, LPARAM) {
  TuneSelectedRow();
  return 0;
}

void CChannelListDlg::Fill() {
  // Cleared before the table is looked up, so a missing or unloaded table leaves no channels
  // instead of those from the previous fill.
  m_Numbers.clear();
  m_Names.clear();
  m_Titles.clear();
  m_RowTexts.clear();
  const video::CChannelHost& host = video::ChannelHost();
  const chtable::CChannelTable* table = host.ChannelTable();
  if (!table) return;
  std::map<int, std::string> guideNames;
  if (const CTarvoEPGDoc* doc = host.GuideDocument())
    guideNames = video::GuideNameTable(guide::GuideChannelNames(doc->m_EpgTable));
  if (!table->loaded) return;
  // Each entry goes in front: the last entry of the table comes first.
  for (const chtable::ChannelTableEntry& e : table->Entries()) {
    const unsigned number = unsigned(e.number);
    std::string title;
    if (!host.CurrentTitle(e.number, title)) title.clear();
    const std::string name = video::GuideNameOr(guideNames, e.number, e.name);
    // The four inserts belong together: index i has to mean the same channel in all the vectors.
    // Entries 1, 3, 8 end up as 8, 3, 1.
    m_Numbers.insert(m_Numbers.begin(), number);
    m_Names.insert(m_Names.begin(), name);
    m_Titles.insert(m_Titles.begin(), title);
    m_RowTexts.insert(m_RowTexts.begin(), video::ChannelRowText(number, name, title));
  }
}

void CChannelListDlg::CountVideoInputs() {
  // Zeroed first, because a host without a TV pane leaves both values untouched.
  WORD composite = 0, svideo = 0;
  video::ChannelHost().GetVideoInputCount(&composite, &svideo, 0);
  m_CompositeCount = composite;
  // Setting the count to zero here is enough to remove S-video everywhere, since the rows, the
  // source lookup and the range check in tuning all read this member.
  m_SVideoCount = settings::IsSVideoUnsupported() ? 0 : svideo;
}

void CChannelListDlg::FillRows() {
  CPanelListCtrl* list = GetList();
  if (!list || !list->m_hWnd) return;
  list->DeleteAllItems();
  int row = 0;
  for (std::size_t i = 0; i < m_Numbers.size(); ++i, ++row) {
    list->InsertItem(row, video::ChannelText(m_Numbers[i], m_Names[i]));
    list->SetItemText(row, 1, m_Titles[i]);
  }
  // Inputs are numbered from 1 and follow the channels: with 3 channels, 2 composite and 1 S-video
  // input, the channels take rows 0 to 2, composite 3 and 4, S-video 5.
  for (int j = 1; j <= m_CompositeCount; ++j)
    list->InsertItem(row++, video::InputText(video::kCompositeKind, j, m_CompositeCount));
  for (int j = 1; j <= m_SVideoCount; ++j)
    list->InsertItem(row++, video::InputText(video::kSVideoKind, j, m_SVideoCount));
  UpdateData(FALSE);
}

void CChannelListDlg::Refresh() {
  // Rows come first: rebuilding them drops the selection, and the row to select is checked against
  // the new item count.
  FillRows();
  SelectCurrentSource();
}

void CChannelListDlg::HighlightRow(int row) {
  CPanelListCtrl* list = GetList();
  // The search resumes after the row just handled, so clearing its state does not upset the walk.
  for (int i = list->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list->GetNextItem(i, LVNI_SELECTED))
    if (i != row) list->SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  // A negative row means no highlight at all, as when a tune is refused before any row was
  // remembered.
  if (row < 0) return;
  list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list->EnsureVisible(row, FALSE);
}

void CChannelListDlg::SelectCurrentSource() {
  CPanelListCtrl* list = GetList();
  if (!list || !list->m_hWnd) return;
  const int row = video::SourceRow(video::ChannelHost().GetChannel(0), m_Numbers, m_CompositeCount, m_SVideoCount);
  // A source without a row changes neither the highlight nor m_Remembered.
  if (row < 0 || row >= list->GetItemCount()) return;
  HighlightRow(row);
  m_Remembered = row;
}

BOOL CChannelListDlg::UpdateProgrammeTitles() {
  CPanelListCtrl* list = GetList();
  if (!list || !list->m_hWnd || list->GetItemCount() == 0) return FALSE;
  const video::CChannelHost& host = video::ChannelHost();
  const chtable::CChannelTable* table = host.ChannelTable();
  if (!table || !table->loaded) {
    list->DeleteAllItems();
    FillRows();
    return FALSE;
  }
  bool changed = false;
  for (std::size_t i = 0; i < m_Numbers.size(); ++i) {
    std::string title;
    if (!host.CurrentTitle(int(m_Numbers[i]), title)) title.clear();
    // List cell, stored title and row text change together, so the next call compares against what
    // is shown and an unchanged title costs no redraw.
    if (title == m_Titles[i]) continue;
    // Fill replaces the vectors without touching the rows, so until FillRows runs the list can be
    // shorter than the vectors.
    if (int(i) < list->GetItemCount()) list->SetItemText(int(i), 1, title);
    m_Titles[i] = title;
    m_RowTexts[i] = video::ChannelRowText(m_Numbers[i], m_Names[i], title);
    changed = true;
  }
  if (changed) UpdateData(FALSE);
  return changed;
}

void CChannelListDlg::FitColumns() {
  CPanelListCtrl* list = GetList();
  if (!list || !list->m_hWnd) return;
  // The same sums as in OnInitDialog, for the present client width; a change to one belongs in
  // both.
  const int first = list->GetStringWidth(kColumnSample);
  CRect client;
  list->GetClientRect(&client);
  list->SetColumnWidth(0, first);
  list->SetColumnWidth(1, client.Width() - first - kTitleColumnLess);
}

void CChannelListDlg::TuneSelectedRow() {
  CPanelListCtrl* list = GetList();
  if (!list || !list->m_hWnd) return;
  const int row = list->GetNextItem(-1, LVNI_SELECTED);
  // The limit comes from the vectors and counts, not from the list, because RowSource works on
  // those; a row left from a longer earlier filling is ignored.
  const int rows = int(m_Numbers.size()) + m_CompositeCount + m_SVideoCount;
  if (row < 0 || row >= rows) return;
  const DWORD code = video::RowSource(row, m_Numbers, m_CompositeCount, m_SVideoCount);
  // The row is remembered only after the host reports success, so a refused row never becomes the
  // one to go back to.
  if (video::ChannelHost().SelectChannel(code, 0)) {
    m_Remembered = row;
    return;
  }
  // Refused (recording): the highlight goes back to what is still tuned.
  HighlightRow(m_Remembered);
  list->SetFocus();
}
