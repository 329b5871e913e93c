// Another process asking the main frame the busy-time question: sends WM_APP+600 with the
// wParam and lParam of its arguments. Exit code 10 + the answer, or 1 when no frame is found.
#include <cstdlib>

#include "app/common/app/start_request.h"
#include "platform/ui/window.h"

int main(int argc, char** argv) {
  if (argc < 3) return 3;
  HWND frame = FindWindow(shell::kMainWindowName, shell::kMainWindowName);
  if (!frame) return 1;
  const LRESULT answer = SendMessage(frame, shell::WM_APP_SCHEDULE_QUERY, static_cast<WPARAM>(std::atoi(argv[1])),
                                     static_cast<LPARAM>(std::atoi(argv[2])));
  return answer < 0 || answer > 100 ? 2 : 10 + static_cast<int>(answer);
}
