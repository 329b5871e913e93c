// The content frame: the splitter tree of each layout (where every pane lands), the EPG
// modes and their persistence, guide or library content, the fixed splitter's sizes and
// the grid's corner.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/screens/guide/reserve/tests/list_wiring.h"
#include "app/screens/guide/reserve/auto_condition_views.h"
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/screens/guide/views/date_bar_view.h"
#include "app/screens/guide/views/epg_bars.h"
#include "app/screens/guide/views/program_list_view.h"
#include "app/screens/guide/views/reserve_list_view.h"
#include "app/screens/guide/views/tests/guide_fixture.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/screens/guide/views/time_view.h"
#include "app/main_window/content/corner_view.h"
#include "app/main_window/content/program_wnd.h"
#include "app/screens/guide/views/list_ctrl_view.h"
#include "app/common/kit/lists/list_templates.h"
#include "app/common/app/skin_binding.h"
#include "platform/testing/wait_until.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/video/channels/channel_view.h"
#include "include/epgplanlink.h"
#include "platform/controls/list_box.h"
#include "platform/base/time.h"

namespace {

using namespace guideview;

TEST(FixedSplitterSizes, CellsTakeTheirSizesAndTheLastTheRest) {
  struct Case {
    std::vector<int> wanted;
    int total, gap, border;
    std::vector<int> sizes;
  } cases[] = {
      {{30, 0}, 300, 2, 2, {30, 264}},             // fixed first column, the rest
      {{1000, 0, 0}, 300, 0, 2, {296, 0, 0}},      // a page given the whole height
      {{0, 1000, 0}, 300, 0, 2, {0, 296, 0}},
      {{0, 0, 0}, 300, 0, 2, {0, 0, 296}},
      {{50, 0}, 20, 2, 2, {14, 0}},                // too small: the first is cut, the last gets none
      {{10, 0}, 0, 2, 2, {0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CFixedSplitterWnd::Sizes(c.wanted, c.total, c.gap, c.border), c.sizes) << c.total << " " << c.wanted[0];
}

TEST(CornerView, SizeFollowsTheScrollBar) {
  struct Case {
    int bar, cx, cy;
  } cases[] = {{16, 30, 22}, {20, 30, 22}, {21, 30, 23}, {24, 30, 26}};
  for (const Case& c : cases) {
    const SIZE s = CCornerView::CornerSize(c.bar);
    EXPECT_EQ(s.cx, c.cx) << c.bar;
    EXPECT_EQ(s.cy, c.cy) << c.bar;
  }
}

TEST(SearchRowRequest, ColumnsBecomeTheRequest) {
  struct Case {
    std::string columns[5];
    std::string date;
    int start, end;
  } cases[] = {
      {{"2026/12/17", "21:00", "22:54", "NHK総合", "映画"}, "20261217", 1260, 1374},
      {{"2026/12/17", "23:30", "25:10", "BS1", "深夜"}, "20261217", 1410, 1510},  // past midnight
      {{"2026/12/17", "", "9", "BS1", "x"}, "20261217", 0, 0},                     // no time: 0
  };
  for (const Case& c : cases) {
    const guide::ReserveRequest r = CProgramWnd::RequestFromSearchRow(c.columns, 2);
    EXPECT_EQ(r.date, c.date);
    EXPECT_EQ(r.startMinute, c.start) << c.columns[1];
    EXPECT_EQ(r.endMinute, c.end) << c.columns[2];
    EXPECT_EQ(r.channelName, c.columns[3]);
    EXPECT_EQ(r.title, c.columns[4]);
    EXPECT_EQ(r.qualityIndex, 2);
  }
}

class ProgramWndTest : public guidetest::GuideViewTest {
 protected:
  void SetUp() override {
    GuideViewTest::SetUp();
    fw::RegisterFrameworkClasses();
    BindDesign("TarvoRes00");
    BuildSample(2026, 12, 17, 3, 4);
    MakeFrame(1024, 740);
  }
  CProgramWnd* Make(int layout, bool tv, const RECT& r) {
    auto w = std::make_unique<CProgramWnd>(doc_.get(), layout, tv);
    CProgramWnd* raw = fw::Adopt(std::move(w));
    EXPECT_TRUE(raw->Create(WS_VISIBLE, r, frame_));
    Pump();
    return raw;
  }
  // A pane's rectangle in the content frame's client coordinates.
  static CRect In(CProgramWnd* w, CWnd* pane) {
    CRect r;
    pane->GetWindowRect(&r);
    w->ScreenToClient(&r);
    return r;
  }
  template <class T>
  static T* Find(CProgramWnd* w) {
    std::vector<HWND> stack{w->m_hWnd};
    while (!stack.empty()) {
      HWND h = stack.back();
      stack.pop_back();
      if (auto* t = dynamic_cast<T*>(CWnd::FromHandlePermanent(h)); t && h != w->m_hWnd) return t;
      for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) stack.push_back(c);
    }
    return nullptr;
  }
};

// Where the panes land in each layout and page: a table of relations between panes.
TEST_F(ProgramWndTest, SplitterTreeByLayout) {
  enum Pane { kModes, kDates, kCorner, kHours, kGrid, kGridBar, kSearch, kResults, kSearchBar, kChannels };
  enum Rel { kLeftOf, kAbove, kSameLeft, kSameTop, kSameBottom, kHidden };
  struct Check {
    Pane a;
    Rel rel;
    Pane b;
  };
  struct Case {
    int layout;
    RECT frame;  // the main view's place for it on a 1024 x 740 view
    int mode;
    std::vector<Check> checks;
  } cases[] = {
      {0, {8, 412, 1001, 700}, 0,
       {{kModes, kLeftOf, kDates}, {kDates, kLeftOf, kCorner}, {kCorner, kLeftOf, kGrid}, {kCorner, kAbove, kHours},
        {kHours, kSameTop, kGrid}, {kHours, kLeftOf, kGrid}, {kGrid, kAbove, kGridBar}, {kCorner, kSameLeft, kGridBar},
        {kModes, kSameTop, kDates}, {kSearch, kHidden, kSearch}, {kResults, kHidden, kResults},
        {kCorner, kLeftOf, kChannels}, {kChannels, kAbove, kGrid}, {kChannels, kSameLeft, kGrid},
        {kChannels, kSameTop, kCorner}}},
      {0, {8, 412, 1001, 700}, 1,
       {{kModes, kLeftOf, kSearch}, {kSearch, kLeftOf, kResults}, {kResults, kAbove, kSearchBar},
        {kResults, kSameLeft, kSearchBar}, {kSearch, kSameBottom, kSearchBar}, {kGrid, kHidden, kGrid},
        {kDates, kHidden, kDates}, {kChannels, kHidden, kChannels}}},
      {1, {557, 48, 1001, 700}, 0,
       {{kModes, kAbove, kDates}, {kDates, kAbove, kCorner}, {kCorner, kLeftOf, kGrid}, {kCorner, kAbove, kHours},
        {kGrid, kAbove, kGridBar}, {kModes, kSameLeft, kDates}, {kDates, kSameLeft, kCorner},
        {kSearch, kHidden, kSearch}, {kChannels, kAbove, kGrid}, {kChannels, kSameLeft, kGrid}}},
      {1, {557, 48, 1001, 700}, 1,
       {{kModes, kAbove, kSearch}, {kSearch, kLeftOf, kResults}, {kSearch, kAbove, kSearchBar},
        {kResults, kAbove, kSearchBar}, {kSearch, kSameLeft, kSearchBar}, {kSearch, kSameTop, kResults},
        {kGrid, kHidden, kGrid}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("layout " + std::to_string(c.layout) + " mode " + std::to_string(c.mode));
    CProgramWnd* w = Make(c.layout, true, c.frame);
    w->SetEpgMode(c.mode);
    Pump();
    CWnd* panes[] = {Find<CEpgModeView>(w), Find<CDateBarView>(w),      Find<CCornerView>(w),
                     Find<CTimeView>(w),    Find<CProgramListView>(w), w->Splitter(CProgramWnd::kGridArea).GetPane(1, 0),
                     w->SearchView(), Find<CReserveListView>(w), nullptr, Find<CChannelView>(w)};
    panes[kSearchBar] = w->Splitter(c.layout == 1 ? CProgramWnd::kSearchOuter : CProgramWnd::kSearchInner).GetPane(1, 0);
    for (CWnd* p : panes) ASSERT_NE(p, nullptr);
    for (const Check& k : c.checks) {
      const CRect a = In(w, panes[k.a]), b = In(w, panes[k.b]);
      const std::string what = std::to_string(k.a) + " " + std::to_string(k.rel) + " " + std::to_string(k.b);
      switch (k.rel) {
        case kLeftOf: EXPECT_LE(a.right, b.left) << what; break;
        case kAbove: EXPECT_LE(a.bottom, b.top) << what; break;
        // Panes of different depth in the tree are apart by the nested borders.
        case kSameLeft: EXPECT_NEAR(a.left, b.left, 4) << what; break;
        case kSameTop: EXPECT_NEAR(a.top, b.top, 4) << what; break;
        case kSameBottom: EXPECT_NEAR(a.bottom, b.bottom, 4) << what; break;
        case kHidden: EXPECT_TRUE(a.IsRectEmpty()) << what; break;
      }
    }
    // The fixed sizes the views ask for; the page's button bar keeps its own height at the bottom.
    const CRect modes = In(w, panes[kModes]), dates = In(w, panes[kDates]);
    if (c.layout == 0) {
      EXPECT_EQ(modes.Width(), GetEpgModeButtonWidth());
      if (c.mode == 0) {
        EXPECT_EQ(dates.Width(), CDateBarView::BarSize(false).cx);
      }
    } else {
      EXPECT_EQ(modes.Height(), GetEpgModeButtonHeight());
      if (c.mode == 0) {
        EXPECT_EQ(dates.Height(), CDateBarView::BarSize(true).cy);
      }
    }
    const CRect bar = In(w, panes[c.mode == 0 ? kGridBar : kSearchBar]);
    EXPECT_EQ(bar.Height(), GetEpgButtonBarHeight(c.layout == 1));
    CRect client;
    w->GetClientRect(&client);
    EXPECT_GE(bar.top, client.Height() - bar.Height() - 8);
    EXPECT_LE(bar.bottom, client.bottom);
    if (c.mode == 0) {
      const SIZE corner = CCornerView::CornerSize();
      EXPECT_EQ(In(w, panes[kCorner]).Size(), CSize(corner.cx, corner.cy));
      EXPECT_EQ(In(w, panes[kChannels]).Height(), corner.cy);
      EXPECT_EQ(w->ChannelView()->m_Buttons.size(), 4u) << "a button per channel of the day";
    }
    w->DestroyWindow();
    Pump();
  }
}

TEST_F(ProgramWndTest, EpgModeIsKeptPerUserAndToggledByItsCommand) {
  ASSERT_TRUE(settings::WriteUserDword(settings::kSection, "m_EpgMode", 1));
  CProgramWnd* w = Make(0, true, CRect(8, 412, 1001, 700));
  EXPECT_EQ(w->GetEpgMode(), 1);
  EXPECT_EQ(w->GetActiveView(), static_cast<CView*>(w->SearchView()));
  EXPECT_TRUE(In(w, w->ProgramList()).IsRectEmpty());
  EXPECT_FALSE(In(w, w->SearchView()).IsRectEmpty());

  struct Step {
    int setMode;  // -1: command 174 instead
    int mode;
  } steps[] = {{-1, 0}, {-1, 1}, {2, 2}, {-1, 2}, {5, 2}, {0, 0}, {2, 2}};
  for (const Step& s : steps) {
    if (s.setMode < 0) {
      w->SendMessage(WM_COMMAND, CProgramWnd::kCmdToggleMode, 0);
    } else {
      w->SetEpgMode(s.setMode);
    }
    Pump();
    EXPECT_EQ(w->GetEpgMode(), s.mode) << s.setMode;
  }
  w->DestroyWindow();
  Pump();
  EXPECT_EQ(settings::GetRegDword(nullptr, settings::kSection, "m_EpgMode", 9), 2u);
}

TEST_F(ProgramWndTest, ContentGuideOrLibrary) {
  CProgramWnd* w = Make(0, true, CRect(8, 412, 1001, 700));
  CFixedSplitterWnd& root = w->Splitter(CProgramWnd::kRoot);
  EXPECT_FALSE(In(w, &w->Splitter(CProgramWnd::kGuideArea)).IsRectEmpty());
  w->ShowContent(2);
  EXPECT_TRUE(In(w, &w->Splitter(CProgramWnd::kGuideArea)).IsRectEmpty());
  EXPECT_EQ(CRect(root.CellRect(1, 0)).Height(), In(w, &root).Height());
  w->SetEpgMode(1);  // ignored while the library is shown
  EXPECT_EQ(w->GetEpgMode(), 0);
  w->ShowContent(7);
  EXPECT_EQ(w->GetContent(), 2);
  w->ShowContent(1);
  EXPECT_FALSE(In(w, &w->Splitter(CProgramWnd::kGuideArea)).IsRectEmpty());
  w->DestroyWindow();
  Pump();

  // Without TV the guide is never shown.
  w = Make(0, false, CRect(8, 412, 1001, 700));
  EXPECT_TRUE(In(w, &w->Splitter(CProgramWnd::kGuideArea)).IsRectEmpty());
  w->DestroyWindow();
  Pump();
}

// A day change makes this frame's panes anew and leaves the document's other views (the main
// view) alone: their initial update would make every window of the main view again.
TEST_F(ProgramWndTest, DayChangeResetsOnlyTheGuidePanes) {
  struct CountingView : CView {
    void OnInitialUpdate() override { ++updates; }
    int updates = 0;
  };
  CountingView other;
  doc_->AddView(&other);
  CProgramWnd* w = Make(0, true, CRect(8, 412, 1001, 700));
  app_->m_Time = -1;
  w->ResetPanes();
  Pump();
  EXPECT_EQ(other.updates, 0);
  EXPECT_NE(app_->m_Time, -1);  // the grid's selection handed over
  EXPECT_FALSE(w->ProgramList()->m_Columns.empty());
  w->DestroyWindow();
  Pump();
  doc_->RemoveView(&other);
}

// A cell dragged over the grid scrolls the table through the content frame; the hour column
// follows. After a design change every guide pane is made anew, the grid's selection kept.
TEST_F(ProgramWndTest, DragScrollsThroughTheFrameAndPanesAreMadeAnew) {
  CProgramWnd* w = Make(1, true, CRect(557, 48, 1001, 700));
  CProgramListView* grid = w->ProgramList();
  ASSERT_FALSE(grid->m_Columns.empty());
  grid->ScrollTo({0, 0});
  ASSERT_TRUE(w->ScrollProgramTable(20, 60));
  EXPECT_EQ(grid->GetScrollPosition(), CPoint(20, 60));
  CTimeView* hours = Find<CTimeView>(w);
  ASSERT_NE(hours, nullptr);
  EXPECT_EQ(hours->GetScrollPosition().y, 60) << "the hour column follows";
  // A cell's drag goes the same way.
  static_cast<CProgramCellHost*>(grid)->ScrollTableBy(0, -60);
  EXPECT_EQ(grid->GetScrollPosition(), CPoint(20, 0));

  grid->m_Columns[1]->Select(2);
  const GridSelection before = grid->GetSelection();
  w->ReinitPanes();
  Pump();
  EXPECT_EQ(grid->GetSelection(), before) << "the selection is kept";
  EXPECT_EQ(app_->m_Time, before.minute);
  w->DestroyWindow();
  Pump();
}

// Before its window exists and for modes and contents out of range, the frame changes
// nothing and touches no pane.
TEST_F(ProgramWndTest, EpgModeAndContentGuards) {
  struct Step {
    bool content;  // ShowContent, else SetEpgMode
    int value;
    int mode, shown;
  } steps[] = {{false, 1, 1, 1}, {false, -1, 1, 1}, {false, 3, 1, 1}, {true, 0, 1, 1},
               {true, 3, 1, 1},  {true, 2, 1, 2},   {false, 2, 1, 2}, {true, 1, 1, 1}};
  for (bool created : {false, true}) {
    SCOPED_TRACE(created ? "created" : "not created");
    CProgramWnd* w = created ? Make(0, true, CRect(8, 412, 1001, 700)) : nullptr;
    std::unique_ptr<CProgramWnd> bare;
    if (!created) {
      bare = std::make_unique<CProgramWnd>(doc_.get(), 0, true);
      w = bare.get();
    }
    for (const Step& s : steps) {
      if (s.content) {
        w->ShowContent(s.value);
      } else {
        w->SetEpgMode(s.value);
      }
      Pump();
      EXPECT_EQ(w->GetEpgMode(), s.mode) << s.content << " " << s.value;
      EXPECT_EQ(w->GetContent(), s.shown) << s.content << " " << s.value;
    }
    w->OnReserve();  // no reservation window: nothing
    w->MoveAutoReserveConditionUp();
    w->DeleteAutoReserveCondition();
    if (created) {
      w->DestroyWindow();
      Pump();
    }
  }
}

class ProgramReserveTest : public ProgramWndTest {
 protected:
  void SetUp() override {
    ProgramWndTest::SetUp();
    list_ = new CReservedListWnd();
    wiring_.Fill(*list_);
    ASSERT_TRUE(list_->Create(WS_VISIBLE, RECT{0, 0, 400, 400}, frame_));
    w_ = Make(0, true, CRect(8, 412, 1001, 700));
    w_->m_pReservedList = list_;
    w_->SetEpgMode(1);
    Pump();
    results_ = Find<CReserveListView>(w_);
    ASSERT_NE(results_, nullptr);
  }
  void TearDown() override {
    w_->DestroyWindow();
    list_->DestroyWindow();
    Pump();
    ProgramWndTest::TearDown();
  }
  void AddRow(const char* start, const char* end, const char* title, bool ticked) {
    CListCtrl& l = results_->m_List;
    const int at = l.InsertItem(l.GetItemCount(), "2030/05/10");
    l.SetItemText(at, 1, start);
    l.SetItemText(at, 2, end);
    l.SetItemText(at, 3, "NHK");
    l.SetItemText(at, 4, title);
    l.SetItemState(at, INDEXTOSTATEIMAGEMASK(ticked ? 2 : 1), LVIS_STATEIMAGEMASK);
  }
  static std::vector<std::string> Stored(int tunerId) {
    std::vector<std::string> titles;
    guide::OwnedReservation b;
    b.PrepareForReading();
    for (int r = EpgPlanLink_FindFirst(tunerId, &b.rec()); r == 0; r = EpgPlanLink_FindNext(tunerId, &b.rec())) {
      titles.push_back(guide::FieldUtf8(b.rec().title));
      b.PrepareForReading();
    }
    return titles;
  }
  // The title of a programme of the guide that begins later today.
  std::string LaterTitle() const {
    const auto* doc = dynamic_cast<CTarvoEPGDoc*>(doc_.get());
    if (!doc || !doc->m_EpgTable.GetDayAt(0)) return "";
    for (const auto& p : doc->m_EpgTable.GetDayAt(0)->channels[0]->programs)
      if (p->start >= "1400" && p->start < "2000" && !p->text.empty()) return p->text.str();
    return "";
  }
  guide::testing::ListWiring wiring_;
  CReservedListWnd* list_ = nullptr;  // deletes itself with its window
  CProgramWnd* w_ = nullptr;
  CReserveListView* results_ = nullptr;
};

// Every ticked row is stored, an unticked one is not; the conditions are matched again
// afterwards, and an automatic reservation no condition of the (empty) list matches is gone.
TEST_F(ProgramReserveTest, TickedRowsAreReservedAndConditionsMatchedAgain) {
  guide::OwnedReservation automatic;
  automatic.start() = guide::ToBlock(plat::MakeSystemTime(2030, 5, 10, 20, 0));
  automatic.end() = guide::ToBlock(plat::MakeSystemTime(2030, 5, 10, 21, 0));
  automatic.rec().tunerId = kEpgTunerFirst;
  automatic.rec().quality = 1;
  automatic.rec().period = 1;
  automatic.rec().autoMarker = static_cast<int>(0x80000000u);
  guide::SetFieldUtf8(automatic.rec().title, "auto");
  guide::SetFieldUtf8(automatic.rec().channelName, "BS");
  ASSERT_EQ(EpgPlanLink_AddReservation(&automatic.rec()), 0);
  w_->RefreshReservations();

  AddRow("20:00", "21:00", "first", true);
  AddRow("21:00", "22:00", "not ticked", false);
  AddRow("22:00", "23:00", "second", true);
  ASSERT_EQ(w_->CheckedSearchRows().size(), 2u);
  w_->OnReserve();
  Pump();
  EXPECT_EQ(Stored(kEpgTunerFirst), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(Stored(kEpgTunerSecond), std::vector<std::string>{});
  EXPECT_EQ(list_->Book().loaded().size(), 2u) << "the reservations reloaded";
  EXPECT_FALSE(list_->Book().busy);
}

// The condition page: a condition is stored in the scheduler as it is added, its programmes
// are reserved and its status written; moves and deletions reach the scheduler at once.
TEST_F(ProgramReserveTest, ConditionPageStoresMatchesAndRegisters) {
  w_->SetEpgMode(2);
  Pump();
  CLeaveReserveView* view = w_->AutoList();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsWindowVisible());
  const std::string title = LaterTitle();
  ASSERT_FALSE(title.empty());
  CListCtrl& rows = view->m_List;
  const auto row = [&](int i) { return rows.GetItemText(i, 0) + "|" + rows.GetItemText(i, 1) + "|" + rows.GetItemText(i, 2); };

  w_->AddAutoReserveCondition(kConditionTypeKeyword, title);
  w_->AddAutoReserveCondition(kConditionTypeKeyword, "");  // refused
  w_->AddAutoReserveCondition(kConditionTypePerformer, "出ていない人");
  Pump();
  ASSERT_EQ(rows.GetItemCount(), 2);
  EXPECT_EQ(row(0), "キーワード|" + title + "| ");
  EXPECT_EQ(row(1), "出演者|出ていない人|EPG情報がありません.");
  const auto stored = guide::LoadConditionsFromScheduler();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0], (guide::AutoReserveCondition{kConditionTypeKeyword, title, {}}));
  EXPECT_EQ(stored[1], (guide::AutoReserveCondition{kConditionTypePerformer, "出ていない人", {}}));
  EXPECT_EQ(list_->Book().HasAutoReservationFor(0), 1);
  const std::vector<std::string> first = Stored(kEpgTunerFirst);
  EXPECT_NE(std::find(first.begin(), first.end(), title), first.end()) << "the programme is reserved";

  // The performer (selected as added) moves up: stored at once, matched with the new index.
  w_->MoveAutoReserveConditionUp();
  EXPECT_EQ(row(0), "出演者|出ていない人|EPG情報がありません.");
  EXPECT_EQ(row(1), "キーワード|" + title + "| ");
  ASSERT_EQ(guide::LoadConditionsFromScheduler().size(), 2u);
  EXPECT_EQ(guide::LoadConditionsFromScheduler()[0].text, "出ていない人");
  EXPECT_EQ(list_->Book().HasAutoReservationFor(1), 1);
  w_->MoveAutoReserveConditionUp();  // the first row stays
  EXPECT_EQ(row(0), "出演者|出ていない人|EPG情報がありません.");

  // Outside the page the commands do nothing.
  w_->SetEpgMode(0);
  w_->DeleteAutoReserveCondition();
  EXPECT_EQ(rows.GetItemCount(), 2);
  w_->SetEpgMode(2);
  w_->DeleteAutoReserveCondition();  // the selected row, the performer
  w_->DeleteAutoReserveCondition();  // then row 0, the keyword
  EXPECT_EQ(rows.GetItemCount(), 0);
  EXPECT_TRUE(guide::LoadConditionsFromScheduler().empty());
  const std::vector<std::string> after = Stored(kEpgTunerFirst);
  EXPECT_EQ(std::find(after.begin(), after.end(), title), after.end()) << "its reservation went with it";

  DWORD type = 0;
  std::string text;
  ASSERT_NE(w_->AutoPicker(), nullptr);
  if (w_->AutoPicker()->GetMode() == 0) {
    EXPECT_TRUE(w_->AutoPicker()->CurrentCondition(&type, &text));
    EXPECT_EQ(text, "文字多重");
  }
}

// The reservation list's refresh (its timer and its commands) matches on a worker; the
// registration and the status follow when the result comes back.
TEST_F(ProgramReserveTest, TheListsRefreshMatchesOnAWorker) {
  w_->SetEpgMode(2);
  Pump();
  const std::string title = LaterTitle();
  ASSERT_FALSE(title.empty());
  CLeaveReserveView* view = w_->AutoList();
  w_->AttachReservedList(list_);
  ASSERT_TRUE(view->AddCondition(kConditionTypeKeyword, title, {}, true));  // stored, not matched yet
  EXPECT_EQ(list_->Book().HasAutoReservationFor(0), 0);
  ASSERT_TRUE(list_->hooks().refreshContentFrame);
  EXPECT_TRUE(list_->hooks().refreshContentFrame());
  for (int i = 0; i < 5000 && list_->Book().HasAutoReservationFor(0) == 0; ++i) {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(list_->Book().HasAutoReservationFor(0), 1);
  EXPECT_EQ(view->m_List.GetItemText(0, 2), " ");
  const std::vector<std::string> first = Stored(kEpgTunerFirst);
  EXPECT_NE(std::find(first.begin(), first.end(), title), first.end());
}

// The automatic-reservation picker: the mode's field 4 pixels lower than the search pane's
// (2h + 46), and the mode area's foot 52 pixels above the bottom, clear of the reserve button.
TEST_F(ProgramReserveTest, ThePickersFieldAndFootSitWhereTheReserveButtonLeavesRoom) {
  w_->SetEpgMode(2);
  Pump();
  CLeaveCtrlView* picker = w_->AutoPicker();
  ASSERT_NE(picker, nullptr);
  picker->SendMessage(WM_COMMAND, kit::IDC_MODE_K, 0);  // performer: the combo shows
  picker->Invalidate();
  Pump();
  const PFN_LoadTarvoResource load = shell::BoundSkin().pfnLoadTarvoResource;
  auto bitmap = [&](const char* name) {
    HBITMAP b = nullptr;
    EXPECT_TRUE(load(&b, name)) << name;
    return b;
  };
  HBITMAP mode = bitmap("MODE_G_U"), foot = bitmap("MODE_BACK_BOTTOM");
  BITMAP bm{}, footInfo{};
  GetObject(mode, sizeof bm, &bm);
  GetObject(foot, sizeof footInfo, &footInfo);
  for (int id : {kit::IDC_KEYWORD_COMBO, kit::IDC_WORD_EDIT}) {
    CRect r;
    ::GetWindowRect(::GetDlgItem(picker->m_hWnd, id), &r);
    picker->ScreenToClient(&r);
    EXPECT_EQ(r.TopLeft(), CPoint(9, 2 * bm.bmHeight + 46)) << id;
  }
  // A row of the foot that differs from its corner shows where it is drawn.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, foot);
  const COLORREF corner = GetPixel(dc, 0, 0);
  int row = -1;
  for (int y = 0; y < footInfo.bmHeight && row < 0; ++y)
    if (GetPixel(dc, 40, y) != corner) row = y;
  const COLORREF mark = row >= 0 ? GetPixel(dc, 40, row) : corner;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(mode);
  DeleteObject(foot);
  ASSERT_GE(row, 0) << "the foot has a line of its own";
  CRect client;
  picker->GetClientRect(&client);
  POINT at{40, client.bottom - 52 + row};
  ::ClientToScreen(picker->m_hWnd, &at);
  EXPECT_EQ(ScreenAt(at.x, at.y), mark);
}

// A worker's result that comes while a refresh runs (here a refresh that handles messages
// while it registers its hits) is matched again once the refresh is over, with the condition
// added meanwhile; it was dropped, and that condition's programme never reserved.
TEST_F(ProgramReserveTest, AMatchThatComesDuringARefreshIsNotDropped) {
  w_->SetEpgMode(2);
  Pump();
  std::vector<std::string> titles;
  for (const auto& p : dynamic_cast<CTarvoEPGDoc*>(doc_.get())->m_EpgTable.GetDayAt(0)->channels[0]->programs)
    if (p->start >= "1400" && p->start < "2000" && !p->text.empty()) titles.push_back(p->text.str());
  ASSERT_GE(titles.size(), 2u);
  CLeaveReserveView* view = w_->AutoList();
  w_->AttachReservedList(list_);
  ASSERT_TRUE(view->AddCondition(kConditionTypeKeyword, titles[0], {}, true));
  auto queued = [&] {
    MSG m;
    return ::PeekMessage(&m, w_->m_hWnd, CProgramWnd::WM_APP_AUTO_MATCHED, CProgramWnd::WM_APP_AUTO_MATCHED,
                         PM_NOREMOVE) != FALSE;
  };
  auto settle = [&] {
    return plat::testing::WaitUntil([&] { return queued() || !w_->MatchRunning(); }, [] {});
  };
  ASSERT_TRUE(list_->hooks().refreshContentFrame());  // a worker's run starts
  ASSERT_TRUE(plat::testing::WaitUntil(queued, [] {}));
  bool armed = true;
  list_->hooks().slotState = [&](int) {
    if (armed) {
      armed = false;
      // The refresh asks the slots while it registers: a condition comes, the messages run.
      EXPECT_TRUE(view->AddCondition(kConditionTypeKeyword, titles[1], {}, false));
      Pump();
      EXPECT_TRUE(settle());
      Pump();
    }
    return 0;
  };
  w_->RefreshReservations();
  EXPECT_FALSE(armed);
  for (int i = 0; i < 3 && settle(); ++i) Pump();  // a run after the refresh, and its result
  EXPECT_FALSE(w_->MatchRunning());
  EXPECT_EQ(list_->Book().HasAutoReservationFor(1), 1);
}

// The condition list's status column follows the reservations whenever it is shown.
TEST_F(ProgramReserveTest, TheStatusColumnIsWrittenWhenTheListIsShown) {
  w_->SetEpgMode(2);
  Pump();
  w_->AddAutoReserveCondition(kConditionTypePerformer, "出ていない人");
  CListCtrl& rows = w_->AutoList()->m_List;
  ASSERT_EQ(rows.GetItemCount(), 1);
  const std::string status = rows.GetItemText(0, 2);
  ASSERT_EQ(status, "EPG情報がありません.");
  for (auto show : std::initializer_list<std::function<void()>>{[&] { w_->SetEpgMode(2); }, [&] { w_->ShowContent(1); },
                                                               [&] { w_->ShowContent(2); }}) {
    rows.SetItemText(0, 2, "");
    show();
    EXPECT_EQ(rows.GetItemText(0, 2), status);
  }
}

// New EPG data: the condition picker offers the genres of the new table, as the search pane does.
TEST_F(ProgramReserveTest, ResettingThePanesRefillsBothGenreTrees) {
  auto* doc = dynamic_cast<CTarvoEPGDoc*>(doc_.get());
  doc->m_EpgTable.genres.push_back({std::uint16_t('Q' << 8 | '*'), "新しいジャンル"});
  w_->ResetPanes();
  for (CListCtrlView* pane : {static_cast<CListCtrlView*>(w_->SearchView()), static_cast<CListCtrlView*>(w_->AutoPicker())}) {
    ASSERT_NE(pane, nullptr);
    auto* tree = dynamic_cast<CTreeCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(pane->m_hWnd, kit::IDC_GENRE_TREE)));
    ASSERT_NE(tree, nullptr);
    bool found = false;
    for (HTREEITEM i = tree->GetRootItem(); i; i = tree->GetNextSiblingItem(i)) found |= tree->GetItemText(i) == "新しいジャンル";
    EXPECT_TRUE(found) << (pane == w_->SearchView() ? "search" : "picker");
  }
}

// Runs `step` once from inside the next modal loop.
std::function<void()> gModalStep;
void RunModalStep(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  auto step = std::move(gModalStep);
  if (step) step();
}

// The extra-words dialog: a word added twice is kept once, a word can be taken out again, and
// the words are in the scheduler when the dialog closes with OK.
TEST_F(ProgramReserveTest, ExtraWordsDialog) {
  w_->SetEpgMode(2);
  Pump();
  w_->AddAutoReserveCondition(kConditionTypeKeyword, "ニュース");
  CLeaveReserveView* view = w_->AutoList();
  ASSERT_EQ(view->m_List.GetItemCount(), 1);
  int listed = -1, listedBefore = 0;
  std::string caption, condition, boxText;
  gModalStep = [&] {
    HWND dlg = ::FindWindow(nullptr, "絞込み検索");
    ASSERT_NE(dlg, nullptr);
    caption = ::GetWindowTextString(dlg);
    condition = ::GetWindowTextString(::GetDlgItem(dlg, guide::kIdKeywordCondition));
    for (const char* word : {"天気", "天気", "全国", ""}) {
      ::SetWindowText(::GetDlgItem(dlg, guide::kIdKeywordEdit), word);
      if (word == std::string("天気") && listedBefore++ == 1) {
        // The second is refused with a message, closed from inside its loop.
        gModalStep = [&] {
          HWND box = ::GetActiveWindow();
          boxText = ::GetWindowTextString(::GetDlgItem(box, 0xFFFF));
          ::PostMessage(box, WM_COMMAND, IDOK, 0);
        };
        ::SetTimer(nullptr, 0, 50, RunModalStep);
      }
      ::SendMessage(dlg, WM_COMMAND, guide::kIdKeywordAdd, 0);
    }
    HWND list = ::GetDlgItem(dlg, guide::kIdKeywordList);
    ctl::ControlOf<ctl::ListBox>(list)->SetCurSel(1);
    ::SendMessage(dlg, WM_COMMAND, guide::kIdKeywordDelete, 0);  // "全国" out again
    listed = ctl::ControlOf<ctl::ListBox>(list)->GetCount();
    ::PostMessage(dlg, WM_COMMAND, IDOK, 0);
  };
  ::SetTimer(nullptr, 0, 50, RunModalStep);
  w_->EditAutoReserveKeywords();
  Pump();
  EXPECT_EQ(caption, "絞込み検索");
  EXPECT_EQ(condition, "ニュース");
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(boxText, guide::kDuplicateWordText);
  EXPECT_EQ(view->m_List.GetItemText(0, 1), "ニュース + 天気");
  const auto stored = guide::LoadConditionsFromScheduler();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].words, std::vector<std::string>{"天気"});
}

}  // namespace
