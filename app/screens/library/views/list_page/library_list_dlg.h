// The library's list page beside the video in the library screen: the shown genre's contents
// as rows (title, and channel with recording times, or place), sortable by any column, with
// buttons to delete the file, show the details, play to the TV output, add to a DVD and close.
// The page does no library work itself: every action goes out through its commands, which
// the program fills (the content frame's library requests).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/common/kit/buttons/scaled_button.h"
#include "app/common/kit/lists/list_panel_dlg.h"
#include "app/screens/library/catalogue/media_lib.h"
#include "app/screens/library/views/list_page/library_list_host.h"
#include "platform/framework/gdi.h"

namespace libview {

// The columns a row may have, in their order.
enum ListColumn { kColTitle, kColChannel, kColStart, kColEnd, kColPlace, kColCount };

// Cell texts compared for sorting, without case; channel numbers as numbers.
int CompareListCells(int column, const std::string& a, const std::string& b);
// The width of each present column (flags: bit n-1 for column n; the title always) for a
// list client width: shares of the width by each column's weight in letters.
std::array<int, kColCount> ListColumnWidths(unsigned flags, int clientWidth, int letterWidth);

}  // namespace libview

class CLibraryListDlg : public CListPanelDlg {
 public:
  static constexpr UINT kIdDelete = 1178, kIdDetails = 1182, kIdTvOut = 1185, kIdAddDvd = 1176, kIdClose = 1154;

  // Where the page's actions go (each may be empty: nothing happens).
  struct Commands {
    const void* owner = nullptr;  // who filled them (the library view)
    std::function<void(std::int32_t key)> select;   // the library selects the content
    std::function<int(int output)> play;            // 0 here, 1 to the TV output
    std::function<int(std::int32_t key)> remove;    // deletes the content's files; non-zero: gone
    std::function<void(std::int32_t key)> addToDisc;
    std::function<void()> refill;                   // the library fills the page again
    // The details of a row: channel, title, start, end, place (or path), text A, text B.
    std::function<void(const std::vector<std::string>& texts)> details;
  };

  // The TV-out and add-to-DVD buttons exist only when that output does.
  CLibraryListDlg(CWnd* owner, bool tvOut, bool addDvd);
  // The page of this machine: the add-to-DVD button when a disc-authoring program is
  // installed, the TV-out button when the program answers that the output is there as the
  // page's window is made.
  CLibraryListDlg(CWnd* owner, const CLibraryListHost& host);
  ~CLibraryListDlg() override;

  Commands m_Commands;

  // 0: title, channel, start, end; 1: title, place; other: title only. Empties the page.
  void SetColumnMode(unsigned mode);
  // Adds the entry (in sorted place while sorted) or rewrites its row.
  void UpdateEntry(const catalogue::CLibraryContentInfo& entry, const std::string& place = {});
  void RemoveEntry(std::int32_t key);
  void SelectEntry(std::int32_t key);
  // Marks the row of the entry with that media path as the current one ("" clears it).
  void SelectByPath(const std::string& path);
  // Next (non-zero) or previous row, wrapping, and plays it; 0 without a selection.
  int MoveSelection(int direction);
  void Reload();
  void ResizeColumns();
  void ShowAddDvdButton(bool show);
  void ShowTvOutButton(bool show);
  // The key of the first selected row, -1 for none; the key of the current row.
  std::int32_t GetSelectedItemData() const;
  std::int32_t GetFocusedItemData() const;

  // A header click on the column at `index` among the shown ones.
  void SortByColumn(int index);
  int SortColumn() const { return m_SortColumn; }
  int SortDirection() const { return m_SortDirection; }
  unsigned ColumnFlags() const { return m_Flags; }
  // The page whose window exists (at most one), and the library view that wants to know when
  // one appears. While the program changes its window set two views may live: the listener
  // is the last one's, and a view clears only its own.
  static CLibraryListDlg* Live();
  static void SetLiveListener(const void* owner, std::function<void(CLibraryListDlg*)> listener);
  static void ClearLiveListener(const void* owner);

  // The record the page keeps for the row of that key (marks, expiry and resume included,
  // though no column shows them), or null.
  const catalogue::CLibraryContentInfo* RecordOf(std::int32_t key) const;
  // The title of each row, top to bottom (what a user reads).
  std::vector<std::string> RowTitles() const;
  CBButtonEx* Button(UINT id);

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnInitDialog() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  void OnDestroy() override;

 private:
  struct Entry {
    std::int32_t key = -1;
    std::array<std::string, libview::kColCount> cells;
    std::string place;
    catalogue::CLibraryContentInfo record;  // as the library last handed it over
  };
  void OnDelete();
  void OnDetails();
  void OnTvOut();
  void OnAddDvd();
  void OnClose();
  void PlaySelected();
  void OnDblClk(NMHDR*, LRESULT*) { PlaySelected(); }
  void OnClick(NMHDR*, LRESULT*);
  void OnColumnClick(NMHDR* hdr, LRESULT*);
  // Shown column index -> column kind.
  std::vector<int> Shown() const;
  int RowOf(std::int32_t key) const;
  const Entry* EntryOf(std::int32_t key) const;
  void WriteRow(int row, const Entry& e);
  void Select(int row);
  // The rows again in the present order; keeps the selection and the current row.
  void Rebuild();
  int InsertRow(int row, const Entry& e);
  void MarkCurrent();
  bool Ready() const { return GetList() && GetList()->m_hWnd; }

  std::vector<Entry> m_Entries;  // in the order they were added
  int m_SortColumn = 2;  // among the shown columns
  int m_SortDirection = 0;
  unsigned m_Flags = 7;
  std::string m_CurrentPath;
  int m_Remembered = -1;
  const CLibraryListHost* m_Host = nullptr;
  bool m_HasTvOut, m_HasAddDvd;
  CScaledButton m_Delete, m_Details, m_TvOut, m_AddDvd, m_Close;
  CImageList m_Images;
  COLORREF m_Line = 0;
};
