// TarvoFenView: the TV and media-centre program.
#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/main_window/resources/program_resources.h"

int main() {
  plat::res::SetProgramResources(&shell::ProgramResources());
  CTarvoEPGApp app;
  // Start, the message loop and the end (the end also after a start that gave up).
  return app.Run();
}
