// Ending the machine's session: power off, suspend and hibernate through logind, a
// keep-awake request, and the check that this process may do so.
//
// Tests never reach the real machine: while the environment variable TARVO_POWER is
// "record", or the machine root holds the file "power/record", every request is appended
// as one line ("poweroff", "suspend", "hibernate", "keep-awake", "display-required") to the
// machine root's "power/requests" and nothing else happens; logind's answer to whether the
// caller may is then the machine root's "power/logind" ("yes", "no", "challenge"; none when
// missing).
#pragma once

#include <string>

namespace plat::power {

enum class Action { PowerOff, Suspend, Hibernate };

// Whether this process may ask for the action, as the other platform's shutdown privilege
// says: the machine's administrators may, and so may whoever logind lets do it without
// asking for a password (the active local user of a desktop, by its usual policy).
bool MayRequest(Action action);

// Asks for the action, not forced (logind asks running programs and honours their
// inhibitor locks). True when it was accepted.
bool Request(Action action);

// Keeps the system from sleeping for about the next minute (not continuous: callers repeat
// it while they need it). Where logind answers, an idle inhibitor is taken instead and held
// until ReleaseKeepAwake.
void KeepAwake();
void ReleaseKeepAwake();

// While on, logind lets nothing put the machine to sleep (a "sleep" block inhibitor); the
// recorder's lines are "sleep-blocked" and "sleep-allowed", written when it changes.
void BlockSleep(bool on);

// Wakes the display and keeps it from blanking for about the next minute (as a key press
// would); the recorder's line is "display-required".
void RequestDisplay();

// Whether requests go to the recorder, and the recorder's file.
bool IsRecording();
std::string RecorderFile();

}  // namespace plat::power
