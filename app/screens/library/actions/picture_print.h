// Printing a still picture on one page through the imaging libraries, bound by name for the
// job: turned to the paper's orientation, cut to the paper's shape about its centre, drawn
// over the whole printable area.
#pragma once

#include <string>

#include "include/ik6.h"
#include "platform/process/library.h"

namespace libactions {

struct PrintPlan {
  bool print = false;  // false: a picture or paper without size, nothing to print
  bool turn = false;   // a quarter turn first
  int width = 0, height = 0;  // the picture's, after the turn
  IKRect cut{0, 0, 0, 0};     // the part printed, inside the picture
};
// The plan for a w x h picture on a printable area of paperWidth x paperHeight; without
// `mayTurn` the picture keeps its orientation (its turn failed) and is cut as it stands.
PrintPlan PlanPrint(int w, int h, int paperWidth, int paperHeight, bool mayTurn = true);

// The entry points of the imaging libraries a print job calls.
struct ImagingCalls {
  PFN_IKFreeMemory freeMemory = nullptr;
  PFN_IKFileType fileType = nullptr;
  PFN_IKJpegFileLoad jpegLoad = nullptr;
  PFN_IKImageOut imageOut = nullptr;
  PFN_IKPrintStartDoc startDoc = nullptr;
  PFN_IKPrintStartPage startPage = nullptr;
  PFN_IKPrintEndPage endPage = nullptr;
  PFN_IKPrintEndDoc endDoc = nullptr;
  PFN_IKPrintEndDoc abortDoc = nullptr;
  PFN_IKGetPaperSize paperSize = nullptr;
  PFN_IKPrintDlg printDlg = nullptr;
  PFN_IKPrintDeleteDC deleteDC = nullptr;
  PFN_IKRotation rotation = nullptr;
  PFN_IKCutRectImage cutRect = nullptr;
  bool Complete() const;
};

// The four libraries bound by name for one job, freed when it goes.
class ImagingLibraries {
 public:
  ImagingLibraries();
  ~ImagingLibraries();
  ImagingLibraries(const ImagingLibraries&) = delete;
  ImagingLibraries& operator=(const ImagingLibraries&) = delete;
  const ImagingCalls& Calls() const { return calls_; }

 private:
  HMODULE modules_[4] = {};
  ImagingCalls calls_;
};

// Prints the picture at `path` (a system path); false when nothing was printed: a library
// or entry point missing, the picture unreadable, the printer refused, no paper size.
bool PrintImage(const std::string& path, HWND owner);
// The same job through the given entry points.
bool PrintImageWith(const ImagingCalls& ik, const std::string& path, HWND owner);

}  // namespace libactions
