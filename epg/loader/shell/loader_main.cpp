// MTEPGVBI: fetches the EPG data from the data service into the EPG data folder, showing the
// service's page and the download's progress, then tells the main program.
#include "epg/loader/resources/loader_resources.h"
#include "epg/loader/shell/loader_windows.h"

int main() {
  plat::res::SetProgramResources(&loader::LoaderResources());
  fw::SetProgramTemplates(&loader::LoaderTemplates());
  CMTEPGVBI2App app;
  return app.Run();
}
