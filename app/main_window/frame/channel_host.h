// The program's answers to the channel windows (the video view's tuning, the main frame's
// screen mode, the reservation list's list page, the programme on air), bound by the
// application object while it lives.
#pragma once

#include "app/screens/video/channels/channel_host.h"

namespace video {

CChannelHost& ProgramChannelHost();

}  // namespace video
