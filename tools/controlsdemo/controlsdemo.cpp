// controlsdemo [--screenshot FOLDER]
// Shows every standard control (a tree view among them) on one window, then (from its buttons) a dialog, a message
// box, a property sheet and a popup menu; the buttons have tooltips. With --screenshot it writes gallery.png,
// dialog.png, messagebox.png, sheet.png, sheet2.png (its second page), menu.png (a popup menu with a submenu open),
// tooltip.png (a button's tooltip), folder.png (the folder chooser) and password.png (the password prompt, typed into)
// and scroll.png (scroll bars, a list box with many rows and the caret) of the headless screen into FOLDER, and ends.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/controls/list_view.h"
#include "platform/controls/menu.h"
#include "platform/controls/range_controls.h"
#include "platform/controls/static_text.h"
#include "platform/controls/tab.h"
#include "platform/controls/tooltip.h"
#include "platform/controls/tree_view.h"
#include "platform/framework/dialog.h"
#include "platform/framework/folder_dialog.h"
#include "platform/framework/message_box.h"
#include "platform/framework/password_prompt.h"
#include "platform/framework/property_sheet.h"
#include "platform/ui/screen.h"
#include "tools/controlsdemo/lists_gallery.h"
#include "tools/controlsdemo/menus_gallery.h"
#include "tools/controlsdemo/scroll_gallery.h"
#include "tools/controlsdemo/text_gallery.h"

namespace {

// These numbers tie a dialog class to its template: the class passes one to its base constructor,
// and the template of the same number is found in kTable.
enum : UINT {
  kGalleryDlg = 100,
  kSettingsDlg = 101,
  kPageGeneral = 102,
  kPageRecord = 103,
};
// Values count up from 1000, so the three radio buttons are 1005 to 1007. CheckRadioButton takes
// them as a range from first to last, so they must stay next to each other.
enum : int {
  IDC_PUSH = 1000,
  IDC_DEFAULT,
  IDC_DISABLED,
  IDC_CHECK,
  IDC_CHECK2,
  IDC_RADIO1,
  IDC_RADIO2,
  IDC_RADIO3,
  IDC_GROUP,
  IDC_LABEL,
  IDC_EDIT,
  IDC_EDIT_RO,
  IDC_NUMBER,
  IDC_SPIN,
  IDC_COMBO,
  IDC_COMBO_EDIT,
  IDC_LIST,
  IDC_REPORT,
  IDC_TRACK,
  IDC_TRACK_V,
  IDC_PROGRESS,
  IDC_TAB,
  IDC_MULTI,
  IDC_ICON,
  IDC_LABEL2,
  IDC_LABEL3,
  IDC_SHOW_DIALOG,
  IDC_SHOW_BOX,
  IDC_SHOW_SHEET,
  IDC_OWNER,
  IDC_TREE,
  IDC_SHOW_LISTS,
  IDC_SHOW_TEXT,
  IDC_SHOW_MENUS,
  IDC_SHOW_SCROLL,
};

// A row gives class, text, id, x, y, width, height, style and list entries. The tree ends at 440 +
// 94 = 534 and 8 + 286 = 294, just inside the 540 x 300 window. A radio group runs from one
// WS_GROUP to the next: 高画質 opens it and the label after 長時間 closes it, so a control put between
// them would join the group.
fw::DialogTemplate Gallery() {
  return {
      kGalleryDlg,
      "コントロール一覧",
      540,
      300,
      {
          {WC_BUTTON, "ボタン", IDC_GROUP, 6, 4, 140, 120, BS_GROUPBOX, {}},
          {WC_BUTTON, "標準ボタン", IDC_PUSH, 14, 18, 60, 16, WS_TABSTOP, {}},
          {WC_BUTTON, "既定ボタン", IDC_DEFAULT, 78, 18, 60, 16, WS_TABSTOP | BS_DEFPUSHBUTTON, {}},
          {WC_BUTTON, "使用不可", IDC_DISABLED, 14, 38, 60, 16, WS_TABSTOP | WS_DISABLED, {}},
          {WC_BUTTON, "自前描画", IDC_OWNER, 78, 38, 60, 16, WS_TABSTOP | BS_OWNERDRAW, {}},
          {WC_BUTTON, "録画後に削除する", IDC_CHECK, 14, 60, 120, 12, WS_TABSTOP | BS_AUTOCHECKBOX, {}},
          {WC_BUTTON, "字幕を表示", IDC_CHECK2, 14, 74, 120, 12, WS_TABSTOP | BS_AUTOCHECKBOX, {}},
          {WC_BUTTON, "高画質", IDC_RADIO1, 14, 90, 40, 12, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, {}},
          {WC_BUTTON, "標準", IDC_RADIO2, 56, 90, 40, 12, BS_AUTORADIOBUTTON, {}},
          {WC_BUTTON, "長時間", IDC_RADIO3, 98, 90, 40, 12, BS_AUTORADIOBUTTON, {}},
          {WC_STATIC, "ラベル（左寄せ）:", IDC_LABEL, 154, 8, 80, 10, SS_LEFT | WS_GROUP, {}},
          {WC_EDIT, "番組名を入力", IDC_EDIT, 154, 20, 130, 14, WS_TABSTOP | ES_AUTOHSCROLL, {}},
          {WC_EDIT, "読み取り専用", IDC_EDIT_RO, 154, 38, 130, 14, ES_READONLY, {}},
          {WC_EDIT, "42", IDC_NUMBER, 154, 56, 50, 14, WS_TABSTOP | ES_NUMBER | ES_RIGHT, {}},
          {UPDOWN_CLASS, "", IDC_SPIN, 204, 56, 10, 14, UDS_SETBUDDYINT | UDS_ARROWKEYS, {}},
          {WC_COMBOBOX, "", IDC_COMBO, 154, 74, 130, 60, WS_TABSTOP | CBS_DROPDOWNLIST, {"地上デジタル", "BS", "CS"}},
          {WC_COMBOBOX, "", IDC_COMBO_EDIT, 154, 92, 130, 60, WS_TABSTOP | CBS_DROPDOWN, {"毎日", "毎週", "一回"}},
          {WC_LISTBOX,
           "",
           IDC_LIST,
           294,
           8,
           140,
           64,
           WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY,
           {"ニュース", "ドラマ", "映画", "スポーツ", "アニメ", "音楽", "ドキュメンタリー"}},
          {WC_EDIT,
           "複数行の文章です。\n長い行は折り返して表示されます。",
           IDC_MULTI,
           294,
           78,
           140,
           46,
           ES_MULTILINE | ES_READONLY,
           {}},
          {WC_LISTVIEW, "", IDC_REPORT, 6, 130, 288, 100, WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, {}},
          {TRACKBAR_CLASS, "", IDC_TRACK, 300, 130, 110, 20, WS_TABSTOP | TBS_NOTICKS, {}},
          {TRACKBAR_CLASS, "", IDC_TRACK_V, 414, 130, 20, 62, WS_TABSTOP | TBS_VERT | TBS_NOTICKS, {}},
          {WC_STATIC, "音量", IDC_LABEL2, 300, 154, 50, 10, SS_LEFT, {}},
          {PROGRESS_CLASS, "", IDC_PROGRESS, 300, 168, 110, 10, 0, {}},
          {WC_STATIC, "録画中 65%", IDC_LABEL3, 300, 182, 100, 10, SS_LEFT, {}},
          {WC_TABCONTROL, "", IDC_TAB, 6, 236, 288, 58, WS_TABSTOP, {}},
          {WC_BUTTON, "一覧...", IDC_SHOW_LISTS, 300, 198, 65, 15, WS_TABSTOP, {}},
          {WC_BUTTON, "文章...", IDC_SHOW_TEXT, 369, 198, 65, 15, WS_TABSTOP, {}},
          {WC_BUTTON, "メニュー...", IDC_SHOW_MENUS, 300, 216, 65, 15, WS_TABSTOP, {}},
          {WC_BUTTON, "スクロール...", IDC_SHOW_SCROLL, 369, 216, 65, 15, WS_TABSTOP, {}},
          {WC_BUTTON, "ダイアログ...", IDC_SHOW_DIALOG, 300, 236, 134, 16, WS_TABSTOP, {}},
          {WC_BUTTON, "メッセージ...", IDC_SHOW_BOX, 300, 256, 134, 16, WS_TABSTOP, {}},
          {WC_BUTTON, "プロパティシート...", IDC_SHOW_SHEET, 300, 276, 134, 16, WS_TABSTOP, {}},
          {WC_TREEVIEW,
           "",
           IDC_TREE,
           440,
           8,
           94,
           286,
           WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
           {}},
      }};
}

// Numbered from 1100, apart from the gallery's ids. Labels that no code looks up have -1 in the
// template instead.
enum : int { IDC_S_NAME = 1100, IDC_S_CHANNEL, IDC_S_MIN, IDC_S_MIN_SPIN, IDC_S_REPEAT, IDC_S_QUALITY };

// The name and minutes are left blank here because CSettingsDlg fills them from its members. The
// spin starts where its edit box ends, at 60 + 40 = 100, so the two look like one control.
fw::DialogTemplate Settings() {
  return {kSettingsDlg,
          "録画予約の設定",
          220,
          132,
          {
              {WC_STATIC, "番組名:", -1, 8, 10, 50, 10, SS_LEFT, {}},
              {WC_EDIT, "", IDC_S_NAME, 60, 8, 152, 14, WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, {}},
              {WC_STATIC, "チャンネル:", -1, 8, 30, 50, 10, SS_LEFT, {}},
              {WC_COMBOBOX,
               "",
               IDC_S_CHANNEL,
               60,
               28,
               100,
               60,
               WS_TABSTOP | CBS_DROPDOWNLIST,
               {"011 総合", "021 教育", "041 日本"}},
              {WC_STATIC, "録画時間:", -1, 8, 50, 50, 10, SS_LEFT, {}},
              {WC_EDIT, "", IDC_S_MIN, 60, 48, 40, 14, WS_TABSTOP | ES_NUMBER | ES_RIGHT, {}},
              {UPDOWN_CLASS, "", IDC_S_MIN_SPIN, 100, 48, 10, 14, UDS_SETBUDDYINT | UDS_ARROWKEYS, {}},
              {WC_STATIC, "分", -1, 114, 50, 20, 10, SS_LEFT, {}},
              {WC_BUTTON, "毎週録画する", IDC_S_REPEAT, 60, 68, 120, 12, WS_TABSTOP | BS_AUTOCHECKBOX, {}},
              {WC_BUTTON, "OK", IDOK, 104, 110, 52, 16, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, {}},
              {WC_BUTTON, "キャンセル", IDCANCEL, 160, 110, 52, 16, WS_TABSTOP, {}},
          }};
}

// The quality buttons must stay in the order Q1, Q2, Q3 on the page, since the chosen one is
// exchanged as an index counted from Q1.
enum : int {
  IDC_P_FOLDER = 1200,
  IDC_P_AUTO,
  IDC_P_DAYS,
  IDC_P_DAYS_SPIN,
  IDC_P_QUALITY,
  IDC_P_Q1,
  IDC_P_Q2,
  IDC_P_Q3
};

// The "7" typed in here agrees with the position CGeneralPage gives the spin; change both
// together. The size is that of the other page, 220 x 110.
fw::DialogTemplate PageGeneral() {
  return {kPageGeneral,
          "一般",
          220,
          110,
          {
              {WC_STATIC, "録画フォルダ:", -1, 6, 8, 60, 10, SS_LEFT, {}},
              {WC_EDIT, "/srv/tv/録画", IDC_P_FOLDER, 66, 6, 146, 14, WS_TABSTOP | ES_AUTOHSCROLL, {}},
              {WC_BUTTON, "古い録画を自動で削除する", IDC_P_AUTO, 66, 26, 140, 12, WS_TABSTOP | BS_AUTOCHECKBOX, {}},
              {WC_STATIC, "保存日数:", -1, 6, 46, 60, 10, SS_LEFT, {}},
              {WC_EDIT, "7", IDC_P_DAYS, 66, 44, 36, 14, WS_TABSTOP | ES_NUMBER | ES_RIGHT, {}},
              {UPDOWN_CLASS, "", IDC_P_DAYS_SPIN, 102, 44, 10, 14, UDS_SETBUDDYINT | UDS_ARROWKEYS, {}},
          }};
}

// Only the first radio button has WS_GROUP: it marks where DDX_Radio starts counting, and the two
// after it belong to the same group.
fw::DialogTemplate PageRecord() {
  return {
      kPageRecord,
      "画質",
      220,
      110,
      {
          {WC_BUTTON, "録画の画質", IDC_P_QUALITY, 6, 4, 206, 56, BS_GROUPBOX, {}},
          {WC_BUTTON, "高画質（約 6 Mbps）", IDC_P_Q1, 14, 18, 150, 12, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, {}},
          {WC_BUTTON, "標準（約 4 Mbps）", IDC_P_Q2, 14, 32, 150, 12, BS_AUTORADIOBUTTON, {}},
          {WC_BUTTON, "長時間（約 2 Mbps）", IDC_P_Q3, 14, 46, 150, 12, BS_AUTORADIOBUTTON, {}},
      }};
}

// Built before main starts and kept until the program ends, so the pointer main hands to the
// framework stays valid for every dialog.
const fw::TemplateTable kTable{"controlsdemo", {Gallery(), Settings(), PageGeneral(), PageRecord()}};

class CGeneralPage : public CPropertyPage {
 public:
  CGeneralPage() : CPropertyPage(kPageGeneral) {}
  int autoDelete = 1;
  BOOL OnInitDialog() override {
    CheckDlgButton(IDC_P_AUTO, UINT(autoDelete));
    // The spin is joined to its edit box first, then limited, then set, so that 7 is checked
    // against 1 to 365 and shows up in the box. A missing control is skipped.
    if (auto* s = ctl::ControlOf<ctl::Spin>(::GetDlgItem(m_hWnd, IDC_P_DAYS_SPIN))) {
      s->SetBuddy(::GetDlgItem(m_hWnd, IDC_P_DAYS));
      s->SetRange(1, 365);
      s->SetPos(7);
    }
    return CPropertyPage::OnInitDialog();
  }
};

class CQualityPage : public CPropertyPage {
 public:
  CQualityPage() : CPropertyPage(kPageRecord) {}
  // A zero-based index into the group that starts at IDC_P_Q1: 1 is the second button, 標準.
  int quality = 1;
  void DoDataExchange(CDataExchange* dx) override { DDX_Radio(dx, IDC_P_Q1, quality); }
};

// The members hold the dialog's values and the controls only show them. DoDataExchange serves both
// directions, the CDataExchange telling which, so a new field needs one line there rather than
// separate load and store code. The channel is kept as an index into the combo box's list, so 0 is
// "011 総合".
class CSettingsDlg : public CDialog {
 public:
  CSettingsDlg() : CDialog(kSettingsDlg) {}
  std::string name = "ニュース７";
  int channel = 0;
  int minutes = 30;
  int repeat = 1;
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, IDC_S_NAME, name);
    DDX_CBIndex(dx, IDC_S_CHANNEL, channel);
    DDX_Text(dx, IDC_S_MIN, minutes);
    DDX_Check(dx, IDC_S_REPEAT, repeat);
  }
  BOOL OnInitDialog() override {
    // Buddy and range are set before the base class runs, so the spin is ready when the starting
    // 30 minutes are loaded into its edit box.
    if (auto* s = ctl::ControlOf<ctl::Spin>(::GetDlgItem(m_hWnd, IDC_S_MIN_SPIN))) {
      s->SetBuddy(::GetDlgItem(m_hWnd, IDC_S_MIN));
      s->SetRange(1, 360);
    }
    return CDialog::OnInitDialog();
  }
};

// The main window, and the place where both ways of driving the demo meet. A click on a button and
// a WM_COMMAND posted by the screenshot timer reach the same handler through the command map; the
// menu, folder chooser and password prompt have no button and are reached by private messages
// instead. The handlers mostly run a modal loop and return only when their window closes.
class CGallery : public CDialog {
 public:
  CGallery() : CDialog(kGalleryDlg) {
    MapCommand(IDC_SHOW_DIALOG, &CGallery::OnShowDialog);
    MapCommand(IDC_SHOW_BOX, &CGallery::OnShowBox);
    MapCommand(IDC_SHOW_SHEET, &CGallery::OnShowSheet);
    // The other windows of the gallery, each from its own source file.
    MapCommand(IDC_SHOW_LISTS, [] { ShowListsWindow(); });
    MapCommand(IDC_SHOW_TEXT, [] { ShowTextWindow(); });
    MapCommand(IDC_SHOW_MENUS, [] { ShowMenusWindow(); });
    MapCommand(IDC_SHOW_SCROLL, [] { ShowScrollWindow(); });
    MapMessage(kShowMenu, &CGallery::OnShowMenu);
    MapMessage(kShowFolder, &CGallery::OnShowFolder);
    MapMessage(kShowPassword, &CGallery::OnShowPassword);
  }
  // Private messages from WM_APP up, clear of the system's own. They are posted rather than sent,
  // so the timer callback can return before the modal loop begins.
  static constexpr UINT kShowMenu = WM_APP + 1;
  static constexpr UINT kShowFolder = WM_APP + 2;
  static constexpr UINT kShowPassword = WM_APP + 3;
  // The typed text and the answer are dropped; the prompt is only there to be seen.
  LRESULT OnShowPassword(WPARAM, LPARAM) {
    std::string text;
    fw::PromptPassword(m_hWnd, "DVD視聴制限の変更", "パスワードを入力してください.", &text);
    return 0;
  }
  // The folder chooser, its status line following the selection.
  LRESULT OnShowFolder(WPARAM, LPARAM) {
    // The chooser writes the display name here, so the array must live until SHBrowseForFolder
    // returns.
    char name[MAX_PATH] = {};
    BROWSEINFO bi;
    bi.hwndOwner = m_hWnd;
    bi.pszDisplayName = name;
    bi.lpszTitle = "フォルダを選択してください.";
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    // The lambda captures nothing, as it has to become a plain callback pointer; what it needs
    // comes in the arguments.
    bi.lpfn = [](HWND dlg, UINT msg, LPARAM lp, LPARAM) -> int {
      // TRUE says that the last argument is a path string and not an item list. The selection can
      // only be set once the dialog reports that it is initialised.
      if (msg == BFFM_INITIALIZED) ::SendMessage(dlg, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>("C:\\"));
      char path[MAX_PATH];
      // Items without a file system path make the conversion fail, and the status line then keeps
      // its former text.
      if (msg == BFFM_SELCHANGED && SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lp), path))
        ::SendMessage(dlg, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
      return 0;
    };
    // The returned item list belongs to the caller and is freed at once, since the choice is not
    // used. It is null when the user cancels.
    if (LPITEMIDLIST item = SHBrowseForFolder(&bi)) CoTaskMemFree(item);
    return 0;
  }
  // Set only while the popup menu is up; the screenshot step that aims the pointer at an item
  // reads it then.
  HMENU menu = nullptr;
  HWND tip = nullptr;
  // Tooltips of the buttons, asked for by control id.
  void AddTips() {
    tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0,
                         m_hWnd, 0, nullptr);
    // With TTF_IDISHWND the tool is the button's window itself, and LPSTR_TEXTCALLBACK makes the
    // tooltip ask ti.hwnd, this dialog, for the words each time. A button added here therefore
    // also needs a case in OnNotify, or its tip has no text.
    for (int id : {IDC_PUSH, IDC_DEFAULT, IDC_SHOW_DIALOG, IDC_SHOW_BOX, IDC_SHOW_SHEET}) {
      TOOLINFO ti;
      ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      ti.hwnd = m_hWnd;
      ti.uId = reinterpret_cast<UINT_PTR>(::GetDlgItem(m_hWnd, id));
      ti.lpszText = LPSTR_TEXTCALLBACK;
      ::SendMessage(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    }
  }
  BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override {
    // Other notifications arrive here too, with their own structures. Only the common header may
    // be read until the code shows that this is a request for tooltip text.
    auto* di = reinterpret_cast<NMTTDISPINFO*>(lp);
    if (di->hdr.code != TTN_NEEDTEXTA) return CDialog::OnNotify(wp, lp, result);
    // idFrom holds a window handle for tools registered by window, as AddTips does, and has to be
    // turned back into a control id: the handle of 標準ボタン gives IDC_PUSH, 1000.
    int id = (di->uFlags & TTF_IDISHWND) ? ::GetDlgCtrlID(reinterpret_cast<HWND>(di->hdr.idFrom)) : int(di->hdr.idFrom);
    switch (id) {
      case IDC_PUSH: di->lpszText = "普通のボタンです"; break;
      case IDC_DEFAULT: di->lpszText = "Enter キーで押されるボタン"; break;
      case IDC_SHOW_DIALOG: di->lpszText = "録画予約の設定ダイアログを開きます"; break;
      case IDC_SHOW_BOX: di->lpszText = "確認のメッセージを表示します"; break;
      case IDC_SHOW_SHEET: di->lpszText = "録画の設定シートを開きます"; break;
      default: break;
    }
    return TRUE;
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    // The tooltip sees mouse messages before the base class, which may consume a message as dialog
    // navigation.
    if (auto* t = ctl::ControlOf<ctl::ToolTip>(tip)) t->RelayEvent(*msg);
    return CDialog::PreTranslateMessage(msg);
  }
  // A popup menu at a screen point (lParam), the right button choosing too.
  LRESULT OnShowMenu(WPARAM, LPARAM lp) {
    HMENU quality = CreatePopupMenu();
    AppendMenu(quality, MF_STRING | MF_CHECKED, 2001, "高画質");
    AppendMenu(quality, MF_STRING, 2002, "標準");
    AppendMenu(quality, MF_STRING, 2003, "長時間");
    // Positions count from 0 and include the separator, so 画質 is at position 4. The screenshot run
    // looks it up by that number, and an item inserted before it would shift it.
    menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING | MF_CHECKED, 2010, "字幕を表示");
    AppendMenu(menu, MF_STRING | MF_GRAYED, 2011, "録画を停止");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, 2012, "番組表");
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(quality), "画質");
    // Returns only when the menu has closed. The point is packed into lParam as two signed 16-bit
    // halves, so 300, 200 comes back as posted. A choice arrives as WM_COMMAND with an id from
    // 2001 to 2012, for which this class maps no handler.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), 0, m_hWnd, nullptr);
    // Destroying the menu also destroys the submenu attached to it, so quality needs no call of
    // its own.
    DestroyMenu(menu);
    menu = nullptr;
    return 0;
  }
  BOOL OnInitDialog() override {
    HWND h = m_hWnd;
    CheckDlgButton(IDC_CHECK, 1);
    CheckRadioButton(IDC_RADIO1, IDC_RADIO3, IDC_RADIO2);
    // The control pointers in this method are used without a null test: each id must be in the
    // Gallery template with the class asked for here.
    ctl::ControlOf<ctl::ComboBox>(::GetDlgItem(h, IDC_COMBO))->SetCurSel(0);
    ctl::ControlOf<ctl::ComboBox>(::GetDlgItem(h, IDC_COMBO_EDIT))->SetCurSel(1);
    ctl::ControlOf<ctl::ListBox>(::GetDlgItem(h, IDC_LIST))->SetCurSel(1);
    auto* spin = ctl::ControlOf<ctl::Spin>(::GetDlgItem(h, IDC_SPIN));
    // Buddy, range and position in this order, so that 42 is set within 0 to 99 and goes to the
    // number box.
    spin->SetBuddy(::GetDlgItem(h, IDC_NUMBER));
    spin->SetRange(0, 99);
    spin->SetPos(42);
    auto* track = ctl::ControlOf<ctl::Trackbar>(::GetDlgItem(h, IDC_TRACK));
    track->SetRange(0, 100);
    track->SetPos(70);
    auto* trackV = ctl::ControlOf<ctl::Trackbar>(::GetDlgItem(h, IDC_TRACK_V));
    trackV->SetRange(0, 10);
    trackV->SetPos(3);
    ctl::ControlOf<ctl::Progress>(::GetDlgItem(h, IDC_PROGRESS))->SetPos(65);
    auto* tab = ctl::ControlOf<ctl::Tab>(::GetDlgItem(h, IDC_TAB));
    tab->InsertItem(0, "番組表");
    tab->InsertItem(1, "録画予約");
    tab->InsertItem(2, "設定");
    tab->SetCurSel(1);
    auto* list = ctl::ControlOf<ctl::ListView>(::GetDlgItem(h, IDC_REPORT));
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    list->InsertColumn(0, "番組名", LVCFMT_LEFT, 170);
    list->InsertColumn(1, "チャンネル", LVCFMT_LEFT, 90);
    list->InsertColumn(2, "開始", LVCFMT_RIGHT, 70);
    list->InsertColumn(3, "分", LVCFMT_RIGHT, 50);
    const char* rows[][4] = {{"ニュース７", "011 総合", "19:00", "30"},
                             {"大河ドラマ「風の道」", "011 総合", "20:00", "45"},
                             {"きょうの料理", "021 教育", "21:00", "25"},
                             {"世界の車窓から", "041 日本", "22:54", "5"},
                             {"映画「遠い夏の日の記憶と約束」", "BS 101", "23:00", "120"}};
    // The first column's text comes with InsertItem, so the inner loop fills only columns 1 to 3.
    // The row must exist before its other cells can be set.
    for (int i = 0; i < 5; ++i) {
      list->InsertItem(i, rows[i][0], i);
      for (int c = 1; c < 4; ++c) list->SetItemText(i, c, rows[i][c]);
    }
    list->SetCheck(0, true);
    list->SetCheck(3, true);
    // The second argument gives the new state bits and the third says which bits to change; row 1
    // becomes both selected and focused.
    list->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Column 2 is the start time, and the rows above are already listed by it, from 19:00 to
    // 23:00.
    list->SetSortMark(2, true);
    AddTips();
    auto* tree = ctl::ControlOf<ctl::TreeView>(::GetDlgItem(h, IDC_TREE));
    // InsertItem returns the handle under which children are hung, so a parent is added before its
    // children; without a parent the item goes to the top level.
    HTREEITEM news = tree->InsertItem("ニュース");
    tree->InsertItem("国内", news);
    HTREEITEM world = tree->InsertItem("海外", news);
    tree->InsertItem("欧州", world);
    tree->InsertItem("アジア", world);
    tree->InsertItem("ドラマ");
    HTREEITEM sports = tree->InsertItem("スポーツ");
    tree->InsertItem("野球", sports);
    tree->InsertItem("サッカー", sports);
    tree->InsertItem("映画");
    tree->SelectItem(world);
    return CDialog::OnInitDialog();
  }
  void OnDrawItem(int id, DRAWITEMSTRUCT* dis) override {
    // IDC_OWNER is the template's one BS_OWNERDRAW button. Nothing else paints its face, so fill,
    // pressed state and caption are drawn here.
    if (id != IDC_OWNER) return;
    bool pressed = dis->itemState & ODS_SELECTED;
    ctl::theme::Fill(dis->hDC, dis->rcItem, pressed ? RGB(120, 40, 40) : RGB(170, 60, 60));
    ctl::theme::Text(dis->hDC, "自前描画", dis->rcItem, DT_CENTER | DT_VCENTER | DT_SINGLELINE, RGB(255, 255, 255));
  }
  void OnShowDialog() {
    CSettingsDlg dlg;
    // The gallery becomes the owner of the dialog. The values live in dlg, so what the user enters
    // is gone when this returns, and the next opening shows the defaults again.
    dlg.m_pParentWnd = this;
    dlg.DoModal();
  }
  void OnShowBox() {
    // The second button, いいえ, is the default, so the Enter key in the screenshot run answers no. A
    // yes/no box has no cancel button for Escape to press. The answer is not used.
    MessageBox(m_hWnd, "予約した番組の録画が始まります。\nこのまま録画を続けますか？", "録画の確認",
               MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  }
  void OnShowSheet() {
    // The sheet is given pointers to the pages, so they must outlive DoModal; declared before the
    // sheet, they are also destroyed after it.
    CGeneralPage general;
    CQualityPage quality;
    CPropertySheet sheet("録画の設定", this);
    sheet.AddPage(&general);
    sheet.AddPage(&quality);
    sheet.DoModal();
  }
  // Closing the gallery ends the program: the loop in main has no end condition of its own and
  // stops on the quit message.
  void OnCancel() override { PostQuitMessage(0); }
};

// The screenshot run: each step shows one window, saves the screen, and goes on.
std::string gFolder;
// The number of the next step. It is raised before the step runs, so a tick that arrives inside a
// modal loop continues with the following one.
int gStep = 0;
int gTextStep = 0;    // the text window's steps, after the others
int gScrollStep = 0;  // the scroll-bar page's steps, after the others
// Points at main's local window object, for the timer callback, which receives no pointer of its
// own.
CGallery* gGallery = nullptr;

// A picture that cannot be written is reported on stderr and the run goes on; the exit code stays
// 0.
void Shot(const char* name) {
  std::string path = gFolder + "/" + name;
  if (!plat::ui::SaveScreenshot(path)) std::fprintf(stderr, "controlsdemo: cannot write %s\n", path.c_str());
}

// Runs one step for each timer tick. Opening a window, taking its picture and closing it are
// separate steps, so that the message loop can handle the posted message or injected key and
// repaint in between. The timer belongs to the thread and not to a window, so nested modal loops
// dispatch it as well; that is how a step can photograph and close a dialog whose handler has not
// returned yet.
void CALLBACK_Step(HWND, UINT, UINT_PTR id, DWORD) {
  switch (gStep++) {
    case 0: Shot("gallery.png"); break;
    case 1: gGallery->PostMessage(WM_COMMAND, IDC_SHOW_DIALOG, 0); break;  // the modal loop keeps this timer
    case 2: Shot("dialog.png"); break;
    case 3: plat::ui::InjectKey(VK_ESCAPE, true), plat::ui::InjectKey(VK_ESCAPE, false); break;
    case 4: gGallery->PostMessage(WM_COMMAND, IDC_SHOW_BOX, 0); break;
    case 5: Shot("messagebox.png"); break;
    case 6: plat::ui::InjectKey(VK_RETURN, true), plat::ui::InjectKey(VK_RETURN, false); break;  // いいえ
    case 7: gGallery->PostMessage(WM_COMMAND, IDC_SHOW_SHEET, 0); break;
    case 8: Shot("sheet.png"); break;
    case 9:  // Ctrl+Tab: the next page
      // Ctrl stays down until the next step, so that it is still held when Tab is handled; a lone
      // Tab would only move the focus.
      plat::ui::InjectKey(VK_CONTROL, true);
      plat::ui::InjectKey(VK_TAB, true), plat::ui::InjectKey(VK_TAB, false);
      break;
    case 10: plat::ui::InjectKey(VK_CONTROL, false); break;
    case 11: Shot("sheet2.png"); break;
    case 12: plat::ui::InjectKey(VK_ESCAPE, true), plat::ui::InjectKey(VK_ESCAPE, false); break;
    case 13: gGallery->PostMessage(CGallery::kShowMenu, 0, MAKELPARAM(300, 200)); break;
    case 14: {  // the pointer on 画質 opens its submenu
      RECT r;
      // Relies on the menu opened one step earlier still being up. The pointer goes to the middle
      // of the item: edges 300 and 400 would give 350.
      if (GetMenuItemRect(nullptr, gGallery->menu, 4, &r))
        plat::ui::InjectMouseMove({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
      break;
    }
    case 15: plat::ui::InjectKey(VK_DOWN, true), plat::ui::InjectKey(VK_DOWN, false); break;
    case 16: Shot("menu.png"); break;
    // Escape closes one level at a time: this one the submenu, the next step's the popup menu
    // itself, which lets OnShowMenu return.
    case 17: plat::ui::InjectKey(VK_ESCAPE, true), plat::ui::InjectKey(VK_ESCAPE, false); break;
    case 18: plat::ui::InjectKey(VK_ESCAPE, true), plat::ui::InjectKey(VK_ESCAPE, false); break;
    case 19: {  // the pointer rests on a button: its tooltip
      RECT r;
      ::GetWindowRect(::GetDlgItem(gGallery->m_hWnd, IDC_SHOW_DIALOG), &r);
      plat::ui::InjectMouseMove({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
      break;
    }
    // Ten empty ticks of 50 ms let the pointer rest for about half a second before the tooltip is
    // photographed.
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29: break;  // the initial delay
    case 30: Shot("tooltip.png"); break;
    case 31: gGallery->PostMessage(CGallery::kShowFolder, 0, 0); break;
    // The chooser starts on C:\, selected by its callback; Right opens that folder and Down moves
    // the selection on, which also changes the status line.
    case 32: plat::ui::InjectKey(VK_RIGHT, true), plat::ui::InjectKey(VK_RIGHT, false); break;
    case 33: plat::ui::InjectKey(VK_DOWN, true), plat::ui::InjectKey(VK_DOWN, false); break;
    case 34: Shot("folder.png"); break;
    case 35: plat::ui::InjectKey(VK_ESCAPE, true), plat::ui::InjectKey(VK_ESCAPE, false); break;
    case 36: gGallery->PostMessage(CGallery::kShowPassword, 0, 0); break;
    case 37:
      // Characters go straight to the focused window, without key events, so the prompt must
      // already be open and its edit box must have the focus.
      for (const char* p = "dvd1234"; *p; ++p) ::SendMessage(::GetFocus(), WM_CHAR, WPARAM(*p), 0);
      break;
    case 38: Shot("password.png"); break;
    case 39: plat::ui::InjectKey(VK_ESCAPE, true), plat::ui::InjectKey(VK_ESCAPE, false); break;
    default:
      // gStep is already 41 when step 40 arrives here, so the lists window starts at its step 0.
      // When a gallery returns false, the next one starts within the same tick. Finished galleries
      // are still called on later ticks with growing numbers, so they must go on returning false
      // past their end.
      if (ListsGalleryStep(gStep - 41, gFolder)) break;  // lists.png, drag.png (lists_gallery.cpp)
      if (TextGalleryStep(gTextStep++, &Shot)) break;    // text.png, richtext.png, fileopen.png (text_gallery.cpp)
      // The counter is static and keeps its value between ticks, although its name is visible only
      // in this statement.
      if (static int menus = 0; MenusGalleryStep(menus++, gFolder)) break;  // menus.png ... (menus_gallery.cpp)
      if (ScrollGalleryStep(gScrollStep++, &Shot)) break;                   // scroll.png (scroll_gallery.cpp)
      // A timer without a window gets its id from the system, so the id passed to the callback is
      // the one to stop.
      KillTimer(nullptr, id);
      PostQuitMessage(0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // The option counts only with a folder after it; a bare --screenshot ends in the usage text
    // and exit code 2, as an unknown word does.
    if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
      gFolder = argv[++i];
    } else {
      std::fprintf(stderr, "usage: controlsdemo [--screenshot FOLDER]\n");
      return 2;
    }
  }
  std::error_code error;
  // create_directories also returns false when the folder already exists, so only a false result
  // together with an error code is a failure.
  if (!gFolder.empty() && !std::filesystem::create_directories(gFolder, error) && error) {
    std::fprintf(stderr, "controlsdemo: cannot make %s: %s\n", gFolder.c_str(), error.message().c_str());
    return 1;
  }
  // Templates and window classes must be registered before the first window is created, because
  // Create looks up both.
  fw::SetProgramTemplates(&kTable);
  fw::RegisterFrameworkClasses();
  CGallery gallery;
  gGallery = &gallery;
  if (!gallery.Create(kGalleryDlg)) {
    std::fprintf(stderr, "controlsdemo: cannot make the window\n");
    return 1;
  }
  // Without a folder no timer runs and the window waits for the user. The first step comes 50 ms
  // after the start, once the loop below is running.
  if (!gFolder.empty()) SetTimer(nullptr, 0, 50, &CALLBACK_Step);
  // The condition is never true, so the loop runs until PostQuitMessage, called by OnCancel or by
  // the last screenshot step.
  fw::RunModalLoop([] { return false; });
  return 0;
}
