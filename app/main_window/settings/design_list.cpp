/*
 * Turns the skin libraries found on disk into a drop-down list of two-colour swatches.
 * DesignLibraryFiles supplies the paths, ScanDesigns loads each one briefly and keeps a swatch of
 * it, and AddDesign puts a swatch into the combo box. The box holds the colours in two vectors
 * beside its own item texts, and DrawItem finds them by item index, so designs have to enter the
 * list through AddDesign.
 */
#include "app/main_window/settings/design_list.h"

#include "app/common/app/skin_binding.h"
#include "include/tarvores.h"
#include "platform/base/text.h"
#include "platform/gfx/dc.h"
#include "platform/process/library.h"

namespace sheet {

// A path without a slash works too: find_last_of gives npos, and adding 1 wraps it to 0, so the
// whole string is taken. Only the last extension is cut, and a name without one just gains ".dll".
std::string DesignNameOf(const std::string& path) {
  std::string name = path.substr(path.find_last_of("/\\") + 1);
  if (name.rfind("lib", 0) == 0) name.erase(0, 3);
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  return name + ".dll";
}

std::vector<std::string> DesignLibraryFiles() { return plat::FindLibraries(shell::kSkinPattern); }

DesignScan ScanDesigns(const std::vector<std::string>& paths, COLORREF fallbackRight, bool hasMainView,
                       const std::function<void(const std::string&)>& show) {
  DesignScan scan;
  for (const std::string& path : paths) {
    ++scan.filesFound;
    HMODULE module = plat::LoadLibrary(path);
    if (!module) {
      show(path + "がロードできません.");
      continue;
    }
    // One owner of the loaded library: whatever happens below, it is freed.
    struct Loaded {
      HMODULE m;
      ~Loaded() { plat::FreeLibrary(m); }
    } loaded{module};
    auto color = reinterpret_cast<PFN_GetTarvoResourceColor>(plat::GetProcAddress(module, "GetTarvoResourceColor"));
    if (!color) {
      show("GetTarvoResourceColor関数のアドレス取得に失敗しました.");
      continue;
    }
    // Optional, unlike the first export: a null pointer here only selects fallbackRight below.
    auto color2 = reinterpret_cast<PFN_GetTarvoResourceColor_2>(plat::GetProcAddress(module, "GetTarvoResourceColor_2"));
    if (!shell::CSkinBinding::CheckResourceVersion(module)) continue;
    DesignSwatch d{DesignNameOf(path)};
    if (hasMainView) {
      d.left = color(nullptr);
      d.right = color2 ? color2(nullptr) : fallbackRight;
    }
    scan.designs.push_back(d);
  }
  return scan;
}

int CColorComboBox::AddDesign(const DesignSwatch& d) {
  const int index = AddString(d.name);
  if (index < 0) return index;
  // The list reports where it put the text, which need not be the end if it sorts. Inserting at
  // that same index keeps both vectors in step with the items.
  left_.insert(left_.begin() + index, d.left);
  right_.insert(right_.begin() + index, d.right);
  return index;
}

int CColorComboBox::FindDesign(const std::string& name) const {
  for (int i = 0, n = GetCount(); i < n; ++i)
    if (plat::EqualsNoCase(GetLBText(i), name)) return i;
  return -1;
}

void CColorComboBox::DrawItem(DRAWITEMSTRUCT* dis) {
  const int item = static_cast<int>(dis->itemID);
  // An empty list can ask for item -1, which has no colours to look up.
  if (item < 0 || item >= static_cast<int>(left_.size())) return;
  HDC dc = dis->hDC;
  const int saved = SaveDC(dc);
  RECT r = dis->rcItem;
  r.left += 2;
  r.top += 2;
  r.right -= 2;
  r.bottom -= 2;
  // For an item from 0 to 101, r runs from 2 to 99 and middle is 2 + 97 / 2 = 50, so the right
  // half takes the odd pixel.
  const int middle = r.left + (r.right - r.left) / 2;
  CBrush leftBrush(left_[item]), rightBrush(right_[item]), black(RGB(0, 0, 0));
  const RECT leftPart{r.left, r.top, middle, r.bottom}, rightPart{middle, r.top, r.right, r.bottom};
  FillRect(dc, &leftPart, leftBrush);
  FillRect(dc, &rightPart, rightBrush);
  if (dis->itemState & ODS_SELECTED) DrawFocusRect(dc, &r);
  FrameRect(dc, &dis->rcItem, black);
  RestoreDC(dc, saved);
}

}  // namespace sheet
