// The outside preview library as the home screen page asks it: it says yes and counts the asks.
extern "C" {
static int gAsked = 0;
int TVVelsip_IsRealTimePreviewSupport() {
  ++gAsked;
  return 1;
}
int FakeTVVelsipAsked() { return gAsked; }
}
