// What the guide's views ask of the content frame that holds them in its splitter panes. The
// content frame implements it; a view finds the nearest window above it that does.
#pragma once

#include "platform/framework/doc_view.h"

namespace guideview {

class IGuideContentFrame {
 public:
  virtual ~IGuideContentFrame() = default;
  virtual void OnReserve() = 0;  // command 1053: reserve the selection of the current mode
  virtual void ReserveSelectedListItem() = 0;
  virtual int GetEpgMode() const = 0;
  virtual void SetEpgMode(int mode) = 0;
  virtual void ResetPanes() = 0;
  virtual void MoveAutoReserveConditionUp() = 0;
  virtual void MoveAutoReserveConditionDown() = 0;
  virtual void DeleteAutoReserveCondition() = 0;
  virtual void EditAutoReserveKeywords() = 0;
  // A cell's drag scrolls the programme table by that offset; false when the frame leaves it
  // to the grid.
  virtual bool ScrollProgramTable(int dx, int dy) = 0;
};

// The pane reset a content frame runs after a day change: the grid's selection is remembered,
// then every view of the document is laid out anew.
void ResetGuidePanes(CDocument* doc);

// The nearest window above `w` (not `w` itself) that is a content frame; null when none is.
IGuideContentFrame* FindContentFrame(const CWnd* w);

}  // namespace guideview
