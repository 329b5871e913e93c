// The designs the general page offers: every skin library beside the program that answers
// its colour, each shown in a list by a two-colour swatch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/basic_controls.h"
#include "platform/framework/gdi.h"

namespace sheet {

struct DesignSwatch {
  std::string name;  // the name the settings keep, "TarvoRes01.dll"
  COLORREF left = 0, right = 0;
};

struct DesignScan {
  std::vector<DesignSwatch> designs;  // the libraries taken, in the order found
  int filesFound = 0;                 // every matching file, taken or not
};

// The settings' name of a library file: "/x/lib/libTarvoRes01.so" -> "TarvoRes01.dll".
std::string DesignNameOf(const std::string& path);

// Loads each library only to read its swatch and frees it on every path, so no design but
// the bound one stays loaded. A library that cannot be loaded or lacks the colour export is
// told through `show` and skipped; one whose version is not above 1.0 is skipped silently.
// The right colour is the library's second colour, else `fallbackRight` (the loaded design's
// background). Without a main view both colours are 0.
DesignScan ScanDesigns(const std::vector<std::string>& paths, COLORREF fallbackRight, bool hasMainView,
                       const std::function<void(const std::string&)>& show);
// The libraries "TarvoRes??.dll" beside the program.
std::vector<std::string> DesignLibraryFiles();

// A drop-down list whose items are drawn as two-colour swatches; the item texts (the design
// names) are kept but not drawn.
class CColorComboBox : public CComboBox {
 public:
  int AddDesign(const DesignSwatch& d);
  void DrawItem(DRAWITEMSTRUCT* dis) override;
  // The item whose name is `name` (case ignored), else -1.
  int FindDesign(const std::string& name) const;

 private:
  std::vector<COLORREF> left_, right_;
};

}  // namespace sheet
