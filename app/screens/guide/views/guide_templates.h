// The guide's dialog templates: the date bar's form (130) and the data-service information
// dialog (653). They join the program's template chain on first use.
#pragma once

#include "platform/base/win_types.h"

namespace guideview {

inline constexpr UINT kDateBarTemplate = 130;
inline constexpr UINT kAdamsInfoTemplate = 653;
inline constexpr int kFirstDateButton = 1001;
inline constexpr int kDateButtonCount = 40;

void UseGuideTemplates();

}  // namespace guideview
