// Accelerator tables and menus from the resource chain, driven by injected keys: a window that
// translates its table first, a frame whose table comes with its resource id, and menus
// loaded and tracked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/accelerator.h"
#include "platform/controls/menu.h"
#include "platform/framework/doc_view.h"
#include "platform/framework/tests/framework_fixture.h"

namespace {

using namespace fw::testing;  // the fixture and its scripted steps

// The arrow commands count up from ID_LEFT: ID_RIGHT is 171, ID_UP 172 and ID_DOWN 173.
enum : WORD {
  ID_EDIT_RESERVATION = 1150,
  ID_SELECT_ALL = 57664,
  ID_LEFT = 170,
  ID_RIGHT,
  ID_UP,
  ID_DOWN,
  ID_RESERVE = 32801
};
constexpr UINT kListAccel = 142, kGridAccel = 175;

// Enter needs three entries because an entry matches one exact set of modifiers; Shift+Enter and
// Ctrl+Alt+Enter are left out on purpose, as the cases below rely on it.
const std::vector<ACCEL> kListEntries = {{FVIRTKEY, VK_RETURN, ID_EDIT_RESERVATION},
                                         {FVIRTKEY | FCONTROL, VK_RETURN, ID_EDIT_RESERVATION},
                                         {FVIRTKEY | FALT, VK_RETURN, ID_EDIT_RESERVATION},
                                         {FVIRTKEY | FCONTROL, 'A', ID_SELECT_ALL}};
const std::vector<ACCEL> kGridEntries = {{FVIRTKEY, VK_DOWN, ID_DOWN},      {FVIRTKEY, VK_LEFT, ID_LEFT},
                                         {FVIRTKEY, VK_RETURN, ID_RESERVE}, {FVIRTKEY, VK_RIGHT, ID_RIGHT},
                                         {FVIRTKEY, VK_SPACE, ID_RESERVE},  {FVIRTKEY, VK_UP, ID_UP}};

// A dialog-like window that offers every key to its own table before the dialog keys, as
// the reservation list does; it records the commands and the key messages it saw.
class CListWindow : public CDialog {
 public:
  HACCEL accel = nullptr;
  std::vector<UINT> commands;
  std::vector<UINT> keyMessages;  // of the accelerator-matched keys
  // Counts the keys that got past the table and pressed the default button.
  int oks = 0;
  CListWindow() {
    // OK is the default button, so an Enter the table does not take ends in OnOK and can be
    // counted.
    SetTemplate(
        {1, "予約一覧", 200, 100, {{WC_BUTTON, "OK", IDOK, 10, 10, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, {}}}});
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    // The table must be asked before the base class: the other way round, the dialog keys would
    // take Enter for the OK button and the table would never see it.
    if (::TranslateAccelerator(m_hWnd, accel, msg)) {
      keyMessages.push_back(msg->message);
      return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
  }
  BOOL OnCmdMsg(UINT id, int code) override {
    // OK and Cancel go on to the base class so that OK still reaches OnOK; other commands with
    // code 0 are recorded and stop here.
    if (code == 0 && id != IDOK && id != IDCANCEL) {
      commands.push_back(id);
      return TRUE;
    }
    return CDialog::OnCmdMsg(id, code);
  }
  // The base class is not called, so an Enter is counted without closing the window, which the
  // following cases still need.
  void OnOK() override { ++oks; }
};

TEST_F(FrameworkTest, AcceleratorsMatchTheKeyWithExactlyItsModifiers) {
  table_.accelerators = {{kListAccel, kListEntries}};
  CListWindow w;
  w.accel = fw::LoadAccelerators(nullptr, kListAccel);
  ASSERT_NE(w.accel, nullptr);
  ASSERT_TRUE(w.Create(1));
  w.ShowWindow(SW_SHOW);
  struct Case {
    const char* name;
    std::vector<UINT> modifiers;
    UINT vk;
    UINT command;  // 0: none; the key goes on to the dialog
    UINT message;  // the key message that matched
  };
  const Case cases[] = {
      {"Enter", {}, VK_RETURN, ID_EDIT_RESERVATION, WM_KEYDOWN},
      {"Ctrl+Enter", {VK_CONTROL}, VK_RETURN, ID_EDIT_RESERVATION, WM_KEYDOWN},
      {"Alt+Enter comes as a system key", {VK_MENU}, VK_RETURN, ID_EDIT_RESERVATION, WM_SYSKEYDOWN},
      {"Shift+Enter is not in the table", {VK_SHIFT}, VK_RETURN, 0, 0},
      {"Ctrl+Alt+Enter is not either", {VK_CONTROL, VK_MENU}, VK_RETURN, 0, 0},
      {"Ctrl+A", {VK_CONTROL}, 'A', ID_SELECT_ALL, WM_KEYDOWN},
      {"A alone", {}, 'A', 0, 0},
      {"Ctrl+Shift+A", {VK_CONTROL, VK_SHIFT}, 'A', 0, 0},
      {"Alt+A", {VK_MENU}, 'A', 0, 0},
      {"a key not in the table", {}, VK_DOWN, 0, 0},
  };
  // Presses `vk` with the modifiers held while the key is handled.
  auto chord = [](const std::vector<UINT>& modifiers, UINT vk) {
    // The modifiers are released only after Pump, because the key is matched when its message is
    // handled, not when it is injected. Released earlier, Ctrl+A could be seen as a plain A.
    for (UINT m : modifiers) plat::ui::InjectKey(m, true);
    plat::ui::InjectKey(vk, true);
    plat::ui::InjectKey(vk, false);
    Pump();
    for (UINT m : modifiers) plat::ui::InjectKey(m, false);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.commands.clear();
    w.keyMessages.clear();
    w.oks = 0;
    chord(c.modifiers, c.vk);
    Pump();
    // A command of 0 expects an empty list, so a wrong command and one sent twice both fail here.
    EXPECT_EQ(w.commands, c.command ? std::vector<UINT>{c.command} : std::vector<UINT>{});
    // Alt+Enter must be matched from WM_SYSKEYDOWN, the message Windows uses for a key pressed
    // with Alt; a window that translated only WM_KEYDOWN would miss it.
    EXPECT_EQ(w.keyMessages, c.message ? std::vector<UINT>{c.message} : std::vector<UINT>{});
    // The Enter of an accelerator never reaches the dialog keys; one not in the table does.
    EXPECT_EQ(w.oks, c.vk == VK_RETURN && !c.command ? 1 : 0);
  }
  // An entry without FVIRTKEY is a character, as typed.
  const ACCEL chars[] = {{0, '?', 900}};
  // This handle belongs to the test, unlike the one from LoadAccelerators, so it is destroyed at
  // the end, once the window that uses it is gone.
  HACCEL made = CreateAcceleratorTable(chars, 1);
  w.accel = made;
  // "?" is in the table and gives 900; "x" is not, and must give no command.
  for (auto [text, command] : {std::pair<const char*, UINT>{"?", 900}, {"x", 0}}) {
    SCOPED_TRACE(text);
    w.commands.clear();
    plat::ui::InjectText(text);
    Pump();
    EXPECT_EQ(w.commands, command ? std::vector<UINT>{command} : std::vector<UINT>{});
  }
  w.DestroyWindow();
  EXPECT_TRUE(DestroyAcceleratorTable(made));
}

TEST_F(FrameworkTest, AcceleratorTablesComeFromTheResourceChain) {
  // One entry under the same id as the program's four, so the number of entries copied tells which
  // table answered.
  const std::vector<ACCEL> libraryEntries = {{FVIRTKEY, VK_F4, 500}};
  fw::TemplateTable library{"skin", {}, {}, {{kListAccel, libraryEntries}, {kGridAccel, kGridEntries}}};
  // The chain keeps the address of this local table, so LeaveTemplateChain has to run before the
  // test returns.
  fw::JoinTemplateChain(&library);
  table_.accelerators = {{kListAccel, kListEntries}};
  // The program's table first, then the library's; one module alone when asked.
  HACCEL list = fw::LoadAccelerators(nullptr, kListAccel);
  ASSERT_NE(list, nullptr);
  std::vector<ACCEL> got(8);
  // The copy answers how many entries it wrote, so the eight slots shrink to the four of
  // kListEntries; index 3 is then Ctrl+A.
  got.resize(std::size_t(CopyAcceleratorTable(list, got.data(), 8)));
  ASSERT_EQ(got.size(), kListEntries.size());
  EXPECT_EQ(got[3].cmd, ID_SELECT_ALL);
  // With a null destination and size 0 the call only counts the entries: 6 is the size of
  // kGridEntries.
  EXPECT_EQ(CopyAcceleratorTable(fw::LoadAccelerators(nullptr, kGridAccel), nullptr, 0), 6) << "from the library";
  // Naming the library skips the program's table, so the same id now gives 1 entry where the chain
  // gave 4.
  EXPECT_EQ(CopyAcceleratorTable(fw::LoadAccelerators(&library, kListAccel), nullptr, 0), 1);
  EXPECT_EQ(fw::LoadAccelerators(nullptr, kListAccel), list) << "loading again answers the same table";
  EXPECT_FALSE(DestroyAcceleratorTable(list)) << "a resource's table is not the program's to destroy";
  EXPECT_EQ(fw::LoadAccelerators(nullptr, 999), nullptr);
  EXPECT_EQ(fw::LoadAccelerators(&library, 999), nullptr);
  EXPECT_EQ(fw::LoadMenu(nullptr, 999), nullptr);
  fw::LeaveTemplateChain(&library);
  EXPECT_EQ(fw::LoadAccelerators(nullptr, kGridAccel), nullptr) << "gone with its library";

  // A table made by the program is its own.
  HACCEL made = CreateAcceleratorTable(kGridEntries.data(), int(kGridEntries.size()));
  EXPECT_EQ(CopyAcceleratorTable(made, nullptr, 0), 6);
  EXPECT_TRUE(DestroyAcceleratorTable(made));
  EXPECT_EQ(CreateAcceleratorTable(nullptr, 0), nullptr);
}

// A frame with a focused child: the frame's table (its resource id) takes the keys first.
class CGridFrame : public CFrameWnd {
 public:
  std::vector<UINT> commands;
  CGridFrame() {
    // `id` is captured by value because the handler runs long after the loop variable is gone.
    for (UINT id : {ID_LEFT, ID_RIGHT, ID_UP, ID_DOWN, ID_RESERVE})
      MapCommand(id, [this, id] { commands.push_back(id); });
  }
};

// Records the keys a control gets.
class CKeyLog : public CWnd {
 public:
  std::vector<UINT> keys;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    // Recorded and then passed on, so the control behaves as it would without the log.
    if (msg == WM_KEYDOWN) keys.push_back(UINT(wp));
    return CWnd::WindowProc(msg, wp, lp);
  }
};

TEST_F(FrameworkTest, FrameAppliesItsAcceleratorsBeforeTheFocusedControl) {
  table_.accelerators = {{kGridAccel, kGridEntries}};
  // The menu has the same id as the accelerator table, since LoadFrame is given one number for
  // both.
  table_.menus = {{kGridAccel, {{"表示(&V)", 0, 0, {{"番組表(&G)", 174}}}}}};
  CGridFrame frame;
  ASSERT_TRUE(frame.LoadFrame(kGridAccel, WS_POPUP | WS_VISIBLE, nullptr, nullptr, CRect(0, 0, 400, 300)));
  ASSERT_NE(frame.m_hAccelTable, nullptr);
  ASSERT_NE(frame.GetMenu(), nullptr) << "the resource's menu comes with the frame";
  EXPECT_EQ(GetMenuItemID(GetSubMenu(frame.GetMenu(), 0), 0), 174u);
  // The focus goes to a child of the frame, so the keys are addressed to the edit and the frame
  // has to step in ahead of it.
  HWND edit = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, frame.m_hWnd, 5, nullptr);
  CKeyLog log;
  // From here the edit's messages pass through `log`; a key the frame translates never arrives
  // there.
  ASSERT_TRUE(log.SubclassWindow(edit));
  ::SetActiveWindow(frame.m_hWnd);
  ::SetFocus(edit);
  struct Case {
    UINT vk;
    UINT command;
  };
  for (const Case& c : {Case{VK_DOWN, ID_DOWN}, Case{VK_LEFT, ID_LEFT}, Case{VK_SPACE, ID_RESERVE},
                        Case{VK_RETURN, ID_RESERVE}, Case{'X', 0}}) {
    SCOPED_TRACE(c.vk);
    frame.commands.clear();
    Key(c.vk);
    Pump();
    EXPECT_EQ(frame.commands, c.command ? std::vector<UINT>{c.command} : std::vector<UINT>{});
  }
  // Five keys were pressed and four were turned into commands, which leaves X alone.
  EXPECT_EQ(log.keys, std::vector<UINT>{'X'}) << "only the key that is not in the table reached the edit";
  // Detached while the edit still exists; `log` only watches this window and is destroyed before
  // `frame` when the test returns.
  log.UnsubclassWindow();
  // The frame takes its menu away; it draws no bar either way.
  EXPECT_TRUE(frame.SetMenu(nullptr));
  EXPECT_EQ(frame.GetMenu(), nullptr);
  EXPECT_TRUE(frame.DrawMenuBar());
  frame.DestroyWindow();
}

// 0 ファイル(&F) ▸ {0 録画(&R) checked, 1 停止(&S) grayed, 2 separator, 3 画質(&Q) ▸ {高画質(&H), 標準(&N)}}
// 1 表示(&V) ▸ {番組表(&G)}
enum : UINT { ID_KEY_REC = 200, ID_KEY_STOP, ID_KEY_HIGH, ID_KEY_NORMAL, ID_KEY_GUIDE };
// A new template on each call. The outer items are the popups of a bar, and items with children
// leave id and flags at 0, since their children alone make them submenus.
fw::MenuTemplate MainMenu() {
  return {128,
          {{"ファイル(&F)",
            0,
            0,
            {{"録画(&R)", ID_KEY_REC, MF_CHECKED},
             {"停止(&S)", ID_KEY_STOP, MF_GRAYED},
             {"", 0, MF_SEPARATOR},
             {"画質(&Q)", 0, 0, {{"高画質(&H)", ID_KEY_HIGH}, {"標準(&N)", ID_KEY_NORMAL}}}}},
           {"表示(&V)", 0, 0, {{"番組表(&G)", ID_KEY_GUIDE}}}}};
}

TEST_F(FrameworkTest, MenuFromTheResourceIsTrackedWithItsCommandsAndStates) {
  table_.menus = {MainMenu()};
  HMENU bar = fw::LoadMenu(nullptr, 128);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemID(file, 0), ID_KEY_REC);
  EXPECT_EQ(GetMenuState(bar, ID_KEY_REC, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(GetMenuState(bar, ID_KEY_STOP, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
  // Positions count the separator: it is item 2, so the submenu is item 3, and its position 1 is
  // the second quality.
  EXPECT_EQ(GetMenuItemID(GetSubMenu(file, 3), 1), ID_KEY_NORMAL);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 1), 0), ID_KEY_GUIDE);

  struct Case {
    const char* name;
    // One entry per timer tick; each injects a key while the menu is open.
    std::vector<std::function<void()>> steps;
    UINT command;
  };
  // In the last case the three Downs go to positions 0, 1 and 3: the grayed item is stopped at,
  // the separator is not. The first Enter then opens the submenu with its first item selected, and
  // the second chooses that item.
  const Case cases[] = {
      {"Down, Enter", {Press(VK_DOWN), Press(VK_RETURN)}, ID_KEY_REC},
      {"the mnemonic chooses", {Press('R')}, ID_KEY_REC},
      {"the mnemonic of a grayed item does nothing", {Press('S'), Press(VK_ESCAPE)}, 0},
      {"the mnemonic of a submenu opens it, its own chooses", {Press('Q'), Press('N')}, ID_KEY_NORMAL},
      {"the separator is skipped",
       {Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN), Press(VK_RETURN), Press(VK_RETURN)},
       ID_KEY_HIGH},
  };
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, fw::kDialogClass, "o", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gSteps = c.steps;
    gNext = 0;
    // TrackPopupMenu does not return until the menu closes, so the timer must be running
    // beforehand; its ticks are delivered by the menu's own message loop.
    UINT_PTR t = SetTimer(nullptr, 0, 0, &Step);
    // TPM_RETURNCMD makes the call answer the chosen id instead of sending a command to the owner;
    // 0 means that the menu closed without a choice, as after Escape.
    EXPECT_EQ(UINT(TrackPopupMenu(file, TPM_RETURNCMD, 100, 100, 0, owner.m_hWnd, nullptr)), c.command);
    KillTimer(nullptr, t);
    // Fails if the menu closed early, which the command alone might not show.
    EXPECT_EQ(gNext, c.steps.size());
  }
  owner.DestroyWindow();
  // `file` is a submenu of `bar` and is not destroyed separately.
  EXPECT_TRUE(DestroyMenu(bar));
}

}  // namespace
