// A skin button drawn from bitmaps of the skin library in three slices: the left and right
// halves of the bitmap at the button's edges and its middle column stretched between them,
// so one bitmap serves buttons of any width.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/common/kit/buttons/bbutton_ex.h"

class CStretchButton : public CBButtonEx2 {
 public:
  // Loads the first set through the bound skin loader (D, F and X may be null), replacing
  // what the members held. FALSE when the up image fails (the others are then not loaded) or
  // when any given name fails.
  BOOL LoadImages(const char* up, const char* down = nullptr, const char* focus = nullptr,
                  const char* disabled = nullptr);
  BOOL LoadImages2(const char* up, const char* down = nullptr, const char* focus = nullptr,
                   const char* disabled = nullptr);
  // Resizes the button to the first up bitmap.
  void SizeToImage() override;
  void DrawItem(DRAWITEMSTRUCT* dis) override;

  // Draws `bitmap` over `r` in three slices (HALFTONE stretching).
  static void DrawSlices(HDC dc, const RECT& r, HBITMAP bitmap);

 protected:
  // Loads each set again that was loaded before the design changed.
  void RefreshImages() override;
  // The bitmap for a draw request from the active set, null when there is none.
  HBITMAP FaceBitmap(UINT itemState);

 private:
  using Names = std::array<std::optional<std::string>, 4>;
  BOOL LoadSet(int set, const char* const names[4]);
  CBitmap bitmaps_[2][4];  // up, down, focus, disabled of each set
  std::optional<Names> loaded_[2];
  unsigned loadedGeneration_[2] = {};  // of the resource chain when each set was loaded
};
