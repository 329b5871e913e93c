// The program-wide modeless error box, a member of the main frame: a text with a system icon,
// sized to its text and centred on the screen. A message arriving while the box is up goes
// on top of the ones not yet read (newest first) and brings the box to the front.
#pragma once

#include <string>

#include "platform/framework/dialog.h"

// The box's layout arithmetic, in pixels. The non-client size counts the caption strip; the
// icon rectangle is in content coordinates (below the caption strip), empty without an icon.
struct ErrorBoxMetrics {
  SIZE screen;
  SIZE nonClient;
  RECT icon;
  SIZE text;  // measured, wrapped at MaxTextWidth
  SIZE button;
};
struct ErrorBoxLayout {
  RECT window;  // on the screen
  RECT text;    // content coordinates
  POINT button;
};
ErrorBoxLayout LayOutErrorBox(const ErrorBoxMetrics& m);

class CErrorMessageDlg : public CDialog {
 public:
  static constexpr UINT IDD = 670;
  static constexpr int IDC_ERROR_ICON = 1190;
  static constexpr int IDC_ERROR_TEXT = 1192;

  CErrorMessageDlg();
  static fw::DialogTemplate Template();
  // The system icon (IDI_*) for the icon bits of message-box flags.
  static UINT_PTR IconIdFor(UINT flags);
  // Three quarters of the screen width.
  static int MaxTextWidth(int screenWidth) { return screenWidth / 4 * 3; }

  // The text wrapped at `maxWidth` in the DC's font: the widest line and the height.
  static SIZE MeasureText(CDC& dc, const std::string& text, int maxWidth);

  BOOL ShowMessage(const std::string& text, UINT flags);
  BOOL ShowMessageId(UINT stringId, UINT flags);

  const std::string& Message() const { return m_strMessage; }
  HICON Icon() const { return m_hIcon; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { DestroyWindow(); }
  void OnCancel() override { DestroyWindow(); }

 private:
  void LayOut();

  std::string m_strMessage;
  HICON m_hIcon = nullptr;
};
