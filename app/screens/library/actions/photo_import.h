// Filing pictures a camera import copied: the camera's DCF folder and file names, the
// count of its pictures, whether a picture is filed already, and the filing itself, which
// always runs on the library view's thread (the import works on a thread of its own).
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/screens/library/catalogue/library_catalog.h"
#include "app/screens/library/catalogue/media_lib.h"
#include "platform/framework/wnd.h"

class CLibraryView;

namespace libactions {

// "100PHOTO": eight characters, 100..999 then five of [0-9A-Z_] (any case).
bool IsDcfFolderName(const std::string& name);
// "IMG_0001": eight characters, four of [0-9A-Z_] (any case) then 0001..9999.
bool IsDcfFileName(const std::string& title);
// The camera pictures on drive 'A' + `drive`: "*.JPG" files with DCF titles in DCF folders
// below "DCIM", names matched without case.
int CountCameraPhotos(int drive);
// Whether a picture named `name` (or its turned copy "RT_", "MT_", "LT_" + name) is filed.
bool IsImageRegistered(catalogue::CLibraryCatalog& images, const std::string& name);

// Runs calls on the thread that made it, waiting for them: a hidden window of that thread.
// Another process may send its message too: only a call that Run handed over is run.
class CUiThreadCalls : public CWnd {
 public:
  static constexpr UINT kCallMessage = WM_APP + 0x4C41;
  CUiThreadCalls();
  ~CUiThreadCalls() override;
  BOOL Create();
  // Runs `call` on the window's thread; at once when that is the calling thread.
  void Run(const std::function<void()>& call);

 private:
  LRESULT OnCall(WPARAM, LPARAM call);
  DWORD thread_ = 0;
  std::mutex lock_;
  std::vector<const std::function<void()>*> pending_;
};

// Files imported pictures in a still-image catalogue under the category of their folder (the
// given name first, when the folder is new) and saves it; the new content key, 0 when nothing
// was filed. The category's id and caption on success.
std::int32_t FilePhotoInCatalog(catalogue::CLibraryCatalog& images, const catalogue::CNewContentRequest& request,
                                const std::string& categoryName, std::int32_t* categoryId = nullptr,
                                std::string* categoryCaption = nullptr);
// The still-image categories and the shown contents read again from the catalogue (after an
// import filed pictures without the view).
void RebuildImageTree(CLibraryView& view);

// Files imported pictures in the still-image catalogue under the category of their folder
// (the given name first, when the folder is new) and shows them; the new content key, 0 when
// nothing was filed. Must run on the view's thread.
std::int32_t FileImportedPhotos(CLibraryView& view, const catalogue::CNewContentRequest& request,
                                const std::string& categoryName);

}  // namespace libactions
