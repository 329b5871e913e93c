// The contents window: the items of one catalogue category as a staggered grid scrolling
// sideways, filled one content per tick, each with its thumbnail from the cache file beside
// the content or decoded (and cached) when there is none. It keeps one item current and tells
// the library view of selections and openings (WM_USER+100 (flag, 0)) and of every item
// loaded (WM_USER+255 (index, its own id)).
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/library/catalogue/library_catalog.h"
#include "app/screens/library/catalogue/media_lib.h"
#include "app/screens/library/views/library_item_wnd.h"
#include "app/screens/library/views/thumbnail_worker.h"

constexpr UINT WM_LIBRARY_ITEM_LOADED = WM_USER + 255;
// From the thumbnail worker: pictures wait to be taken.
constexpr UINT WM_LIBRARY_THUMBNAILS = WM_USER + 256;

class CLibraryContentsWnd : public CWnd {
 public:
  static constexpr UINT_PTR kLoadTimer = 1;
  // Loading runs in batches: a category of thousands fills in about a second while the
  // screen still answers between the ticks.
  static constexpr UINT kLoadMs = 20;
  static constexpr int kLoadBatch = 32;
  static constexpr UINT_PTR kRefreshTimer = 1281;
  static constexpr UINT kRefreshMs = 900000;
  static constexpr int kItemWidth = 194, kItemHeight = 98;
  static constexpr int kRowStep = 96, kColumnStep = 288, kColumnWidth = 292, kScrollStep = 47;
  static constexpr int kTop = 10;

  // The grid: rows for a client height, an item's place, the scroll limit (-1: no bar).
  static int Rows(int clientHeight);
  static CRect ItemRect(int index, int rows, int scrollPos);
  static int ScrollLimit(int count, int rows, int clientWidth);

  CLibraryContentsWnd();
  ~CLibraryContentsWnd() override;
  BOOL Create(const RECT& r, CWnd* parent, UINT id);

  // Loads a folder node's contents, one per tick; with reset it starts afresh. Answers the
  // items already there.
  int StartLoad(catalogue::CLibraryCatalog* catalog, std::int32_t nodeId, BOOL reset, const std::string& defaultPicture);
  void Clear();
  BOOL IsLoading() const { return m_Loading; }
  BOOL IsFilled() const { return m_Filled; }
  // Thumbnails still being made for the items shown.
  BOOL ThumbnailsPending() const { return m_Worker && m_Worker->Busy(); }
  // One loading step, as the timer runs it: up to `SetLoadBatch` contents (kLoadBatch).
  void LoadStep();
  void SetLoadBatch(int n) { m_Batch = std::max(1, n); }
  // Takes the pictures the worker made (its notice runs it).
  void TakeThumbnails();

  BOOL AddEntry(const catalogue::CLibraryContentInfo& info, const std::string& thumbnailFolder);
  BOOL ReplaceEntry(const catalogue::CLibraryContentInfo& info);
  // The item of the record's key takes the record and its picture anew (the file was turned
  // or renamed); the cache file in `thumbnailFolder` is written again. The item stays
  // selected as it was, and the parent hears that it was loaded again.
  BOOL RefreshThumbnail(const catalogue::CLibraryContentInfo& info, const std::string& thumbnailFolder);
  void RemoveEntry(int index);
  int GetCount() const { return int(m_Items.size()); }
  const catalogue::CLibraryContentInfo* GetEntry(int index) const;
  const catalogue::CLibraryContentInfo* FindEntry(std::int32_t key) const;
  const catalogue::CLibraryContentInfo* GetSelectedEntry() const;
  int GetSelectedIndex() const;
  CLibraryItemWnd* Item(int index) const { return index >= 0 && index < GetCount() ? m_Items[index].get() : nullptr; }
  BOOL SelectIndex(int index);
  // Selects and opens the item of that key, or the one that arrives with it later.
  void SelectById(std::int32_t key);
  void EnsureVisible(int index);
  int ScrollPos() const { return m_Pos; }
  BOOL IsBarShown() const { return m_BarShown; }

 protected:
  // The item's picture from the worker (`fresh`: decoded anew, the cache file not read).
  void AskThumbnail(const catalogue::CLibraryContentInfo& info, const std::string& thumbnailFolder, bool fresh);
  BOOL m_BitmapPictures = FALSE;  // ".bmp" files are pictures too (the links' pictures)
  // What an item whose picture could not be made shows instead; false: no picture ("NO IMAGE").
  virtual bool FallbackThumbnail(libview::Thumbnail*) { return false; }

  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnTimer(UINT_PTR id) override;
  void OnHScroll(UINT code, UINT pos, CWnd* bar) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  void OnLButtonDown(UINT flags, CPoint p) override;

 private:
  LRESULT OnItemMessage(WPARAM item, LPARAM flag);
  LRESULT OnWheel(WPARAM wp, LPARAM lp);
  // Places the items and the bar; then, unless the user scrolls, brings the current item
  // into view.
  void Layout(bool showCurrent = true);
  void ScrollTo(int pos);
  LRESULT OnThumbnails(WPARAM, LPARAM) {
    TakeThumbnails();
    return 0;
  }
  int IndexOfWindow(HWND item) const;

  CLibraryItemLook m_ItemLook;  // before the items, which keep it
  std::vector<std::unique_ptr<CLibraryItemWnd>> m_Items;
  int m_Current = -1;
  int m_Rows = 1;
  int m_Pos = 0;
  int m_Limit = -1;
  BOOL m_BarShown = FALSE;
  BOOL m_Loading = FALSE;
  BOOL m_Filled = FALSE;
  catalogue::CLibraryCatalog* m_Catalog = nullptr;
  std::int32_t m_NodeId = -1;
  std::string m_DefaultPicture;
  BOOL m_FirstOfLoad = FALSE;  // the next thumbnail asked is the load's first
  // The children of the category, taken at the first tick: the walk goes on by position, so
  // a content deleted meanwhile is passed over instead of losing the rest.
  std::vector<std::int32_t> m_Children;
  std::size_t m_NextChild = 0;
  BOOL m_FirstTick = TRUE;
  std::int32_t m_Pending = -1;
  int m_WheelCarry = 0;
  int m_Batch = kLoadBatch;
  std::unique_ptr<libview::ThumbnailWorker> m_Worker;
  COLORREF m_Back;
  CBitmap m_UpLine, m_LeftLine, m_Corner011, m_Corner010, m_Corner110, m_Corner111;
};
