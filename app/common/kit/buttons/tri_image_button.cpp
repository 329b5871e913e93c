/*
 * Fills image set 2, picking its fallback from the sets already loaded when the call is made.
 */
#include "app/common/kit/buttons/tri_image_button.h"

BOOL CTriImageButton::SetImages3(const char* up, const char* down, const char* focus, const char* disabled) {
  const char* names[4] = {up, down, focus, disabled};
  CDib* fallback = HasImage(sets_[1].images[0]) ? sets_[1].images[0] : sets_[0].images[0];
  return SetImageSet(2, names, fallback);
}
