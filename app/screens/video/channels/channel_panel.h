// CChannelPanel, one channel of the channel panel window: its number and name, the title of
// the programme broadcast on it now, highlighted while the shown TV pane is tuned to it. A
// click tunes it.
#pragma once

#include <string>

#include "outside/chtable/channel_table.h"
#include "platform/framework/basic_controls.h"
#include "platform/framework/gdi.h"

class CChannelPanel : public CStatic {
 public:
  static constexpr COLORREF kCurrentBackground = RGB(250, 253, 165);
  static constexpr const char* kLabelSample = "WWWWWWWWWWWWWWW";

  CChannelPanel();
  // Takes the entry and the title broadcast on it now (trimmed on the right).
  void AssignEntry(const chtable::ChannelTableEntry& entry);
  // The static child (no text, visible), placed by its window later.
  virtual BOOL Create(CWnd* parent, UINT id);
  // Once a second: the title broadcast now and the highlight; repaints what changed.
  void Refresh();
  // What the panel writes first: "%02d  %s" for a tuner channel, the input's name for an input.
  std::string Label() const;

  const chtable::ChannelTableEntry& Entry() const { return entry_; }
  const std::string& Title() const { return title_; }
  int IsCurrent() const { return current_; }

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  // The click (the layer's static sends no click notice of its own).
  void OnLButtonDown(UINT flags, CPoint p) override;

 private:
  chtable::ChannelTableEntry entry_;
  bool hasEntry_ = false;
  CFont font_;
  std::string title_;
  int current_ = 0;
};
