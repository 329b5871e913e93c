// Popup menus: items with command ids, check marks, grayed items, separators and submenus,
// shown by TrackPopupMenu in a modal loop of their own. Arrows, Enter and Escape or the mouse
// choose an item; the chosen command goes to the owner as WM_COMMAND (posted), or is
// answered with TPM_RETURNCMD.
#pragma once

#include <string>

#include "platform/ui/window.h"

namespace ctl {
struct Menu;
}
using HMENU = ctl::Menu*;

constexpr UINT MF_STRING = 0x0;
constexpr UINT MF_ENABLED = 0x0;
constexpr UINT MF_UNCHECKED = 0x0;
constexpr UINT MF_BYCOMMAND = 0x0;
constexpr UINT MF_GRAYED = 0x1;
constexpr UINT MF_DISABLED = 0x2;
constexpr UINT MF_CHECKED = 0x8;
constexpr UINT MF_POPUP = 0x10;
constexpr UINT MF_BYPOSITION = 0x400;
constexpr UINT MF_SEPARATOR = 0x800;

constexpr UINT TPM_LEFTBUTTON = 0x0;
constexpr UINT TPM_RIGHTBUTTON = 0x2;
constexpr UINT TPM_LEFTALIGN = 0x0;
constexpr UINT TPM_CENTERALIGN = 0x4;
constexpr UINT TPM_RIGHTALIGN = 0x8;
constexpr UINT TPM_TOPALIGN = 0x0;
constexpr UINT TPM_VCENTERALIGN = 0x10;
constexpr UINT TPM_BOTTOMALIGN = 0x20;
constexpr UINT TPM_NONOTIFY = 0x80;
constexpr UINT TPM_RETURNCMD = 0x100;

HMENU CreatePopupMenu();
// Destroys the menu and its submenus.
BOOL DestroyMenu(HMENU menu);
// `idOrSub` is the command id, or the submenu (as UINT_PTR) with MF_POPUP; the menu then
// owns the submenu.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSub, const char* text);
// Both answer the previous state (MF_CHECKED / MF_GRAYED), or -1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
// -1 for a submenu or a missing item; 0 for a separator.
UINT GetMenuItemID(HMENU menu, int pos);
HMENU GetSubMenu(HMENU menu, int pos);
// Shows `menu` at screen point (x, y), aligned by `flags`, until an item is chosen or the
// menu is cancelled (Escape at the top level, a click outside). Answers the command with
// TPM_RETURNCMD (0 for none); else posts WM_COMMAND to `owner` and answers TRUE when an item
// was chosen.
int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
// The screen rectangle of item `pos` while its menu is shown.
BOOL GetMenuItemRect(HWND owner, HMENU menu, UINT pos, RECT* r);
