/*
 * Moves values between a dialog's controls and the variables of its class, in the direction
 * UpdateData gives. UpdateData builds a CDataExchange and calls DoDataExchange, whose DDX calls
 * each look up one control and copy one value, while the DDV calls check values. PrepareCtrl
 * remembers the last control, which Fail focuses and the DDV calls rely on, so a check has to
 * follow the exchange of its own control. Fail throws, and UpdateData turns that into FALSE.
 */
#include "platform/framework/ddx.h"

#include <strings.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/controls/range_controls.h"
#include "platform/controls/utf8.h"

namespace fw {
// A control that already shows the text is left alone, so repeated updates do not rewrite it.
void SetTextIfChanged(HWND hwnd, const std::string& text) {
  if (GetWindowTextString(hwnd) != text) SetWindowText(hwnd, text.c_str());
}
}  // namespace fw

BOOL CWnd::UpdateData(BOOL save) {
  CDataExchange dx(this, save);
  try {
    DoDataExchange(&dx);
  } catch (const DataExchangeFailure&) {
    // Variables exchanged before the failure keep their new values; those after it keep the old
    // ones.
    return FALSE;
  }
  return TRUE;
}

HWND CDataExchange::PrepareCtrl(int id) {
  last_ = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
  return last_;
}

void CDataExchange::Fail() {
  if (m_bSaveAndValidate && last_) {
    ::SetFocus(last_);
    // Selects the whole text, so that typing replaces the rejected entry.
    if (auto* e = ctl::ControlOf<ctl::Edit>(last_)) e->SetSel(0, -1);
  }
  throw DataExchangeFailure{};
}

namespace {

// For "  42 " the first kept index is 2 and the last 3, so 3 - 2 + 1 = 2 characters remain.
std::string Trimmed(const std::string& s) {
  auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!dx->m_bSaveAndValidate) return fw::SetTextIfChanged(h, std::to_string(value));
  std::string t = Trimmed(GetWindowTextString(h));
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success.
  errno = 0;
  long long v = std::strtoll(t.c_str(), &end, 10);
  // Empty text would otherwise parse as 0, "12a" stops at the a, and 3000000000 fits a long long
  // but not an int. Fail throws, so `value` stays unchanged.
  if (t.empty() || *end || errno || v < INT32_MIN || v > INT32_MAX) dx->Fail();
  value = int(v);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!dx->m_bSaveAndValidate) return fw::SetTextIfChanged(h, std::to_string(value));
  std::string t = Trimmed(GetWindowTextString(h));
  char* end = nullptr;
  errno = 0;
  // Parsed as signed, so that "-1" is seen as negative and refused instead of wrapping to a large
  // number.
  long long v = std::strtoll(t.c_str(), &end, 10);
  if (t.empty() || *end || errno || v < 0 || v > UINT32_MAX) dx->Fail();
  value = UINT(v);
}

void DDX_Text(CDataExchange* dx, int id, double& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    char buf[64];
    // Fifteen significant digits show 0.1 as "0.1", without binary rounding noise.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return fw::SetTextIfChanged(h, buf);
  }
  std::string t = Trimmed(GetWindowTextString(h));
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  if (t.empty() || *end) dx->Fail();
  value = v;
}

void DDX_Text(CDataExchange* dx, int id, std::string& value) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = GetWindowTextString(h);
  else fw::SetTextIfChanged(h, value);
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  auto* b = ctl::ControlOf<ctl::Button>(dx->PrepareCtrl(id));
  if (!b) return;
  if (dx->m_bSaveAndValidate) value = b->GetCheck();
  else b->SetCheck(value);
}

void DDX_Radio(CDataExchange* dx, int firstId, int& index) {
  HWND h = dx->PrepareCtrl(firstId);
  // Stays -1 when no button of the group is checked.
  if (dx->m_bSaveAndValidate) index = -1;
  // The group: this button and the following radio buttons up to the next WS_GROUP.
  int i = 0;
  for (HWND w = h; w; w = GetWindow(w, GW_HWNDNEXT), ++i) {
    // The first button usually carries WS_GROUP itself, so it must not end its own group.
    if (w != h && (GetWindowLong(w, GWL_STYLE) & WS_GROUP)) break;
    auto* b = ctl::ControlOf<ctl::Button>(w);
    if (!b || (b->Type() != BS_RADIOBUTTON && b->Type() != BS_AUTORADIOBUTTON)) break;
    if (dx->m_bSaveAndValidate) {
      if (b->GetCheck()) index = i;
    } else {
      // With index 1 the second button is checked and the others are cleared; -1 clears them all.
      b->SetCheck(i == index);
    }
  }
}

void DDX_Slider(CDataExchange* dx, int id, int& value) {
  auto* t = ctl::ControlOf<ctl::Trackbar>(dx->PrepareCtrl(id));
  if (!t) return;
  if (dx->m_bSaveAndValidate) value = t->GetPos();
  else t->SetPos(value);
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  auto* c = ctl::ControlOf<ctl::ComboBox>(dx->PrepareCtrl(id));
  if (!c) return;
  if (dx->m_bSaveAndValidate) index = c->GetCurSel();
  else c->SetCurSel(index);
}

// Saving takes the shown text. Loading sets the text of an editable box, else selects the first
// item that matches regardless of case: "re" finds "Red" as a prefix but not with `exact`. Without
// a match the selection stays.
static void ComboString(CDataExchange* dx, int id, std::string& value, bool exact) {
  HWND h = dx->PrepareCtrl(id);
  auto* c = ctl::ControlOf<ctl::ComboBox>(h);
  if (!c) return;
  if (dx->m_bSaveAndValidate) {
    value = GetWindowTextString(h);
    return;
  }
  if (c->IsEditable()) return fw::SetTextIfChanged(h, value);
  int found = -1;
  for (int i = 0; i < c->GetCount() && found < 0; ++i) {
    std::string item = c->GetLBText(i);
    bool match = exact ? ::strcasecmp(item.c_str(), value.c_str()) == 0
                       : ::strncasecmp(item.c_str(), value.c_str(), value.size()) == 0;
    if (match) found = i;
  }
  if (found >= 0) c->SetCurSel(found);
}

void DDX_CBString(CDataExchange* dx, int id, std::string& value) { ComboString(dx, id, value, false); }
void DDX_CBStringExact(CDataExchange* dx, int id, std::string& value) { ComboString(dx, id, value, true); }

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  auto* l = ctl::ControlOf<ctl::ListBox>(dx->PrepareCtrl(id));
  if (!l) return;
  if (dx->m_bSaveAndValidate) index = l->GetCurSel();
  else l->SetCurSel(index);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // Attaches on the first exchange; later ones find the window set and skip it.
  if (!control.m_hWnd) control.SubclassWindow(dx->PrepareCtrl(id));
}

void DDV_MaxChars(CDataExchange* dx, const std::string& value, int count) {
  if (dx->m_bSaveAndValidate) {
    // Counted with utf8::Length because a character can take several bytes.
    if (int(ctl::utf8::Length(value)) > count) dx->Fail();
  } else if (auto* e = ctl::ControlOf<ctl::Edit>(dx->LastCtrl())) {
    e->SetLimitText(std::size_t(count));  // the edit then takes no more
  }
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int lo, int hi) {
  // Both bounds are allowed values; nothing is checked while loading.
  if (dx->m_bSaveAndValidate && (value < lo || value > hi)) dx->Fail();
}
