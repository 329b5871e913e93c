// The menus window of the gallery. Its resources join the chain as a library's would: a menu
// (ファイル, 表示 with a submenu, check marks, a grayed item, mnemonics) and an accelerator
// table (Enter, Ctrl+A) that the window applies before its controls see the keys. The genre
// tree (more rows than fit, so with a bar) refuses the pay channels' genres; the status
// lines say what happened last. A tooltip
// with a maximum width of 150 pixels shows a programme's long detail text on several lines.
#include "tools/controlsdemo/menus_gallery.h"

#include <cstdio>
#include <string>

#include "platform/controls/accelerator.h"
#include "platform/controls/menu.h"
#include "platform/controls/static_text.h"
#include "platform/controls/tooltip.h"
#include "platform/controls/tree_view.h"
#include "platform/framework/templates.h"
#include "platform/ui/screen.h"

namespace {

constexpr const char* kClass = "ControlsDemoMenus";
constexpr UINT kResourceId = 300;
enum : int { IDC_TREE = 1, IDC_STATUS, IDC_COMMAND, IDC_CELL };
enum : WORD {
  ID_EDIT = 1150,
  ID_SELECT_ALL = 57664,
  ID_REC = 3001,
  ID_STOP,
  ID_HIGH,
  ID_NORMAL,
  ID_GUIDE,
  ID_SUBTITLES
};
constexpr LPARAM kPay = 0x10000;  // item data: a pay channel's genre, not selectable
constexpr RECT kCell{300, 60, 520, 110};
constexpr int kTop = 28;  // the caption strip

const fw::TemplateTable kResources{
    "controlsdemo-menus",
    {},
    {{kResourceId,
      {{"ファイル(&F)",
        0,
        0,
        {{"録画(&R)", ID_REC, MF_CHECKED},
         {"停止(&S)", ID_STOP, MF_GRAYED},
         {"", 0, MF_SEPARATOR},
         {"画質(&Q)", 0, 0, {{"高画質(&H)", ID_HIGH, MF_CHECKED}, {"標準(&N)", ID_NORMAL}}}}},
       {"表示(&V)", 0, 0, {{"番組表(&G)", ID_GUIDE}, {"字幕(&C)", ID_SUBTITLES, MF_CHECKED}}}}}},
    {{kResourceId,
      {{FVIRTKEY, VK_RETURN, ID_EDIT},
       {FVIRTKEY | FCONTROL, VK_RETURN, ID_EDIT},
       {FVIRTKEY | FCONTROL, 'A', ID_SELECT_ALL}}}}};

HWND gWindow = nullptr;
HWND gTip = nullptr;
HMENU gMenu = nullptr;
HACCEL gAccel = nullptr;

void Status(const std::string& text, int line = IDC_STATUS) { SetWindowText(GetDlgItem(gWindow, line), text.c_str()); }

LRESULT CALLBACK_Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMTREEVIEW*>(lp);
      auto* tree = ctl::ControlOf<ctl::TreeView>(nm->hdr.hwndFrom);
      if (nm->hdr.code == TVN_SELCHANGING && (nm->itemNew.lParam & kPay)) {
        Status("「" + tree->GetItemText(nm->itemNew.hItem) + "」は選べません (TVN_SELCHANGING で拒否)");
        return 1;
      }
      if (nm->hdr.code == TVN_SELCHANGED) Status("選択: " + tree->GetItemText(nm->itemNew.hItem));
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == ID_SELECT_ALL) Status("Ctrl+A: すべて選択 (コマンド 57664)", IDC_COMMAND);
      else if (LOWORD(wp) == ID_EDIT) Status("Enter: 予約の編集 (コマンド 1150)", IDC_COMMAND);
      else if (HIWORD(wp) == 0) Status("メニュー: コマンド " + std::to_string(LOWORD(wp)), IDC_COMMAND);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT c;
      GetClientRect(h, &c);
      ctl::theme::Fill(dc, c, ctl::theme::kFace);
      RECT strip{0, 0, c.right, kTop - 4};
      ctl::theme::Fill(dc, strip, ctl::theme::kAccent);
      RECT title{10, 0, c.right, kTop - 4};
      ctl::theme::Text(dc, "メニュー・アクセラレータ・ツリー・ツールチップ", title,
                       DT_LEFT | DT_VCENTER | DT_SINGLELINE, ctl::theme::kAccentText);
      ctl::theme::Fill(dc, kCell, RGB(0, 84, 166));
      ctl::theme::Frame(dc, kCell, RGB(255, 175, 55));
      RECT t = kCell;
      t.left += 6;
      ctl::theme::Text(dc, "21:00 ドキュメント「秋祭り」", t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, RGB(255, 255, 255));
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(h, msg, wp, lp);
  }
}

}  // namespace

HWND ShowMenusWindow() {
  if (gWindow) {
    ShowWindow(gWindow, SW_SHOW);
    return gWindow;
  }
  fw::JoinTemplateChain(&kResources);
  gAccel = fw::LoadAccelerators(nullptr, kResourceId);
  WNDCLASS wc;
  wc.lpszClassName = kClass;
  wc.lpfnWndProc = &CALLBACK_Proc;
  RegisterClass(&wc);
  gWindow = CreateWindowEx(0, kClass, "menus", WS_POPUP, 40, 40, 560, 330, nullptr, 0, nullptr);

  HWND tree = CreateWindowEx(
      0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
      12, kTop + 12, 260, 220, gWindow, IDC_TREE, nullptr);
  auto* t = ctl::ControlOf<ctl::TreeView>(tree);
  SendMessage(tree, TVM_SETBKCOLOR, 0, LPARAM(RGB(255, 255, 255)));
  HTREEITEM news = t->InsertItem("ニュース", TVI_ROOT, TVI_LAST, 0x012A);
  t->InsertItem("国内", news, TVI_LAST, 0x0101);
  t->InsertItem("海外", news, TVI_LAST, 0x0102);
  HTREEITEM movies = t->InsertItem("映画", TVI_ROOT, TVI_LAST, 0x022A);
  t->InsertItem("邦画", movies, TVI_LAST, 0x0201);
  t->InsertItem("洋画 (有料放送)", movies, TVI_LAST, kPay | 0x0202);
  HTREEITEM sports = t->InsertItem("スポーツ", TVI_ROOT, TVI_LAST, 0x032A);
  t->InsertItem("野球", sports, TVI_LAST, 0x0301);
  t->InsertItem("サッカー (有料放送)", sports, TVI_LAST, kPay | 0x0302);
  HTREEITEM drama = t->InsertItem("ドラマ", TVI_ROOT, TVI_LAST, 0x042A);
  t->InsertItem("国内ドラマ", drama, TVI_LAST, 0x0401);
  t->InsertItem("海外ドラマ", drama, TVI_LAST, 0x0402);
  t->InsertItem("時代劇", drama, TVI_LAST, 0x0403);
  t->InsertItem("アニメ", TVI_ROOT, TVI_LAST, 0x052A);
  t->InsertItem("音楽", TVI_ROOT, TVI_LAST, 0x062A);
  for (HTREEITEM h : {news, movies, sports, drama}) t->Expand(h, TVE_EXPAND);  // more rows than fit: a bar
  t->SelectItem(movies);

  CreateWindowEx(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE | SS_LEFT, 12, kTop + 240, 530, 20, gWindow, IDC_STATUS,
                 nullptr);
  CreateWindowEx(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE | SS_LEFT, 12, kTop + 264, 530, 20, gWindow, IDC_COMMAND,
                 nullptr);

  // The detail text of a programme cell, as the guide's tooltips show them.
  gTip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0,
                        gWindow, 0, nullptr);
  SendMessage(gTip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 100);
  SendMessage(gTip, TTM_SETMAXTIPWIDTH, 0, 150);
  TOOLINFO ti;
  ti.hwnd = gWindow;
  ti.uId = IDC_CELL;
  ti.rect = kCell;
  ti.lpszText = "全国各地の秋祭りを訪ね、受け継がれてきた技と人々の思いを伝えます。出演: 山田花子 ほか";
  SendMessage(gTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));

  // Before dispatch: the tooltip hears the mouse, then the accelerators take their keys.
  plat::ui::SetPreTranslateHook(gWindow, [](MSG* m) -> BOOL {
    if (auto* tip = ctl::ControlOf<ctl::ToolTip>(gTip)) tip->RelayEvent(*m);
    return TranslateAccelerator(gWindow, gAccel, m);
  });
  ShowWindow(gWindow, SW_SHOW);
  SetActiveWindow(gWindow);
  SetFocus(tree);
  return gWindow;
}

bool MenusGalleryStep(int step, const std::string& folder) {
  auto shot = [&](const char* name) {
    std::string path = folder + "/" + name;
    if (!plat::ui::SaveScreenshot(path)) std::fprintf(stderr, "controlsdemo: cannot write %s\n", path.c_str());
  };
  auto key = [](UINT vk) { plat::ui::InjectKey(vk, true), plat::ui::InjectKey(vk, false); };
  auto* tree = ctl::ControlOf<ctl::TreeView>(GetDlgItem(gWindow, IDC_TREE));
  switch (step) {
    case 0: ShowMenusWindow(); return true;
    case 1: plat::ui::InjectKey(VK_CONTROL, true), key('A'); return true;  // Ctrl+A: the table's command
    case 2: plat::ui::InjectKey(VK_CONTROL, false); return true;
    case 3: {  // a click on a pay channel's genre: refused
      HTREEITEM sports = tree->GetNextSiblingItem(tree->GetNextSiblingItem(tree->GetRootItem()));
      HTREEITEM pay = tree->GetNextSiblingItem(tree->GetChildItem(sports));
      RECT r;
      tree->GetItemRect(pay, &r, TRUE);
      POINT p{r.left + 10, (r.top + r.bottom) / 2};
      ClientToScreen(GetDlgItem(gWindow, IDC_TREE), &p);
      plat::ui::InjectMouseMove(p);
      plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, true);
      plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, false);
      return true;
    }
    case 4: shot("menus.png"); return true;
    case 5:  // the resource's ファイル menu below the caption strip (modal: these steps go on)
      SetTimer(gWindow, 1, 0, [](HWND h, UINT, UINT_PTR id, DWORD) {
        KillTimer(h, id);
        gMenu = fw::LoadMenu(nullptr, kResourceId);
        POINT p{60, kTop};
        ClientToScreen(gWindow, &p);
        TrackPopupMenu(GetSubMenu(gMenu, 0), TPM_LEFTALIGN, p.x, p.y, 0, gWindow, nullptr);
        DestroyMenu(gMenu);
        gMenu = nullptr;
      });
      return true;
    case 6: {  // the pointer on 画質 opens its submenu
      RECT r;
      if (gMenu && GetMenuItemRect(nullptr, GetSubMenu(gMenu, 0), 3, &r))
        plat::ui::InjectMouseMove({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
      return true;
    }
    case 7: shot("menu_resource.png"); return true;
    case 8: key(VK_ESCAPE); return true;
    case 9: key(VK_ESCAPE); return true;
    case 10: {  // the pointer rests on the programme cell: its detail text, wrapped
      POINT p{kCell.left + 40, (kCell.top + kCell.bottom) / 2};
      ClientToScreen(gWindow, &p);
      plat::ui::InjectMouseMove(p);
      return true;
    }
    case 11:
    case 12:
    case 13:
    case 14: return true;  // the initial delay
    case 15: shot("tooltip_wrapped.png"); return true;
    case 16: ShowWindow(gWindow, SW_HIDE); return true;
    default: return false;
  }
}
