/*
 * Shows the folders below the catalogue's drives as a row or column of buttons, at most as many at
 * a time as the window has slots. m_Buttons and m_Ids run in parallel, so an index found in one is
 * valid in the other. Layout works out m_Slots from the client size, shows the buttons from
 * m_First on, hides the others and sets the arrows; scrolling, selecting and resizing lead back to
 * it. The window must exist before the strip is filled, as AddButton refuses to work without it.
 */
#include "app/screens/library/views/library_category_wnd.h"

#include <algorithm>

#include "app/common/app/skin_binding.h"
#include "platform/framework/message_box.h"
#include "platform/framework/window_class.h"

namespace {
constexpr const char* kClassName = "Library Category Window";
constexpr const char* kForbidden = "*'/\"\t\r\n";
constexpr const char* kForbiddenMessage = "「*」「'」「/」「\\\"」「タブ」「改行」文字は使用できません.";
}  // namespace

CLibraryCategoryWnd::CLibraryCategoryWnd(int layout, int screenWidth) : m_Layout(layout), m_ScreenWidth(screenWidth) {
  COLORREF c1 = RGB(240, 240, 240), c2 = RGB(128, 128, 128), c3 = RGB(0, 0, 0), c4 = RGB(255, 148, 40);
  const shell::SkinFunctions& skin = shell::BoundSkin();
  if (skin.pfnGetTarvoColorForSubContent) skin.pfnGetTarvoColorForSubContent(nullptr, &c1, &c2, &c3, &c4);
  m_Fill = c1, m_Lines = c2, m_Text = c3, m_Focus = c4;
  m_Tell = [this](const std::string& text) { ::MessageBox(m_hWnd, text.c_str(), "", MB_OK); };
  MapCommandRange(1, kLastId, &CLibraryCategoryWnd::OnCategory);
  MapCommandRange(kBackArrow, kForwardArrow, &CLibraryCategoryWnd::OnArrow);
}

CLibraryCategoryWnd::~CLibraryCategoryWnd() = default;

BOOL CLibraryCategoryWnd::Create(const RECT& r, CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kClassName, CS_DBLCLKS);
  return CreateEx(0, kClassName, kClassName, WS_CHILD | WS_CLIPCHILDREN, r, parent, id);
}

// In a column each button takes 30 pixels and 34 are kept for margins and arrows: a height of 334
// gives 10, and the forward arrow then ends at 332. In a strip on a screen wider than 800, a width
// of 640 gives (640 - 21) / 200 = 3. A window too small for one button still has one slot.
int CLibraryCategoryWnd::SlotsFor(int layout, int screenWidth, int width, int height) {
  const int slots = layout == 0 ? (height - 34) / 30 : (width - 21) / (screenWidth > 800 ? 200 : 180);
  return std::max(1, slots);
}

// Answering -1 makes the window's creation fail, so a live window has both arrows; Layout relies
// on this when it tests only m_Back before moving the two.
int CLibraryCategoryWnd::OnCreate(CREATESTRUCT* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  const char* back = m_Layout == 0 ? "LIB_UP_BTN" : "LIB_LEFT_BTN";
  const char* forward = m_Layout == 0 ? "LIB_DOWN_BTN" : "LIB_RIGHT_BTN";
  for (auto [button, base, id] : {std::tuple{&m_Back, back, kBackArrow}, std::tuple{&m_Forward, forward, kForwardArrow}}) {
    if (!button->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 13, 20), this, id)) return -1;
    const std::string b = base;
    button->SetImages((b + "_U").c_str(), (b + "_D").c_str(), (b + "_F").c_str(), (b + "_X").c_str());
  }
  UpdateArrows();
  return 0;
}

// m_Filled is set even when no folder was found, so later calls only answer the count until a
// reset. A null catalogue leaves it unset, and a later call can still fill the strip.
int CLibraryCategoryWnd::FillFromCatalogue(catalogue::CLibraryCatalog* catalog, BOOL reset) {
  if (reset) Clear();
  if (m_Filled || !catalog) return GetCount();
  // The drives are the children of "/"; their children are the categories.
  std::vector<std::string> drives;
  catalogue::CCatalogNode child;
  catalogue::CCatalogQuery& q = catalog->NodeQuery();
  for (std::int32_t id = q.FindFirstChild("/", &child); id != -1; id = q.FindNextChild(&child))
    if (!child.name.empty()) drives.push_back(child.name);
  // Node names are full paths, so the drive and its slash are cut off: under "/D" the node
  // "/D/Films" gets the caption "Films". The drives are gathered first because both walks share
  // one query object.
  for (const std::string& drive : drives)
    for (std::int32_t id = q.FindFirstChild(drive, &child); id != -1; id = q.FindNextChild(&child))
      if (!child.name.empty() && child.name.size() > drive.size() + 1)
        AddButton(child.id, child.name.substr(drive.size() + 1));
  m_Filled = TRUE;
  m_First = 0;
  Layout();
  return GetCount();
}

// Hands out ids in rotation, so a freed one is not reused until the others have had their turn;
// after 5000 comes 1 again (5000 % 5000 + 1). The answer 0 means that all are taken.
UINT CLibraryCategoryWnd::TakeControlId() {
  m_UsedControls.resize(kLastId + 1);
  for (UINT tries = 0; tries < kLastId; ++tries) {
    const UINT control = m_NextControl;
    m_NextControl = m_NextControl % kLastId + 1;
    if (!m_UsedControls[control]) {
      m_UsedControls[control] = true;
      return control;
    }
  }
  return 0;
}

int CLibraryCategoryWnd::IndexOfControl(UINT control) const {
  for (int i = 0; i < GetCount(); ++i)
    if (UINT(m_Buttons[i]->GetDlgCtrlID()) == control) return i;
  return -1;
}

// The button is made hidden and without a size; Layout places it and shows it if it falls within
// the slots. Duplicate ids are not refused, and searches by id find the first.
BOOL CLibraryCategoryWnd::AddButton(int id, const std::string& caption) {
  if (!m_hWnd) return FALSE;
  const UINT control = TakeControlId();
  if (control == 0) return FALSE;
  auto b = std::make_unique<CTextButton>();
  if (!b->Create(caption, WS_CHILD | WS_TABSTOP | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, control)) {
    // Without this a failed creation would keep its control id taken until Clear.
    m_UsedControls[control] = false;
    return FALSE;
  }
  b->SetImages("CATEGORY_BTN_U", "CATEGORY_BTN_D", "CATEGORY_BTN_F", "CATEGORY_BTN_U");
  b->SetImages2("CATEGORY_BTN_D", "CATEGORY_BTN_D", "CATEGORY_BTN_D", "CATEGORY_BTN_D");
  // The design draws its category faces for these colours (the checked one too).
  b->SetTextAndColours(m_Text, m_Text, m_Focus);
  b->SetHover(TRUE);
  m_Buttons.push_back(std::move(b));
  m_Ids.push_back(id);
  Layout();
  return TRUE;
}

void CLibraryCategoryWnd::RemoveButton(int index) {
  if (index < 0 || index >= GetCount()) return;
  // The control id has to be read while the button's window still exists.
  m_UsedControls[UINT(m_Buttons[index]->GetDlgCtrlID())] = false;
  m_Buttons[index]->DestroyWindow();
  m_Buttons.erase(m_Buttons.begin() + index);
  m_Ids.erase(m_Ids.begin() + index);
  // Keeps the slots filled at the end: with 8 buttons, 3 slots and m_First at 5, removing one
  // leaves 7, so m_First drops to 4.
  m_First = std::clamp(m_First, 0, std::max(0, GetCount() - m_Slots));
  Layout();
}

void CLibraryCategoryWnd::Clear() {
  for (auto& b : m_Buttons)
    if (b->m_hWnd) b->DestroyWindow();
  m_Buttons.clear();
  m_Ids.clear();
  m_UsedControls.assign(kLastId + 1, false);
  m_NextControl = 1;
  m_First = 0;
  m_Filled = FALSE;
  Layout();
}

int CLibraryCategoryWnd::GetCheckedItem(int* id, std::string* caption) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_Buttons[i]->GetCheck()) {
      if (id) *id = m_Ids[i];
      if (caption) *caption = m_Buttons[i]->GetWindowText();
      return i;
    }
  if (id) *id = -1;
  if (caption) caption->clear();
  return -1;
}

std::string CLibraryCategoryWnd::GetItemText(int index) const {
  return index >= 0 && index < GetCount() ? m_Buttons[index]->GetWindowText() : std::string();
}

int CLibraryCategoryWnd::FindItemByText(const std::string& caption) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_Buttons[i]->GetWindowText() == caption) return m_Ids[i];
  return -1;
}

int CLibraryCategoryWnd::IndexOfId(int id) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_Ids[i] == id) return i;
  return -1;
}

int CLibraryCategoryWnd::IdOfWindow(HWND button) const {
  for (int i = 0; button && i < GetCount(); ++i)
    if (m_Buttons[i]->m_hWnd == button) return m_Ids[i];
  return -1;
}

HWND CLibraryCategoryWnd::ButtonOfId(int id) const {
  const int index = IndexOfId(id);
  return index < 0 ? nullptr : m_Buttons[index]->m_hWnd;
}

// Checking one button unchecks the rest, which is what makes them exclusive. The parent is not
// told here but in OnCategory, so a selection made by the program posts no message.
int CLibraryCategoryWnd::SelectItemByIndex(int index) {
  if (m_Buttons.empty()) return -1;
  if (index < 0 || index >= GetCount()) index = 0;
  for (int i = 0; i < GetCount(); ++i) {
    m_Buttons[i]->SetCheck(i == index);
    m_Buttons[i]->m_Mode = i == index ? 1 : 0;
  }
  ScrollToChecked();
  return m_Ids[index];
}

int CLibraryCategoryWnd::SelectItem(int id) { return SelectItemByIndex(std::max(0, IndexOfId(id))); }

// Puts the checked button into the first page if it fits there, else into the last slot: with 3
// slots, index 5 gives m_First 3 and shows 3 to 5. A position reached with the arrows is not kept.
void CLibraryCategoryWnd::ScrollToChecked() {
  const int checked = GetCheckedItem(nullptr, nullptr);
  if (checked < 0) return;
  m_First = checked < m_Slots ? 0 : checked - m_Slots + 1;
  Layout();
}

// The checks come before the catalogue is changed, and the button gets its caption only once the
// catalogue has taken the name. An empty name or an unknown id is refused silently; forbidden
// characters and taken names are told through m_Tell.
BOOL CLibraryCategoryWnd::RenameItem(catalogue::CLibraryCatalog* catalog, int id, const std::string& name) {
  const int index = IndexOfId(id);
  catalogue::CCatalogNode node;
  if (name.empty() || index < 0 || !catalog || !catalog->NodeQuery().GetNode(id, &node)) return FALSE;
  if (name.find_first_of(kForbidden) != std::string::npos) {
    m_Tell(kForbiddenMessage);
    return FALSE;
  }
  // Only the part after the last slash is replaced: "/D/Old" with the name "New" is looked up as
  // "/D/New". A slash in the name itself was ruled out by kForbidden, so the folder stays at its
  // level.
  const std::size_t slash = node.name.rfind('/');
  const std::string path = slash == 0 || slash == std::string::npos ? "/" + name : node.name.substr(0, slash + 1) + name;
  std::int32_t parent = -1;
  if (catalog->NodeQuery().FindByName(path, &parent) != -1) {
    m_Tell(kNameTaken);
    return FALSE;
  }
  // Through the folder rename, so the drive's record keeps the new display name too.
  if (catalog->RenameFolder(id, name) < 0) return FALSE;
  m_Buttons[index]->SetWindowText(name);
  m_Buttons[index]->Invalidate(FALSE);
  return TRUE;
}

void CLibraryCategoryWnd::OnCategory(UINT control) {
  const int index = IndexOfControl(control);
  if (index < 0 || m_Buttons[index]->GetCheck()) return;
  SelectItemByIndex(index);
  // Posted, not sent, so the click is finished before the parent acts on it. The message carries
  // no id; GetCheckedItem has it.
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_LIBRARY_CATEGORY, 0, 0);
}

void CLibraryCategoryWnd::OnArrow(UINT id) {
  if (id == kBackArrow && m_First > 0) --m_First;
  else if (id == kForwardArrow && m_First + m_Slots < GetCount()) ++m_First;
  Layout();
}

BOOL CLibraryCategoryWnd::IsArrowEnabled(UINT arrow) const {
  const CBButtonEx& b = arrow == kBackArrow ? m_Back : m_Forward;
  return b.m_hWnd && b.IsWindowEnabled();
}

void CLibraryCategoryWnd::UpdateArrows() {
  if (m_Back.m_hWnd) m_Back.EnableWindow(m_First > 0);
  if (m_Forward.m_hWnd) m_Forward.EnableWindow(m_First + m_Slots < GetCount());
}

void CLibraryCategoryWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // Layout goes first, since ScrollToChecked needs the m_Slots of the new size.
  Layout();
  ScrollToChecked();
}

void CLibraryCategoryWnd::Layout() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  const bool wide = m_ScreenWidth > 800;
  m_Slots = SlotsFor(m_Layout, m_ScreenWidth, w, h);
  const int bw = wide ? 194 : 174;
  for (int i = 0; i < GetCount(); ++i) {
    CTextButton& b = *m_Buttons[i];
    const bool shown = i >= m_First && i < m_First + m_Slots;
    if (!shown) {
      if (b.IsWindowVisible()) b.ShowWindow(SW_HIDE);
      continue;
    }
    const int k = i - m_First;
    // Gaps of 6 pixels separate the buttons: the second lies at y 50 to 74 in a column and, on a
    // wide screen, at x 220 to 414 in a strip.
    const CRect want = m_Layout == 0 ? CRect(w / 2 - (wide ? 97 : 87), 20 + 30 * k, w / 2 - (wide ? 97 : 87) + bw, 44 + 30 * k)
                                     : CRect(20 + k * (bw + 6), 0, 20 + k * (bw + 6) + bw, 24);
    b.MoveWindow(want, TRUE);
    if (!b.IsWindowVisible()) b.ShowWindow(SW_SHOWNA);
  }
  if (m_Back.m_hWnd) {
    if (m_Layout == 0) {
      m_Back.MoveWindow(CRect(w / 2 - 97, 2, w / 2 + 97, 14));
      m_Forward.MoveWindow(CRect(w / 2 - 97, m_Slots * 30 + 18, w / 2 + 97, m_Slots * 30 + 32));
    } else {
      const int fx = m_Slots * (wide ? 200 : 180) + 21;
      m_Back.MoveWindow(CRect(0, h / 2 - 10, 13, h / 2 + 10));
      m_Forward.MoveWindow(CRect(fx, h / 2 - 10, fx + 13, h / 2 + 10));
    }
  }
  UpdateArrows();
  Invalidate(FALSE);
}

void CLibraryCategoryWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(client, m_Fill);
  const bool wide = m_ScreenWidth > 800;
  if (m_Layout == 0) {
    const int bw = wide ? 194 : 174, x = client.Width() / 2 - (wide ? 97 : 87);
    dc.FillSolidRect(CRect(0, 0, client.right, 2), m_Lines);
    // One line more than there are slots, each in the middle of a gap: the one at y 46 to 48 lies
    // between a button ending at 44 and the next starting at 50.
    for (int k = 0; k <= m_Slots; ++k) dc.FillSolidRect(CRect(x, 16 + 30 * k, x + bw, 18 + 30 * k), m_Lines);
  } else {
    const int step = wide ? 200 : 180;
    for (int k = 0; k <= m_Slots; ++k) dc.FillSolidRect(CRect(16 + step * k, 0, 18 + step * k, client.bottom), m_Lines);
  }
}
