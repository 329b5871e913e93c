// The templates of the list windows: the list page (dialog 101) and the programme search
// condition pane (form 159). They join the program's template chain on first use.
#pragma once

#include "platform/base/win_types.h"

namespace kit {

inline constexpr UINT kListPanelTemplate = 101;
inline constexpr UINT kListCtrlViewTemplate = 159;

// List page controls.
inline constexpr int IDC_LIST_CAPTION = 1132;
inline constexpr int IDC_LIST_PLAY = 1133;
inline constexpr int IDC_LIST_REPORT = 1134;

// Search condition pane controls.
inline constexpr int IDC_MODE_T = 1119;
inline constexpr int IDC_MODE_K = 1120;
inline constexpr int IDC_MODE_G = 1121;
inline constexpr int IDC_MODE_W = 1122;
inline constexpr int IDC_KEYWORD_COMBO = 1084;
inline constexpr int IDC_GENRE_TREE = 1126;
inline constexpr int IDC_WORD_EDIT = 32805;

void JoinListTemplates();

}  // namespace kit
