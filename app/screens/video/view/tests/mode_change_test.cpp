/*
 * Checks the two halves of a mode change: whether a request is accepted, and how an accepted one
 * is then worked off. The first half passes a plain set of facts to the check and compares its
 * verdict and message, with no window involved. The second half drives the step runner with a
 * callback that records the phases, sharing one step variable that both the runner and the
 * callback may change.
 */
#include "app/screens/video/view/mode_change.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using video::CheckModeRequest;
using video::ModeRequestFacts;

struct RequestCase {
  const char* what;
  int mode;
  ModeRequestFacts facts;
  bool accepted;
  unsigned message;
};

// The defaults stand for a quiet program with background recording on. The current pane and the
// pending step keep the struct's own defaults, so tests for those set them afterwards.
ModeRequestFacts Facts(int currentMode, bool background = true, bool rec1 = false, bool rec2 = false, int slot1 = 0,
                       int slot2 = 0) {
  ModeRequestFacts f;
  f.currentMode = currentMode;
  f.backgroundRecording = background;
  f.tunerRecording[0] = rec1;
  f.tunerRecording[1] = rec2;
  f.slotState[0] = slot1;
  f.slotState[1] = slot2;
  return f;
}

TEST(ModeRequest, RefusalsAndTheirMessages) {
  ModeRequestFacts noPane = Facts(1);
  noPane.hasCurrentPane = false;
  ModeRequestFacts pending = Facts(1);
  pending.pendingStep = 3;
  // Message 0 with a refusal means it is silent. Going to mode 5 is refused by a recording on
  // either tuner or by slot state 5, even with background recording on, but not by slot state 3.
  // With background recording off, slot state 2 blocks leaving mode 1 yet not leaving mode 2.
  const RequestCase cases[] = {
      {"plain change", 2, Facts(1), true, 0},
      {"no current pane", 2, noPane, false, 0},
      {"a change is pending", 2, pending, false, 0},
      {"the current mode again", 1, Facts(1), false, 0},
      {"first change of the program", 1, Facts(-1), true, 0},
      {"recording, background recording on, not to Fen", 2, Facts(1, true, true), true, 0},
      {"recording on tuner 1, to Fen", 5, Facts(1, true, true), false, video::kMsgRecording},
      {"recording on tuner 2, to Fen", 5, Facts(2, true, false, true), false, video::kMsgRecording},
      {"slot 2 in state 5, to Fen", 5, Facts(4, true, false, false, 0, 5), false, video::kMsgRecording},
      {"slot 1 arming, to Fen", 5, Facts(1, true, false, false, 3), true, 0},
      {"no background recording, recording", 4, Facts(2, false, true), false, video::kMsgRecording},
      {"no background recording, slot arming, leaving TV", 2, Facts(1, false, false, false, 0, 2), false,
       video::kMsgArming},
      {"no background recording, slot arming, leaving DVD", 4, Facts(2, false, false, false, 2), true, 0},
      {"background recording, slot arming, leaving TV", 2, Facts(1, true, false, false, 2), true, 0},
  };
  for (const RequestCase& c : cases) {
    const video::ModeRequestCheck r = CheckModeRequest(c.mode, c.facts);
    EXPECT_EQ(r.accepted, c.accepted) << c.what;
    EXPECT_EQ(r.message, c.message) << c.what;
  }
}

// Each idle period runs one phase, in the order 1, 2, 3, 4; the attach (0) follows phase 4 in
// the same period, and the period after that finds nothing pending.
TEST(ModeChangeSteps, OnePhasePerIdlePeriod) {
  struct Period {
    int stepBefore;
    std::vector<int> phases;
    int stepAfter;
  };
  const Period periods[] = {{1, {1}, 2}, {2, {2}, 3}, {3, {3}, 4}, {4, {4, 0}, 0}, {0, {}, 0}};
  // Carried from row to row: each period starts from the step the previous one left, so the rows
  // must stay in order.
  int step = 1;
  for (const Period& p : periods) {
    // Fatal, because the later rows mean nothing once the step has gone astray.
    ASSERT_EQ(step, p.stepBefore);
    std::vector<int> ran;
    const bool pending = video::RunModeChangeStep(step, [&](int phase) { ran.push_back(phase); });
    // The result tells whether this period had work, not whether more is left: the period with
    // step 4 returns true although it leaves step 0.
    EXPECT_EQ(pending, !p.phases.empty());
    EXPECT_EQ(ran, p.phases) << "period with step " << p.stepBefore;
    EXPECT_EQ(step, p.stepAfter);
  }
}

TEST(ModeChangeSteps, APhaseThatEndsTheChangeStopsIt) {
  int step = 2;
  std::vector<int> ran;
  video::RunModeChangeStep(step, [&](int phase) {
    ran.push_back(phase);
    // The callback clears the variable the runner is advancing. The runner must respect that:
    // moving on from 2 regardless would leave 3 and revive the ended change in the next period.
    step = 0;
  });
  EXPECT_EQ(ran, std::vector<int>{2});
  EXPECT_EQ(step, 0);
}

}  // namespace
