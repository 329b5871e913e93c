// The lists window of the gallery: a report list with pictures from an image list and a
// header that sorts (a click on a column sorts by it, the header shows the sort mark); a
// list whose header is painted by its owner, as the skinned report lists paint theirs
// (coloured bars for the sort mark) with flat scroll bars; the system icons; and a drag
// picture over the window.
#include "tools/controlsdemo/lists_gallery.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/controls/list_view.h"
#include "platform/controls/static_text.h"
#include "platform/framework/wnd.h"
#include "platform/ui/screen.h"

namespace {

constexpr const char* kClass = "ControlsDemoLists";
enum : int { IDC_SORTED = 1, IDC_SKINNED, IDC_ICON0 };
constexpr int kTop = 28;  // the caption strip
constexpr COLORREF kBarColour = RGB(255, 175, 55);
constexpr COLORREF kSkinBack = RGB(40, 48, 64);
constexpr COLORREF kSkinText = RGB(230, 230, 230);

HWND gWindow = nullptr;
HIMAGELIST gImages = nullptr;
CImageList gDragImages;
int gSortColumn = -1;
bool gAscending = true;

struct Row {
  const char* title;
  const char* channel;
  const char* start;
  int picture;  // 0 recorded, 1 reserved, 2 automatic
};
const Row kRows[] = {{"ニュース７", "011 総合", "19:00", 0},       {"大河ドラマ「風の道」", "011 総合", "20:00", 1},
                     {"きょうの料理", "021 教育", "21:00", 2},     {"世界の車窓から", "041 日本", "22:54", 1},
                     {"映画「遠い夏の日」", "BS 101", "23:00", 0}, {"天気予報", "011 総合", "18:55", 2},
                     {"囲碁・将棋", "021 教育", "12:00", 1},       {"深夜の音楽", "BS 103", "01:30", 2}};

// Three 16 x 16 pictures drawn here: a red disc, a blue clock face, an amber star-like square;
// magenta is see-through.
HIMAGELIST MakeImages() {
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR8 | ILC_MASK, 3, 1);
  CBitmap strip;
  strip.Attach(CreateBitmap(48, 16));
  {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CSelectGuard useStrip(dc, strip);
    RECT all{0, 0, 48, 16};
    FillRect(dc, &all, ctl::theme::BrushOf(RGB(255, 0, 255)));
    CSelectGuard noPen(dc, GetStockObject(NULL_PEN));
    {
      CSelectGuard red(dc, ctl::theme::BrushOf(RGB(210, 40, 40)));
      Ellipse(dc, 2, 2, 14, 14);
    }
    {
      CSelectGuard blue(dc, ctl::theme::BrushOf(RGB(40, 90, 200)));
      Ellipse(dc, 17, 1, 31, 15);
    }
    RECT hand{23, 4, 25, 9}, hand2{23, 7, 28, 9};
    FillRect(dc, &hand, ctl::theme::BrushOf(RGB(255, 255, 255)));
    FillRect(dc, &hand2, ctl::theme::BrushOf(RGB(255, 255, 255)));
    RECT box{35, 3, 45, 13};
    FillRect(dc, &box, ctl::theme::BrushOf(RGB(230, 160, 0)));
  }
  ImageList_AddMasked(list, strip, RGB(255, 0, 255));
  return list;
}

void SortBy(HWND list, int column) {
  auto* l = ctl::ControlOf<ctl::ListView>(list);
  gAscending = column == gSortColumn ? !gAscending : true;
  gSortColumn = column;
  // Item data is the row's index in kRows; compare that row's text of the column.
  l->SortItems(
      [](LPARAM a, LPARAM b, LPARAM col) {
        auto text = [col](LPARAM i) {
          return col == 0 ? kRows[i].title : col == 1 ? kRows[i].channel : kRows[i].start;
        };
        int c = std::string(text(a)).compare(text(b));
        return gAscending ? c : -c;
      },
      column);
  l->SetSortMark(column, gAscending);
}

// The skinned list's header: its own colours, the sort mark as a bar along the top (up) or
// bottom (down) of the item, a line between items.
LRESULT PaintSkinnedHeader(HWND header) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(header, &ps);
  RECT client;
  GetClientRect(header, &client);
  ctl::theme::Fill(dc, client, kSkinBack);
  int count = int(SendMessage(header, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[64] = {};
    HDITEM item;
    item.mask = HDI_TEXT | HDI_FORMAT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessage(header, HDM_GETITEM, WPARAM(i), reinterpret_cast<LPARAM>(&item));
    RECT r;
    SendMessage(header, HDM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
    if (item.fmt & HDF_SORTUP) ctl::theme::Fill(dc, RECT{r.left, r.top, r.right, r.top + 2}, kBarColour);
    if (item.fmt & HDF_SORTDOWN) ctl::theme::Fill(dc, RECT{r.left, r.bottom - 2, r.right, r.bottom}, kBarColour);
    if (i > 0) ctl::theme::Fill(dc, RECT{r.left, r.top + 2, r.left + 2, r.bottom - 2}, RGB(120, 130, 150));
    RECT t{r.left + 4, r.top, r.right, r.bottom};
    ctl::theme::Text(dc, text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, kSkinText);
  }
  EndPaint(header, &ps);
  return 0;
}

HWND MakeList(HWND parent, int id, int x, int y, int w, int h, DWORD style) {
  HWND list = CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | style, x, y, w, h,
                             parent, UINT_PTR(id), nullptr);
  auto* l = ctl::ControlOf<ctl::ListView>(list);
  l->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  l->InsertColumn(0, "番組名", LVCFMT_LEFT, 170);
  l->InsertColumn(1, "チャンネル", LVCFMT_LEFT, 90);
  l->InsertColumn(2, "開始", LVCFMT_RIGHT, 70);
  for (int i = 0; i < int(std::size(kRows)); ++i) {
    l->InsertItem(i, kRows[i].title, i);
    l->SetItemText(i, 1, kRows[i].channel);
    l->SetItemText(i, 2, kRows[i].start);
    l->SetItemImage(i, kRows[i].picture);
  }
  return list;
}

LRESULT CALLBACK_Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      // A caption strip like the dialogs' own.
      ctl::theme::Fill(dc, r, ctl::theme::kFace);
      ctl::theme::Fill(dc, RECT{0, 0, r.right, kTop}, ctl::theme::kAccent);
      ctl::theme::Text(dc, "一覧とアイコン", RECT{12, 0, r.right, kTop}, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                       ctl::theme::kAccentText);
      ctl::theme::Frame(dc, r, ctl::theme::kBorder);
      ctl::theme::Text(dc, "見出しをクリックすると並べ替えます", RECT{12, kTop + 4, 400, kTop + 22},
                       DT_LEFT | DT_VCENTER | DT_SINGLELINE, ctl::theme::kText);
      ctl::theme::Text(dc, "自前で描く見出し（並べ替えの印は帯）", RECT{12, kTop + 176, 400, kTop + 194},
                       DT_LEFT | DT_VCENTER | DT_SINGLELINE, ctl::theme::kText);
      ctl::theme::Text(dc, "システムのアイコン", RECT{360, kTop + 346, 560, kTop + 364},
                       DT_LEFT | DT_VCENTER | DT_SINGLELINE, ctl::theme::kText);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      if (hdr->code == LVN_COLUMNCLICK) {
        SortBy(hdr->hwndFrom, reinterpret_cast<NMLISTVIEW*>(lp)->iSubItem);
        return 0;
      }
      return 0;
    }
    case WM_CLOSE: ShowWindow(h, SW_HIDE); return 0;
    default: return DefWindowProc(h, msg, wp, lp);
  }
}

}  // namespace

HWND ShowListsWindow() {
  if (gWindow) {
    ShowWindow(gWindow, SW_SHOW);
    return gWindow;
  }
  WNDCLASS wc;
  wc.lpszClassName = kClass;
  wc.lpfnWndProc = CALLBACK_Proc;
  wc.hCursor = IDC_ARROW;
  RegisterClass(&wc);
  gWindow = CreateWindowEx(0, kClass, "一覧とアイコン", WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN, 120, 60, 720,
                           kTop + 420, nullptr, 0, nullptr);
  gImages = MakeImages();

  HWND sorted = MakeList(gWindow, IDC_SORTED, 12, kTop + 24, 360, 146, 0);
  SendMessage(sorted, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(gImages));
  SortBy(sorted, 2);
  ctl::ControlOf<ctl::ListView>(sorted)->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

  // The skinned list: its header subclassed and painted by the owner, sorted descending
  // (the bar at the bottom of 開始), pictures drawn at their icon rectangles.
  HWND skinned = MakeList(gWindow, IDC_SKINNED, 12, kTop + 196, 300, 146, LVS_SHOWSELALWAYS);
  ctl::ControlOf<ctl::ListView>(skinned)->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
  SendMessage(skinned, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(gImages));
  HWND header = reinterpret_cast<HWND>(SendMessage(skinned, LVM_GETHEADER, 0, 0));
  static WNDPROC headerProc;
  headerProc = SetWindowProc(header, [](HWND hh, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_ERASEBKGND) return 1;
    if (m == WM_PAINT) return PaintSkinnedHeader(hh);
    return CallWindowProc(headerProc, hh, m, w, l);
  });
  gSortColumn = 2, gAscending = true;
  SortBy(skinned, 2);  // the same column again: descending
  ctl::ControlOf<ctl::ListView>(skinned)->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);

  // The system icons in icon statics.
  const UINT_PTR icons[] = {IDI_ERROR, IDI_QUESTION, IDI_WARNING, IDI_INFORMATION, IDI_APPLICATION};
  for (int i = 0; i < int(std::size(icons)); ++i) {
    HWND s = CreateWindowEx(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE | SS_ICON | SS_CENTERIMAGE, 360 + i * 44,
                            kTop + 366, 40, 40, gWindow, UINT_PTR(IDC_ICON0 + i), nullptr);
    SendMessage(s, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, icons[i])), 0);
  }
  ShowWindow(gWindow, SW_SHOW);
  return gWindow;
}

bool ListsGalleryStep(int step, const std::string& folder) {
  auto shot = [&](const char* name) {
    std::string path = folder + "/" + name;
    if (!plat::ui::SaveScreenshot(path)) std::fprintf(stderr, "controlsdemo: cannot write %s\n", path.c_str());
  };
  switch (step) {
    case 0: ShowListsWindow(); return true;
    case 1: {  // a click on チャンネル sorts the first list by it
      HWND header = reinterpret_cast<HWND>(SendMessage(GetDlgItem(gWindow, IDC_SORTED), LVM_GETHEADER, 0, 0));
      RECT r;
      SendMessage(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
      POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      ClientToScreen(header, &p);
      plat::ui::InjectMouseMove(p);
      plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, true);
      plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, false);
      return true;
    }
    case 2: shot("lists.png"); return true;
    case 3: {  // a drag picture of a 120 x 40 card, grabbed at its middle, over the window
      gDragImages.Create(120, 40, ILC_COLOR24 | ILC_MASK, 1, 0);
      CBitmap card;
      card.Attach(CreateBitmap(120, 40));
      {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CSelectGuard use(dc, card);
        RECT all{0, 0, 120, 40}, inner{4, 4, 116, 36};
        ctl::theme::Fill(dc, all, RGB(255, 255, 255));
        ctl::theme::Fill(dc, inner, RGB(0, 84, 166));
        ctl::theme::Text(dc, "録画を移動", inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE, RGB(255, 230, 120));
        RECT corner{0, 0, 4, 40};
        ctl::theme::Fill(dc, corner, RGB(200, 200, 200));
      }
      gDragImages.Add(card, RGB(255, 255, 255));  // white is see-through
      ImageList_BeginDrag(gDragImages, 0, 60, 20);
      ImageList_DragEnter(gWindow, 200, 120);
      return true;
    }
    case 4: ImageList_DragMove(240, 220); return true;
    case 5: shot("drag.png"); return true;
    case 6:
      ImageList_DragLeave(gWindow);
      ImageList_EndDrag();
      gDragImages.DeleteImageList();
      return true;
    case 7: shot("lists_after_drag.png"); return true;
    case 8: ShowWindow(gWindow, SW_HIDE); return true;
    default: return false;
  }
}
