/*
 * Builds a live library pane on a controlled media clock and steps it until a test's condition
 * holds. MakeLibPane comes first: it wires the pane to the container and the recording services
 * and sets lib_, through which PumpUntil reaches the engine. MakeRecording supplies real files of
 * known length.
 */
#include "app/screens/video/library/tests/lib_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <thread>

#include "platform/media/clock.h"

namespace video::testing {

void LibPaneTest::SetUp() {
  PaneTest::SetUp();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  media::SetTestClockMs(1'000'000);
}

void LibPaneTest::TearDown() {
  services_.link.Close();
  PaneTest::TearDown();
  media::SetTestClockMs(std::nullopt);
}

CVideoViewLib* LibPaneTest::MakeLibPane(RECT r) {
  auto* pane = fw::Adopt(std::make_unique<CVideoViewLib>());
  // Container, services and engine index are set before Create, so they are in place for any
  // message handled during window creation.
  pane->SetContainer(&container_);
  pane->SetLibServices(services_.Parts());
  pane->SetEngineIndex(2);
  if (!pane->Create(WS_VISIBLE, r, CWnd::FromHandle(containerWnd_), 104)) return nullptr;
  pane->SetViewKind(4);
  pane->SetActive(TRUE);
  container_.current = container_.library = pane;
  container_.mode = 4;
  pane_ = lib_ = pane;
  library_.window = containerWnd_;
  for (int phase : {2, 3, 4, 0}) pane->OnModeChange(phase);
  Pump();
  return pane;
}

std::string LibPaneTest::MakeRecording(const std::string& name, int seconds) {
  const std::string file = path(name);
  // Both lavfi sources are endless; -t after the inputs limits the output.
  const std::string cmd = "ffmpeg -v error -y -f lavfi -i testsrc=size=176x120:rate=25 -f lavfi "
                          "-i sine=frequency=440:sample_rate=48000 -t " + std::to_string(seconds) +
                          " -c:v mpeg2video -b:v 200k -c:a mp2 -f vob '" + file + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return file;
}

// The sleeps alone make a stuck condition take at least 30 seconds to fail.
bool LibPaneTest::PumpUntil(const std::function<bool()>& done) {
  // The graphs' own threads find the ends of files: they get the processor between rounds.
  for (int i = 0; i < 30000; ++i) {
    if (Engine()) Engine()->Pump();
    Pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

}  // namespace video::testing
