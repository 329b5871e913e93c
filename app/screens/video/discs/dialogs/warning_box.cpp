/*
 * Shows a modal warning over the owner, titled with the application's name, or with an empty title
 * without an application object.
 */
#include "app/screens/video/discs/dialogs/warning_box.h"

#include "platform/framework/app.h"
#include "platform/framework/message_box.h"

namespace discs {

void ShowWarning(HWND owner, const std::string& text) {
  CWinApp* app = AfxGetApp();
  ::MessageBox(owner, text, app ? app->m_pszAppName : "", MB_OK | MB_ICONWARNING);
}

}  // namespace discs
