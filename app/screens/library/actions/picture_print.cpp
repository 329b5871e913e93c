/*
 * Works out how a picture fits a sheet and carries out the print job through function pointers
 * looked up at run time. PrintImage loads the libraries and hands their pointers to
 * PrintImageWith, which loads the picture, asks for a printer, opens the document and only then
 * learns the paper size that PlanPrint needs. The turn comes before the cut, because the cut is
 * given in the turned picture's coordinates.
 */
#include "app/screens/library/actions/picture_print.h"

#include "platform/base/text.h"
#include "platform/process/library.h"

namespace libactions {

PrintPlan PlanPrint(int w, int h, int pw, int ph, bool mayTurn) {
  PrintPlan plan;
  if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return plan;
  plan.print = true;
  // A square picture or square paper is never turned.
  plan.turn = mayTurn && ((pw > ph && h > w) || (ph > pw && w > h));
  if (plan.turn) std::swap(w, h);
  plan.width = w, plan.height = h;
  plan.cut = {0, 0, w, h};
  // The picture's part of the paper's shape, about its centre.
  if (ph > pw) {
    // A 4000 x 3000 picture on 2000 x 3000 paper is turned to 3000 x 4000. Here r is 1.5 and tall
    // 4500, more than 4000, so the width is cut instead: wide 2666, d 167, cut {167, 0, 2833,
    // 4000}.
    const double r = double(ph) / pw;
    const int tall = int(w * r);
    if (tall < h) {
      const int d = (h - tall) / 2;
      plan.cut = {0, d, w, h - d};
    } else {
      const int wide = int(h / r), d = (w - wide) / 2;
      plan.cut = {d, 0, w - d, h};
    }
  } else {
    // Square paper comes here too, with r = 1.
    const double r = double(pw) / ph;
    const int wide = int(h * r);
    if (wide < w) {
      const int d = (w - wide) / 2;
      plan.cut = {d, 0, w - d, h};
    } else {
      const int tall = int(w / r), d = (h - tall) / 2;
      plan.cut = {0, d, w, h - d};
    }
  }
  return plan;
}

bool ImagingCalls::Complete() const {
  return freeMemory && fileType && jpegLoad && imageOut && startDoc && startPage && endPage && endDoc && abortDoc &&
         paperSize && printDlg && deleteDC && rotation && cutRect;
}

namespace {
template <class Fn>
void Bind(HMODULE module, const char* name, Fn& fn) {
  // A missing library and a missing entry point both end as null, which Complete() detects before
  // a job makes its first call.
  fn = module ? reinterpret_cast<Fn>(plat::GetProcAddress(module, name)) : nullptr;
}
}  // namespace

ImagingLibraries::ImagingLibraries() {
  // The order matters: the Bind calls below pick their library by its index here.
  const char* names[4] = {"IK6COM.DLL", "IK6FILE.DLL", "IK6PRINT.DLL", "IK6EFFECT.DLL"};
  for (int i = 0; i < 4; ++i) modules_[i] = plat::LoadLibrary(names[i]);
  ImagingCalls& c = calls_;
  Bind(modules_[0], "IKFreeMemory", c.freeMemory);
  Bind(modules_[1], "IKFileType", c.fileType);
  Bind(modules_[1], "IKJpegFileLoad", c.jpegLoad);
  Bind(modules_[2], "IKImageOut", c.imageOut);
  Bind(modules_[2], "IKPrintStartDoc", c.startDoc);
  Bind(modules_[2], "IKPrintStartPage", c.startPage);
  Bind(modules_[2], "IKPrintEndPage", c.endPage);
  Bind(modules_[2], "IKPrintEndDoc", c.endDoc);
  Bind(modules_[2], "IKPrintAbortDoc", c.abortDoc);
  Bind(modules_[2], "IKGetPaperSize", c.paperSize);
  Bind(modules_[2], "IKPrintDlg", c.printDlg);
  Bind(modules_[2], "IKPrintDeleteDC", c.deleteDC);
  Bind(modules_[3], "IKRotation", c.rotation);
  Bind(modules_[3], "IKCutRectImage", c.cutRect);
}

ImagingLibraries::~ImagingLibraries() {
  for (HMODULE m : modules_)
    if (m) plat::FreeLibrary(m);
}

bool PrintImage(const std::string& path, HWND owner) {
  // Must outlive the job, since the pointers lead into libraries that its destructor unloads.
  const ImagingLibraries libraries;
  return PrintImageWith(libraries.Calls(), path, owner);
}

bool PrintImageWith(const ImagingCalls& ik, const std::string& path, HWND owner) {
  if (!ik.Complete()) return false;
  const std::string cp932 = plat::Utf8ToCp932(path);
  IKIMAGE picture = ik.jpegLoad(cp932.c_str(), 0, "", "", "");
  if (!picture) return false;
  bool printed = false;
  IKFileInfo info{};
  IKPrintSettings settings{0, 1, 0, 0, 0x0010000C, 0};
  IKDC dc = ik.fileType(cp932.c_str(), 0, &info) ? ik.printDlg(owner, 0, &settings) : nullptr;
  if (dc) {
    if (ik.startDoc(dc, owner, "", "", "", "静止画印刷")) {
      ik.startPage(dc);
      IKRect paper{0, 0, 0, 0};
      std::int32_t dpiX = 0, dpiY = 0;
      ik.paperSize(dc, &paper, &dpiX, &dpiY, 1);
      const int pw = paper.right - paper.left, ph = paper.bottom - paper.top;
      PrintPlan plan = PlanPrint(info.width, info.height, pw, ph);
      if (!plan.print) {
        ik.abortDoc(dc);  // a printer without paper size: nothing to fit the picture to
      } else {
        if (plan.turn) {
          IKIMAGE source[2] = {picture, nullptr};
          if (IKIMAGE turned = ik.rotation(source, 9000, 0, 0, 1, 255, 255, 255, 0, 0, "", "", "")) {
            // Freed only once its replacement exists, so `picture` holds one live image throughout
            // and the single free at the end suffices.
            ik.freeMemory(picture);
            picture = turned;
          } else {
            // Not turned: the cut is the one of the picture as it stands.
            plan = PlanPrint(info.width, info.height, pw, ph, false);
          }
        }
        const IKRect& c = plan.cut;
        // A cut equal to the whole picture is skipped; if cutting fails, the uncut picture is
        // printed.
        if (c.left != 0 || c.top != 0 || c.right != plan.width || c.bottom != plan.height)
          if (IKIMAGE cut = ik.cutRect(picture, &c, 0, "", "", "")) {
            ik.freeMemory(picture);
            picture = cut;
          }
        const IKRect whole{0, 0, paper.right - paper.left, paper.bottom - paper.top};
        // The result rests on the drawing alone; page and document are closed either way.
        printed = ik.imageOut(dc, picture, &whole, 0, 0, 1) != 0;
        ik.endPage(dc);
        ik.endDoc(dc);
      }
    }
    // Reached after a refused start, an abort or a finished document alike.
    ik.deleteDC(dc);
  }
  ik.freeMemory(picture);
  return printed;
}

}  // namespace libactions
