// The skin buttons, seek bar and tooltips a pane lays along its picture (the TV and DVD panes'
// transport rows), made from a table: caption, tooltip and the image sets of each button.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <utility>

#include "app/common/kit/buttons/bbutton_ex.h"
#include "app/common/kit/popups/skin_slider_ctrl.h"

namespace video {

// Where a pane's transport row starts for its client width (normal or large buttons).
inline int TransportRowLeft(int cx, bool big) { return (cx - (big ? 580 : 476)) / 2 + (big ? 97 : 52); }

// Image base names get "U", "D", "F", "X". A second or third set is a base name, or with its
// `Single` flag one image for every face but the disabled one, which stays the first set's.
struct SkinButtonSpec {
  UINT id;
  const char* caption;
  const char* tip;
  const char* images;
  const char* second;
  bool secondSingle;
  const char* third;
  bool thirdSingle;
};

struct SkinButtonRow {
  std::map<UINT, std::unique_ptr<CBButtonEx>> buttons;
  std::unique_ptr<CSkinSliderCtrl> seekBar;
  std::unique_ptr<CToolTipCtrl> tips;

  // The buttons (sized to their images, hover-highlighted; `disabledId` starts disabled), the
  // seek bar with its range and page, and a tooltip for each.
  void Create(CWnd* pane, std::span<const SkinButtonSpec> specs, UINT seekBarId, const char* seekBarTip, int maximum,
              int page, UINT disabledId = 0);
  // Every image again (a design change).
  void Reload(std::span<const SkinButtonSpec> specs);
  void LoadSeekBar();
  CBButtonEx* Button(UINT id) const;
  // The seek bar for its id, else the button.
  CWnd* Control(UINT id) const;
  // Enables and shows or hides a control (without taking the focus).
  void Show(UINT id, bool enabled, bool visible = true) const;
  // The button's image set (0 first), repainted only when it changes.
  void SetMode(UINT id, int mode);
  // Moves button `id` to (x, y) at its own size; its width (0 for a missing button).
  void Place(UINT id, int x, int y) const;
  int Width(UINT id) const;
  // Lays `row` ({id, offset from x0}) along y: a face wider than its slot pushes the buttons
  // after it along.
  void PlaceRow(std::span<const std::pair<UINT, int>> row, int x0, int y) const;

 private:
  UINT seekBarId_ = 0;
  void LoadSets(CBButtonEx* b, const SkinButtonSpec& s);
};

}  // namespace video
