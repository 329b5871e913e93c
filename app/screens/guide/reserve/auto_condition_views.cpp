/*
 * Lets the user build an ordered list of conditions for automatic reservation. The picker turns
 * its current mode into a type and a text and hands them to a callback; the list view stores
 * conditions in list_ and mirrors them in a list control. The words dialog edits a copy of one
 * condition's extra words, which is taken over only on OK. Row i must stay condition i, so each
 * edit goes to list_ first and reaches the control only when list_ accepts it.
 */
#include "app/screens/guide/reserve/auto_condition_views.h"

#include "app/common/kit/lists/list_skin.h"
#include "app/screens/guide/views/guide_skin.h"
#include "platform/controls/controls.h"
#include "platform/framework/message_box.h"
#include "platform/framework/templates.h"

using namespace guide;

namespace {

// The template is built on the first call and lives until the program ends, so the returned
// reference stays valid for every dialog.
const fw::DialogTemplate& KeywordDialogTemplate() {
  static const fw::DialogTemplate t{
      kIdKeywordDialog,
      "絞込み検索",
      159,
      167,
      {
          {WC_STATIC, "検索キーワード：", -1, 11, 11, 120, 8, 0, {}},
          {WC_STATIC, "", kIdKeywordCondition, 17, 23, 126, 8, 0, {}},
          {WC_STATIC, "追加キーワード：", -1, 11, 35, 120, 8, 0, {}},
          {WC_EDIT, "", kIdKeywordEdit, 15, 48, 97, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {}},
          {WC_BUTTON, "追加(&A)", kIdKeywordAdd, 119, 47, 30, 14, WS_TABSTOP, {}},
          {WC_STATIC, "追加検索キーワード：", -1, 11, 65, 120, 8, 0, {}},
          {WC_LISTBOX, "", kIdKeywordList, 15, 77, 97, 61, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, {}},
          {WC_BUTTON, "削除(&D)", kIdKeywordDelete, 119, 77, 30, 14, WS_TABSTOP, {}},
          {WC_BUTTON, "OK", IDOK, 43, 146, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, {}},
          {WC_BUTTON, "ｷｬﾝｾﾙ", IDCANCEL, 102, 146, 50, 14, WS_TABSTOP, {}},
      }};
  return t;
}

constexpr int kStripWidth = 20, kListTop = 19, kStripTop = 17;

// A bitmap at a place, squeezed to `height` when that is less than its own.
void DrawBitmap(CDC* dc, const CBitmap& b, int x, int y, int height = 0) {
  // A bitmap that is not loaded draws nothing, so a skin without the image leaves the background
  // visible.
  if (!b.m_hObject) return;
  const SIZE s = kit::BitmapSize(b);
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CSelectGuard g(memory, b);
  // A height of 0 means the bitmap's own size. With a height of 100, an image 150 high is squeezed
  // to 100, while one 80 high is drawn unchanged.
  if (height > 0 && height < s.cy) {
    dc->StretchBlt(x, y, s.cx, height, &memory, 0, 0, s.cx, s.cy, SRCCOPY);
  } else {
    dc->BitBlt(x, y, s.cx, s.cy, &memory, 0, 0, SRCCOPY);
  }
}

// Gives the colour for the strip behind the arrow images, so that the space between them matches
// the image's corner.
COLORREF TopLeftColour(CDC* dc, const CBitmap& b, COLORREF fallback) {
  if (!b.m_hObject) return fallback;
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CSelectGuard g(memory, b);
  return memory.GetPixel(0, 0);
}

}  // namespace

// --- the extra-words dialog ---------------------------------------------------------------------

CKeywordNarrowDlg::CKeywordNarrowDlg(const std::string& conditionText, std::vector<std::string> words, CWnd* parent)
    : CDialog(kIdKeywordDialog, parent), text_(conditionText), words_(std::move(words)) {
  SetTemplate(KeywordDialogTemplate());
  MapCommand(kIdKeywordAdd, &CKeywordNarrowDlg::OnAdd);
  MapCommand(kIdKeywordDelete, &CKeywordNarrowDlg::OnDelete);
}

BOOL CKeywordNarrowDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText("絞込み検索");
  edit_.SubclassDlgItem(kIdKeywordEdit, this);
  list_.SubclassDlgItem(kIdKeywordList, this);
  edit_.LimitText(63);
  SetDlgItemText(kIdKeywordCondition, text_);
  // The list box has no sort style, so strings keep the order of words_. OnDelete relies on this
  // when it uses the selected row as an index into words_.
  for (const std::string& w : words_) list_.AddString(w);
  return TRUE;
}

void CKeywordNarrowDlg::OnAdd() {
  const std::string word = edit_.GetWindowText();
  // An empty word is ignored silently. A duplicate leaves the text in the edit field for
  // correction; only an added word clears it.
  switch (AddExtraWord(words_, word)) {
    case WordAdd::kEmpty: return;
    case WordAdd::kDuplicate: ::MessageBox(m_hWnd, kDuplicateWordText, "", MB_OK | MB_ICONWARNING); return;
    case WordAdd::kAdded: break;
  }
  list_.AddString(word);
  edit_.SetWindowText("");
  edit_.SetFocus();
}

void CKeywordNarrowDlg::OnDelete() {
  const int i = list_.GetCurSel();
  // With no selection GetCurSel gives a negative value, which must not reach the erase below.
  if (i < 0 || i >= static_cast<int>(words_.size())) return;
  list_.DeleteString(i);
  words_.erase(words_.begin() + i);
}

// --- the picker ---------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CLeaveCtrlView, CListCtrlView)

CLeaveCtrlView::CLeaveCtrlView() { MapCommand(kReserveButtonId, &CLeaveCtrlView::OnReserveClick); }

int CLeaveCtrlView::OnCreate(CREATESTRUCT* cs) {
  // Returning -1 makes Windows give up creating the window.
  if (CListCtrlView::OnCreate(cs) == -1) return -1;
  m_Reserve.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, CRect(0, 0, 60, 20), this, kReserveButtonId);
  m_Reserve.SetImages("LRESERVE_BTN_U", "LRESERVE_BTN_D", "LRESERVE_BTN_F", "LRESERVE_BTN_X");
  m_Reserve.SetHover(TRUE);
  // The 60 by 20 rectangle above is only a start. The size is settled here, because Layout later
  // moves the button without resizing it.
  m_Reserve.SizeToImage();
  return 0;
}

bool CLeaveCtrlView::CurrentCondition(DWORD* type, std::string* text) {
  // The rebuild comes before the reads of m_ListStatus, m_KeyWord and m_Word below, so that they
  // are read after it and not before.
  if (m_Initialized) BuildCondition();
  *type = m_ListStatus;
  switch (m_Mode) {
    case 2: {
      const HTREEITEM item = m_Tree.m_hWnd ? m_Tree.GetSelectedItem() : nullptr;
      if (!item) return false;
      // A top-level genre has no parent, and an empty string is passed in its place.
      const HTREEITEM parent = m_Tree.GetParentItem(item);
      *text = GenreConditionText(m_Tree.GetItemText(item), parent ? m_Tree.GetItemText(parent) : std::string());
      return true;
    }
    case 0: *text = "文字多重"; return true;
    case 1: *text = m_KeyWord; return true;
    case 4: *text = m_Word; return true;
    default: return false;
  }
}

void CLeaveCtrlView::OnReserveClick() {
  DWORD type = 0;
  std::string text;
  // onReserve is empty until it is set, and calling an empty std::function throws, hence the test.
  if (CurrentCondition(&type, &text) && onReserve) onReserve(type, text);
}

// The condition word is rebuilt, but the search page's results are not this pane's.
void CLeaveCtrlView::Refresh() {
  if (!m_Updating) BuildCondition();
  ShowModeControls();
}

void CLeaveCtrlView::Layout() {
  // The base class places its controls first; the moves below then override those positions, so
  // this call has to stay in front.
  CListCtrlView::Layout();
  CRect client;
  GetClientRect(&client);
  const SIZE button = kit::BitmapSize(SkinBitmap("LRESERVE_BTN_U"));
  const SIZE g = kit::BitmapSize(SkinBitmap("MODE_G_U"));
  // With a mode image 20 high and 60 wide, y is 54, the combo and edit go to 86 with width 106,
  // and the tree gets width 124.
  const int y = 2 * g.cy + 14;
  for (CWnd* control : {static_cast<CWnd*>(&m_Combo), static_cast<CWnd*>(&m_Edit)}) {
    if (!control->m_hWnd) continue;
    CRect r;
    control->GetWindowRect(&r);
    // GetWindowRect gives screen coordinates, but only the height is taken from it, so no
    // conversion is needed.
    control->SetWindowPos(nullptr, 9, y + 32, 2 * g.cx - 14, r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The tree leaves room for the button below it.
  if (m_Tree.m_hWnd)
    m_Tree.SetWindowPos(nullptr, 0, y, 2 * g.cx + 4, std::max<LONG>(0, client.bottom - 40 - y), SWP_NOZORDER | SWP_NOACTIVATE);
  // The tree ends 40 pixels above the bottom and the button's lower edge lies 10 above it, so a
  // button image up to 30 high clears the tree.
  if (m_Reserve.m_hWnd)
    m_Reserve.SetWindowPos(nullptr, 1, client.bottom - button.cy - 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CLeaveCtrlView::OnDraw(CDC* dc) {
  CListCtrlView::OnDraw(dc);
  CRect client;
  GetClientRect(&client);
  // The arrow is centred for an image 40 high and then lowered by 13: in a client 400 high it
  // starts at 193.
  DrawBitmap(dc, SkinBitmap("EPG_AUTO_ARROW"), 180, (client.Height() - 40) / 2 + 13);
}

// --- the condition list -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CLeaveReserveView, CView)

CLeaveReserveView::CLeaveReserveView() {
  if (auto f = guideview::Skin().pfnGetTarvoColorForBackground) {
    COLORREF first = background_;
    // Only the second colour is kept; `first` just receives the one that is not used here.
    f(GetDesktopWindow(), &first, &background_);
  } else {
    background_ = guideview::GetBackgroundColour2();
  }
  // The null arguments stand for colours not wanted. If the skin lacks this function, line_ keeps
  // its grey initializer.
  if (auto f = guideview::Skin().pfnGetTarvoColorForList) f(GetDesktopWindow(), nullptr, nullptr, nullptr, &line_, nullptr);
}

int CLeaveReserveView::OnCreate(CREATESTRUCT* cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  const guideview::EpgColours c = guideview::GetEpgColours();
  m_List.SetColors(c.c[0], c.c[4], c.c[2], c.c[3]);
  CRect client;
  GetClientRect(&client);
  // The client area can still be empty at this point; the lower limits then give the list a 1 by 1
  // rectangle instead of a negative size.
  if (!m_List.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                     CRect(kStripWidth, kListTop, std::max<LONG>(client.right, 21), std::max<LONG>(client.bottom, 20)), this,
                     kListId))
    return -1;
  m_List.InsertColumn(0, "種別", LVCFMT_LEFT, 150);
  m_List.InsertColumn(1, "情報", LVCFMT_LEFT, 350);
  m_List.InsertColumn(2, "状態", LVCFMT_LEFT, 150);
  m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  guideview::LoadSkinBitmap(title_, "EPG_AUTO_TITLE");
  guideview::LoadSkinBitmap(up_, "EPG_AUTO_UP");
  guideview::LoadSkinBitmap(down_, "EPG_AUTO_DOWN");
  return 0;
}

void CLeaveReserveView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  // A repeated initial update would otherwise insert every row again and break the match between
  // rows and conditions.
  if (loaded_) return;
  loaded_ = true;
  list_.Load();
  for (std::size_t i = 0; i < list_.size(); ++i) InsertRow(int(i), list_.conditions()[i], false);
  if (!list_.conditions().empty()) Select(0);
}

void CLeaveReserveView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  // Size messages can arrive before OnCreate has made the list, so its window is tested first.
  if (m_List.m_hWnd) m_List.MoveWindow(CRect(kStripWidth, kListTop, std::max(cx, kStripWidth + 1), std::max(cy, kListTop + 1)));
}

void CLeaveReserveView::OnDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // OnEraseBkgnd reports the background as done without painting, so the whole client area has to
  // be filled here.
  dc->FillSolidRect(client, background_);
  DrawBitmap(dc, title_, 0, 1);
  const CRect strip(0, kStripTop, kStripWidth, client.bottom);
  dc->FillSolidRect(strip, TopLeftColour(dc, up_, background_));
  const int half = strip.Height() / 2;
  const SIZE down = kit::BitmapSize(down_);
  DrawBitmap(dc, up_, 0, strip.top, half);
  // The lower image sits on the bottom edge but never starts above the middle. In a client 417
  // high, half is 200: an image 150 high starts at 267, and one 300 high starts at 217, squeezed
  // to 200.
  DrawBitmap(dc, down_, 0, std::max<int>(strip.top + half, strip.bottom - down.cy), half);
  // This line fills the two pixels between the top of the strip at 17 and the list at 19.
  dc->FillSolidRect(CRect(kStripWidth, kStripTop, client.right, kStripTop + 2), line_);
}

// The caller must have put the condition at the same index in list_. The status column starts
// empty, also after a move, until UpdateStatus fills it.
void CLeaveReserveView::InsertRow(int at, const AutoReserveCondition& c, bool select) {
  if (!m_List.m_hWnd) return;
  const int row = m_List.InsertItem(at, ConditionKindLabel(c.type));
  m_List.SetItemText(row, 1, ConditionDisplayText(c));
  m_List.SetItemData(row, DWORD_PTR(c.type | 0x80000000u));
  if (select) Select(row);
}

void CLeaveReserveView::Select(int row) {
  if (!m_List.m_hWnd || row < 0) return;
  // The list is single-selection, so selecting this row also clears the previous one.
  m_List.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_List.EnsureVisible(row, FALSE);
}

int CLeaveReserveView::SelectedRow() const { return m_List.m_hWnd ? m_List.GetNextItem(-1, LVNI_SELECTED) : -1; }

bool CLeaveReserveView::AddCondition(DWORD type, const std::string& text, const std::vector<std::string>& words,
                                     bool select) {
  if (!list_.Add(type, text, words)) return false;
  // list_ already holds the new condition at its end, so the new row's index is the size less one.
  InsertRow(static_cast<int>(list_.size()) - 1, list_.conditions().back(), select);
  return true;
}

int CLeaveReserveView::MoveConditionUp() {
  const int i = SelectedRow();
  // The index goes in unchecked: MoveUp has to refuse both -1 and the top row, because i - 1 is
  // used as an index below.
  if (!list_.MoveUp(i)) return 0;
  m_List.DeleteItem(i);
  InsertRow(i - 1, list_.conditions()[std::size_t(i - 1)], true);
  return 1;
}

int CLeaveReserveView::MoveConditionDown() {
  const int i = SelectedRow();
  if (!list_.MoveDown(i)) return 0;
  m_List.DeleteItem(i);
  // After the delete the rows below have moved up by one, so i + 1 is the place behind the former
  // neighbour: row 0 of three comes back as row 1.
  InsertRow(i + 1, list_.conditions()[std::size_t(i + 1)], true);
  return 1;
}

int CLeaveReserveView::DeleteCondition() {
  const int i = SelectedRow();
  if (!list_.Delete(i)) return 0;
  m_List.DeleteItem(i);
  // Selection returns to the first row, not to the neighbour of the deleted one.
  if (m_List.GetItemCount() > 0) Select(0);
  return 1;
}

int CLeaveReserveView::EditConditionWords() {
  const int i = SelectedRow();
  if (i < 0 || i >= static_cast<int>(list_.size())) return 0;
  const AutoReserveCondition& c = list_.conditions()[std::size_t(i)];
  CKeywordNarrowDlg dlg(c.text, c.words, this);
  // The order matters: SetWords runs only after OK, so cancelling leaves the stored words as they
  // were.
  if (dlg.DoModal() != IDOK || !list_.SetWords(i, dlg.words())) return 0;
  // The condition is fetched again so that the row shows the words as stored.
  m_List.SetItemText(i, 1, ConditionDisplayText(list_.conditions()[std::size_t(i)]));
  return 1;
}

void CLeaveReserveView::MarkNoProgramme(const AutoMatchResult& result) {
  // The qualifier is needed, since the member function of the same name would hide the free one.
  // The rows do not change until the next UpdateStatus.
  guide::MarkNoProgramme(list_.mutableConditions(), result);
}

void CLeaveReserveView::UpdateStatus(const std::function<bool(int)>& reserved) {
  if (!m_List.m_hWnd) return;
  // The loop stops at the shorter of the two lists. An empty `reserved` counts as false for every
  // condition.
  for (std::size_t i = 0; i < list_.size() && int(i) < m_List.GetItemCount(); ++i)
    m_List.SetItemText(int(i), 2, AutoConditionStatus(list_.conditions()[i], reserved && reserved(int(i))));
}
