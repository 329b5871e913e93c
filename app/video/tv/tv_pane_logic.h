// Stand-in for the watching logic until its own library is here (lag text, seek targets,
// scroll steps, channel and input stepping, picture rectangle, tuner folders).
#pragma once

#include <string>

#include "outside/chtable/channel_table.h"
#include "platform/gfx/gdi_types.h"

namespace video::tv {

struct TunerFolders {
  std::string buffer, vbi;
};
TunerFolders TunerFoldersOf(const std::string& bufferDir, int paneKind);

std::string LagTextFor(int state, double speed, double lag, bool atBufferStart, bool atLiveEdge);

struct SeekBarScale {
  int minimum = 0, maximum = 0, page = 0, position = 0;
};
SeekBarScale SeekBarScaleFor(bool recording, double start, double end, double current, int bufferMinutes,
                             int pageSeconds);

struct ScrollStep {
  bool pause = false, seek = false, play = false;
  int seekCode = 0;
  int keep = 255;
};
ScrollStep NextScrollStep(int last, int code);

bool SeekTarget(bool recording, double start, double end, double current, int bufferMinutes, int stepSeconds,
                int thumb, int maximum, int code, double* target);
bool SeekButtonTarget(bool recording, bool later, double start, double end, double current, int stepSeconds,
                      double* target);

enum class ChannelStep { kUp, kDown };
// The number to select, -1 none.
int StepChannel(const chtable::CChannelTable& channels, int number, ChannelStep step);

struct NextSource {
  enum Kind { kNone, kInput, kTuner } kind = kNone;
  unsigned long code = 0;
};
NextSource NextInputOf(unsigned long source, int composite, int svideo);

struct PictureFacts {
  int mode = 1;
  bool bigVideo = false, squeeze2 = false;
  int aspectCode = 0, screenWidth = 0, screenHeight = 0;
};
RECT PictureRect(RECT r, const PictureFacts& f);

}  // namespace video::tv
