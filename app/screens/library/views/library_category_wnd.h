// The categories of one genre: a strip (layout 1) or a column (layout 0) of caption buttons,
// one per catalogue folder, with arrows that scroll it by one button. A click on another
// category checks it and tells the library view (WM_USER+101).
//
// Every category is known by its id (a folder's node id, which grows without bound as the
// catalogue files contents); the buttons' control ids are the window's own, from 1 to
// kLastId, so any id has a button.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/library/catalogue/library_catalog.h"
#include "app/screens/library/views/text_button.h"
#include "platform/framework/wnd.h"

constexpr UINT WM_LIBRARY_CATEGORY = WM_USER + 101;

class CLibraryCategoryWnd : public CWnd {
 public:
  static constexpr UINT kBackArrow = 60001, kForwardArrow = 60002;
  static constexpr UINT kLastId = 5000;  // the last control id of a category button
  static constexpr const char* kNameTaken = "その名称は既に存在します. 別の名前にしてください.";

  CLibraryCategoryWnd(int layout, int screenWidth);
  ~CLibraryCategoryWnd() override;
  BOOL Create(const RECT& r, CWnd* parent, UINT id);

  // One button per folder below the drives (their node ids as the categories' ids); nothing
  // when already filled unless `reset`. Answers the number of buttons.
  int FillFromCatalogue(catalogue::CLibraryCatalog* catalog, BOOL reset);
  // A button for the category `id`; FALSE when no control id is left.
  BOOL AddButton(int id, const std::string& caption);
  void RemoveButton(int index);
  void Clear();

  int GetCount() const { return int(m_Buttons.size()); }
  int GetCheckedItem(int* id, std::string* caption) const;
  std::string GetItemText(int index) const;
  // The button id (the node id) of the category with that caption, -1 for none.
  int FindItemByText(const std::string& caption) const;
  int IndexOfId(int id) const;
  // The category of one of the buttons (a window of this strip), -1 for any other window.
  int IdOfWindow(HWND button) const;
  // The button of a category, null for none.
  HWND ButtonOfId(int id) const;
  // Checks the button at the index (the first for an index past the end); -1 without
  // buttons, else the checked id. Scrolls it into view.
  int SelectItemByIndex(int index);
  // The same by id; an id no button has checks the first.
  int SelectItem(int id);
  // Renames a folder category (through the catalogue's folder rename, so the drive's record
  // follows); refusals are told to the user and change nothing. TRUE when renamed.
  BOOL RenameItem(catalogue::CLibraryCatalog* catalog, int id, const std::string& name);

  int Slots() const { return m_Slots; }
  int FirstVisible() const { return m_First; }
  BOOL IsArrowEnabled(UINT arrow) const;
  CTextButton* Button(int index) const { return index >= 0 && index < GetCount() ? m_Buttons[index].get() : nullptr; }
  // How messages reach the user (a plain message box unless replaced).
  std::function<void(const std::string&)> m_Tell;

  static int SlotsFor(int layout, int screenWidth, int width, int height);

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 private:
  void OnCategory(UINT control);
  void OnArrow(UINT id);
  void Layout();
  void UpdateArrows();
  void ScrollToChecked();
  UINT TakeControlId();
  int IndexOfControl(UINT control) const;

  int m_Layout, m_ScreenWidth;
  std::vector<std::unique_ptr<CTextButton>> m_Buttons;
  std::vector<int> m_Ids;              // the category of each button
  std::vector<bool> m_UsedControls;    // control ids 1 .. kLastId in use
  UINT m_NextControl = 1;
  int m_First = 0;
  int m_Slots = 1;
  BOOL m_Filled = FALSE;
  CBButtonEx m_Back, m_Forward;
  COLORREF m_Fill, m_Lines, m_Text, m_Focus;
};
