// The dialog templates of the recording reservation dialog (138) and the notice memo
// dialog (168), and the control ids they share with their code.
#pragma once

#include "platform/framework/templates.h"

namespace guide {

enum ReserveDialogIds : int {
  kIdReserveDialog = 138,
  kIdMemoDialog = 168,
  kIdTitle = 1051,
  kIdStaticNotice = 1054,
  kIdYear = 1055,
  kIdMonth = 1056,
  kIdDay = 1057,
  kIdChannel = 1058,
  kIdStartHour = 1059,
  kIdStartMinute = 1060,
  kIdEndHour = 1061,
  kIdEndMinute = 1062,
  kIdFolderCheck = 1077,
  kIdExpiryCheck = 1078,
  kIdRemind = 1086,
  kIdUpdate = 1087,
  kIdQuality = 1158,
  kIdPeriod = 1159,
  kIdTuner = 1160,
  kIdFolder = 1161,
  kIdExpirySpin = 1232,
  kIdExpiry = 1233,
  kIdHdd = 1247,
  kIdDvd = 1248,
  // Memo dialog.
  kIdMemoDisplay = 1130,
  kIdMemoPosition = 1131,
  kIdMemoSize = 1140,
  kIdMemoHour = 1141,
  kIdMemoMinute = 1142,
  kIdMemoOnce = 1129,
  kIdMemoDaily = 1064,
  kIdMemoWeekly = 1065,
};

const fw::DialogTemplate& ReserveDialogTemplate();
const fw::DialogTemplate& MemoDialogTemplate();

}  // namespace guide
