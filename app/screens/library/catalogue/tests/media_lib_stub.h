// A media library that answers every call with nothing: tests derive from it and override
// only what they watch.
#pragma once

#include <string>
#include <vector>

#include "app/screens/library/catalogue/media_lib.h"

namespace catalogue::testing {

class MediaLibStub : public IMediaLib {
 public:
  int Connect(HWND, DWORD) override { return 1; }
  HWND GetWindow() override { return nullptr; }
  void RegistoryNewContent(const CNewContentRequest*) override {}
  const char* GetPlayFileName() override { return nullptr; }
  const char* GetPlayTitle() override { return nullptr; }
  const std::vector<std::string>* GetSlideList() override { return nullptr; }
  int SelectImage(int) override { return 1; }
  void SetWriteAccess(DWORD) override {}
  void SetReserved(DWORD) override {}
  int PlayCurrent() override { return 0; }
};

}  // namespace catalogue::testing
