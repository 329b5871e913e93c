// The links genre's windows: the category strip over the links collection's categories and
// the grid of one category's links. The collection belongs to the library view.
#pragma once

#include <map>

#include "app/screens/library/catalogue/link_collection.h"
#include "app/screens/library/views/library_category_wnd.h"
#include "app/screens/library/views/library_contents_wnd.h"

class CLinkCategoryWnd : public CLibraryCategoryWnd {
 public:
  using CLibraryCategoryWnd::CLibraryCategoryWnd;
  // One button per links category, in order; ids from a running counter (a refill goes on
  // counting). With reset, starts afresh.
  int FillFromLinks(const catalogue::CLinkCollection* links, BOOL reset);
  // The collection's category index of a button id, -1 for none.
  int CategoryIndex(int id) const;
  // Renames the links category of button `id` and its button; a name another category has
  // already is refused (the user told). TRUE when renamed.
  BOOL RenameItem(catalogue::CLinkCollection* links, int id, const std::string& name);

 private:
  std::map<int, int> m_Index;
  int m_LastId = 0;
  BOOL m_LinksFilled = FALSE;
};

class CLinkContentsWnd : public CLibraryContentsWnd {
 public:
  static constexpr UINT_PTR kLinkTimer = 2;

  CLinkContentsWnd() { m_BitmapPictures = TRUE; }

  // Shows a category's links, all at once at the next tick.
  void StartLoad(catalogue::CLinkCollection* links, int categoryIndex, BOOL reset);
  // The link of an item's key (keys count from 1 and go on across reloads).
  catalogue::CLinkItem* LinkOf(std::int32_t key) const;
  // The item of the record's key shows the record's texts and its picture read anew (the
  // link was edited).
  BOOL RefreshEntry(const catalogue::CLibraryContentInfo& info);
  // A link's picture path as a file: a relative one lies in the program folder.
  static std::string PictureFile(const std::string& image);
  // What a link without a picture (none chosen, or one that cannot be read) shows: its icon,
  // 32 x 32, in the middle of white. This system keeps no icon per file type or address
  // scheme, so every target has the desktop's generic one.
  static libview::Thumbnail IconThumbnail();

 protected:
  void OnTimer(UINT_PTR id) override;
  bool FallbackThumbnail(libview::Thumbnail* out) override;

 private:
  catalogue::CLinkCollection* m_Links = nullptr;
  int m_Category = -1;
  std::int32_t m_NextKey = 1;
  std::map<std::int32_t, catalogue::CLinkItem*> m_ByKey;
};
