// A control that records what it is asked and raises its events synchronously, as the real
// one does: list methods raise one event per item, set sub-picture raises event 12.
#pragma once

#include <map>

#include "outside/WinDVDX/windvdx.h"

namespace dvdtest {

struct FakeState {
  std::vector<long> dispids;
  std::map<long, windvdx::Value> properties;
  int items = 3;          // events raised by each list method
  long subpictureEcho = 0;  // value of event 12 answered to a set sub-picture
  int subpictureSets = 0;
  long query = 0;
  int offset = 0;  // of the engine type in use: 0, 7 or 8
};

inline FakeState* gFake = nullptr;

class FakeControl : public windvdx::Control {
 public:
  FakeControl(HWND parent, UINT id, windvdx::EventSink* sink) : id_(id), sink_(sink) {
    WNDCLASS wc;
    wc.lpszClassName = "FakeDvdControl";
    RegisterClass(&wc);
    hwnd_ = CreateWindowEx(0, "FakeDvdControl", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, id, nullptr);
  }
  ~FakeControl() override { DestroyWindow(hwnd_); }
  HWND hwnd() const override { return hwnd_; }
  bool Invoke(long dispid, const std::vector<windvdx::Value>& args, windvdx::Value* result) override {
    gFake->dispids.push_back(dispid);
    // List methods of every generation: raise events by the item kind of the type-1 numbers.
    {
      switch (dispid - gFake->offset) {
        case 29: for (int i = 0; i < gFake->items; ++i) Raise(4, {{0, "sp" + std::to_string(i)}}); return true;
        case 30: for (int i = 0; i < gFake->items; ++i) Raise(5, {{0, "a" + std::to_string(i)}}); return true;
        case 35: for (int i = 0; i < gFake->items; ++i) Raise(7, {{i, ""}}); return true;
        case 36: for (int i = 0; i < gFake->items; ++i) Raise(8, {{i, ""}}); return true;
        case 32:
          if (++gFake->subpictureSets < 50) Raise(12, {{gFake->subpictureEcho, ""}, {0, ""}});
          return true;
        case 54: result->num = gFake->query; return true;
        default: break;
      }
    }
    if (result) result->num = 1;
    (void)args;
    return true;
  }
  bool GetProperty(long id, windvdx::Value* v) override {
    auto it = gFake->properties.find(id);
    if (it == gFake->properties.end()) return false;
    *v = it->second;
    return true;
  }
  bool SetProperty(long id, const windvdx::Value& v) override {
    gFake->properties[id] = v;
    return true;
  }
  void Raise(int event, std::vector<windvdx::Value> args) { sink_->OnControlEvent(id_, event, args); }

 private:
  UINT id_;
  windvdx::EventSink* sink_;
  HWND hwnd_;
};

inline windvdx::Control* MakeFake(HWND parent, const RECT*, UINT id, windvdx::EventSink* sink) {
  return new FakeControl(parent, id, sink);
}

}  // namespace dvdtest
