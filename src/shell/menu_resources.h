#pragma once

#include "shell/menu_table.h"

namespace shell {

// Menu 100, the accelerators and the toolbar hints as compiled into the program from
// resources/menu/menu100.tsv (parsed once). A damaged table is a build fault the tests
// catch; here it is a soft assert and an empty menu.
const MenuTable& ProgramMenu();

}  // namespace shell
