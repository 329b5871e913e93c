// Inside the window layer: the scripted driver of the headless screen (script.cpp).
#pragma once

namespace plat::ui {

// Reads the script TARVO_UI_SCRIPT names and starts it on this thread's message loop; a
// script that cannot be read or parsed ends the program. Nothing without the variable.
void StartScript();
bool ScriptRuns();

// SIGTERM and SIGINT end this thread's message loop with WM_QUIT (quit_signals.cpp).
void EndLoopOnQuitSignals();

}  // namespace plat::ui
