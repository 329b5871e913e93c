// A library for the loading tests. Its counter lives as long as the loaded library, so it
// shows whether two loads share one copy and whether an unload really unloaded.
namespace {
int g_calls = 0;
}  // namespace

extern "C" int TplatProbeAnswer() { return 42; }
extern "C" int TplatProbeCount() { return ++g_calls; }
