/*
 * Runs the child window that shows either the reservation lists or one of the channel, chapter and
 * library pages, as face_ and the screen mode decide. The rows belong to a ReservationBook, which
 * has this window as its host and reports changes through rowsChanged, whereupon FillLists writes
 * the three lists anew. Button commands collect the selected rows, hand them to the book or a
 * modal dialog, and then restore the focus. Timers drive the regular refresh, the memo popups and
 * the polling of the DVD check. The hooks and the recorder must be set before Create, and the page
 * makers too if their pages are wanted.
 */
#include "app/screens/guide/reserve/reserved_list_wnd.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/screens/guide/reserve/channel_page.h"
#include "app/screens/guide/reserve/memo_notice_dlg.h"
#include "app/screens/guide/reserve/memo_popup_wnd.h"
#include "app/screens/guide/reserve/reserve_record_dlg.h"
#include "app/screens/guide/views/epg_bars.h"
#include "app/common/app/skin_binding.h"
#include "app/common/kit/lists/list_skin.h"
#include "app/common/settings/settings_readers.h"
#include "platform/base/time.h"
#include "platform/controls/controls.h"
#include "platform/controls/icon.h"
#include "platform/framework/message_box.h"
#include "platform/framework/window_class.h"
#include "platform/ui/window.h"

using namespace guide;


namespace {

// MakeChildren reads these makers once, so one set later has no effect on a window already made. A
// maker left unset just means that its page does not exist, which is why the page pointers are
// tested before use.
guide::ChannelPageMaker gChannelPageMaker = nullptr;
guide::ChapterPageMaker gChapterPageMaker = nullptr;
guide::LibraryPageMaker gLibraryPageMaker;

constexpr const char* kClassName = "TarvoReservedList";
// The column index ties together the headings, both width tables, the texts in
// ReservationRow::columns and the names of the stored widths. Moving a column means changing all
// of them, and widths already stored would then apply to the wrong column.
constexpr int kColumns = 13;
const char* const kHeadings[kColumns] = {"タイトル名", "開始日", "開始時刻", "終了時刻", "容量",
                                         "状態",       "チャンネル", "TV",     "周期",     "更新",
                                         "保存先/画質", "フォルダ指定", "有効期限"};
// Counted in widths of the letter "W": where that is 8 pixels, the title column gets 12 * 8 = 96.
const int kDefaultWs[kColumns] = {12, 8, 5, 5, 5, 4, 10, 6, 6, 6, 15, 10, 6};

// A width in runs of "W" can be narrower than a heading in kana ("チャンネル"): a column is at
// least as wide as its heading with the header's margins.
constexpr int kHeadingMargins = 14;
int WideEnoughForHeading(CReportListCtrl& list, int column, int width) {
  return std::max(width, list.GetStringWidth(kHeadings[column]) + kHeadingMargins);
}

// `base` is the common start of the picture names; Name adds the letter of the face, as in
// "EDIT_BTN_" + "U".
struct ButtonFace {
  UINT id;
  const char* text;
  const char* base;
};
// The position here is the index into buttons_, which the layout and show code use as bare
// numbers: 0 Delete, 1 Edit, 2 Memo, 3 Change, 4 Reserve.
const ButtonFace kButtons[5] = {{CReservedListWnd::kIdDelete, "Delete", "CANCEL_BTN_"},
                                {CReservedListWnd::kIdEdit, "Edit", "EDIT_BTN_"},
                                {CReservedListWnd::kIdMemo, "Memo", "MEMO_BTN_"},
                                {CReservedListWnd::kIdChange, "Change", "CHANGE_BTN_"},
                                {CReservedListWnd::kIdReserve, "Reserve", "RESERVE_BTN_"}};
// Index 0 is all, 1 manual and 2 automatic. The same numbering holds for kListIds, lists_, tabs_
// and selectedTab_, so these must be reordered together.
const ButtonFace kTabs[3] = {{CReservedListWnd::kIdAllTab, "AllReserve", "RSV_ALL_LIST_"},
                             {CReservedListWnd::kIdManualTab, "ManualReserve", "RSV_MANUAL_LIST_"},
                             {CReservedListWnd::kIdAutoTab, "AutoReserve", "RSV_AUTO_LIST_"}};
const UINT kListIds[3] = {CReservedListWnd::kIdAllList, CReservedListWnd::kIdManualList,
                          CReservedListWnd::kIdAutoList};
// The rows' pictures, from the program's resources: an automatic reservation and any other.
constexpr WORD kAutoRowIcon = 694, kRowIcon = 695;

std::string Name(const char* base, const char* face) { return std::string(base) + face; }

// Used for both reading and writing the widths, so the two cannot drift apart: column 0 is
// "m_ResvColWidth0", column 12 "m_ResvColWidth12".
std::string WidthName(int column) {
  char name[32];
  std::snprintf(name, sizeof name, "m_ResvColWidth%d", column);
  return name;
}

}  // namespace

void guide::SetChannelPageMaker(ChannelPageMaker maker) { gChannelPageMaker = maker; }
void guide::SetChapterPageMaker(ChapterPageMaker maker) { gChapterPageMaker = maker; }
void guide::SetLibraryPageMaker(LibraryPageMaker maker) { gLibraryPageMaker = std::move(maker); }

CReservedListWnd::CReservedListWnd() {
  MapCommand(kIdDelete, &CReservedListWnd::OnDelete);
  MapCommand(kIdEdit, &CReservedListWnd::OnEdit);
  MapCommand(kIdMemo, &CReservedListWnd::OnMemo);
  MapCommand(kIdReserve, &CReservedListWnd::OnReserve);
  MapCommand(kIdChange, &CReservedListWnd::OnChange);
  MapCommand(kIdEpgLoader, &CReservedListWnd::OnEpgLoader);
  MapCommand(kIdSelectAll, &CReservedListWnd::OnSelectAll);
  // One handler serves the three tabs, so the automatic tab's id has to lie between these two for
  // the range to reach it.
  MapCommandRange(kIdManualTab, kIdAllTab, &CReservedListWnd::OnTab);
  for (UINT id : kListIds) MapNotify(NM_DBLCLK, id, &CReservedListWnd::OnListDblClk);
  MapMessage(WM_APP_SHOW_RESERVATIONS, &CReservedListWnd::OnShowReservations);
  MapMessage(WM_IME_SETCONTEXT, &CReservedListWnd::OnImeSetContext);
}

CReservedListWnd::~CReservedListWnd() = default;

// Both colour functions are optional in a skin. Without the first the background stays white, and
// without the second headingLine_ keeps the value it had.
void CReservedListWnd::ReadColours() {
  COLORREF back = RGB(255, 255, 255);
  const shell::SkinFunctions& skin = shell::BoundSkin();
  if (skin.pfnGetTarvoColorForBackground) skin.pfnGetTarvoColorForBackground(nullptr, &back, nullptr);
  if (skin.pfnGetTarvoColorForList) skin.pfnGetTarvoColorForList(nullptr, nullptr, nullptr, nullptr, &headingLine_, nullptr);
  background_.CreateSolidBrush(back);
}

BOOL CReservedListWnd::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  // The later code calls the hooks and dereferences recorder_ without testing them, so an
  // incomplete setup is turned away before any window exists.
  if (!hooks_.Complete() || !recorder_) return FALSE;
  ReadColours();
  fw::RegisterWindowClass(kClassName);
  if (!CreateEx(0, kClassName, "", (style & 0x3D30FFFF) | WS_CHILD | WS_CLIPCHILDREN, r, parent, id)) return FALSE;
  // The children are made once the window is there: a control made with the plain call while
  // the framework is still attaching this window would be taken for it.
  MakeChildren();
  // OnSize lays out nothing until book_ exists, so size messages that arrive during creation are
  // without effect. This call does the first real layout.
  RECT client;
  GetClientRect(&client);
  OnSize(SIZE_RESTORED, client.right, client.bottom);
  return TRUE;
}

int CReservedListWnd::OnCreate(CREATESTRUCT* cs) { return CWnd::OnCreate(cs); }

// Makes the controls, columns and row pictures first, then the book and its first rows, since
// FillLists needs lists with columns to write into. The timers and pages follow, and everything is
// left hidden until ShowListPageForMode or OnShowReservations picks a face.
void CReservedListWnd::MakeChildren() {
  const shell::SkinFunctions& skin = shell::BoundSkin();
  const bool flat = skin.pfnIsFlatScroll && skin.pfnIsFlatScroll(nullptr);
  for (int i = 0; i < 3; ++i) {
    ::CreateWindowEx(0, WC_LISTVIEW, "",
                     WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0, 0,
                     0, 0, m_hWnd, kListIds[i], nullptr);
    lists_[i].m_FlatScroll = flat;
    // The list is created as a plain list view and then attached to its CReportListCtrl by id, so
    // the creation above must come first.
    lists_[i].SubclassList(kListIds[i], this);
    lists_[i].SetDrawFlags(CReportListCtrl::kNoFocusRect);
    lists_[i].SetExtendedStyle(LVS_EX_FULLROWSELECT | (flat ? LVS_EX_FLATSB : 0));
  }
  const RECT none{0, 0, 0, 0};
  for (int i = 0; i < 5; ++i) {
    const ButtonFace& b = kButtons[i];
    buttons_[i].Create(b.text, WS_CHILD | WS_TABSTOP | BS_OWNERDRAW, none, this, b.id);
    buttons_[i].SetImages(Name(b.base, "U").c_str(), Name(b.base, "D").c_str(), Name(b.base, "F").c_str(),
                          Name(b.base, "F").c_str());
    // The buttons are created with an empty rectangle. OnSize later gives these a fixed size, but
    // for the tabs it keeps the size taken from the picture.
    buttons_[i].SizeToImage();
    buttons_[i].SetHover(TRUE);
  }
  buttons_[3].SetImages2("LIST_BTN_U", "LIST_BTN_D", "LIST_BTN_F", "LIST_BTN_X");
  for (int i = 0; i < 3; ++i) {
    const ButtonFace& b = kTabs[i];
    tabs_[i].Create(b.text, WS_CHILD | WS_TABSTOP | BS_OWNERDRAW, none, this, b.id);
    tabs_[i].SetImages(Name(b.base, "U").c_str(), Name(b.base, "D").c_str(), Name(b.base, "F").c_str(),
                       Name(b.base, "X").c_str());
    tabs_[i].SetImages2(Name(b.base, "D").c_str(), Name(b.base, "D").c_str(), Name(b.base, "D").c_str(),
                        Name(b.base, "X").c_str());
    tabs_[i].SizeToImage();
    tabs_[i].SetHover(TRUE);
  }
  tabs_[selectedTab_].m_Mode = 1;

  // Columns: widths in runs of "W" of the list's font, or the user's.
  const int w = std::max(1, lists_[0].GetTextWidth("W"));
  // Remembers the widths the lists start with, so that WidthsToKeep can tell a changed column from
  // an untouched one.
  readWidths_.clear();
  for (int c = 0; c < kColumns; ++c) {
    readWidths_.push_back(settings::GetColumnWidth(WidthName(c), WideEnoughForHeading(lists_[0], c, kDefaultWs[c] * w)));
  }
  for (CListCtrl& list : lists_) {
    for (int c = 0; c < kColumns; ++c) list.InsertColumn(c, kHeadings[c], LVCFMT_CENTER, readWidths_[c]);
  }
  static int programModule;  // any module but none: the program's table is searched first
  auto small = [](WORD id) { return static_cast<HICON>(::LoadImage(&programModule, id, IMAGE_ICON, 16, 16, LR_SHARED)); };
  const HICON autoIcon = small(kAutoRowIcon), icon = small(kRowIcon);
  // Both pictures are needed because rows refer to them by index; if either fails to load, the
  // lists go without pictures.
  if (autoIcon && icon && rowImages_.Create(16, 16, ILC_COLOR8 | ILC_MASK, 2, 1)) {
    // The order of adding sets the index that ReservationRow::image uses: 0 for automatic, 1 for
    // any other.
    rowImages_.Add(autoIcon);
    rowImages_.Add(icon);
    for (CListCtrl& list : lists_) list.SetImageList(rowImages_, LVSIL_SMALL);
  }

  book_ = std::make_unique<ReservationBook>(*this, *recorder_, disks_);
  // Without TV support the book works with no tuners, whatever the recorder reports.
  book_->SetTunerCount(IsTvSupported() ? recorder_->TunerCount() : 0);
  // Set before the first refresh, so that no change of the rows passes without the lists being
  // filled.
  book_->rowsChanged = [this] { FillLists(); };
  book_->capacity().InitialFill(ReadCapacitySettings(*recorder_));
  book_->RefreshReservations();
  book_->FindNextReservations();
  SetTimer(kRefreshTimer, kRefreshMs);
  book_->busy = false;
  ScheduleMemos();
  // The pages' windows are made when they are first shown.
  if (gChannelPageMaker) channelPage_ = gChannelPageMaker(this);
  if (gChapterPageMaker) chapterPage_ = gChapterPageMaker(this);
  if (gLibraryPageMaker) libraryPage_ = gLibraryPageMaker(this);
  HideReservationLists();
}

// Stops the timers and the DVD check first, so that no callback reaches a window half taken down.
void CReservedListWnd::OnDestroy() {
  KillTimer(kRefreshTimer);
  KillTimer(kMemoTimer);
  KillTimer(kDvdTimer);
  if (dvdCheck_) dvdCheck_->Finish();
  // Child windows still exist while their parent handles its destruction, so the column widths can
  // still be read here but not later.
  const std::vector<int> widths = WidthsToKeep();
  for (int c = 0; c < kColumns; ++c) {
    settings::WriteUserDword(settings::kSection, WidthName(c).c_str(), static_cast<DWORD>(widths[c]));
  }
  if (channelPage_ && channelPage_->m_hWnd) channelPage_->DestroyWindow();
  if (chapterPage_ && chapterPage_->m_hWnd) chapterPage_->DestroyWindow();
  if (libraryPage_ && libraryPage_->m_hWnd) libraryPage_->DestroyWindow();
  CWnd::OnDestroy();
}

// Settles on one width per column although three lists may differ. The current list is asked
// first, then the others, and the first width that is above zero and differs from the one read at
// the start wins. If 96 was read, the current list still has 96 and lists_[0] has 120, then 120 is
// kept. A column nobody changed keeps the width that was read.
std::vector<int> CReservedListWnd::WidthsToKeep() const {
  const CListCtrl* order[4] = {&const_cast<CReservedListWnd*>(this)->CurrentList(), &lists_[0], &lists_[1],
                               &lists_[2]};
  std::vector<int> widths = readWidths_;
  for (int c = 0; c < kColumns && c < static_cast<int>(widths.size()); ++c) {
    for (const CListCtrl* list : order) {
      const int width = list->GetColumnWidth(c);
      if (width > 0 && width != readWidths_[c]) {
        widths[c] = width;
        break;
      }
    }
  }
  return widths;
}

// Without TV support there are no tabs, and the list of all reservations is current whatever
// selectedTab_ says.
CListCtrl& CReservedListWnd::CurrentList() {
  if (!IsTvSupported()) return lists_[0];
  return lists_[selectedTab_];
}

bool CReservedListWnd::IsTvSupported() const { return settings::IsTvSupported() != FALSE; }

void CReservedListWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (!book_) return;
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  // A wide layout puts the buttons in one row, a narrow one in two. With cy = 600, the wide list
  // ends at 556 and the row runs from 564 to 588. The narrow list ends at 528, with rows at 536
  // and 564.
  const bool wide = screenWidth > 800 || hooks_.wideLayout();
  const int w = screenWidth <= 800 ? 60 : 80;
  for (CListCtrl& list : lists_) list.MoveWindow(CRect(0, 26, cx - 4, wide ? cy - 44 : cy - 72));
  const int row = wide ? cy - 36 : cy - 64;
  int x = 0;
  // Places a button at x and moves x on by its width and a gap of 8, so 80-pixel buttons start at
  // 0, 88, 176 and so on. The order of the calls is therefore the order on screen, and without
  // Reserve the Memo button starts at 0.
  auto place = [&](CWnd& b, int y) {
    b.MoveWindow(CRect(x, y, x + w, y + 24));
    x += w + 8;
  };
  if (IsTvSupported()) place(buttons_[4], row);
  place(buttons_[2], row);
  if (!wide) x = 0;
  place(buttons_[1], wide ? row : cy - 36);
  place(buttons_[0], wide ? row : cy - 36);
  buttons_[3].MoveWindow(CRect(cx - w - 4, cy - 36, cx - 4, cy - 12));
  const int tabX[3] = {73, 133, 259};
  for (int i = 0; i < 3; ++i) {
    RECT r;
    // The rectangle is in screen coordinates, but only its width and height are used, so it needs
    // no conversion.
    tabs_[i].GetWindowRect(&r);
    tabs_[i].MoveWindow(CRect(tabX[i], 5, tabX[i] + (r.right - r.left), 5 + (r.bottom - r.top)));
  }
  FitListPage();
}

void CReservedListWnd::FitListPage() {
  CListPanelDlg* page = GetListPageForMode();
  if (!page || !page->m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  page->MoveWindow(client);
  // A resize also comes through here while the reservation lists are showing; the test of face_
  // keeps the page hidden then.
  page->ShowWindow(face_ == 0 ? SW_SHOW : SW_HIDE);
}

BOOL CReservedListWnd::OnEraseBkgnd(CDC* dc) {
  RECT r;
  GetClientRect(&r);
  dc->FillRect(r, background_);
  return TRUE;
}

void CReservedListWnd::OnPaint() {
  // Constructed before the early return because it validates the window's update region. Without
  // that, Windows would go on sending WM_PAINT while no heading is wanted.
  CPaintDC dc(this);
  if (!heading_) return;
  RECT r;
  GetClientRect(&r);
  kit::DrawListHeading(dc, "STR_RESERVED_LIST", headingLine_, r.right);
}

// Rebuilds the three lists from the book's rows, which drops any selection. Every row goes into
// the first list, and manual and automatic ones also into their own; a row of another kind appears
// in the first list alone. Each list counts its own insertions, so the book's order is kept:
// manual, automatic, manual gives lists of 3, 2 and 1 rows.
void CReservedListWnd::FillLists() {
  if (!m_hWnd) return;
  for (CListCtrl& list : lists_) list.DeleteAllItems();
  int counts[3] = {0, 0, 0};
  for (const ReservationRow& row : book_->rows()) {
    auto add = [&](int which) {
      CListCtrl& list = lists_[which];
      const int at = list.InsertItem(counts[which]++, row.columns[0]);
      list.SetItemImage(at, row.image);
      for (int c = 1; c < kColumns; ++c) list.SetItemText(at, c, row.columns[c]);
      // SelectedRows reads this value back and passes it to the book along with the texts.
      list.SetItemData(at, static_cast<DWORD_PTR>(row.itemData));
    };
    add(0);
    if (row.kind == ReservationRow::kManual) add(1);
    if (row.kind == ReservationRow::kAutomatic) add(2);
  }
}

void CReservedListWnd::RefreshReservations() { book_->RefreshReservations(); }

void CReservedListWnd::ShowReservationLists() {
  heading_ = true;
  for (int i = 0; i < 4; ++i) buttons_[i].ShowWindow(SW_SHOW);
  if (IsTvSupported()) {
    buttons_[4].ShowWindow(SW_SHOW);
    for (int i = 0; i < 3; ++i) {
      tabs_[i].m_Mode = i == selectedTab_ ? 1 : 0;
      tabs_[i].ShowWindow(SW_SHOW);
      tabs_[i].Invalidate();
    }
    for (int i = 0; i < 3; ++i) lists_[i].ShowWindow(i == selectedTab_ ? SW_SHOW : SW_HIDE);
    // Delete is not offered on the automatic tab. This has to follow the loop above, which shows
    // the first four buttons unconditionally.
    buttons_[0].ShowWindow(selectedTab_ == 2 ? SW_HIDE : SW_SHOW);
  } else {
    lists_[0].ShowWindow(SW_SHOW);
    for (int i = 1; i < 3; ++i) lists_[i].ShowWindow(SW_HIDE);
    for (CBButtonEx2& tab : tabs_) tab.ShowWindow(SW_HIDE);
  }
  Invalidate();
}

void CReservedListWnd::HideReservationLists() {
  heading_ = false;
  for (CListCtrl& list : lists_) list.ShowWindow(SW_HIDE);
  for (CScaledButton& b : buttons_) b.ShowWindow(SW_HIDE);
  for (CBButtonEx2& tab : tabs_) tab.ShowWindow(SW_HIDE);
  Invalidate();
}

// Asks the hook to lay a cover in the background colour over the window, then paints what is
// pending beneath it. Returns true only if the cover is up, which tells ShowListPageForMode
// whether it may hold back drawing.
bool CReservedListWnd::CoverPageSwitch() {
  if (!m_hWnd || !IsWindowVisible()) return false;
  COLORREF colour = RGB(255, 255, 255);
  const shell::SkinFunctions& skin = shell::BoundSkin();
  if (skin.pfnGetTarvoColorForBackground) skin.pfnGetTarvoColorForBackground(nullptr, &colour, nullptr);
  RECT r;
  GetWindowRect(&r);
  if (!hooks_.fadeCover(m_hWnd, r, colour)) return false;
  UpdateWindow();
  return true;
}

void CReservedListWnd::ShowListPageForMode() {
  const int mode = hooks_.screenMode();
  // Nothing to do when this mode's page is already up. Resetting shownPageMode_ to -1 is the way
  // to force the switch, as OnChange does.
  if (mode == shownPageMode_ && shownPageMode_ != -1) return;
  HideReservationLists();
  // Each page's window is made on the first pass and hidden again, so that exactly one face can be
  // shown below. The channel page is also refreshed right after its creation.
  if (channelPage_ && !channelPage_->m_hWnd && channelPage_->Create()) channelPage_->Refresh();
  if (channelPage_ && channelPage_->m_hWnd) channelPage_->ShowWindow(SW_HIDE);
  if (chapterPage_ && !chapterPage_->m_hWnd) chapterPage_->Create();
  if (chapterPage_ && chapterPage_->m_hWnd) chapterPage_->ShowWindow(SW_HIDE);
  if (libraryPage_ && !libraryPage_->m_hWnd) libraryPage_->Create();
  if (libraryPage_ && libraryPage_->m_hWnd) libraryPage_->ShowWindow(SW_HIDE);
  shownPageMode_ = -1;
  const bool covered = CoverPageSwitch();
  // Once the user has opened the reservation lists they stay through changes of mode, until
  // OnChange sets face_ back to 0.
  if (face_ == 1) {
    shownPageMode_ = mode;
    ShowReservationLists();
    return;
  }
  if ((mode == 2 || mode == 3) && chapterPage_ && chapterPage_->m_hWnd) {
    chapterPage_->ShowWindow(SW_SHOW);
    chapterPage_->Refresh();
    FitListPage();
    shownPageMode_ = mode;
    Invalidate();
    return;
  }
  if (mode == 4 && libraryPage_ && libraryPage_->m_hWnd) {
    libraryPage_->ShowWindow(SW_SHOW);
    FitListPage();
    shownPageMode_ = mode;
    Invalidate();
    return;
  }
  // For any other mode, or without a channel page, nothing is shown and shownPageMode_ stays -1,
  // so the next call tries again.
  if ((mode != 0 && mode != 1) || !channelPage_ || !channelPage_->m_hWnd) return;
  // Under the cover the page is put together unseen and shows in one piece.
  if (covered) SendMessage(WM_SETREDRAW, FALSE, 0);
  channelPage_->ShowWindow(SW_SHOW);
  channelPage_->Refresh();
  if (focus_) channelPage_->SetFocus();
  FitListPage();
  shownPageMode_ = mode;
  // Must pair with the earlier switching off, or the window would stop painting. Drawing skipped
  // in between is lost, so the whole window with its children is invalidated afterwards.
  if (covered) SendMessage(WM_SETREDRAW, TRUE, 0);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Modes 0 and 1 belong to the channel page, 2 and 3 to the chapter page, 4 to the library page.
// The result may be null or a page whose window is not made yet, so callers check both.
CListPanelDlg* CReservedListWnd::GetListPageForMode() const {
  const int mode = hooks_.screenMode();
  if (mode == 2 || mode == 3) return chapterPage_.get();
  if (mode == 4) return libraryPage_.get();
  return mode == 0 || mode == 1 ? channelPage_.get() : nullptr;
}

void CReservedListWnd::RefreshChapterList() {
  if (chapterPage_ && chapterPage_->m_hWnd) chapterPage_->Refill();
}

void CReservedListWnd::SelectCurrentChapter() {
  if (chapterPage_ && chapterPage_->m_hWnd) chapterPage_->SelectCurrent();
}

void CReservedListWnd::RebuildChannelList() {
  if (channelPage_) channelPage_->Fill();
}

void CReservedListWnd::CountExternalInputs() {
  if (channelPage_) channelPage_->CountVideoInputs();
}

BOOL CReservedListWnd::RefreshChannelTitles() { return channelPage_ ? channelPage_->UpdateProgrammeTitles() : FALSE; }

void CReservedListWnd::HighlightCurrentSource() {
  if (channelPage_) channelPage_->SelectCurrentSource();
}

// The chapter page's columns are fitted on each call. The channel page and the reservation lists
// are done once, when the channel page's window first exists in mode 0 or 1; channelPageFilled_
// keeps later calls from overwriting widths the user has since dragged.
void CReservedListWnd::FillListPageOnce() {
  const int mode = hooks_.screenMode();
  if ((mode == 2 || mode == 3) && chapterPage_ && chapterPage_->m_hWnd) chapterPage_->FitColumns();
  if ((mode != 0 && mode != 1) || !channelPage_ || !channelPage_->m_hWnd || channelPageFilled_) return;
  channelPage_->FitColumns();
  channelPageFilled_ = true;
  // The reservation lists take the widths that suit the list beside the channel page.
  static const int kWs[kColumns] = {19, 8, 5, 5, 7, 5, 7, 7, 7, 7, 11, 10, 7};
  for (CReportListCtrl& list : lists_)
    for (int c = 0; c < kColumns; ++c)
      list.SetColumnWidth(c, WideEnoughForHeading(list, c, list.GetStringWidth(std::string(std::size_t(kWs[c]), 'W'))));
}

// Returns 1 when the lists were brought up and 0 when the mode, such as 3, does not take them. The
// rows are refreshed before anything is shown, and shownPageMode_ is set so that
// ShowListPageForMode leaves the lists alone while the mode stays the same.
LRESULT CReservedListWnd::OnShowReservations(WPARAM, LPARAM) {
  const int mode = hooks_.screenMode();
  if (mode != 0 && mode != 1 && mode != 2 && mode != 4) return 0;
  if (CListPanelDlg* page = GetListPageForMode(); page && page->m_hWnd) page->ShowWindow(SW_HIDE);
  RefreshReservations();
  CoverPageSwitch();
  face_ = 1;
  shownPageMode_ = mode;
  ShowReservationLists();
  return 1;
}

void CReservedListWnd::OnChange() {
  face_ = 0;
  shownPageMode_ = -1;
  ShowListPageForMode();
}

void CReservedListWnd::OnTab(UINT id) {
  const int tab = id == kIdAllTab ? 0 : id == kIdManualTab ? 1 : 2;
  if (tab == selectedTab_) return;
  // CurrentList goes by selectedTab_, so the old list must be fetched and its selection cleared
  // before the tab changes.
  CListCtrl& old = CurrentList();
  for (int i = 0; i < old.GetItemCount(); ++i) old.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  selectedTab_ = tab;
  for (int i = 0; i < 3; ++i) {
    lists_[i].ShowWindow(i == tab ? SW_SHOW : SW_HIDE);
    tabs_[i].m_Mode = i == tab ? 1 : 0;
    tabs_[i].Invalidate();
  }
  buttons_[0].ShowWindow(tab == 2 ? SW_HIDE : SW_SHOW);
  lists_[tab].SetFocus();
}

std::vector<SelectedRow> CReservedListWnd::SelectedRows() const {
  std::vector<SelectedRow> rows;
  const CListCtrl& list = const_cast<CReservedListWnd*>(this)->CurrentList();
  for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED)) {
    // The item data is cut to 32 bits and widened with its sign, so a stored 0xFFFFFFFF comes back
    // as -1 in a 64-bit program too.
    rows.push_back({list.GetItemText(i, 0), list.GetItemText(i, 1), list.GetItemText(i, 2),
                    static_cast<LPARAM>(static_cast<std::int32_t>(list.GetItemData(i)))});
  }
  return rows;
}

void CReservedListWnd::OnDelete() {
  // The focus is noted because a dialog or message may take it, and restored only if that window
  // still exists.
  HWND focus = ::GetFocus();
  book_->DeleteRows(SelectedRows());
  if (::IsWindow(focus)) ::SetFocus(focus);
}

void CReservedListWnd::OnEdit() {
  HWND focus = ::GetFocus();
  const auto rows = SelectedRows();
  if (rows.empty()) return;
  // Held until the dialog closes, because both dialogs are given a pointer into this record.
  const ReservationPtr edited = book_->ReservationToEdit(rows);
  if (edited) {
    if (IsMemo(edited->rec())) {
      CMemoNoticeDlg dlg(*book_, &edited->rec(), this);
      book_->busy = true;
      const bool ok = dlg.DoModal() == IDOK;
      book_->busy = false;
      // MemoStore only stores, so the rows are refreshed here. ReserveStore refreshes by itself
      // after storing a recording.
      if (ok) RefreshReservations();
    } else {
      const ReserveRequest request = RequestFromReservation(edited->rec());
      OpenReserveDialog(&request, &edited->rec(), nullptr);
    }
  }
  if (::IsWindow(focus)) ::SetFocus(focus);
}

void CReservedListWnd::OnMemo() {
  HWND focus = ::GetFocus();
  CMemoNoticeDlg dlg(*book_, nullptr, this);
  book_->busy = true;
  const bool ok = dlg.DoModal() == IDOK;
  book_->busy = false;
  if (ok) RefreshReservations();
  // The new memo may be due before the one the timer is set for.
  ScheduleMemos();
  if (::IsWindow(focus)) ::SetFocus(focus);
}

void CReservedListWnd::OnReserve() {
  HWND focus = ::GetFocus();
  hooks_.reserveSelectedProgramme();
  if (::IsWindow(focus)) ::SetFocus(focus);
}

void CReservedListWnd::OnListDblClk(NMHDR*, LRESULT*) { OnEdit(); }

// The guide's button bar starts the loader the same way.
void CReservedListWnd::OnEpgLoader() { guideview::StartEpgLoaderProgram(this); }

// Selects in the hidden lists as well, though SelectedRows reads only the current one.
void CReservedListWnd::OnSelectAll() {
  for (CListCtrl& list : lists_) {
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
  }
}

// Passes on 0 for wParam whatever came in, which tells the default handling that the window is
// inactive for the input method.
LRESULT CReservedListWnd::OnImeSetContext(WPARAM, LPARAM lp) { return DefWindowProc(WM_IME_SETCONTEXT, 0, lp); }

void CReservedListWnd::OnSetFocus(CWnd* old) {
  // ShowListPageForMode uses this to hand the focus on to the channel page when that page is
  // brought up.
  focus_ = true;
  CWnd::OnSetFocus(old);
}

void CReservedListWnd::OnKillFocus(CWnd* next) {
  focus_ = false;
  CWnd::OnKillFocus(next);
}

// Returns 1 if the dialog ended with OK, otherwise 0. The book is marked busy just for the time
// the dialog runs, and memos are scheduled again afterwards because the reservations may have
// changed.
int CReservedListWnd::OpenReserveDialog(const ReserveRequest* request, const EpgReservation* existing, CWnd* parent) {
  book_->busy = true;
  ReserveContext context = Context();
  CReserveRecordDlg dlg(context, request, existing, parent ? parent : this);
  const bool ok = dlg.DoModal() == IDOK;
  book_->busy = false;
  ScheduleMemos();
  return ok ? 1 : 0;
}

// Put together anew for each dialog, so that it has the current settings. It holds the book's
// address and a callback to this window, and so must not outlive either.
ReserveContext CReservedListWnd::Context() {
  ReserveContext c;
  c.book = book_.get();
  c.recorder = recorder_;
  ReadReserveSettings(c, hooks_.channels);
  c.folderCaptions = hooks_.folderCaptions();
  c.startDvdCheck = [this] { StartDvdCheck(); };
  return c;
}

// At most one check runs: an earlier one is finished before the new one replaces it. If Begin
// returns true, OnTimer polls until Poll returns false and then drops the object; otherwise it is
// dropped at once.
void CReservedListWnd::StartDvdCheck() {
  KillTimer(kDvdTimer);
  if (dvdCheck_) dvdCheck_->Finish();
  const int drive = ReadCapacitySettings(*recorder_).dvdRamDrive;
  dvdCheck_ = std::make_unique<DvdMediaCheck>(*recorder_, drive, [this](const std::string& text, const char* caption,
                                                                        UINT type) {
    return ::MessageBox(m_hWnd, text, caption, type);
  });
  if (dvdCheck_->Begin()) {
    SetTimer(kDvdTimer, DvdMediaCheck::kPollMs);
  } else {
    dvdCheck_.reset();
  }
}

// Sets the memo timer for the next memo, replacing any earlier setting. A memo 10 seconds off
// gives 10000 ms, while one due now or already past gives 50, which also keeps a negative time
// from becoming a huge unsigned one.
void CReservedListWnd::ScheduleMemos() {
  if (!m_hWnd) return;
  KillTimer(kMemoTimer);
  const auto seconds = book_->SecondsToNextMemo(plat::GetLocalTime());
  if (!seconds) return;
  // Within the next refresh; a memo further off is scheduled again by a later refresh.
  const std::int64_t ms = std::clamp<std::int64_t>(*seconds * 1000, 50, kRefreshMs);
  SetTimer(kMemoTimer, static_cast<UINT>(ms));
}

void CReservedListWnd::ShowDueMemos() {
  const SYSTEMTIME now = plat::GetLocalTime();
  for (const ReservationPtr& memo : book_->TakeDueMemos(now)) {
    const EpgReservation& r = memo->rec();
    // A memo ending at 10:00:30 and shown at 10:00:20 stays for 10 seconds. One whose end has
    // passed still gets 1 second.
    const std::int64_t left = plat::SecondsBetween(now, ToSystemTime(memo->end()));
    auto* popup = new CMemoPopupWnd();
    // A memo's channel field carries both the position and the text size of its popup. Only a
    // popup that Show refuses is deleted here; one on screen is left to run by itself.
    if (!popup->Show(FieldUtf8(r.title), MemoPosition(r.channel), MemoTextSize(r.channel),
                     static_cast<int>(std::max<std::int64_t>(1, left)))) {
      delete popup;
    }
  }
  ScheduleMemos();
}

void CReservedListWnd::OnTimer(UINT_PTR id) {
  switch (id) {
    case kRefreshTimer:
      book_->OnRefreshTimer();
      // Memos are looked for here too, since the memo timer never waits longer than one refresh
      // interval and may have been set before a row changed.
      ShowDueMemos();
      break;
    case kMemoTimer:
      // Windows timers repeat, so this one is stopped before the popups are made; ShowDueMemos
      // sets it again if another memo is waiting.
      KillTimer(kMemoTimer);
      ShowDueMemos();
      break;
    case kDvdTimer:
      if (!dvdCheck_ || !dvdCheck_->Poll()) {
        KillTimer(kDvdTimer);
        dvdCheck_.reset();
      }
      break;
    default: CWnd::OnTimer(id);
  }
}

// Handles the keys before they reach the focused control: Enter edits, Ctrl+A selects all rows,
// the arrows move between buttons and Tab goes to the next control. Returning TRUE swallows the
// key; anything else goes on to the base class.
BOOL CReservedListWnd::PreTranslateMessage(MSG* msg) {
  const bool down = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  const bool up = msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
  if (!down && !up) return CWnd::PreTranslateMessage(msg);
  const UINT vk = static_cast<UINT>(msg->wParam);
  if (down && vk == VK_RETURN) {
    SendMessage(WM_COMMAND, kIdEdit, 0);
    return TRUE;
  }
  if (down && vk == 'A' && (::GetKeyState(VK_CONTROL) & 0x8000)) {
    SendMessage(WM_COMMAND, kIdSelectAll, 0);
    return TRUE;
  }
  const bool onButton = std::any_of(std::begin(buttons_), std::end(buttons_),
                                    [&](const CWnd& b) { return b.m_hWnd == msg->hwnd; }) ||
                        std::any_of(std::begin(tabs_), std::end(tabs_),
                                    [&](const CWnd& b) { return b.m_hWnd == msg->hwnd; });
  // The codes for left, up, right and down are consecutive, so the range covers exactly the four
  // arrows.
  if (onButton && vk >= VK_LEFT && vk <= VK_DOWN) {
    // Bit 30 is set when the key was already down. A held arrow thus moves the focus once, and its
    // repeats and release are swallowed without effect.
    const bool repeat = (msg->lParam & (1 << 30)) != 0;
    if (down && !repeat) hooks_.moveFocusByArrow(vk);
    return TRUE;
  }
  if (down && vk == VK_TAB) {
    const bool back = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), back)) ::SetFocus(next);
    return TRUE;
  }
  return CWnd::PreTranslateMessage(msg);
}

// From here on the methods serve the book as its host, mostly by passing the call to the matching
// hook.
void CReservedListWnd::StartSlotIfIdle(int t) {
  hooks_.startSlotIfIdle(t);
}

int CReservedListWnd::GetSlotState(int n) const { return hooks_.slotState(n); }

bool CReservedListWnd::FillReservationRecord(EpgReservation& rec, int t) const {
  return hooks_.fillReservationRecord(rec, t);
}

// The result matters to ReserveStore::Refresh: on false it refreshes the book and runs the refresh
// sequence itself.
bool CReservedListWnd::RefreshContentFrame() { return hooks_.refreshContentFrame(); }
void CReservedListWnd::UpdateAutoStatus() { hooks_.updateAutoStatus(); }

void CReservedListWnd::NotifyRemoteReservation(int mailNumber) {
  hooks_.notifyRemote(mailNumber);
}

int CReservedListWnd::Message(const std::string& text, UINT type) { return AfxMessageBox(text, type); }
