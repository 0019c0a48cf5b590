// HelpList.DAT: the menu hint table (7096), 43 entries of a command id and a hint text.

#include "shell/help_list.h"
#include "tools/stream_layout.h"

namespace tools {
namespace {

using shell::THelpList;

const CliKindRegistration kHelpListDat(MakeLayoutKind(
    THelpList::kFileName, {
                              {THelpList::kTypeNumber,
                               {Array("Entries", THelpList::kEntries,
                                      {I32("id"), Text("text", THelpList::kTextCapacity)})}},
                          }));

}  // namespace
}  // namespace tools
