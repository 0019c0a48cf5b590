#pragma once

#include "tools/cli_command.h"

namespace tools {

// categories list|add|rename|delete|print: the category manager's jobs on the same code
// as its window (categories/category_manager.h).
extern const CliCommand kCategoriesCommand;

}  // namespace tools
