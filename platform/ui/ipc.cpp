// Windows across processes (filled in below).
#include "platform/ui/window_impl.h"

namespace plat::ui {
void PublishTopLevel(Window*) {}
LRESULT RemoteSend(Window*, UINT, WPARAM, LPARAM, bool) { return 0; }
HWND RemoteFind(const char*, const char*) { return nullptr; }
}  // namespace plat::ui
