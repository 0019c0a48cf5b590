// kassiopa-make-modem-list DIRECTORY: writes the delivered modem list ("modem.lst" and
// its copy "btx_konf.DAT") into DIRECTORY at build time.

#include <iostream>

#include "datexj/modem_list.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Aufruf: kassiopa-make-modem-list VERZEICHNIS\n";
    return 2;
  }
  if (!datexj::SaveModemList(argv[1], datexj::DeliveredModemList())) {
    std::cerr << "kassiopa-make-modem-list: die Modemliste kann in " << argv[1]
              << " nicht geschrieben werden\n";
    return 1;
  }
  return 0;
}
