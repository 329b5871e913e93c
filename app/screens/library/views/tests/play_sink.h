// The window a library view's play requests go to in tests: it keeps each request's code and
// the path and title the library hands back while the request is under way.
#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/screens/library/catalogue/media_lib.h"
#include "platform/framework/window_class.h"
#include "platform/framework/wnd.h"

namespace libview::testing {

class PlaySink : public CWnd {
 public:
  PlaySink() {
    MapMessage(catalogue::kWmLibraryPlayRequest, &PlaySink::OnPlay);
    fw::RegisterWindowClass("LibraryPlaySink");
    CreateEx(0, "LibraryPlaySink", "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
  }
  ~PlaySink() override { DestroyWindow(); }
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const auto& g : got) codes.push_back(std::get<0>(g));
    return codes;
  }
  std::vector<std::tuple<int, std::string, std::string>> got;
  // Runs while a request is under way (after it was noted).
  std::function<void(int code)> during;

 private:
  LRESULT OnPlay(WPARAM code, LPARAM) {
    catalogue::IMediaLib* lib = catalogue::AcquireMediaLib();
    const char* path = lib->GetPlayFileName();  // null: nothing to play
    got.emplace_back(int(code), path ? path : "", lib->GetPlayTitle());
    catalogue::ReleaseMediaLib(lib);
    if (during) during(int(code));
    return 0;
  }
};

}  // namespace libview::testing
