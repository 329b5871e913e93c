// TarvoFenView: the TV and media-centre program.
#include "app/shell/frame/tarvo_epg_app.h"

int main() {
  CTarvoEPGApp app;
  if (!app.InitInstance()) {
    app.ExitInstance();
    return 0;
  }
  app.Run();
  return app.ExitInstance();
}
