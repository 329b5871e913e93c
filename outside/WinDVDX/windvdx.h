// WinDVDX: the DVD player control. A host loads the library by name ("WinDVDX.dll") and
// makes the control with WinDVDX_CreateControl inside one of its windows. The control is
// driven by dispatch identifiers of its generation (read from HKLM
// "SOFTWARE\InterVideo\WinDVDX" "Version": none 1, "5.x.x.n" with n > 496 3, else 2) and
// reports to the host's sink synchronously, inside the call that caused the event. It plays
// DVD-Video folders (VIDEO_TS) of the drive table's optical drives.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace windvdx {

// An automation argument or result: a number, or a text for the text properties and events.
struct Value {
  long num = 0;
  std::string text;
};

class EventSink {
 public:
  virtual void OnControlEvent(UINT controlId, int event, const std::vector<Value>& args) = 0;

 protected:
  ~EventSink() = default;
};

class Control {
 public:
  virtual ~Control() = default;
  virtual HWND hwnd() const = 0;
  // Methods and properties by dispatch identifier; false for an identifier this generation
  // does not have or a refused property value.
  virtual bool Invoke(long dispid, const std::vector<Value>& args, Value* result) = 0;
  virtual bool GetProperty(long dispid, Value* value) = 0;
  virtual bool SetProperty(long dispid, const Value& value) = 0;
};

using CreateControlFn = Control* (*)(HWND parent, const RECT* rect, UINT id, EventSink* sink);

}  // namespace windvdx

extern "C" __attribute__((visibility("default"))) windvdx::Control* WinDVDX_CreateControl(HWND parent, const RECT* rect,
                                                                                      UINT id, windvdx::EventSink* sink);
