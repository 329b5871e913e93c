// Data exchange between dialog controls and fields. Reading a control that holds text that
// does not fit the field fails the exchange (UpdateData answers FALSE, the control gets the
// focus with its text selected). Writing a text a control already holds leaves the control
// alone, so no change notice is sent for it.
#pragma once

#include <string>

#include "platform/framework/wnd.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* dlg, BOOL save) : m_bSaveAndValidate(save), m_pDlgWnd(dlg) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  HWND PrepareCtrl(int id);
  // Stops the exchange at the control prepared last.
  [[noreturn]] void Fail();
  HWND LastCtrl() const { return last_; }

 private:
  HWND last_ = nullptr;
};

// Thrown by Fail and caught by UpdateData.
struct DataExchangeFailure {};

void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, double& value);  // written in "%.15g" form
void DDX_Text(CDataExchange* dx, int id, std::string& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// The index of the checked button in the group that starts at `firstId` (-1: none).
void DDX_Radio(CDataExchange* dx, int firstId, int& index);
void DDX_Slider(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
// Reading: the field's or the selection's text. Writing: an editable box takes the text;
// a drop-down list selects the first item starting with it (case ignored).
void DDX_CBString(CDataExchange* dx, int id, std::string& value);
void DDX_CBStringExact(CDataExchange* dx, int id, std::string& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
// Attaches `control` to the dialog's control `id` (once).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

void DDV_MaxChars(CDataExchange* dx, const std::string& value, int count);
void DDV_MinMaxInt(CDataExchange* dx, int value, int lo, int hi);

namespace fw {
// Sets a control's text unless it already holds it.
void SetTextIfChanged(HWND hwnd, const std::string& text);
}  // namespace fw
