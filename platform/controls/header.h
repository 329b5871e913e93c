// The header control: a row of column titles above a report list (which keeps its columns
// here), or on its own. Items have a text, a width, a format (alignment, sort mark, image,
// owner drawing) and item data. With HDS_BUTTONS the items press like buttons and a click
// sends HDN_ITEMCLICK; dragging a divider resizes the item on its left (HDN_BEGINTRACK,
// HDN_TRACK, HDN_ENDTRACK, each width change asked with HDN_ITEMCHANGING and told with
// HDN_ITEMCHANGED). The owner may replace the painting by subclassing the window.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/control.h"
#include "platform/controls/image_list.h"

inline constexpr const char* WC_HEADER = "SysHeader32";

constexpr DWORD HDS_HORZ = 0x0;
constexpr DWORD HDS_BUTTONS = 0x2;
constexpr DWORD HDS_HIDDEN = 0x8;

constexpr UINT HDI_WIDTH = 0x1;
constexpr UINT HDI_TEXT = 0x2;
constexpr UINT HDI_FORMAT = 0x4;
constexpr UINT HDI_LPARAM = 0x8;
constexpr UINT HDI_IMAGE = 0x20;

constexpr int HDF_LEFT = 0x0;
constexpr int HDF_RIGHT = 0x1;
constexpr int HDF_CENTER = 0x2;
constexpr int HDF_JUSTIFYMASK = 0x3;
constexpr int HDF_SORTDOWN = 0x200;
constexpr int HDF_SORTUP = 0x400;
constexpr int HDF_IMAGE = 0x800;
constexpr int HDF_STRING = 0x4000;
constexpr int HDF_OWNERDRAW = 0x8000;

constexpr UINT HDM_FIRST = 0x1200;
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
constexpr UINT HDM_INSERTITEM = HDM_FIRST + 1;
constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
constexpr UINT HDM_GETITEM = HDM_FIRST + 3;
constexpr UINT HDM_SETITEM = HDM_FIRST + 4;
constexpr UINT HDM_LAYOUT = HDM_FIRST + 5;
constexpr UINT HDM_HITTEST = HDM_FIRST + 6;
constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
constexpr UINT HDM_SETIMAGELIST = HDM_FIRST + 8;
constexpr UINT HDM_GETIMAGELIST = HDM_FIRST + 9;

// The notices in the ANSI form this system uses.
constexpr UINT HDN_FIRST = UINT(-300);
constexpr UINT HDN_ITEMCHANGING = HDN_FIRST - 0;
constexpr UINT HDN_ITEMCHANGED = HDN_FIRST - 1;
constexpr UINT HDN_ITEMCLICK = HDN_FIRST - 2;
constexpr UINT HDN_BEGINTRACK = HDN_FIRST - 6;
constexpr UINT HDN_ENDTRACK = HDN_FIRST - 7;
constexpr UINT HDN_TRACK = HDN_FIRST - 8;

constexpr UINT HHT_NOWHERE = 0x1;
constexpr UINT HHT_ONHEADER = 0x2;
constexpr UINT HHT_ONDIVIDER = 0x4;
constexpr UINT HHT_ABOVE = 0x100;
constexpr UINT HHT_BELOW = 0x200;
constexpr UINT HHT_TORIGHT = 0x400;
constexpr UINT HHT_TOLEFT = 0x800;

constexpr UINT ODT_HEADER = 100;

struct HDITEM {
  UINT mask = 0;
  int cxy = 0;
  char* pszText = nullptr;  // HDM_GETITEM copies into it, at most cchTextMax bytes with the zero
  int cchTextMax = 0;
  int fmt = 0;
  LPARAM lParam = 0;
  int iImage = 0;
};

struct HDHITTESTINFO {
  POINT pt{};
  UINT flags = 0;
  int iItem = -1;
};

// HDM_LAYOUT: the header answers where it goes inside *prc and takes its height off *prc.
struct HDLAYOUT {
  RECT* prc = nullptr;
  WINDOWPOS* pwpos = nullptr;
};

struct NMHEADER {
  NMHDR hdr;
  int iItem = -1;
  int iButton = 0;
  HDITEM* pitem = nullptr;
};

namespace ctl {

class Header : public Control {
 public:
  static constexpr int kHeight = 24;
  static constexpr int kDividerSlop = 4;  // pixels either side of a divider that grab it

  int InsertItem(int index, const HDITEM& item);
  bool DeleteItem(int index);
  bool GetItem(int index, HDITEM* item) const;
  // Asks the parent first (HDN_ITEMCHANGING answered nonzero refuses), then tells it.
  bool SetItem(int index, const HDITEM& item);
  int GetItemCount() const { return int(items_.size()); }
  bool GetItemRect(int index, RECT* r) const;
  int HitTest(HDHITTESTINFO* hit) const;
  void Layout(HDLAYOUT* layout) const;

  // Shorthands for the list view.
  std::string ItemText(int index) const;
  int ItemWidth(int index) const;
  int ItemFormat(int index) const;

  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void Paint(HDC dc, const RECT& client) override;
  bool TakesFocusOnClick() const override { return false; }

 private:
  struct Item {
    std::string text;
    int width = 0;
    int format = HDF_LEFT | HDF_STRING;
    LPARAM data = 0;
    int image = -1;
  };
  bool Valid(int index) const { return index >= 0 && index < int(items_.size()); }
  LRESULT NotifyItem(UINT code, int index, HDITEM* item = nullptr) const;
  void PaintItem(HDC dc, int index, const RECT& r);
  void MouseDown(POINT p);
  void MouseMove(POINT p);
  void MouseUp(POINT p);
  std::vector<Item> items_;
  HIMAGELIST images_ = nullptr;
  int pressed_ = -1;        // item held down by the mouse
  bool pressedIn_ = false;  // the pointer is still over it
  int tracking_ = -1;       // item whose right divider is dragged
  int trackOffset_ = 0;     // pointer x minus the divider's x at the start
};

}  // namespace ctl
