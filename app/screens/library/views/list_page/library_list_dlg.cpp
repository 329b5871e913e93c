/*
 * Shows library contents as a sortable list and passes the user's actions on to the callbacks in
 * m_Commands. Records come in through UpdateEntry and stay in m_Entries in order of arrival; the
 * list rows are a view of them, tied to them by the key kept as each row's item data.
 * SetColumnMode chooses the columns and empties both, so it has to come before the filling.
 * Sorting rebuilds the rows and leaves m_Entries alone. The selected row and the current row are
 * separate: the current one follows m_CurrentPath.
 */
#include "app/screens/library/views/list_page/library_list_dlg.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "app/common/app/skin_binding.h"
#include "app/common/kit/lists/list_skin.h"
#include "app/common/kit/lists/list_templates.h"
#include "app/common/settings/settings_readers.h"
#include "include/mtchkdsk.h"
#include "platform/controls/icon.h"
#include "platform/resources/resources.h"

namespace libview {

namespace {
constexpr const char* kHeadings[kColCount] = {"タイトル", "チャンネル", "録画開始時間", "録画終了時間", "場所"};
// Indexed by ListColumn, like the headings. Only the ratios among the shown columns count.
constexpr int kWeights[kColCount] = {21, 8, 19, 19, 27};

int CompareNoCase(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // tolower is defined only for unsigned char values and EOF, so bytes from 0x80 up must be cast
    // first.
    const int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // With one text the beginning of the other, the shorter comes first.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
}  // namespace

int CompareListCells(int column, const std::string& a, const std::string& b) {
  if (column == kColChannel) {
    // "12" after "3"; an empty cell (no channel) first.
    const long x = std::strtol(a.c_str(), nullptr, 10), y = std::strtol(b.c_str(), nullptr, 10);
    // Equal numbers fall through to the text comparison, which still separates cells such as ""
    // and "0" that both read as 0.
    if (x != y) return x < y ? -1 : 1;
  }
  return CompareNoCase(a, b);
}

std::array<int, kColCount> ListColumnWidths(unsigned flags, int clientWidth, int letterWidth) {
  std::array<int, kColCount> widths{};
  // From 19 up, 18 pixels are held back; 19 leaves 1, so the subtraction cannot bring a width to
  // zero or below.
  const int u = clientWidth >= 19 ? clientWidth - 18 : clientWidth;
  int sum = 0;
  // Column c has bit c - 1. The title has no bit and is tested first, which also keeps the shift
  // from being by -1.
  for (int c = 0; c < kColCount; ++c)
    if (c == kColTitle || (flags >> (c - 1) & 1)) sum += kWeights[c] * letterWidth;
  if (sum <= 0) return widths;
  // letterWidth stands in the product and in the sum, so it cancels out. With flags 7 and a client
  // width of 418, u is 400 and the weights add up to 67: the title gets 21 * 400 / 67 = 125, the
  // channel 47 and each time 113. Rounding down keeps the total, here 398, within u.
  for (int c = 0; c < kColCount; ++c)
    if (c == kColTitle || (flags >> (c - 1) & 1)) widths[c] = int(static_cast<long long>(kWeights[c]) * letterWidth * u / sum);
  return widths;
}

}  // namespace libview

namespace {

constexpr UINT WM_APP_PAGE_CLOSE = WM_APP + 501;  // to the reservation list window
constexpr WORD kRowIcon = 593;

CLibraryListDlg*& LivePage() {
  static CLibraryListDlg* page = nullptr;
  return page;
}
std::function<void(CLibraryListDlg*)>& LiveListener() {
  static std::function<void(CLibraryListDlg*)> listener;
  return listener;
}
const void*& LiveListenerOwner() {
  static const void* owner = nullptr;
  return owner;
}

// The catalogue's dates count days from 1899-12-30, the time of day as the fraction.
std::string DateText(const catalogue::CatalogDate& d) {
  if (d.status != catalogue::CatalogDate::kValid) return {};
  // Rounded to whole seconds first, because a time of day is seldom exact as a binary fraction and
  // cutting it off could show one second too few. 2.5 gives 216000 seconds: 2 days and 43200
  // seconds, shown as 1900/01/01 12:00:00.
  const long long seconds = std::llround(d.value * 86400.0);
  // The division rounds down for negative values too, which keeps inDay between 0 and 86399.
  const long long days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  const long long inDay = seconds - days * 86400;
  using namespace std::chrono;
  const year_month_day ymd{sys_days{1899y / December / 30} + std::chrono::days{days}};
  char text[48];
  std::snprintf(text, sizeof text, "%04d/%02u/%02u %02lld:%02lld:%02lld", int(ymd.year()), unsigned(ymd.month()),
                unsigned(ymd.day()), inDay / 3600, inDay / 60 % 60, inDay % 60);
  return text;
}

}  // namespace

// The TV output counts as absent until OnInitDialog asks the host. Only the host's address is
// kept, so the host must live at least until the window is made.
CLibraryListDlg::CLibraryListDlg(CWnd* owner, const CLibraryListHost& host)
    : CLibraryListDlg(owner, false, MTCHKDSK_CheckOutputDVD() != 0) {
  m_Host = &host;
}

CLibraryListDlg::CLibraryListDlg(CWnd* owner, bool tvOut, bool addDvd)
    : CListPanelDlg(owner), m_HasTvOut(tvOut), m_HasAddDvd(addDvd) {
  // Only the fifth colour is asked for. A skin without this function leaves m_Line at 0.
  if (const auto colours = shell::BoundSkin().pfnGetTarvoColorForList)
    colours(nullptr, nullptr, nullptr, nullptr, &m_Line, nullptr);
  MapCommand(kIdDelete, &CLibraryListDlg::OnDelete);
  MapCommand(kIdDetails, &CLibraryListDlg::OnDetails);
  MapCommand(kIdTvOut, &CLibraryListDlg::OnTvOut);
  MapCommand(kIdAddDvd, &CLibraryListDlg::OnAddDvd);
  MapCommand(kIdClose, &CLibraryListDlg::OnClose);
  MapCommand(kit::IDC_LIST_PLAY, [this] { PlaySelected(); });
  MapNotify(NM_DBLCLK, kit::IDC_LIST_REPORT, &CLibraryListDlg::OnDblClk);
  MapNotify(NM_CLICK, kit::IDC_LIST_REPORT, &CLibraryListDlg::OnClick);
  MapNotify(LVN_COLUMNCLICK, kit::IDC_LIST_REPORT, &CLibraryListDlg::OnColumnClick);
}

CLibraryListDlg::~CLibraryListDlg() {
  // The test against this keeps a page that goes away late from clearing the entry of a newer one.
  if (LivePage() == this) LivePage() = nullptr;
}

CLibraryListDlg* CLibraryListDlg::Live() { return LivePage(); }
// Replaces the former listener. It is called only when a page's window is made, so whoever
// registers after that has to ask Live() for the page already there.
void CLibraryListDlg::SetLiveListener(const void* owner, std::function<void(CLibraryListDlg*)> listener) {
  LiveListenerOwner() = owner;
  LiveListener() = std::move(listener);
}
void CLibraryListDlg::ClearLiveListener(const void* owner) {
  if (LiveListenerOwner() != owner) return;
  LiveListenerOwner() = nullptr;
  LiveListener() = nullptr;
}

BOOL CLibraryListDlg::OnInitDialog() {
  CListPanelDlg::OnInitDialog();
  CPanelListCtrl* list = GetList();
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT | (kit::IsFlatScroll() ? LVS_EX_FLATSB : 0));
  // Headers are clicked to sort.
  list->ModifyStyle(LVS_NOSORTHEADER, 0);
  list->SetOwnerPage(this);
  static int programModule;  // the program's own table is searched first
  if (HICON icon = ::LoadIcon(&programModule, kRowIcon)) {
    m_Images.Create(16, 16, ILC_COLOR8 | ILC_MASK, 1, 1);
    m_Images.Add(icon);
    list->SetImageList(m_Images, LVSIL_SMALL);
  }
  list->SetDrawFlags(18);
  SetColumnMode(0);
  // The output is asked for when the library screen first shows the page: by then the video
  // view and the library view are there.
  if (m_Host) m_HasTvOut = m_Host->IsTvOutAvailable();
  // The caption comes from the string resource, or from text when there is none. A button with
  // made false gets no window, so code that uses the buttons later tests m_hWnd first.
  struct Spec {
    CScaledButton* button;
    UINT id, string;
    const char* text;
    const char* base;
    bool made, disabledImage;
  } const specs[] = {
      {&m_Delete, kIdDelete, 6503, "DelFile", "DEL2_BTN", true, true},
      {&m_Details, kIdDetails, 6506, "Details", "EDIT_BTN", true, true},
      {&m_TvOut, kIdTvOut, 6505, "OutTV", "LIB_BTN_TVOUT", m_HasTvOut, true},
      {&m_AddDvd, kIdAddDvd, 6502, "AddDVD", "LIB_BTN_DVD", m_HasAddDvd, false},
      {&m_Close, kIdClose, 6501, "ListCancel", "RSV_ALL_BTN", true, true},
  };
  for (const Spec& s : specs) {
    if (!s.made) continue;
    const char* text = plat::res::FindString(s.string);
    s.button->Create(text ? text : s.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, CRect(0, 0, 0, 0), this,
                     s.id);
    // The image names are the base with a suffix: "DEL2_BTN" gives "DEL2_BTN_U", "_D", "_F" and,
    // where disabledImage is set, "_X".
    const std::string base = s.base;
    s.button->SetImages((base + "_U").c_str(), (base + "_D").c_str(), (base + "_F").c_str(),
                        s.disabledImage ? (base + "_X").c_str() : nullptr);
    s.button->SizeToImage();
    s.button->SetHover(TRUE);
  }
  CRect client;
  GetClientRect(&client);
  // The buttons were made with an empty rectangle, and an earlier layout would have skipped them
  // for want of a window, so the layout is run once more here.
  OnSize(SIZE_RESTORED, client.Width(), client.Height());
  // Comes last, so that the listener gets a page with its columns and buttons in place and can
  // fill it at once.
  LivePage() = this;
  if (LiveListener()) LiveListener()(this);
  return FALSE;  // the list has the focus
}

void CLibraryListDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);  // the list's place is this page's own
  const bool small = ::GetSystemMetrics(SM_CXSCREEN) <= 800;
  // A narrow screen uses two button rows unless the setting asks for one.
  const bool wide = !small || settings::GetRegDword(nullptr, settings::kSection, "m_MultLayout", 0) != 0;
  const int w = small ? 60 : 80;
  // With cy = 500 and one button row the list runs from 26 to 456 and the buttons from 464 to 488.
  // With two rows it ends at 428, and Delete and Details move up to 436, above the other three.
  if (Ready()) GetList()->MoveWindow(CRect(0, 26, cx - 4, wide ? cy - 44 : cy - 72));
  const int y = wide ? cy - 36 : cy - 64;
  const auto place = [](CScaledButton& b, int x, int top, int width) {
    if (b.m_hWnd) b.MoveWindow(CRect(x, top, x + width, top + 24));
  };
  place(m_Delete, 0, y, w);
  place(m_Details, w + 8, y, w);
  // Three buttons and two gaps of 8 take 3 * w + 16, which leaves 4 pixels at the right edge. The
  // places are fixed: a button that was not made leaves its gap.
  const int right = cx - 3 * w - 20;
  place(m_TvOut, right, cy - 36, w);
  place(m_AddDvd, right + w + 8, cy - 36, w);
  place(m_Close, right + 2 * (w + 8), cy - 36, w);
  // The column widths come from the list's client width, so this has to follow the move.
  ResizeColumns();
}

void CLibraryListDlg::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  kit::DrawListHeading(dc, "LIST_LEFTTOP_PLY", m_Line, r.right - 4);
}

void CLibraryListDlg::OnDestroy() {
  if (LivePage() == this) LivePage() = nullptr;
  // The callbacks go before the controls, so that nothing that happens during the teardown calls
  // into the library.
  m_Commands = {};
  for (CScaledButton* b : {&m_Delete, &m_Details, &m_TvOut, &m_AddDvd, &m_Close})
    if (b->m_hWnd) b->DestroyWindow();
  m_Images.DeleteImageList();
  CListPanelDlg::OnDestroy();
}

BOOL CLibraryListDlg::PreTranslateMessage(MSG* msg) {
  // Caught here, before the dialog's own key handling can take Return for a default button. The
  // window test limits this to the list; on a button the key keeps its usual meaning.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && Ready() && msg->hwnd == GetList()->m_hWnd) {
    PlaySelected();
    return TRUE;
  }
  return CListPanelDlg::PreTranslateMessage(msg);
}

// Flags 8 give {kColTitle, kColPlace}, so shown index 1 then means kColPlace. Sorting, widths and
// cell texts all go through this mapping.
std::vector<int> CLibraryListDlg::Shown() const {
  std::vector<int> shown{libview::kColTitle};
  for (int c = 1; c < libview::kColCount; ++c)
    if (m_Flags >> (c - 1) & 1) shown.push_back(c);
  return shown;
}

CBButtonEx* CLibraryListDlg::Button(UINT id) {
  for (CScaledButton* b : {&m_Delete, &m_Details, &m_TvOut, &m_AddDvd, &m_Close})
    if (b->m_hWnd && UINT(b->GetDlgCtrlID()) == id) return b;
  return nullptr;
}

void CLibraryListDlg::SetColumnMode(unsigned mode) {
  if (!Ready()) return;
  CPanelListCtrl* list = GetList();
  list->DeleteAllItems();
  m_Entries.clear();
  // A row number means nothing once the rows are gone. m_CurrentPath is kept, so UpdateEntry can
  // mark the current entry again during the refill.
  m_Remembered = -1;
  m_SortDirection = 0;
  // Index 2 is the start time in mode 0. Direction 0 means unsorted, so the first click on that
  // header sorts it ascending.
  m_SortColumn = mode == 0 ? 2 : 0;
  // DeleteColumn fails once no column is left, which ends the loop.
  while (list->DeleteColumn(0)) {
  }
  // 7 is channel, start and end; 8 is the place; 0 leaves the title alone.
  m_Flags = mode == 0 ? 7 : mode == 1 ? 8 : 0;
  const std::vector<int> shown = Shown();
  for (std::size_t i = 0; i < shown.size(); ++i) InsertColumn(libview::kHeadings[shown[i]], int(i), int(i), 10);
  ResizeColumns();
  list->SetSortArrow(m_SortColumn, 0);
}

void CLibraryListDlg::ResizeColumns() {
  if (!Ready()) return;
  CRect client;
  GetList()->GetClientRect(&client);
  // A letter width of 0 would make the sum of the weights 0 and every column 0 wide, hence the
  // minimum of 1.
  const auto widths = libview::ListColumnWidths(m_Flags, client.Width(), std::max(1, GetList()->GetStringWidth("W")));
  const std::vector<int> shown = Shown();
  for (std::size_t i = 0; i < shown.size(); ++i) GetList()->SetColumnWidth(int(i), widths[shown[i]]);
}

int CLibraryListDlg::RowOf(std::int32_t key) const {
  const CPanelListCtrl* list = GetList();
  // Ready() is tested before the list is touched, so a missing list simply gives -1.
  for (int i = 0; Ready() && i < list->GetItemCount(); ++i)
    if (std::int32_t(list->GetItemData(i)) == key) return i;
  return -1;
}

// The pointer leads into m_Entries. Adding or removing an entry can move the elements, so it must
// not be kept across UpdateEntry, RemoveEntry or Reload; the same goes for what RecordOf returns.
const CLibraryListDlg::Entry* CLibraryListDlg::EntryOf(std::int32_t key) const {
  for (const Entry& e : m_Entries)
    if (e.key == key) return &e;
  return nullptr;
}

const catalogue::CLibraryContentInfo* CLibraryListDlg::RecordOf(std::int32_t key) const {
  const Entry* e = EntryOf(key);
  return e ? &e->record : nullptr;
}

void CLibraryListDlg::WriteRow(int row, const Entry& e) {
  const std::vector<int> shown = Shown();
  for (std::size_t i = 0; i < shown.size(); ++i) GetList()->SetItemText(row, int(i), e.cells[shown[i]]);
}

int CLibraryListDlg::InsertRow(int row, const Entry& e) {
  CPanelListCtrl* list = GetList();
  const int current = list->GetCurrentItem();
  row = list->InsertItem(row, e.cells[libview::kColTitle]);
  if (row < 0) return row;
  // The key passes through uint32 so that it is not sign-extended; the readers cast the item data
  // back to int32.
  list->SetItemData(row, DWORD_PTR(std::uint32_t(e.key)));
  WriteRow(row, e);
  // The current-row mark stays on its entry.
  if (current >= row) list->SetCurrentItem(current + 1);
  return row;
}

void CLibraryListDlg::UpdateEntry(const catalogue::CLibraryContentInfo& info, const std::string& place) {
  if (!Ready()) return;
  Entry e;
  e.key = info.key;
  e.cells[libview::kColTitle] = info.title;
  e.cells[libview::kColChannel] = info.channel ? std::to_string(info.channel) : std::string();
  e.cells[libview::kColStart] = DateText(info.start);
  e.cells[libview::kColEnd] = DateText(info.end);
  e.cells[libview::kColPlace] = place;
  e.place = place, e.record = info;
  int row = RowOf(info.key);
  if (row >= 0) {
    // A known entry is rewritten where it stands, even if its sort cell changed; the next Rebuild
    // puts it in order.
    for (Entry& old : m_Entries)
      if (old.key == info.key) old = e;
    WriteRow(row, e);
  } else {
    m_Entries.push_back(e);
    CPanelListCtrl* list = GetList();
    row = list->GetItemCount();
    if (m_SortDirection != 0) {
      const int kind = Shown()[std::min<std::size_t>(std::size_t(m_SortColumn), Shown().size() - 1)];
      for (int i = 0; i < list->GetItemCount(); ++i) {
        const Entry* other = EntryOf(std::int32_t(list->GetItemData(i)));
        // Strictly greater, so a new entry goes behind its equals, just as the stable sort in
        // Rebuild would place it. Channel 5 added to 3, 5, 12 lands at row 2. The factor turns the
        // test round for a descending order.
        if (other && libview::CompareListCells(kind, other->cells[kind], e.cells[kind]) * m_SortDirection > 0) {
          row = i;
          break;
        }
      }
    }
    row = InsertRow(row, e);
  }
  // An empty path means that there is no current entry; without that test, entries that have no
  // path would match it.
  if (!m_CurrentPath.empty() && e.record.path == m_CurrentPath && row >= 0) {
    GetList()->SetCurrentItem(row);
    if (m_Commands.select) m_Commands.select(e.key);
  }
}

void CLibraryListDlg::RemoveEntry(std::int32_t key) {
  if (!Ready()) return;
  const int row = RowOf(key);
  if (row >= 0) GetList()->DeleteItem(row);
  m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(), [key](const Entry& e) { return e.key == key; }),
                  m_Entries.end());
}

// Select(-1) takes the selection off all rows and forgets the remembered one, as nothing after the
// loop applies to it.
void CLibraryListDlg::Select(int row) {
  CPanelListCtrl* list = GetList();
  for (int i = list->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list->GetNextItem(i, LVNI_SELECTED))
    if (i != row) list->SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  m_Remembered = row;
  if (row < 0 || row >= list->GetItemCount()) return;
  list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list->EnsureVisible(row, FALSE);
}

void CLibraryListDlg::SelectEntry(std::int32_t key) {
  if (!Ready()) return;
  const int row = RowOf(key);
  if (row >= 0) Select(row);
}

void CLibraryListDlg::MarkCurrent() {
  CPanelListCtrl* list = GetList();
  // Stays -1 when no row matches, and SetCurrentItem(-1) then takes the mark away. When several
  // entries share the path, the topmost row gets it.
  int found = -1;
  for (int i = 0; !m_CurrentPath.empty() && i < list->GetItemCount(); ++i) {
    const Entry* e = EntryOf(std::int32_t(list->GetItemData(i)));
    if (e && e->record.path == m_CurrentPath) {
      found = i;
      break;
    }
  }
  list->SetCurrentItem(found);
  // The library is told to select the entry as well. Rebuild ends here too, so each sort repeats
  // that call.
  if (found >= 0 && m_Commands.select) m_Commands.select(std::int32_t(list->GetItemData(found)));
}

void CLibraryListDlg::SelectByPath(const std::string& path) {
  // Kept even when the list is not there yet or has no such entry: UpdateEntry compares later
  // arrivals with it.
  m_CurrentPath = path;
  if (Ready()) MarkCurrent();
}

int CLibraryListDlg::MoveSelection(int direction) {
  if (!Ready()) return 0;
  CPanelListCtrl* list = GetList();
  const int r = list->GetNextItem(-1, LVNI_SELECTED), n = list->GetItemCount();
  if (r < 0 || n <= 0) return 0;
  // Of 5 rows, next from row 4 goes to 0 and previous from row 0 goes to 4. A single row is its
  // own neighbour and is played again.
  const int next = direction ? (r + 1 < n ? r + 1 : 0) : (r > 0 ? r - 1 : n - 1);
  Select(next);
  // play takes only the output number, so the library has to know the content before it is called.
  if (m_Commands.select) m_Commands.select(std::int32_t(list->GetItemData(next)));
  return m_Commands.play ? m_Commands.play(0) : 0;
}

void CLibraryListDlg::Reload() {
  if (!Ready()) return;
  GetList()->DeleteAllItems();
  // The records must go along with the rows: UpdateEntry looks a key up among the rows, and a
  // record left behind would get a second copy. The sort column and direction stay, so refilled
  // entries go straight to their sorted places.
  m_Entries.clear();
  if (m_Commands.refill) m_Commands.refill();
}

void CLibraryListDlg::ShowAddDvdButton(bool show) {
  if (m_AddDvd.m_hWnd) m_AddDvd.ShowWindow(show ? SW_SHOW : SW_HIDE);
}
void CLibraryListDlg::ShowTvOutButton(bool show) {
  if (m_TvOut.m_hWnd) m_TvOut.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

std::int32_t CLibraryListDlg::GetSelectedItemData() const {
  if (!Ready()) return -1;
  const int row = GetList()->GetNextItem(-1, LVNI_SELECTED);
  return row < 0 ? -1 : std::int32_t(GetList()->GetItemData(row));
}

std::int32_t CLibraryListDlg::GetFocusedItemData() const {
  if (!Ready()) return -1;
  // This is the row marked by SetCurrentItem, which need not be the selected one.
  const int row = GetList()->GetCurrentItem();
  return row < 0 ? -1 : std::int32_t(GetList()->GetItemData(row));
}

std::vector<std::string> CLibraryListDlg::RowTitles() const {
  std::vector<std::string> titles;
  for (int i = 0; Ready() && i < GetList()->GetItemCount(); ++i) titles.push_back(GetList()->GetItemText(i, 0));
  return titles;
}

void CLibraryListDlg::SortByColumn(int index) {
  if (!Ready() || index < 0 || index >= int(Shown().size())) return;
  // Clicks on the same header go from ascending to descending to unsorted and round again; another
  // header starts ascending.
  if (index == m_SortColumn) m_SortDirection = m_SortDirection == 1 ? -1 : m_SortDirection == -1 ? 0 : 1;
  else m_SortColumn = index, m_SortDirection = 1;
  Rebuild();
  GetList()->SetSortArrow(m_SortColumn, m_SortDirection);
}

void CLibraryListDlg::Rebuild() {
  CPanelListCtrl* list = GetList();
  // Remembered by key, since the row numbers change below.
  const std::int32_t selected = GetSelectedItemData();
  // Indexes are sorted instead of the entries, so m_Entries keeps the order of arrival and
  // direction 0 can bring it back.
  std::vector<std::size_t> order(m_Entries.size());
  std::iota(order.begin(), order.end(), 0);
  if (m_SortDirection != 0) {
    const int kind = Shown()[std::size_t(m_SortColumn)];
    // Stable, so equal cells keep their order of arrival in both directions.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return libview::CompareListCells(kind, m_Entries[a].cells[kind], m_Entries[b].cells[kind]) * m_SortDirection < 0;
    });
  }
  list->DeleteAllItems();
  for (std::size_t i : order) InsertRow(list->GetItemCount(), m_Entries[i]);
  if (selected >= 0) SelectEntry(selected);
  MarkCurrent();
}

void CLibraryListDlg::PlaySelected() {
  const std::int32_t key = GetSelectedItemData();
  if (key < 0) return;
  if (m_Commands.select) m_Commands.select(key);
  if (m_Commands.play) m_Commands.play(0);
}

void CLibraryListDlg::OnClick(NMHDR*, LRESULT*) {
  const int row = GetList()->GetNextItem(-1, LVNI_SELECTED);
  if (row >= 0) m_Remembered = row;
  else if (m_Remembered >= 0) Select(m_Remembered);
}

void CLibraryListDlg::OnColumnClick(NMHDR* hdr, LRESULT*) {
  SortByColumn(reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem);
}

void CLibraryListDlg::OnDelete() {
  const std::int32_t key = GetSelectedItemData();
  // A result of 0 from the remove command leaves the row and the selection as they are.
  if (key < 0 || !m_Commands.remove || !m_Commands.remove(key)) return;
  // Read before RemoveEntry, after which the key no longer has a row. Deleting row 1 of 5 selects
  // the new row 1; deleting row 4 selects row 3.
  const int row = RowOf(key);
  RemoveEntry(key);
  const int n = GetList()->GetItemCount();
  // The row that now holds the same place, or the new last one.
  if (n > 0) Select(std::min(row, n - 1));
  else m_Remembered = -1;
}

void CLibraryListDlg::OnDetails() {
  const std::int32_t key = GetSelectedItemData();
  const Entry* e = EntryOf(key);
  if (!e || !m_Commands.details) return;
  // Bit 0 is the channel column. Channel, start and end are passed as empty texts when their
  // column is not shown, so the order of the list stays fixed. The fifth text is the place when
  // that column is shown and the media path otherwise.
  const bool times = m_Flags & 1;
  m_Commands.details({times ? e->cells[libview::kColChannel] : std::string(), e->cells[libview::kColTitle],
                      (m_Flags & 2) ? e->cells[libview::kColStart] : std::string(),
                      (m_Flags & 4) ? e->cells[libview::kColEnd] : std::string(), (m_Flags & 8) ? e->place : e->record.path,
                      e->record.text2, e->record.text3});
}

void CLibraryListDlg::OnTvOut() {
  if (GetSelectedItemData() >= 0 && m_Commands.play) m_Commands.play(1);
}

void CLibraryListDlg::OnAddDvd() {
  const std::int32_t key = GetSelectedItemData();
  if (key >= 0 && m_Commands.addToDisc) m_Commands.addToDisc(key);
}

void CLibraryListDlg::OnClose() {
  // Posted, not sent, so this handler has returned before the parent acts on the message and
  // possibly destroys the page.
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_APP_PAGE_CLOSE, 0, 0);
}
