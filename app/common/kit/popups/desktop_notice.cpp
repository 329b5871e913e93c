#include "app/common/kit/popups/desktop_notice.h"

#include <atomic>
#include <cstdio>
#include <memory>

#include "platform/framework/message_box.h"
#include "platform/framework/window_class.h"
#include "platform/framework/wnd.h"
#include "platform/process/desktop_open.h"

namespace kit {

namespace {

enum Kind : int { kAddress = 0, kFile = 1, kMail = 2, kKinds = 3 };

// "http://...": a scheme of two letters or more before the first ":" ("C:\\..." is a file).
bool IsAddress(const std::string& target) {
  const std::size_t colon = target.find(':');
  return colon != std::string::npos && colon > 1 && target.front() != '/';
}

std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

std::atomic<int> gFailures{0};
std::atomic<int> gPending[kKinds];  // failures posted and not yet told
bool gTold[kKinds] = {false, false, false};

void TellOnScreen(Kind kind) {
  if (gTold[kind]) return;
  gTold[kind] = true;
  const char* text = kind == kAddress ? kNoBrowser : kind == kFile ? kNoFileProgram : kNoMailProgram;
  if (Sink()) Sink()(text);
  else ::MessageBox(nullptr, text, "", MB_OK | MB_ICONINFORMATION);
}

// A hidden window of the user-interface thread: the openers' ends arrive on threads of their
// own and are told from here. Only ends this program posted are taken.
class CNoticeWnd : public CWnd {
 public:
  static constexpr UINT kNoticeMessage = WM_APP + 0x4454;
  CNoticeWnd() { MapMessage(kNoticeMessage, &CNoticeWnd::OnNotice); }
  BOOL Create() {
    fw::RegisterWindowClass("TarvoDesktopNotice", 0);
    return CreateEx(0, "TarvoDesktopNotice", "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
  }

 private:
  LRESULT OnNotice(WPARAM kind, LPARAM) {
    if (kind >= kKinds || gPending[kind] <= 0) return 0;
    --gPending[kind];
    TellOnScreen(Kind(kind));
    return 0;
  }
};

HWND NoticeWindow() {
  static CNoticeWnd* window = nullptr;  // for the whole run
  if (!window || !::IsWindow(window->m_hWnd)) {
    window = new CNoticeWnd;
    if (!window->Create()) return nullptr;
  }
  return window->m_hWnd;
}

std::atomic<bool> gSaid[kKinds];  // the line on stderr, once a kind

// One line on stderr the first time, and the count.
void Failed(Kind kind, const std::string& what) {
  if (!gSaid[kind].exchange(true)) std::fprintf(stderr, "desktop: no program took %s\n", what.c_str());
  ++gFailures;
}

bool Open(Kind kind, const std::string& target) {
  const HWND notice = NoticeWindow();
  const std::string what = kind == kMail ? "the mail" : target;
  const plat::DesktopOpenEnded ended = [kind, what, notice](bool opened) {
    if (opened) return;
    ++gPending[kind];
    ::PostMessage(notice, CNoticeWnd::kNoticeMessage, WPARAM(kind), 0);
    Failed(kind, what);
  };
  const bool started = kind == kMail ? plat::OpenMailProgram(ended) : plat::OpenWithDesktop(target, ended);
  if (!started) {
    Failed(kind, what + " (no opener)");
    TellOnScreen(kind);
  }
  return started;
}

}  // namespace

bool OpenLinkOnDesktop(const std::string& target) {
  return !target.empty() && Open(IsAddress(target) ? kAddress : kFile, target);
}
bool OpenMailOnDesktop() { return Open(kMail, {}); }

void SetDesktopNoticeSink(std::function<void(const std::string& text)> sink) { Sink() = std::move(sink); }
int DesktopOpenFailures() { return gFailures; }

}  // namespace kit
