// What a cell of the home screen shows: a link, a news link, a library content or a mail
// header. Each item draws its picture into one cell and its caption into the next, and knows
// what a click on it does. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/library/catalogue/lib_item_info.h"
#include "app/screens/library/home/mail/mail_items.h"
#include "platform/framework/gdi.h"
#include "platform/gfx/gdi_types.h"

class CDC;

namespace home {

// The picture of w x h fitted into a cell of cw x ch, aspect kept, centred (cell-relative).
RECT FitToCell(int w, int h, int cw, int ch);
// The name shown for a mail sender (quoted name, "(name)", name before "<", the address up to
// "@" or blank, else all of it). Works on UTF-8, where no byte of a multi-byte character can
// be taken for one of the marks.
std::string MailDisplayName(const std::string& sender);
// A path on this machine rather than an address: no ":", or its first ":" is the 1st or 2nd
// character ("C:\..." and ":..." forms).
bool IsLocalPath(const std::string& target);
// Why the opener refuses a target ("" when it may be opened): local programs and scripts
// are never started from the home screen, and nothing the opener would take for an option.
std::string RefusalOf(const std::string& target);
// Hands the target to the desktop's opener as its one argument; false when refused or not
// started.
bool OpenTarget(const std::string& target);
// The shadow under a caption: the text colour blended with the background's luma.
COLORREF ShadowColor(COLORREF text, COLORREF background);
// A picture file (".bmp", or a JPEG through the decoder) as a bitmap; null when unreadable.
// A picture larger than kMostPictureSide on a side is kept shrunk to it, aspect kept: the
// screen holds every item's picture, and a library of camera photos at full size would not
// fit in memory.
inline constexpr int kMostPictureSide = 192;  // twice the usual cell, for large screens
HBITMAP LoadPicture(const std::string& path);

class CFenItem {
 public:
  CFenItem() = default;
  CFenItem(const CFenItem&) = delete;
  CFenItem& operator=(const CFenItem&) = delete;
  virtual ~CFenItem() = default;

  // The picture fitted into the cell; `scratch` is a memory DC the caller lends.
  virtual void Draw(CDC* dc, int x, int y, int w, int h, CDC* scratch);
  // The caption centred in the cell, wrapped, cut with an ellipsis, over a one-pixel shadow.
  virtual void DrawCaption(CDC* dc, int x, int y, int w, int h, HFONT font, COLORREF text);
  virtual void Open() = 0;

  const std::string& Caption() const { return m_Caption; }
  const std::string& Target() const { return m_Target; }
  bool HasPicture() const { return m_PictureWidth > 0 && m_PictureHeight > 0; }
  // A picture or caption changed since the columns showing it were drawn.
  bool Changed() const { return m_Changed; }
  void ClearChanged() { m_Changed = false; }

 protected:
  void SetPicture(HBITMAP picture);
  // The item's picture read from its file; null for an item without one. A picture read so
  // is kept only as the copy fitted to its cell once that is made, and read again for a cell
  // of another size: a screen of photo items holds one small copy of each.
  virtual HBITMAP ReadPicture() const { return nullptr; }
  void LoadPictureFromFile();
  void DrawBitmap(CDC* dc, HBITMAP bitmap, int x, int y, int w, int h, CDC* scratch);

  CBitmap m_Picture;  // null once fitted when it can be read again
  int m_PictureWidth = 0, m_PictureHeight = 0;
  bool m_PictureFromFile = false;
  // The picture stretched once for the cell it was last drawn in: columns render fast.
  CBitmap m_Fitted;
  RECT m_FittedRect{0, 0, 0, 0};
  SIZE m_FittedCell{0, 0};
  std::string m_Target, m_Caption, m_ImagePath;
  bool m_Changed = false;
};

class CLinkItem : public CFenItem {
 public:
  CLinkItem(std::string caption, std::string target, std::string imagePath = {});
  void Open() override;
  void LoadPicture() { LoadPictureFromFile(); }

 protected:
  HBITMAP ReadPicture() const override;
};

class CNewsItem : public CLinkItem {
 public:
  static constexpr int kKinds = 5;  // News, Weather, Train change, Search, Sports
  // Caption and target from the settings "m_FenNewsName<kind + 1>" and "m_FenNewsLink<...>".
  explicit CNewsItem(int kind);
  CNewsItem(int kind, std::string caption, std::string target);
  int Kind() const { return m_Kind; }
  // The two-cell picture of the news row: icon cell, caption cell, the line under them.
  struct Skin {
    HBITMAP baseImage = nullptr, baseTitle = nullptr, upLine = nullptr, corner011 = nullptr, icon = nullptr;
    HFONT font = nullptr;
    COLORREF text = RGB(0, 0, 0);
    int cellWidth = 96, cellHeight = 96;
  };
  HBITMAP Render(CDC* like, const Skin& skin);

 private:
  int m_Kind;
  CBitmap m_Rendered;
};

class CFenContentItem : public CFenItem {
 public:
  // `mainWindow` gets WM_APP+510 with the record's address when the item is opened.
  CFenContentItem(const CLibItemInfo& info, HWND mainWindow);
  void LoadThumbnail();
  void Draw(CDC* dc, int x, int y, int w, int h, CDC* scratch) override;
  void Open() override;
  const CLibItemInfo& Info() const { return m_Info; }

 protected:
  HBITMAP ReadPicture() const override;

 private:
  CLibItemInfo m_Info;
  HWND m_MainWindow;
};

// A fetched mail header; the UI thread fills it from the reader's hand-over.
class CMailItem : public CFenItem, public IMailItem {
 public:
  CMailItem();
  void Draw(CDC* dc, int x, int y, int w, int h, CDC* scratch) override;
  void Open() override;

  void SetCaption(const std::string& subject) override;
  void SetSender(const std::string& sender) override;
  void SetChip(int number) override;  // chip = number mod 12 + 1

  int Chip() const { return m_Chip; }
  const std::string& Sender() const { return m_Sender; }
  // The mosaic columns that show the item: one picture and one caption column per copy.
  void SetColumns(int picture, int caption) { m_Columns.push_back({picture, caption}); }
  const std::vector<std::pair<int, int>>& Columns() const { return m_Columns; }
  void DropColumns() { m_Columns.clear(); }

 private:
  std::string m_Sender;
  int m_Chip = 12;
  CBitmap m_Cache;
  std::vector<std::pair<int, int>> m_Columns;
};

// The items of one genre (kinds 1-4) or the links (-1). A list owns what AddItem gives it;
// AddLink only refers to an item another owner keeps.
class CFenItemList {
 public:
  explicit CFenItemList(int kind) : m_Kind(kind) {}
  int Kind() const { return m_Kind; }
  void AddItem(std::unique_ptr<CFenItem> item) { m_Items.push_back(std::move(item)); }
  void AddLink(CFenItem* item) { m_Links.push_back(item); }
  int GetCount() const { return int(m_Links.size() + m_Items.size()); }
  CFenItem* At(int i) const {
    const std::size_t k = std::size_t(i);
    return k < m_Links.size() ? m_Links[k] : m_Items[k - m_Links.size()].get();
  }

 private:
  int m_Kind;
  std::vector<std::unique_ptr<CFenItem>> m_Items;
  std::vector<CFenItem*> m_Links;
};

// Six slots: recordings, videos, pictures, music, links, one that stays empty.
using FenItemTable = std::vector<std::unique_ptr<CFenItemList>>;
inline constexpr int kFenListSlots = 6;

}  // namespace home

namespace catalogue {
class CLibraryCatalog;
}

namespace home {

// The item lists of the four genres, from the catalogue each genre has open (`catalog`
// answers null for a genre without one); a genre without contents gets no list. Content
// items post WM_APP+510 to `mainWindow` when opened. With "m_LinkSupport", the links of
// "FenLinks.dat" (the user data folder's, else the program folder's) fill the links' slot.
FenItemTable BuildFenItemLists(const std::function<catalogue::CLibraryCatalog*(int genre)>& catalog, HWND mainWindow);

}  // namespace home
