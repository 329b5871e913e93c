// The reservation panel and the two dialogs on the headless screen, in the standard design,
// against the scheduler stand-in.
#include <sys/stat.h>

#include <functional>

#include "app/screens/guide/reserve/tests/list_wiring.h"
#include "app/screens/guide/reserve/memo_popup_wnd.h"
#include "app/screens/guide/reserve/reserve_templates.h"
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/screens/guide/reserve/tests/reserve_fixture.h"
#include "app/common/app/skin_binding.h"
#include "app/main_window/resources/program_resources.h"
#include "app/common/settings/settings_readers.h"
#include "include/epgplanlink.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/controls.h"
#include "platform/resources/resources.h"
#include "platform/framework/dialog.h"
#include "platform/gfx/png.h"
#include "platform/testing/window_fixture.h"

namespace guide::testing {
namespace {

// Runs `step` once from inside the next modal loop.
std::function<void()> gStep;
void RunStep(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  auto step = std::move(gStep);
  if (step) step();
}
void InModalLoop(std::function<void()> step) {
  gStep = std::move(step);
  ::SetTimer(nullptr, 0, 50, RunStep);
}

class ReserveWindowTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ::setenv("TZ", "Asia/Tokyo", 1);
    ::tzset();
    plat::SetTestClock(plat::UnixFromLocalTime(At(10, 12, 0)));
    fw::RegisterFrameworkClasses();
    plat::res::SetProgramResources(&shell::ProgramResources());
    skin_.folder = BuildDir() + "/bin";
    skin_.findLibrary = [this](std::string_view) { return BuildDir() + "/lib/libTarvoRes00.so"; };
    skin_.listLibraries = [this] { return std::vector<std::string>{BuildDir() + "/lib/libTarvoRes00.so"}; };
    ASSERT_TRUE(skin_.LoadResourceLibrary(BuildDir() + "/bin/TarvoRes00.DLL"));
    settings::SetRegDword(settings::kMachineKey, "m_TVNum", 2);
    WNDCLASS wc;
    wc.lpszClassName = "ReserveTestParent";
    RegisterClass(&wc);
    parent_.CreateEx(0, "ReserveTestParent", "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 500, 560}, nullptr, 0);
  }
  void TearDown() override {
    if (list_ && ::IsWindow(list_->m_hWnd)) list_->DestroyWindow();
    parent_.DestroyWindow();
    Pump();
    skin_.Free();
    plat::res::SetProgramResources(nullptr);
    plat::SetTestClock(std::nullopt);
    WindowTest::TearDown();
  }
  static int Add(int tuner, SYSTEMTIME from, SYSTEMTIME to, const char* title, int marker = 0, int quality = 1,
                 int period = 1, int channel = 1) {
    auto r = std::make_unique<OwnedReservation>();
    r->start() = Block(from);
    r->end() = Block(to);
    r->rec().tunerId = tuner;
    r->rec().quality = quality;
    r->rec().period = period;
    r->rec().channel = channel;
    r->rec().autoMarker = marker;
    SetFieldUtf8(r->rec().title, title);
    SetFieldUtf8(r->rec().channelName, quality == kEpgQualityMemo ? "お知らせメモ" : "ＮＨＫ総合");
    return EpgPlanLink_AddReservation(&r->rec());
  }
  void MakeList() {
    list_ = new CReservedListWnd();
    wiring_.Fill(*list_);
    ASSERT_TRUE(list_->Create(WS_VISIBLE, RECT{0, 0, 500, 560}, &parent_));
    list_->SendMessage(WM_APP_SHOW_RESERVATIONS);
    Pump();
  }
  std::string Shot(const char* name, HWND top = nullptr) {
    const std::string dir = BuildDir() + "/shots";
    ::mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/" + name;
    EXPECT_TRUE(gfx::WritePng(Capture(top), path));
    return path;
  }
  std::string PlanList() {
    std::string out;
    for (int id : {kEpgTunerMemo, kEpgTunerFirst, kEpgTunerSecond}) {
      OwnedReservation b;
      b.PrepareForReading();
      for (int r = EpgPlanLink_FindFirst(id, &b.rec()); r == 0; r = EpgPlanLink_FindNext(id, &b.rec())) {
        out += std::to_string(id) + " " + plat::FormatSystemTime(ToSystemTime(b.start()), "%m-%d %H:%M") + " " +
               FieldUtf8(b.rec().title) + "\n";
        b.PrepareForReading();
      }
    }
    return out;
  }

  shell::CSkinBinding skin_;
  CWnd parent_;
  guide::testing::ListWiring wiring_;
  CReservedListWnd* list_ = nullptr;  // deletes itself with its window
};

TEST_F(ReserveWindowTest, PanelShowsTheThreeLists) {
  ASSERT_EQ(Add(kEpgTunerFirst, At(10, 20, 0), At(10, 21, 0), "ニュース"), 0);
  ASSERT_EQ(Add(kEpgTunerSecond, At(10, 20, 30), At(10, 22, 0), "映画", MakeAutoMarker(1), 2), 0);
  ASSERT_EQ(Add(kEpgTunerFirst, At(11, 23, 30), At(12, 0, 30), "深夜ドラマ", 0, 8, kEpgPeriodWeekly), 0);
  ASSERT_EQ(Add(kEpgTunerMemo, At(10, 19, 0), At(10, 19, 0, 30), "買い物", 0, kEpgQualityMemo, 1,
                PackMemoChannel(4, 2, 0, 30)), 0);
  MakeList();
  ASSERT_TRUE(list_->ReservationFace());
  EXPECT_EQ(list_->List(0).GetItemCount(), 4);
  EXPECT_EQ(list_->List(1).GetItemCount(), 2);
  EXPECT_EQ(list_->List(2).GetItemCount(), 1);
  EXPECT_EQ(list_->List(0).GetItemText(1, 7), "TV 1");
  EXPECT_EQ(list_->List(1).GetItemText(0, 0), "ニュース");
  EXPECT_TRUE(list_->List(1).IsWindowVisible());
  EXPECT_FALSE(list_->List(0).IsWindowVisible());
  HWND del = ::GetDlgItem(list_->m_hWnd, CReservedListWnd::kIdDelete);
  EXPECT_TRUE(::IsWindowVisible(del));
  Shot("reserve_panel_manual.png");
  // The heading line in the design's list colour 4.
  COLORREF line = 0;
  shell::BoundSkin().pfnGetTarvoColorForList(nullptr, nullptr, nullptr, nullptr, &line, nullptr);
  EXPECT_EQ(ScreenAt(230, 24), line);
  // The rows are drawn: the manual list's first row is not the black of an unpainted window.
  EXPECT_NE(ScreenAt(200, 60), RGB(0, 0, 0));

  list_->SendMessage(WM_COMMAND, CReservedListWnd::kIdAutoTab);
  Pump();
  EXPECT_TRUE(list_->List(2).IsWindowVisible());
  EXPECT_FALSE(::IsWindowVisible(del));
  list_->SendMessage(WM_COMMAND, CReservedListWnd::kIdAllTab);
  Pump();
  Shot("reserve_panel_all.png");
  // Each row's picture says who made the reservation: a star for a condition, a clock for the
  // user (icons 694 and 695 of the program).
  CListCtrl& all = list_->List(0);
  for (int row = 0; row < all.GetItemCount(); ++row) {
    const bool automatic = all.GetItemText(row, 0) == "映画";
    EXPECT_EQ(all.GetItemImage(row), automatic ? 0 : 1) << row;
    CRect icon;
    all.GetItemRect(row, &icon, LVIR_ICON);
    all.ClientToScreen(&icon);
    // The star's arm (amber) and the clock's hand (black) at the icon's (7, 6).
    EXPECT_EQ(ScreenAt(icon.left + 7, icon.top + 6), automatic ? RGB(0xF0, 0xA0, 0x20) : RGB(0, 0, 0)) << row;
  }

  // Ctrl+A selects the rows of every list, hidden ones too.
  list_->SendMessage(WM_COMMAND, CReservedListWnd::kIdSelectAll);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list_->List(i).GetNextItem(-1, LVNI_SELECTED), 0) << i;
  }
}

// The default widths leave room for every heading ("チャンネル" is wider than its runs of W),
// also the ones taken when the channel page beside the lists is first filled.
TEST_F(ReserveWindowTest, DefaultWidthsShowEveryHeading) {
  MakeList();
  list_->hooks().screenMode = [] { return 1; };
  list_->SendMessage(WM_COMMAND, CReservedListWnd::kIdChange);
  Pump();
  list_->FillListPageOnce();
  const char* const headings[] = {"タイトル名", "開始日", "開始時刻", "終了時刻", "容量", "状態", "チャンネル",
                                  "TV", "周期", "更新", "保存先/画質", "フォルダ指定", "有効期限"};
  for (int c = 0; c < 13; ++c)
    EXPECT_GE(list_->List(0).GetColumnWidth(c), list_->List(0).GetStringWidth(headings[c]) + 12) << headings[c];
}

// A width the user changes in any list is the one found at the next start.
TEST_F(ReserveWindowTest, ColumnWidthsOfEveryListAreKept) {
  MakeList();
  const int before = list_->List(2).GetColumnWidth(0);
  list_->List(1).SetColumnWidth(0, before + 37);  // the manual list
  list_->List(0).SetColumnWidth(4, 91);           // the all list
  list_->DestroyWindow();
  list_ = nullptr;
  Pump();
  EXPECT_EQ(settings::GetRegDword(nullptr, settings::kSection, "m_ResvColWidth0", 0), DWORD(before + 37));
  EXPECT_EQ(settings::GetRegDword(nullptr, settings::kSection, "m_ResvColWidth4", 0), 91u);
  MakeList();
  EXPECT_EQ(list_->List(0).GetColumnWidth(0), before + 37);
}

TEST_F(ReserveWindowTest, EditingARowInTheReservationDialog) {
  ASSERT_EQ(Add(kEpgTunerFirst, At(10, 20, 0), At(10, 21, 0), "ニュース"), 0);
  MakeList();
  list_->List(1).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  std::string shot;
  InModalLoop([&] {
    HWND dlg = ::FindWindow(nullptr, "録画予約");
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(::GetWindowTextString(::GetDlgItem(dlg, kIdTitle)), "ニュース");
    shot = Shot("reserve_dialog.png");
    // Half an hour later, then OK.
    ctl::ControlOf<ctl::ComboBox>(::GetDlgItem(dlg, kIdStartMinute))->SetCurSel(30);
    ctl::ControlOf<ctl::ComboBox>(::GetDlgItem(dlg, kIdEndMinute))->SetCurSel(30);
    ::PostMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  list_->SendMessage(WM_COMMAND, CReservedListWnd::kIdEdit);
  Pump();
  EXPECT_FALSE(shot.empty());
  EXPECT_EQ(PlanList(), "1 05-10 20:30 ニュース\n");
  EXPECT_EQ(list_->List(1).GetItemText(0, 2), "20:30");
}

// Every label and check box of the reservation dialog shows its whole text on one line, in the
// dialog's own font (the "&" markers taken out, as drawn).
TEST_F(ReserveWindowTest, EveryLabelOfTheReservationDialogFitsItsBox) {
  ASSERT_EQ(Add(kEpgTunerFirst, At(10, 20, 0), At(10, 21, 0), "ニュース"), 0);
  MakeList();
  list_->List(1).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  std::vector<std::string> cut;
  int labels = 0;
  InModalLoop([&] {
    HWND dlg = ::FindWindow(nullptr, "録画予約");
    ASSERT_NE(dlg, nullptr);
    Shot("reserve_dialog_labels.png", dlg);
    HDC dc = CreateCompatibleDC(nullptr);
    for (HWND c = ::GetWindow(dlg, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      char cls[64] = {};
      ::GetClassName(c, cls, sizeof cls);
      const std::string text = ::GetWindowTextString(c);
      const DWORD style = DWORD(::GetWindowLong(c, GWL_STYLE));
      const DWORD kind = style & 0xF;
      const bool isStatic = plat::EqualsNoCase(cls, WC_STATIC);
      const bool isMark = plat::EqualsNoCase(cls, WC_BUTTON) && (kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON);
      if (text.empty() || !(isStatic || isMark)) continue;
      ++labels;
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(::SendMessage(c, WM_GETFONT, 0, 0)));
      RECT needed{0, 0, 0, 0};
      DrawText(dc, text.c_str(), int(text.size()), &needed,
               DT_CALCRECT | DT_SINGLELINE | ((style & SS_NOPREFIX) && isStatic ? DT_NOPREFIX : 0));
      SelectObject(dc, old);
      RECT box;
      ::GetClientRect(c, &box);
      // A check box or radio button draws its mark and a gap (1 + 13 + 5 pixels) before the text.
      const int room = box.right - (isMark ? 19 : 0);
      if (needed.right > room || needed.bottom > box.bottom)
        cut.push_back(text + ": " + std::to_string(needed.right) + "x" + std::to_string(needed.bottom) + " in " +
                      std::to_string(room) + "x" + std::to_string(box.bottom));
    }
    DeleteDC(dc);
    ::PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  list_->SendMessage(WM_COMMAND, CReservedListWnd::kIdEdit);
  Pump();
  EXPECT_GT(labels, 20);
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

// A programme that is over: the message says so, then the dialog opens blank, starting a
// minute from now, so that the user can reserve something else.
TEST_F(ReserveWindowTest, AProgrammeThatIsOverOpensABlankDialog) {
  MakeList();
  ReserveRequest over;
  over.date = "20300510";
  over.channelName = "ＮＨＫ総合";
  over.startMinute = 9 * 60;
  over.endMinute = 10 * 60;
  over.title = "朝のニュース";
  std::string message, title;
  bool titleEnabled = false;
  int channel = 0, hour = -1, minute = -1, day = -1, period = -1;
  InModalLoop([&] {
    HWND box = ::GetActiveWindow();
    ASSERT_NE(box, nullptr);
    for (HWND c = ::GetWindow(box, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) message += ::GetWindowTextString(c);
    ::PostMessage(box, WM_COMMAND, IDOK, 0);
    InModalLoop([&] {
      HWND dlg = ::FindWindow(nullptr, "録画予約");
      ASSERT_NE(dlg, nullptr);
      ASSERT_TRUE(::IsWindowVisible(dlg));
      auto sel = [dlg](int id) { return ctl::ControlOf<ctl::ComboBox>(::GetDlgItem(dlg, id))->GetCurSel(); };
      title = ::GetWindowTextString(::GetDlgItem(dlg, kIdTitle));
      titleEnabled = ::IsWindowEnabled(::GetDlgItem(dlg, kIdTitle));
      channel = sel(kIdChannel);
      day = sel(kIdDay) + 1;
      hour = sel(kIdStartHour);
      minute = sel(kIdStartMinute);
      period = sel(kIdPeriod);
      Shot("reserve_dialog_over.png");
      ::PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
  });
  EXPECT_EQ(list_->OpenReserveDialog(&over, nullptr, nullptr), 0);
  Pump();
  EXPECT_NE(message.find("すでに放送が終了しています"), std::string::npos) << message;
  EXPECT_EQ(title, "");
  EXPECT_TRUE(titleEnabled);
  EXPECT_EQ(channel, -1);
  EXPECT_EQ(day, 10);
  EXPECT_EQ(hour, 12);  // the clock says 12:00: a minute from now
  EXPECT_EQ(minute, 1);
  EXPECT_EQ(period, 0);
  EXPECT_EQ(PlanList(), "");
}

TEST_F(ReserveWindowTest, NewMemoAndItsNoticeAtItsTime) {
  MakeList();
  InModalLoop([&] {
    HWND dlg = ::FindWindow(nullptr, "お知らせメモ登録");
    ASSERT_NE(dlg, nullptr);
    ::SetWindowText(::GetDlgItem(dlg, kIdTitle), "洗濯物を取り込む");
    ctl::ControlOf<ctl::ComboBox>(::GetDlgItem(dlg, kIdMemoPosition))->SetCurSel(4);  // 中央
    ctl::ControlOf<ctl::ComboBox>(::GetDlgItem(dlg, kIdMemoSize))->SetCurSel(2);      // 大
    Shot("memo_dialog.png");
    ::PostMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  list_->SendMessage(WM_COMMAND, CReservedListWnd::kIdMemo);
  Pump();
  EXPECT_EQ(PlanList(), "8 05-10 12:02 洗濯物を取り込む\n");
  EXPECT_EQ(list_->List(0).GetItemCount(), 1);

  // Its time comes: the memo is shown in the middle of the screen, topmost.
  plat::SetTestClock(plat::UnixFromLocalTime(At(10, 12, 2, 0)));
  list_->SendMessage(WM_TIMER, CReservedListWnd::kMemoTimer);
  Pump();
  EXPECT_EQ(list_->List(0).GetItemCount(), 1);
  HWND memo = ::FindWindow("TarvoMemoNotice", nullptr);
  ASSERT_NE(memo, nullptr);
  EXPECT_TRUE(::GetWindowLong(memo, GWL_EXSTYLE) & WS_EX_TOPMOST);
  RECT r;
  ::GetWindowRect(memo, &r);
  EXPECT_NEAR((r.left + r.right) / 2, 512, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, 384, 1);
  EXPECT_GT(r.right - r.left, 200);  // the text fits
  Shot("memo_notice.png");
  ::DestroyWindow(memo);
  Pump();
}

}  // namespace
}  // namespace guide::testing
