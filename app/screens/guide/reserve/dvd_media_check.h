// The DVD media check after a reservation to DVD is stored: the drive is asked once, a
// medium that must be formatted (or a blank one the user wants formatted) is formatted, and
// then the drive is asked again once a second, at most 30 times, until it is ready. The
// waiting is driven by the caller's timer, so the window never stops answering.
#pragma once

#include <functional>
#include <string>

#include "app/screens/guide/reserve/recorder_access.h"
#include "platform/base/win_types.h"

namespace guide {

class DvdMediaCheck {
 public:
  static constexpr int kPolls = 30;
  static constexpr UINT kPollMs = 1000;
  // Shows a message box with the check's caption "DVDのフォーマット".
  using MessageFn = std::function<int(const std::string& text, const char* caption, UINT type)>;

  DvdMediaCheck(RecorderAccess& recorder, int drive, MessageFn message);
  // Runs the check up to the waiting; true when the caller is to call Poll every kPollMs.
  bool Begin();
  // One wait step; true while more steps are to come.
  bool Poll();
  // The end of the check (also when the caller gives up): the support loaded here goes.
  void Finish();
  int polls() const { return polls_; }

 private:
  bool Format(int mediaType, bool confirm);
  RecorderAccess& recorder_;
  int drive_;
  MessageFn message_;
  bool loaded_ = false;
  bool finished_ = false;
  int polls_ = 0;
};

}  // namespace guide
