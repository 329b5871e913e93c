// The notice memo dialog's values apart from the window: the combo lists, the codes the
// positions and sizes stand for, the memo record and the form of an existing memo.
#pragma once

#include <string>

#include "app/screens/guide/reserve/owned_reservation.h"
#include "app/screens/guide/reserve/reserve_form.h"

namespace guide {

// Combo order of the positions and sizes, and their codes in the channel field.
inline constexpr const char* kMemoPositionTexts[] = {"左上", "右上", "左下", "右下", "中央"};
inline constexpr int kMemoPositionCodes[] = {4, 1, 3, 2, 5};
inline constexpr const char* kMemoSizeTexts[] = {"小", "中", "大", "特大"};

struct MemoForm {
  std::string text;
  DateSel start;
  int displayPosition = 5;   // "30": (position + 1) * 5 seconds
  int positionPosition = 0;  // "左上"
  int sizePosition = 1;      // "中"
  int period = 0;            // 0 once, 1 daily, 2 weekly
};

// A new memo: now + 2 minutes, seconds cleared.
MemoForm NewMemoForm(const SYSTEMTIME& now);
// The form of an existing memo.
MemoForm MemoFormFromRecord(const EpgReservation& r);
int MemoPositionIndexOfCode(int code);  // -1 for none
// The memo record: start, end = start + the display seconds, the packed channel field,
// quality -2, tuner 8, channel name "お知らせメモ".
ReservationPtr BuildMemo(const MemoForm& f);
// OK's time test: the start must lie at least 1 minute 1 second after now.
bool IsMemoStartTooEarly(const MemoForm& f, const SYSTEMTIME& now);

}  // namespace guide
