#pragma once

// The header KontoAnz_Dlg's resource names for its date fields 101 and 102. The shell's
// date field keeps its calendar in a QPointer, which needs the calendar's class complete
// wherever the field is made: the calendar comes first.

#include "shell/kal_window.h"

#include "shell/date_field.h"
