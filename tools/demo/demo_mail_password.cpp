// demo-mail-password: seals the home screen's mail password (read from standard input) for the
// demo machine's user, as the settings sheet's mail dialog stores it.
#include <iostream>
#include <string>

#include "app/common/settings/setting_dlg.h"

int main() {
  std::string password;
  std::getline(std::cin, password);
  return settings::StoreMailPassword(password) ? 0 : 1;
}
