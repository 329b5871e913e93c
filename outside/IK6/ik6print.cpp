// IK6PRINT stand-in: the printer is a PDF file drawn with cairo. Each job goes to
// <machine root>/outside/print/<n>.pdf; the paper is A4 (595 x 842 points) unless
// <machine root>/outside/printer-paper holds "width height" in points. No printer dialog is
// shown: the default printer is taken.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "include/ik6.h"
#include "outside/IK6/ik6_image.h"
#include "platform/base/machine_root.h"
#include "platform/fs/files.h"

#define IK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// State behind an IKDC handle. A non-null `surface` means a job is open; `cr` is set only once the
// job can be drawn on, so the page and image calls test `cr`.
struct Printer {
  double width = 595, height = 842;
  std::string file;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
};

std::string NextJobFile() {
  const std::string folder = plat::MachineFolder("outside/print");
  for (int n = 1;; ++n) {
    const std::string path = folder + "/" + std::to_string(n) + ".pdf";
    if (!std::ifstream(path).good()) return path;
  }
}

}  // namespace

IK_EXPORT IKDC IKPrintDlg(HWND, int, IKPrintSettings* settings) {
  if (!settings) return nullptr;
  auto* p = new Printer;
  std::ifstream paper(plat::MachineFolder("outside") + "/printer-paper");
  double w = 0, h = 0;
  // Both numbers must parse before either is used; otherwise the A4 defaults stay. "612 792"
  // selects a page of 612 x 792 points.
  if (paper >> w >> h) p->width = w, p->height = h;
  return p;
}

IK_EXPORT int IKPrintStartDoc(IKDC dc, HWND, const char*, const char*, const char*, const char* name) {
  auto* p = static_cast<Printer*>(dc);
  if (!p || p->surface) return 0;
  p->file = NextJobFile();
  // A width or height of zero or less becomes 1 point.
  p->surface = cairo_pdf_surface_create(p->file.c_str(), p->width > 0 ? p->width : 1, p->height > 0 ? p->height : 1);
  // On failure `surface` stays set and `cr` stays null: drawing calls return 0, and another start
  // is refused until the job is ended or aborted.
  if (cairo_surface_status(p->surface) != CAIRO_STATUS_SUCCESS) return 0;
  if (name) cairo_pdf_surface_set_metadata(p->surface, CAIRO_PDF_METADATA_TITLE, name);
  p->cr = cairo_create(p->surface);
  return 1;
}

IK_EXPORT int IKPrintStartPage(IKDC dc) { return dc && static_cast<Printer*>(dc)->cr ? 1 : 0; }

IK_EXPORT IKRect* IKGetPaperSize(IKDC dc, IKRect* r, std::int32_t* dpiX, std::int32_t* dpiY, int) {
  auto* p = static_cast<Printer*>(dc);
  if (!p || !r) return nullptr;
  *r = {0, 0, std::int32_t(p->width), std::int32_t(p->height)};
  // A PDF surface unit is 1/72 inch, so at 72 dpi the caller's pixels are points and need no
  // conversion in IKImageOut.
  if (dpiX) *dpiX = 72;
  if (dpiY) *dpiY = 72;
  return r;
}

IK_EXPORT int IKImageOut(IKDC dc, IKIMAGE image, const IKRect* to, int, int, int) {
  auto* p = static_cast<Printer*>(dc);
  const auto* img = static_cast<const ik6::Image*>(image);
  if (!p || !p->cr || !img || !to || img->width <= 0 || img->height <= 0) return 0;
  cairo_surface_t* pic = cairo_image_surface_create(CAIRO_FORMAT_RGB24, img->width, img->height);
  unsigned char* data = cairo_image_surface_get_data(pic);
  const int stride = cairo_image_surface_get_stride(pic);
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x) {
      const std::uint8_t* s = &img->rgb[(std::size_t(y) * img->width + x) * 3];
      // RGB24 pixels are native-endian 32-bit words with the top byte unused: bytes 12 34 56 (hex)
      // become 0x00123456. Rows are placed by cairo's stride, not by width * 4.
      const std::uint32_t px = (std::uint32_t(s[0]) << 16) | (std::uint32_t(s[1]) << 8) | s[2];
      std::memcpy(data + std::size_t(y) * stride + x * 4, &px, 4);
    }
  // Cairo has to be told that the pixels were written directly, before it uses the surface as a
  // source.
  cairo_surface_mark_dirty(pic);
  cairo_save(p->cr);
  // Translating before scaling keeps the offset in page points. A 1190-pixel-wide image sent to a
  // 595-point-wide rectangle gets a factor of 0.5; the restore below stops that from affecting the
  // next image.
  cairo_translate(p->cr, to->left, to->top);
  cairo_scale(p->cr, double(to->right - to->left) / img->width, double(to->bottom - to->top) / img->height);
  cairo_set_source_surface(p->cr, pic, 0, 0);
  cairo_paint(p->cr);
  cairo_restore(p->cr);
  cairo_surface_destroy(pic);
  return 1;
}

IK_EXPORT int IKPrintEndPage(IKDC dc) {
  auto* p = static_cast<Printer*>(dc);
  if (!p || !p->cr) return 0;
  cairo_show_page(p->cr);
  return 1;
}

IK_EXPORT int IKPrintEndDoc(IKDC dc) {
  auto* p = static_cast<Printer*>(dc);
  if (!p || !p->surface) return 0;
  // The context goes first, then finishing the surface writes out the rest of the PDF. After a
  // failed start `cr` is null, which cairo_destroy accepts.
  cairo_destroy(p->cr);
  cairo_surface_finish(p->surface);
  cairo_surface_destroy(p->surface);
  p->cr = nullptr, p->surface = nullptr;
  return 1;
}

// The job is dropped: nothing reaches the printer.
IK_EXPORT int IKPrintAbortDoc(IKDC dc) {
  auto* p = static_cast<Printer*>(dc);
  if (!p || !p->surface) return 0;
  IKPrintEndDoc(dc);
  // Removal has to follow IKPrintEndDoc, which completes the file on disk and leaves `file`
  // holding its name.
  std::remove(p->file.c_str());
  return 1;
}

IK_EXPORT int IKPrintDeleteDC(IKDC dc) {
  auto* p = static_cast<Printer*>(dc);
  // A job still open here is aborted and its PDF removed, so IKPrintEndDoc must come first to keep
  // the output. A null handle still returns 1.
  if (p && p->surface) IKPrintAbortDoc(dc);
  delete p;
  return 1;
}
