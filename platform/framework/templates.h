// Dialog templates (controls with id, class, text, rectangle in dialog units, style and an
// initial list for combo boxes), menus and accelerator tables, and the chain a program finds
// them in: its own table first,
// then the tables of loaded libraries in the order they joined, as for bitmaps and strings
// (platform/resources). Dialog units follow the template's font "ＭＳ Ｐゴシック" (9 points
// unless the template says otherwise): at 9 points one horizontal unit is a quarter of 6
// pixels, one vertical unit an eighth of 12 pixels; they grow in proportion to the size.
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/controls/accelerator.h"
#include "platform/controls/menu.h"

namespace fw {

struct ControlTemplate {
  const char* className;  // WC_BUTTON, WC_EDIT ...
  std::string text;
  int id;
  int x, y, cx, cy;                // dialog units
  DWORD style;                     // WS_CHILD | WS_VISIBLE are added
  std::vector<std::string> items;  // a combo or list box's initial list
};

struct DialogTemplate {
  UINT id;
  std::string caption;
  int cx, cy;  // dialog units
  std::vector<ControlTemplate> controls;
  bool captionStrip = true;  // false: a popup without the caption strip (small popups)
  // The dialog font "ＭＳ Ｐゴシック" in this size (points) and weight. Dialog units follow the
  // font, as they do on the other platform: a 12-point dialog is a third larger than a 9-point one.
  int pointSize = 9;
  bool bold = false;
};

// A menu item: a command (id, text with an "&" before its mnemonic, MF_CHECKED / MF_GRAYED),
// a separator (MF_SEPARATOR) or, with items of its own, a submenu.
struct MenuItemTemplate {
  std::string text;
  UINT id = 0;
  UINT flags = 0;
  std::vector<MenuItemTemplate> items;
};

// A menu: its items are the popups a frame's bar would hold (GetSubMenu gives each).
struct MenuTemplate {
  UINT id;
  std::vector<MenuItemTemplate> items;
};

struct AcceleratorTemplate {
  UINT id;
  std::vector<ACCEL> entries;
};

struct TemplateTable {
  const char* module;
  std::vector<DialogTemplate> dialogs;
  std::vector<MenuTemplate> menus = {};
  std::vector<AcceleratorTemplate> accelerators = {};
};

void SetProgramTemplates(const TemplateTable* table);
void JoinTemplateChain(const TemplateTable* table);
void LeaveTemplateChain(const TemplateTable* table);
const DialogTemplate* FindDialogTemplate(UINT id);

// The accelerator table `id` of `module`, or of the chain when `module` is null; null when
// there is none. The table lives as long as the program (no DestroyAcceleratorTable).
HACCEL LoadAccelerators(const TemplateTable* module, UINT id);
// A new menu built from menu `id` (of `module`, or the chain); the caller destroys it
// (DestroyMenu), unless a frame holds it. Null when there is none.
HMENU LoadMenu(const TemplateTable* module, UINT id);

constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 12;
inline int DluToPixelsX(int dlu) { return dlu * kBaseUnitX / 4; }
inline int DluToPixelsY(int dlu) { return dlu * kBaseUnitY / 8; }
// The same for a template's own font size.
inline int DluToPixelsX(const DialogTemplate& t, int dlu) { return dlu * kBaseUnitX * t.pointSize / (4 * 9); }
inline int DluToPixelsY(const DialogTemplate& t, int dlu) { return dlu * kBaseUnitY * t.pointSize / (8 * 9); }

// A string of the resource chain by number ("" when no module has it).
std::string LoadString(UINT id);

}  // namespace fw
