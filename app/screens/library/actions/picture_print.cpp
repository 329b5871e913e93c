#include "app/screens/library/actions/picture_print.h"

#include <array>

#include "platform/base/text.h"
#include "platform/process/library.h"

namespace libactions {

PrintPlan PlanPrint(int w, int h, int pw, int ph) {
  PrintPlan plan;
  if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return plan;
  plan.print = true;
  plan.turn = (pw > ph && h > w) || (ph > pw && w > h);
  if (plan.turn) std::swap(w, h);
  plan.width = w, plan.height = h;
  plan.cut = {0, 0, w, h};
  // The picture's part of the paper's shape, about its centre.
  if (ph > pw) {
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

namespace {

// The four libraries, bound for one job and freed after it.
class ImagingLibraries {
 public:
  ImagingLibraries() {
    const char* names[4] = {"IK6COM.DLL", "IK6FILE.DLL", "IK6PRINT.DLL", "IK6EFFECT.DLL"};
    for (int i = 0; i < 4; ++i) modules_[i] = plat::LoadLibrary(names[i]);
    Bind(0, "IKFreeMemory", freeMemory);
    Bind(1, "IKFileType", fileType);
    Bind(1, "IKJpegFileLoad", jpegLoad);
    Bind(2, "IKImageOut", imageOut);
    Bind(2, "IKPrintStartDoc", startDoc);
    Bind(2, "IKPrintStartPage", startPage);
    Bind(2, "IKPrintEndPage", endPage);
    Bind(2, "IKPrintEndDoc", endDoc);
    Bind(2, "IKPrintAbortDoc", abortDoc);
    Bind(2, "IKGetPaperSize", paperSize);
    Bind(2, "IKPrintDlg", printDlg);
    Bind(2, "IKPrintDeleteDC", deleteDC);
    Bind(3, "IKRotation", rotation);
    Bind(3, "IKCutRectImage", cutRect);
  }
  ~ImagingLibraries() {
    for (HMODULE m : modules_)
      if (m) plat::FreeLibrary(m);
  }
  bool Complete() const {
    return freeMemory && fileType && jpegLoad && imageOut && startDoc && startPage && endPage && endDoc && abortDoc &&
           paperSize && printDlg && deleteDC && rotation && cutRect;
  }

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

 private:
  template <class Fn>
  void Bind(int library, const char* name, Fn& fn) {
    fn = modules_[library] ? reinterpret_cast<Fn>(plat::GetProcAddress(modules_[library], name)) : nullptr;
  }
  std::array<HMODULE, 4> modules_{};
};

}  // namespace

bool PrintImage(const std::string& path, HWND owner) {
  ImagingLibraries ik;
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
      const PrintPlan plan = PlanPrint(info.width, info.height, paper.right - paper.left, paper.bottom - paper.top);
      if (!plan.print) {
        ik.abortDoc(dc);  // a printer without paper size: nothing to fit the picture to
      } else {
        if (plan.turn) {
          IKIMAGE source[2] = {picture, nullptr};
          if (IKIMAGE turned = ik.rotation(source, 9000, 0, 0, 1, 255, 255, 255, 0, 0, "", "", "")) {
            ik.freeMemory(picture);
            picture = turned;
          }
        }
        const IKRect& c = plan.cut;
        if (c.left != 0 || c.top != 0 || c.right != plan.width || c.bottom != plan.height)
          if (IKIMAGE cut = ik.cutRect(picture, &c, 0, "", "", "")) {
            ik.freeMemory(picture);
            picture = cut;
          }
        const IKRect whole{0, 0, paper.right - paper.left, paper.bottom - paper.top};
        printed = ik.imageOut(dc, picture, &whole, 0, 0, 1) != 0;
        ik.endPage(dc);
        ik.endDoc(dc);
      }
    }
    ik.deleteDC(dc);
  }
  ik.freeMemory(picture);
  return printed;
}

}  // namespace libactions
