/*
 * Combines the mode buttons, keyword combo, word edit and genre tree into one condition word,
 * m_ListStatus, and a text to match programmes against. User actions arrive in ChangeMode or
 * Refresh; Refresh rebuilds the word with BuildCondition, updates the result list view and shows
 * the current mode's control. OnInitialUpdate restores the mode and genre from the stored word,
 * with m_Updating set so that half-filled controls cannot overwrite it. m_Initialized holds back
 * mode changes, layout and saving until the controls are attached.
 */
#include "app/screens/guide/views/list_ctrl_view.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "app/common/kit/lists/focus_by_arrow.h"
#include "app/screens/guide/model/condition_rule.h"
#include "app/screens/guide/views/guide_host.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/common/kit/lists/list_skin.h"
#include "app/common/kit/lists/list_templates.h"
#include "app/common/settings/settings_readers.h"
#include "platform/controls/theme.h"
#include "platform/ui/scroll_bar.h"

IMPLEMENT_DYNCREATE(CListCtrlView, CFormView)

namespace {

// The search result list is a view of the guide, built on this pane; it is found by its class.
constexpr const char* kResultListClass = "CReserveListView";

// Climbs the runtime class chain by name, so a class derived from the named one matches too, and
// this code needs no declaration of it.
bool IsOfClassNamed(const CObject* o, const char* name) {
  for (const CRuntimeClass* c = o->GetRuntimeClass(); c; c = c->m_pBaseClass)
    if (std::strcmp(c->m_lpszClassName, name) == 0) return true;
  return false;
}

// Modes are numbered 0, 1, 2 and 4. Any other number gives no bit, which leaves a condition word
// with just its genre code.
DWORD ModeBit(int mode) {
  switch (mode) {
    case 0: return CListCtrlView::kModeTeletext;
    case 1: return CListCtrlView::kModeWord;
    case 2: return CListCtrlView::kModeGenre;
    case 4: return CListCtrlView::kModeFreeText;
    default: return 0;
  }
}

}  // namespace

CListCtrlView::CListCtrlView() : CFormView(kit::kListCtrlViewTemplate) {
  kit::JoinListTemplates();
  COLORREF background[2] = {RGB(255, 255, 255), RGB(255, 255, 255)};
  kit::GetBackgroundColors(background);
  COLORREF epg[5] = {m_EpgColor, 0, 0, 0, 0};
  kit::GetEpgColors(epg);
  m_EpgColor = epg[0];
  m_BackBrush.CreateSolidBrush(background[1]);
  m_EpgBrush.CreateSolidBrush(m_EpgColor);
  // The stored word holds both the mode bit and the genre code; OnInitialUpdate reads the mode
  // from it and FillLists the tree item.
  m_ListStatus = settings::GetRegDword(nullptr, settings::kSection, settings::SettingNames[settings::sn::m_ListStatus], kModeGenre);
  m_KeyWord = settings::GetRegString(nullptr, settings::kSection, settings::SettingNames[settings::sn::m_KeyWord2], "");
  MapCommand(kit::IDC_MODE_T, &CListCtrlView::OnModeT);
  MapCommand(kit::IDC_MODE_K, &CListCtrlView::OnModeK);
  MapCommand(kit::IDC_MODE_G, &CListCtrlView::OnModeG);
  MapCommand(kit::IDC_MODE_W, &CListCtrlView::OnModeW);
  // This is where the command posted by OnKeywordChosen arrives, once the combo box holds the new
  // text.
  MapCommand(kit::IDC_KEYWORD_COMBO, [this] { Refresh(); });
  MapControl(CBN_SELENDOK, kit::IDC_KEYWORD_COMBO, &CListCtrlView::OnKeywordChosen);
  MapControl(EN_CHANGE, kit::IDC_WORD_EDIT, &CListCtrlView::OnWordChanged);
  MapNotify(TVN_SELCHANGED, kit::IDC_GENRE_TREE, &CListCtrlView::OnTreeSelChanged);
  MapMessage(WM_APP_CHILD_FOCUS, &CListCtrlView::OnChildFocus);
}

CListCtrlView::~CListCtrlView() = default;

// --- matching -----------------------------------------------------------------------------------

BOOL CListCtrlView::MatchItem(const guide::CEpgProgram& program) const {
  // Only modes 1 and 4 carry a text; the teletext and genre modes match with an empty one.
  const std::string& text = m_Mode == 1 ? m_KeyWord : m_Mode == 4 ? m_Word : std::string();
  return MatchCondition(program, m_ListStatus, text);
}

BOOL CListCtrlView::MatchCondition(const guide::CEpgProgram& program, DWORD condition, const std::string& text) {
  return guide::MeetsCondition(program, condition, text);
}

// Reads the texts into the members, then joins the selected item's genre code and the mode bit.
// Item data 0x4231 gives 0x14231 in genre mode and 0x104231 in free text mode: the code is kept in
// every mode, so it is still there on return to the tree. With no item selected the code is 0.
void CListCtrlView::BuildCondition() {
  UpdateData(TRUE);
  DWORD code = 0;
  if (m_Tree.m_hWnd)
    if (HTREEITEM item = m_Tree.GetSelectedItem()) code = DWORD(m_Tree.GetItemData(item)) & kGenreMask;
  m_ListStatus = code | ModeBit(m_Mode);
  // The current mode's button shows its second image set.
  for (int mode : {0, 1, 2, 4}) {
    // ModeButton answers null for unknown modes, but the four numbers listed here each have a
    // button.
    CFocusReportButton* b = ModeButton(mode);
    b->m_Mode = mode == m_Mode ? 1 : 0;
    if (b->m_hWnd) b->Invalidate();
  }
}

void CListCtrlView::DoDataExchange(CDataExchange* dx) {
  if (m_Combo.m_hWnd) DDX_Text(dx, kit::IDC_KEYWORD_COMBO, m_KeyWord);
  if (m_Edit.m_hWnd) DDX_Text(dx, kit::IDC_WORD_EDIT, m_Word);
}

// --- lists --------------------------------------------------------------------------------------

HTREEITEM CListCtrlView::FillLists() {
  auto* doc = dynamic_cast<CTarvoEPGDoc*>(GetDocument());
  if (!m_Combo.m_hWnd || !m_Tree.m_hWnd) return nullptr;
  m_Combo.ResetContent();
  m_Tree.DeleteAllItems();
  if (!doc) return nullptr;
  const guide::CEpgTable& table = doc->m_EpgTable;
  for (const std::string& word : table.keywords) m_Combo.AddString(word);
  // A keyword missing from the list gives -1, which leaves the combo box without a selection.
  m_Combo.SetCurSel(m_Combo.FindStringExact(-1, m_KeyWord));
  HTREEITEM top = nullptr, found = nullptr;
  const DWORD wanted = m_ListStatus & kGenreMask;
  // GetNextGenre moves `pos` on; a position of 0 ends the loop.
  for (std::size_t pos = table.GetFirstGenrePosition(); pos;) {
    const guide::CEpgGenre genre = table.GetNextGenre(pos);
    HTREEITEM item;
    // A code whose low byte is '*' (0x2A) opens a new root item, and the codes after it become its
    // children: 0x422A starts a branch, 0x4231 goes under it. The first genre is made a root
    // whatever its code, so `top` is set before any child needs it.
    if ((genre.code & 0xFF) == '*' || !top) item = top = m_Tree.InsertItem(genre.name, TVI_ROOT, TVI_LAST);
    else item = m_Tree.InsertItem(genre.name, top, TVI_LAST);
    m_Tree.SetItemData(item, genre.code);
    // When several genres share the wanted code, the first one is kept.
    if (!found && genre.code == wanted) found = item;
  }
  return found;
}

// --- condition changes --------------------------------------------------------------------------

void CListCtrlView::Refresh() {
  // During set-up the word must stay as loaded from the settings, because the tree has no
  // selection to rebuild it from yet. Only the controls are shown and hidden then.
  if (!m_Updating) {
    BuildCondition();
    if (CDocument* doc = GetDocument())
      for (CView* v : doc->Views())
        if (IsOfClassNamed(v, kResultListClass)) {
          // BuildCondition has to come first, since the result list may ask this pane for its
          // condition while updating. Only the first matching view is told.
          v->OnUpdate(this, 0, nullptr);
          break;
        }
  }
  ShowModeControls();
}

void CListCtrlView::ShowModeControls() {
  // Mode 0 has no entry, so the teletext mode hides all three controls.
  const std::pair<CWnd*, int> controls[] = {{&m_Combo, 1}, {&m_Edit, 4}, {&m_Tree, 2}};
  for (const auto& [control, mode] : controls) {
    if (!control->m_hWnd) continue;
    control->ShowWindow(mode == m_Mode ? SW_SHOW : SW_HIDE);
    // Typing or choosing an item keeps the focus in the control this way. After a mode change,
    // ChangeMode moves it on to the mode button.
    if (mode == m_Mode) control->SetFocus();
  }
  Invalidate(TRUE);
}

void CListCtrlView::ChangeMode(int mode) {
  // Button commands and focus reports that come before the set-up is done are dropped.
  if (!m_Initialized) return;
  // Set-up calls this with the mode already in m_Mode, so the same mode must get through while
  // m_Updating is set; otherwise nothing would be enabled or shown.
  if (!m_Updating && m_Mode == mode) return;
  // The focus this change gives its button reports back here: that report is this change.
  if (changingMode_) return;
  // The flag must be up before Refresh and SetFocus, both of which move the focus. During set-up
  // the same-mode test above does not stop a report.
  changingMode_ = true;
  m_Mode = mode;
  m_Tree.EnableWindow(mode == 2);
  m_Combo.EnableWindow(mode == 1);
  m_Edit.EnableWindow(mode == 4);
  Refresh();
  // This comes after Refresh, which puts the focus in the mode's own control.
  if (CFocusReportButton* b = ModeButton(mode)) b->SetFocus();
  changingMode_ = false;
}

LRESULT CListCtrlView::OnChildFocus(WPARAM, LPARAM index) {
  // The index is the m_ReportIndex given to the button in OnInitialUpdate, which equals its mode
  // number; 3 belongs to no mode.
  if (index == 0 || index == 1 || index == 2 || index == 4) ChangeMode(int(index));
  return 0;
}

void CListCtrlView::OnKeywordChosen() {
  // The box commits the chosen text after this notice: read it on the posted command.
  PostMessage(WM_COMMAND, MAKELONG(kit::IDC_KEYWORD_COMBO, 0), 0);
}

CFocusReportButton* CListCtrlView::ModeButton(int mode) {
  switch (mode) {
    case 0: return &m_ModeT;
    case 1: return &m_ModeK;
    case 2: return &m_ModeG;
    case 4: return &m_ModeW;
    default: return nullptr;
  }
}

bool CListCtrlView::ButtonHasFocus() const {
  // GetFocus can answer null, and so can the handle of a button without a window; the null test
  // below keeps these two from counting as a match.
  HWND focus = ::GetFocus();
  for (const CFocusReportButton* b : {&m_ModeT, &m_ModeK, &m_ModeG, &m_ModeW})
    if (focus && b->m_hWnd == focus) return true;
  return false;
}

BOOL CListCtrlView::PreTranslateMessage(MSG* msg) {
  const bool onButton = ButtonHasFocus();
  if (onButton && msg->wParam == VK_RIGHT && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)) {
    // The first key-down moves the focus; repeats and the key-up are swallowed.
    if (msg->message == WM_KEYDOWN && !(msg->lParam & (1 << 30))) ::MoveFocusByArrow(VK_RIGHT);
    return TRUE;
  }
  // In keyword mode, Return on a mode button repeats the search. The message is not swallowed and
  // still goes to the base class.
  if (onButton && m_Mode == 1 && msg->wParam == VK_RETURN && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP))
    Refresh();
  return CFormView::PreTranslateMessage(msg);
}

// --- set-up -------------------------------------------------------------------------------------

int CListCtrlView::OnCreate(CREATESTRUCT* cs) {
  const int r = CFormView::OnCreate(cs);
  if (r == -1) return r;
  const SIZE g = kit::BitmapSize(SkinBitmap("MODE_G_U"));
  CRect w;
  GetWindowRect(&w);
  // The width fits two buttons side by side plus 39 pixels: a bitmap 60 wide gives 159. The height
  // stays, and SWP_NOMOVE makes the zero position meaningless.
  SetWindowPos(nullptr, 0, 0, 2 * g.cx + 39, w.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return r;
}

void CListCtrlView::OnInitialUpdate() {
  // The controls are attached first, because everything below, and the data exchange, works only
  // on members that have a window.
  m_Edit.SubclassDlgItem(kit::IDC_WORD_EDIT, this);
  m_Tree.SubclassDlgItem(kit::IDC_GENRE_TREE, this);
  m_Combo.SubclassDlgItem(kit::IDC_KEYWORD_COMBO, this);
  m_Edit.LimitText(kWordLimit);
  struct ModeButtonSetup {
    CFocusReportButton* button;
    int id, reportIndex;
    UINT caption;  // 0: none
  };
  const ModeButtonSetup buttons[] = {{&m_ModeT, kit::IDC_MODE_T, 0, 6400},
                                     {&m_ModeK, kit::IDC_MODE_K, 1, 6401},
                                     {&m_ModeG, kit::IDC_MODE_G, 2, 6402},
                                     {&m_ModeW, kit::IDC_MODE_W, 4, 0}};
  for (const auto& b : buttons) {
    b.button->SubclassSkin(b.id, this);
    b.button->SetHover(TRUE);
    if (b.caption) b.button->SetWindowText(fw::LoadString(b.caption));
    // OnChildFocus takes this index as the mode number, so the two must stay equal.
    b.button->m_ReportIndex = b.reportIndex;
    b.button->m_GroupId = 1;
    // All four lose their tab stop here; the restored mode's button gets it back below, so Tab
    // enters the group at that button.
    b.button->ModifyStyle(WS_TABSTOP, 0);
  }
  // The focus ring: T, K, W, G.
  m_ModeT.SetGroupList(&m_ModeK);
  m_ModeK.SetGroupList(&m_ModeW);
  m_ModeW.SetGroupList(&m_ModeG);
  m_ModeG.SetGroupList(&m_ModeT);
  // From here until the lists are filled and the mode is set, Refresh leaves m_ListStatus alone.
  m_Updating = true;
  // The mask drops the genre code. A word with no mode bit, or with more than one, matches no case
  // and leaves m_Mode as it was.
  switch (m_ListStatus & (kModeTeletext | kModeWord | kModeGenre | kModeFreeText)) {
    case kModeTeletext: m_Mode = 0; break;
    case kModeWord: m_Mode = 1; break;
    case kModeGenre: m_Mode = 2; break;
    case kModeFreeText: m_Mode = 4; break;
    default: break;
  }
  if (ModeBit(m_Mode) & m_ListStatus)
    if (CFocusReportButton* b = ModeButton(m_Mode)) b->ModifyStyle(0, WS_TABSTOP);
  CFormView::OnInitialUpdate();
  m_Tree.SetBkColor(RGB(255, 255, 255));
  // FillLists looks for the genre code of the stored word, so it must run before anything rebuilds
  // that word.
  HTREEITEM select = FillLists();
  m_Initialized = true;
  ChangeMode(m_Mode);
  m_Updating = false;
  // Selected only after m_Updating is cleared, so that the tree's change notice runs a full
  // Refresh and the result list follows the restored condition.
  m_Tree.SelectItem(select);
  Layout();
}

void CListCtrlView::RebuildTree() {
  if (!m_hWnd) return;
  FillLists();
  // The item FillLists found for the old genre is not used. Selecting another one sends the change
  // notice, which rebuilds the condition.
  if (HTREEITEM first = m_Tree.GetFirstVisibleItem()) m_Tree.SelectItem(first);
}

void CListCtrlView::OnDestroy() {
  // A pane that never finished its set-up must not overwrite the stored settings. The controls are
  // read before the base class handles the destruction; the free text in m_Word is not saved.
  if (m_Initialized) {
    BuildCondition();
    settings::WriteUserDword(settings::kSection, settings::SettingNames[settings::sn::m_ListStatus], m_ListStatus);
    settings::WriteUserString(settings::kSection, settings::SettingNames[settings::sn::m_KeyWord2], m_KeyWord);
  }
  CFormView::OnDestroy();
}

// --- layout and painting ------------------------------------------------------------------------

void CListCtrlView::OnSize(UINT type, int cx, int cy) {
  CFormView::OnSize(type, cx, cy);
  // Sizes can arrive while the window is being created, before the controls are attached.
  if (m_Initialized) Layout();
}

// Everything is placed from the size of one button bitmap. With 60 x 20 the buttons stand at
// (0,2), (64,2), (0,24) and (64,24), the tree starts at y = 50 with its right edge at 124, and the
// text controls lie at y = 82, 106 wide. The tree ends 12 pixels above the client's bottom.
void CListCtrlView::Layout() {
  const SIZE g = kit::BitmapSize(SkinBitmap("MODE_G_U"));
  const int w = g.cx, h = g.cy;
  const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  m_ModeT.SetWindowPos(nullptr, 0, 2, 0, 0, keep);
  m_ModeK.SetWindowPos(nullptr, w + 4, 2, 0, 0, keep);
  m_ModeW.SetWindowPos(nullptr, 0, h + 4, 0, 0, keep);
  m_ModeG.SetWindowPos(nullptr, w + 4, h + 4, 0, 0, keep);
  const int y = 2 * h + 10;
  // Both controls share one place, as at most one of them is shown at a time; each keeps its own
  // height.
  for (CWnd* control : {static_cast<CWnd*>(&m_Combo), static_cast<CWnd*>(&m_Edit)}) {
    CRect r;
    control->GetWindowRect(&r);
    control->SetWindowPos(nullptr, 9, y + 32, 2 * w - 14, r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  CRect client;
  GetClientRect(&client);
  m_Tree.SetWindowPos(nullptr, client.left, y, 2 * w + 4 - client.left, client.bottom - 12 - y,
                      SWP_NOZORDER | SWP_NOACTIVATE);
  ShowScrollBar(m_hWnd, SB_HORZ, FALSE);
}

const CBitmap& CListCtrlView::SkinBitmap(const char* name) {
  // The entry is made even when loading fails, so a missing bitmap is looked for once and not at
  // every paint. Map references stay valid as entries are added.
  auto [it, added] = bitmaps_.try_emplace(name);
  if (added) kit::LoadSkinBitmap(it->second, name);
  return it->second;
}

BOOL CListCtrlView::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillRect(client, m_BackBrush);
  return TRUE;
}

void CListCtrlView::OnDraw(CDC* dc) {
  const int h = kit::BitmapSize(SkinBitmap("MODE_G_U")).cy;
  const char* back = (m_ListStatus & kModeTeletext) ? "MODE_T_BACK"
                     : (m_ListStatus & kModeWord)   ? "MODE_K_BACK"
                     : (m_ListStatus & kModeFreeText) ? "MODE_W_BACK"
                                                      : nullptr;
  // In genre mode the tree fills this area, so no background is drawn.
  if ((m_ListStatus & kModeGenre) || !back) return;
  CDC memory;
  memory.CreateCompatibleDC(dc);
  if (const CBitmap& b = SkinBitmap(back); b.m_hObject) {
    const SIZE s = kit::BitmapSize(b);
    CSelectGuard g(memory, b);
    dc->BitBlt(0, 2 * h + 6, s.cx, s.cy, &memory, 0, 0, SRCCOPY);
  }
  // Kept with the window like every skin bitmap: one load, not one per paint.
  const CBitmap& bottom = SkinBitmap("MODE_BACK_BOTTOM");
  if (!bottom.m_hObject) return;
  CRect client;
  GetClientRect(&client);
  const SIZE s = kit::BitmapSize(bottom);
  // The earlier guard ended with its block, so the memory context is free to take this bitmap.
  CSelectGuard g(memory, bottom);
  const int bottomTop = client.bottom - ModeBackBottomGap();
  // The gap between the two bitmaps is filled with the bottom bitmap's top left pixel, which is
  // why that bitmap is selected first. A client 400 high and the default gap of 22 put the lower
  // edge at 378.
  dc->FillSolidRect(CRect(client.left, 2 * h + 38, client.right - 35, bottomTop), memory.GetPixel(0, 0));
  dc->BitBlt(0, bottomTop, s.cx, s.cy, &memory, 0, 0, SRCCOPY);
}

HBRUSH CListCtrlView::OnCtlColor(CDC* dc, CWnd* wnd, UINT type) {
  // Set on each colour request, because enabling or disabling the tree on a mode change also
  // changes its background.
  if (m_Tree.m_hWnd) m_Tree.SetBkColor(m_Tree.IsWindowEnabled() ? m_EpgColor : ctl::theme::kFace);
  switch (type) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      dc->SetBkMode(OPAQUE);
      // The text background and the brush share one colour, so no boxes show behind the letters.
      dc->SetBkColor(m_EpgColor);
      return m_EpgBrush;
    case WM_CTLCOLORDLG: return m_BackBrush;
    default: return CFormView::OnCtlColor(dc, wnd, type);
  }
}
