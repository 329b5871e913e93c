// CReserveRecordDlg, the recording reservation dialog (138 "録画予約"): opened blank, from a
// programme or on a reservation being edited; OK stores the reservation, Cancel puts an
// edited one back.
#pragma once

#include "app/screens/guide/reserve/reserve_context.h"
#include "app/screens/guide/reserve/reserve_store.h"
#include "platform/framework/basic_controls.h"
#include "platform/framework/common_controls.h"
#include "platform/framework/dialog.h"

class CReserveRecordDlg : public CDialog {
 public:
  // `request` and `existing` may be null; both stay the caller's.
  CReserveRecordDlg(guide::ReserveContext& context, const guide::ReserveRequest* request,
                    const EpgReservation* existing, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // The values as the controls hold them now.
  guide::ReserveForm ReadForm() const;

 private:
  void OnDateChange();
  void OnStartTimeChange();
  void OnChannelChange();
  void OnPeriodChange();
  void OnFolderCheck();
  void OnExpiryCheck();
  void OnExpiryEdit();
  void OnHddClick();
  void OnDvdClick();
  void FillQualityList(bool dvd, int position);
  void CheckPeriodWeekday();
  void SelectDate(const guide::DateSel& d);
  guide::DateSel SelectedDate() const;
  void EnableTitle();
  int Message(const std::string& text, UINT type);

  guide::ReserveContext& c_;
  const guide::ReserveRequest* request_;
  const EpgReservation* existing_;
  guide::ReserveStore store_;
  guide::OpenedForm opened_;
  struct Input {
    std::string name;
    int number;
  };
  std::vector<Input> channelMap_;
  int firstYear_ = 2000;
  bool programmeGiven_ = false;
  bool folderFilled_ = false;
  bool expiryInitialised_ = false;
  bool initialised_ = false;
  bool settingControls_ = false;
  CComboBox channel_, tuner_, year_, month_, day_, startHour_, startMinute_, endHour_, endMinute_, period_, folder_,
      quality_;
  CEdit title_, expiry_;
  CSpinButtonCtrl spin_;
};
