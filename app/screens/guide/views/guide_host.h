// What the guide's windows and its document ask of the program around them: the day shown,
// the remembered cell, the cell sizes and colours, the user's channel table, the layout of
// the main view and the document the windows show. The application object answers: the
// document is made with it, and the guide's views take it from their document.
#pragma once

#include <string>

#include "app/screens/guide/model/epg_slots.h"
#include "outside/chtable/channel_table.h"

class CTarvoEPGDoc;

namespace guide {

// The guide's remembered selection: the cell's minute of the day, its column and channel name.
struct RememberedCell {
  int minute = 720;
  int column = 0;
  std::string name;
};

class GuideHost {
 public:
  // The day of the programme table the guide shows (0 the first) and how many the date bar has.
  virtual int CurrentDay() const = 0;
  virtual void SetCurrentDay(int day) = 0;
  virtual void SetDayCount(int days) = 0;
  virtual RememberedCell Remembered() const = 0;
  virtual void Remember(const RememberedCell& cell) = 0;
  virtual GuideCellMetrics CellMetrics() const = 0;
  virtual int DisplayAttrib() const = 0;
  // The search keyword, kept across documents.
  virtual std::string KeyWord() const = 0;
  virtual void SetKeyWord(const std::string& word) = 0;
  virtual chtable::CChannelTable& ChannelTable() = 0;
  // The main view's layout with the video beside the guide.
  virtual bool MultiLayout() const = 0;
  // The program's document; null without one.
  virtual const CTarvoEPGDoc* Document() const = 0;

 protected:
  ~GuideHost() = default;
};

}  // namespace guide
