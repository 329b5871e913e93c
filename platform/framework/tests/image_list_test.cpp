// Image lists, icons and the drag picture: pictures added from bitmaps with a mask or a
// colour key and drawn with their see-through parts left alone; icons from the resource
// chain and the system's; rows of a report list with pictures; the drag picture shown,
// moved, hidden and gone.
#include <gtest/gtest.h>

#include <functional>

#include "platform/controls/geometry.h"
#include "platform/controls/list_view.h"
#include "platform/controls/static_text.h"
#include "platform/framework/tests/framework_fixture.h"
#include "platform/resources/resources.h"
#include "platform/testing/packed_dib.h"
#include "platform/ui/screen.h"

namespace {

using fw::testing::FrameworkTest;

// Draws image list pictures and icons over known backgrounds and compares single pixels, so a
// check tells whether the picture or what lies behind it shows. MakeBitmap paints the sources from
// a function of x and y, and Inner describes the square hole that most of them share. ImageLists
// draws into memory bitmaps, while ImageListRows adds a dialog whose script compares the captured
// screen after painting. Drags and program resources are global state, so the fixture clears both
// after each test.
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 32-bit bitmap painted pixel by pixel.
HBITMAP MakeBitmap(int w, int h, const std::function<COLORREF(int, int)>& colour) {
  // The caller owns the bitmap and has to delete it or attach it to an object that will.
  HBITMAP b = CreateBitmap(w, h);
  gfx::Canvas& c = *gfx::CanvasOf(b);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.row(y)[x] = gfx::PixelFromColor(colour(x, y));
  return b;
}

// Inside the 4-pixel border of a 16 x 16 cell.
bool Inner(int x, int y) { return x % 16 >= 4 && x % 16 < 12 && y >= 4 && y < 12; }

using plat::testing::PackedDib;

class ImageLists : public FrameworkTest {
 protected:
  // The resource table is a local of the test that registered it, so its address must not stay
  // behind for the next test. The drag ends before the base class takes the window environment
  // down.
  void TearDown() override {
    ImageList_EndDrag();
    plat::res::SetProgramResources(nullptr);
    FrameworkTest::TearDown();
  }
  // Draws picture `index` at (4, 4) over a blue 24 x 24 memory bitmap; answers its pixels.
  static gfx::Canvas DrawnOverBlue(HIMAGELIST list, int index, UINT style) {
    CBitmap b;
    // b takes the bitmap over and frees it on return. The guard is declared last and so goes
    // first, letting the bitmap out of the DC before either is destroyed.
    b.Attach(MakeBitmap(24, 24, [](int, int) { return kBlue; }));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CSelectGuard use(dc, b);
    EXPECT_TRUE(ImageList_Draw(list, index, dc, 4, 4, style));
    // Returns a copy of the pixels, as the bitmap itself goes with this function.
    return *gfx::CanvasOf(b);
  }
  static COLORREF At(const gfx::Canvas& c, int x, int y) { return gfx::ColorFromPixel(c.at(x, y)); }
  // Captures the screen afresh at each call, so the windows concerned must have been painted
  // beforehand.
  static COLORREF ScreenAt(POINT p) {
    gfx::Canvas c;
    plat::ui::CaptureScreen(c);
    return gfx::ColorFromPixel(c.at(p.x, p.y));
  }
};

TEST_F(ImageLists, SeeThroughPartsLeaveTheBackground) {
  // Two 16 x 16 pictures in one strip: red with a key-coloured middle, and all red.
  HBITMAP strip = MakeBitmap(32, 16, [](int x, int y) { return x < 16 && Inner(x, y) ? kKey : kRed; });
  // White marks see-through pixels and black solid ones. Inner repeats every 16 pixels, so this
  // mask opens a hole in both pictures of the strip.
  HBITMAP mask = MakeBitmap(32, 16, [](int x, int y) { return Inner(x, y) ? kWhite : RGB(0, 0, 0); });
  struct AddCase {
    const char* how;
    std::function<int(HIMAGELIST)> add;
    // The second picture is plain red, so the colour key finds nothing there, while the mask has a
    // hole in that cell as well.
    bool secondHasHole;
  };
  const AddCase cases[] = {
      {"colour key", [&](HIMAGELIST l) { return ImageList_AddMasked(l, strip, kKey); }, false},
      {"mask bitmap", [&](HIMAGELIST l) { return ImageList_Add(l, strip, mask); }, true},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.how);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR8 | ILC_MASK, 2, 2);
    // A strip 32 pixels wide makes two pictures of 16; the result is the index of the first one.
    ASSERT_EQ(c.add(list), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    // Checks both sizes in one number: 16 * 100 + 16 = 1616.
    EXPECT_EQ(cx * 100 + cy, 1616);

    // The picture is drawn at (4, 4), so canvas point (12, 12) is picture pixel (8, 8), inside the
    // hole that spans 4 to 11, and (4, 4) is its corner pixel.
    gfx::Canvas first = DrawnOverBlue(list, 0, ILD_TRANSPARENT);
    EXPECT_EQ(At(first, 4, 4), kRed) << "the picture's border";
    EXPECT_EQ(At(first, 12, 12), kBlue) << "the see-through middle";
    EXPECT_EQ(At(first, 2, 2), kBlue) << "outside the picture";
    gfx::Canvas second = DrawnOverBlue(list, 1, ILD_TRANSPARENT);
    EXPECT_EQ(At(second, 12, 12), c.secondHasHole ? kBlue : kRed);

    // ILD_NORMAL fills the see-through parts with the list's background, when it has one.
    EXPECT_EQ(At(DrawnOverBlue(list, 0, ILD_NORMAL), 12, 12), kBlue);
    // No background was set for the draw above, so the blue came through; from here on ILD_NORMAL
    // paints the hole white.
    ImageList_SetBkColor(list, kWhite);
    EXPECT_EQ(At(DrawnOverBlue(list, 0, ILD_NORMAL), 12, 12), kWhite);

    // Removing picture 0 moves the second one down to index 0, which leaves index 1 out of range.
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(ImageList_Draw(list, 1, dc, 0, 0, ILD_NORMAL)) << "no picture 1 now";
    DeleteDC(dc);
    // Index -1 removes all the pictures at once.
    EXPECT_TRUE(ImageList_Remove(list, -1));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    ImageList_Destroy(list);
  }
  // The add functions capture both bitmaps by reference and use them in either round, so they are
  // deleted after the loop.
  DeleteObject(strip);
  DeleteObject(mask);
}

TEST_F(ImageLists, IconsComeFromTheResourceChainAndTheSystem) {
  // The program has icon 694 (colours and a mask); a library has 694 too and 695 (alpha).
  auto colours = PackedDib(16, 16, 24, [](int x, int y) { return Inner(x, y) ? 0x00FF00FFu : 0x00DC0000u; });
  // The mask follows the same rule as for image lists: white is see-through and black is solid.
  // The pixel values read 0x00RRGGBB, so 0x00DC0000 in the colours is kRed (220, 0, 0).
  auto holes = PackedDib(16, 16, 24, [](int x, int y) { return Inner(x, y) ? 0x00FFFFFFu : 0u; });
  // A colour the program's icon lacks, so that picking the library's 694 by mistake would show.
  auto green = PackedDib(16, 16, 24, [](int, int) { return 0x0000A000u; });
  // At 32 bits the top byte is the alpha: 0xFFC80000 is solid red of 200, and 0 is fully
  // see-through.
  auto alpha = PackedDib(16, 16, 32, [](int x, int y) { return Inner(x, y) ? 0u : 0xFFC80000u; });
  // The entries only point at the pixel buffers, which therefore have to live as long as icons are
  // looked up.
  const plat::res::IconEntry programIcons[] = {{694, colours.data(), colours.size(), holes.data(), holes.size()}};
  const plat::res::IconEntry libraryIcons[] = {{694, green.data(), green.size(), nullptr, 0},
                                               {695, alpha.data(), alpha.size(), nullptr, 0}};
  const plat::res::Table program{"program", nullptr, 0, nullptr, 0, programIcons, 1};
  const plat::res::Table library{"library", nullptr, 0, nullptr, 0, libraryIcons, 2};
  plat::res::SetProgramResources(&program);
  plat::res::JoinChain(&library);

  // Its address serves as a module that is not null; a null module asks for the system's icons, as
  // further down.
  static int module;
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR8 | ILC_MASK, 2, 0);
  HICON first = LoadIcon(&module, 694), second = LoadIcon(&module, 695);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(LoadIcon(&module, 694), first) << "LoadIcon's icons are shared";
  // Neither table has 696, so the search through the chain ends with null.
  EXPECT_EQ(LoadIcon(&module, 696), nullptr);
  EXPECT_EQ(ImageList_AddIcon(list, first), 0);
  EXPECT_EQ(ImageList_AddIcon(list, second), 1);
  gfx::Canvas drawn = DrawnOverBlue(list, 0, ILD_TRANSPARENT);
  EXPECT_EQ(At(drawn, 4, 4), kRed) << "the program's 694, not the library's";
  EXPECT_EQ(At(drawn, 12, 12), kBlue) << "its mask";
  drawn = DrawnOverBlue(list, 1, ILD_TRANSPARENT);
  EXPECT_EQ(At(drawn, 4, 4), RGB(200, 0, 0)) << "695 from the library";
  EXPECT_EQ(At(drawn, 12, 12), kBlue) << "its alpha";

  // LoadImage at another size gives the caller an icon of its own.
  auto* big = static_cast<HICON>(LoadImage(&module, 694, IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
  ASSERT_TRUE(big);
  EXPECT_EQ(big->pixels.width(), 32);
  EXPECT_NE(big, first);
  // Unlike the shared icons from LoadIcon, this one is the caller's to destroy.
  EXPECT_TRUE(DestroyIcon(big));
  // The chain was given the address of a local table, so the library leaves before that table goes
  // out of scope.
  plat::res::LeaveChain(&library);
  ImageList_Destroy(list);

  // System icons: shared, see-through corners, their colour in the middle.
  struct SystemCase {
    UINT_PTR id;
    COLORREF middle;
  };
  for (SystemCase c : {SystemCase{IDI_ERROR, RGB(200, 40, 40)}, SystemCase{IDI_WARNING, RGB(230, 160, 0)},
                       SystemCase{IDI_INFORMATION, ctl::theme::kAccent}}) {
    HICON icon = LoadIcon(nullptr, c.id);
    ASSERT_TRUE(icon);
    EXPECT_EQ(LoadIcon(nullptr, c.id), icon);
    CBitmap b;
    b.Attach(MakeBitmap(32, 32, [](int, int) { return kWhite; }));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CSelectGuard use(dc, b);
    EXPECT_TRUE(DrawIcon(dc, 0, 0, icon));
    EXPECT_EQ(dc.GetPixel(0, 0), kWhite);
    EXPECT_EQ(dc.GetPixel(6, 16), c.middle);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(LoadIcon(nullptr, c.id), icon) << "destroying a shared icon keeps it";
  }
}

constexpr UINT kImageListDlg = 531;
enum { IDC_IMAGE_LIST = 1000, IDC_ICON };

class CRowsDlg : public fw::testing::ScriptedDialog<CRowsDlg> {
 public:
  CRowsDlg() : ScriptedDialog(kImageListDlg) {}
  ctl::ListView* List() { return ctl::ControlOf<ctl::ListView>(::GetDlgItem(m_hWnd, IDC_IMAGE_LIST)); }
};

class ImageListRows : public ImageLists {
 protected:
  void SetUp() override {
    ImageLists::SetUp();
    table_.dialogs.push_back({kImageListDlg,
                              "画像",
                              300,
                              200,
                              {{WC_LISTVIEW, "", IDC_IMAGE_LIST, 4, 4, 292, 90, LVS_REPORT | LVS_SHOWSELALWAYS, {}},
                               {WC_STATIC, "", IDC_ICON, 4, 100, 22, 22, SS_ICON, {}}}});
  }
};

TEST_F(ImageListRows, RowsShowPicturesAtTheIconRectangle) {
  CRowsDlg dlg;
  dlg.script = [](CRowsDlg& d) {
    ctl::ListView* l = d.List();
    HWND h = l->hwnd();
    l->InsertColumn(0, "番組", LVCFMT_LEFT, 150);
    l->InsertColumn(1, "分", LVCFMT_RIGHT, 60);
    l->InsertItem(0, "ニュース");
    l->InsertItem(1, "映画");

    // Without a small image list the icon rectangle is empty and the label starts the row.
    struct RectCase {
      bool images;
      bool checks;
      int iconLeft, iconRight, labelLeft;
    };
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1);
    // Picture 0 is red with a see-through middle and picture 1 is solid blue, so a pixel tells
    // which of them a row shows.
    HBITMAP strip = MakeBitmap(32, 16, [](int x, int y) { return x >= 16 ? kBlue : Inner(x, y) ? kKey : kRed; });
    ImageList_AddMasked(list, strip, kKey);
    // The list keeps its own pixels, so the source can go at once.
    DeleteObject(strip);
    // A picture takes 16 pixels and the label follows after a gap of 2: 0 to 16, then 18. Check
    // boxes shift everything by 19, giving 19 to 35, then 37. Without pictures the icon rectangle
    // has no width and the label starts at the same x.
    for (RectCase c : {RectCase{false, false, 0, 0, 0}, RectCase{true, false, 0, 16, 18},
                       RectCase{false, true, 19, 19, 19}, RectCase{true, true, 19, 35, 37}}) {
      ::SendMessage(h, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(c.images ? list : nullptr));
      l->SetExtendedStyle(c.checks ? LVS_EX_CHECKBOXES : 0);
      // The message reads the wanted part from left and then overwrites the rectangle, so each
      // query starts from a structure of its own.
      RECT icon{LVIR_ICON}, label{LVIR_LABEL};
      ASSERT_TRUE(::SendMessage(h, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&icon)));
      ASSERT_TRUE(::SendMessage(h, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&label)));
      EXPECT_EQ((std::vector<LONG>{icon.left, icon.right, label.left, label.right}),
                (std::vector<LONG>{c.iconLeft, c.iconRight, c.labelLeft, 150}))
          << "images " << c.images << " checks " << c.checks;
      // Row 1 lies below the header's 24 pixels and one full row.
      EXPECT_EQ(icon.top, 24 + ctl::ListView::kRowHeight);
    }
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(::SendMessage(h, LVM_GETIMAGELIST, LVSIL_SMALL, 0)), list);

    // The pictures are drawn see-through at the icon rectangle: row 0 picture 0, row 1 picture 1.
    l->SetExtendedStyle(0);
    // Row 0 was inserted without a picture index and is expected to show picture 0.
    l->SetItemImage(1, 1);
    ::UpdateWindow(h);
    for (int row = 0; row < 2; ++row) {
      RECT icon;
      l->GetItemRect(row, &icon, LVIR_ICON);
      // The icon rectangle may be taller than the picture, which is centred in it, so the sample
      // points are taken from the picture's own top.
      int top = icon.top + (ctl::Height(icon) - 16) / 2;
      POINT border{icon.left + 1, top + 1}, middle{icon.left + 8, top + 8};
      ClientToScreen(h, &border);
      ClientToScreen(h, &middle);
      EXPECT_EQ(ScreenAt(border), row == 0 ? kRed : kBlue) << "row " << row;
      // Through the hole of picture 0 the list's field colour shows; picture 1 has no hole.
      EXPECT_EQ(ScreenAt(middle), row == 0 ? ctl::theme::kField : kBlue) << "row " << row;
    }

    // A state list: its pictures (state image n is picture n - 1) before the small picture,
    // a click on them no tick; the picture itself is hit as the icon.
    HIMAGELIST states = ImageList_Create(12, 12, ILC_COLOR24, 2, 0);
    HBITMAP stateStrip = MakeBitmap(24, 12, [](int x, int) { return x < 12 ? kBlue : kRed; });
    ImageList_Add(states, stateStrip, nullptr);
    DeleteObject(stateStrip);
    ::SendMessage(h, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(states));
    l->SetItemState(0, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    ::UpdateWindow(h);
    RECT row, icon;
    l->GetItemRect(0, &row, LVIR_BOUNDS);
    l->GetItemRect(0, &icon, LVIR_ICON);
    EXPECT_EQ(icon.left, 2 + 12 + 2) << "the small picture after the state image";
    // x 8 falls inside the state image, which covers 2 to 14.
    POINT state{row.left + 8, (row.top + row.bottom) / 2};
    ctl::ListHit onState, onIcon;
    onState.pt = state;
    onIcon.pt = {icon.left + 4, state.y};
    // HitTest takes client coordinates, so it has to run before ClientToScreen turns state into a
    // screen point.
    l->HitTest(onState);
    l->HitTest(onIcon);
    EXPECT_EQ(onState.flags, UINT(LVHT_ONITEMSTATEICON));
    EXPECT_EQ(onIcon.flags, UINT(LVHT_ONITEMICON));
    ClientToScreen(h, &state);
    EXPECT_EQ(ScreenAt(state), kRed) << "state image 2 is picture 1";
    plat::ui::InjectMouseMove(state);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, state, true);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, state, false);
    Pump();
    // Check boxes were switched off above, so the click must leave state image 2 in place.
    EXPECT_EQ(l->GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    ::SendMessage(h, LVM_SETIMAGELIST, LVSIL_STATE, 0);
    // Taken off the list view just before, so the control is not left with a destroyed handle.
    ImageList_Destroy(states);

    // String widths in the list's font, as the columns are sized by them.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // Text is measured in the font selected into the DC, so the list's own font has to be in place
    // for the widths to agree.
    CSelectGuard font(dc, l->Font());
    for (const char* text : {"W", "録画開始時間", ""}) {
      LRESULT width = ::SendMessage(h, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(text));
      EXPECT_EQ(width, dc.GetTextExtent(text).cx) << text;
    }
    EXPECT_GT(l->GetStringWidth("WW"), l->GetStringWidth("W"));
    ::SendMessage(h, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
    ImageList_Destroy(list);

    // An icon static shows the icon it is given.
    HWND iconStatic = ::GetDlgItem(d.m_hWnd, IDC_ICON);
    // A shared system icon, so the test does not destroy it.
    HICON error = LoadIcon(nullptr, IDI_ERROR);
    ::SendMessage(iconStatic, STM_SETICON, reinterpret_cast<WPARAM>(error), 0);
    EXPECT_EQ(reinterpret_cast<HICON>(::SendMessage(iconStatic, STM_GETICON, 0, 0)), error);
    ::UpdateWindow(iconStatic);
    // The same point at which the system icon test finds the body colour of IDI_ERROR.
    POINT middle{6, 16};
    ClientToScreen(iconStatic, &middle);
    EXPECT_EQ(ScreenAt(middle), RGB(200, 40, 40));
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(ImageListRows, TheDragPictureFollowsAndLeavesNoTrace) {
  CRowsDlg dlg;
  dlg.script = [](CRowsDlg& d) {
    HWND lock = d.m_hWnd;
    ::UpdateWindow(lock);
    RECT win;
    ::GetWindowRect(lock, &win);
    // A 40 x 20 red picture with a white (see-through) middle, grabbed at (10, 5).
    HIMAGELIST list = ImageList_Create(40, 20, ILC_COLOR24 | ILC_MASK, 1, 0);
    HBITMAP pic =
        MakeBitmap(40, 20, [](int x, int y) { return x >= 15 && x < 25 && y >= 5 && y < 15 ? kWhite : kRed; });
    ImageList_AddMasked(list, pic, kWhite);
    DeleteObject(pic);
    auto screen = [&](int x, int y) { return ScreenAt({win.left + x, win.top + y}); };
    // Points are relative to the window's top-left corner; (60, 100) lies on the list's rows.
    const COLORREF under = screen(60, 100);
    // The checks below tell the picture from the background by its red, so the background must not
    // be red itself.
    ASSERT_NE(under, kRed);

    ASSERT_TRUE(ImageList_BeginDrag(list, 0, 10, 5));
    ImageList_Destroy(list);  // the drag keeps its own copy
    EXPECT_EQ(ImageList_DragWindow(), nullptr) << "nothing shown before DragEnter";
    ASSERT_TRUE(ImageList_DragEnter(lock, 60, 100));
    // Lets pending painting finish before the screen is read; the later steps of the drag do the
    // same.
    Pump();
    EXPECT_TRUE(ImageList_DragWindow());
    // The picture's top-left corner is at the point minus the hot spot.
    EXPECT_EQ(screen(50, 95), kRed);
    // One pixel left of the picture, which covers x 50 to 89.
    EXPECT_EQ(screen(49, 100), under);
    // Picture pixel (20, 10): 70 - 50 and 105 - 95, inside the white area from (15, 5) to (24,
    // 14).
    EXPECT_EQ(screen(70, 105), under) << "its see-through middle";
    // The point is picture pixel (2, 2), which is solid red, so the hit passes through even where
    // the picture is opaque.
    EXPECT_EQ(::WindowFromPoint(POINT{win.left + 52, win.top + 97}), ::GetDlgItem(lock, IDC_IMAGE_LIST))
        << "the mouse goes through it";

    // The corner moves to (110, 95). The picture is 40 pixels wide and moves by 60, so the old and
    // new places do not overlap and the old corner must show the list again.
    ImageList_DragMove(120, 100);
    Pump();
    EXPECT_EQ(screen(50, 95), under) << "no trace where it was";
    EXPECT_EQ(screen(110, 95), kRed);

    // Hiding does not end the drag: the position is kept, and showing it again brings the picture
    // back at (110, 95) without another DragEnter.
    ImageList_DragShowNolock(FALSE);
    Pump();
    EXPECT_EQ(screen(110, 95), under);
    EXPECT_EQ(ImageList_DragWindow(), nullptr);
    ImageList_DragShowNolock(TRUE);
    Pump();
    EXPECT_EQ(screen(110, 95), kRed);

    ImageList_DragLeave(lock);
    ImageList_EndDrag();
    Pump();
    EXPECT_EQ(screen(110, 95), under);
    EXPECT_FALSE(ImageList_DragMove(10, 10)) << "no drag after the end";
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
