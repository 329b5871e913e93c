// What the disc dialogs reach through the video view: one disc operation of the recording
// pane's writer, and the parental password the DVD engine keeps. An empty function stands
// for a missing view or pane.
#pragma once

#include <functional>
#include <string>

namespace discs {

// A format or a finalize: Start runs on the dialog's worker thread (0 started), Percentage
// and End on the UI thread (End 0: done).
struct DiscOperation {
  std::function<int()> start;
  std::function<int()> percentage;
  std::function<int()> end;
};

// The parental password. Check compares a typed text with the engine's password without
// handing it out: 1 same, 0 different, -1 the engine could not be read. State: 1 set,
// 0 none, -1 unreadable. Set: 0 stored.
struct ParentalPasswordAccess {
  std::function<int(const std::string& typed)> check;
  std::function<int()> state;
  std::function<int(const std::string& password)> set;
};

}  // namespace discs
