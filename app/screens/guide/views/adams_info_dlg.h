// The data-service information dialog: the decoded "*.mtt" service text of the EPG data
// folder, and a button that opens the further document a machine setting names.
#pragma once

#include <optional>
#include <string>

#include "platform/framework/basic_controls.h"
#include "platform/framework/dialog.h"

namespace guideview {

inline constexpr UINT kAdamsTextId = 32821;
inline constexpr UINT kAdamsOpenId = 32820;
inline constexpr const char* kAdamsKey = "SOFTWARE\\MORVANE\\Tarvo Wendlemarch\\EPG";
inline constexpr const char* kAdamsValue = "P data";
inline constexpr const char* kNoAdamsInfo = "ADAMSの情報がありません.";

// The service text of a folder (ending with a separator): the first "*.mtt" by name,
// decoded, up to its first zero byte, as UTF-8; nothing when there is none or it does not decode.
std::optional<std::string> ReadServiceText(const std::string& folder);

// Hands an existing file (a system path) to the desktop's handler for documents
// ("xdg-open" on the search path), never running it; false when it is no file or there is
// no handler.
bool OpenDocumentFile(const std::string& path);

class CAdamsInfoDlg : public CDialog {
 public:
  explicit CAdamsInfoDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOpenInfo();
  CButton m_OpenButton;
};

}  // namespace guideview
