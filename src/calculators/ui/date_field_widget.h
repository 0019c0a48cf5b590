#pragma once

// The date field as the dialog resources SACH_ALG and KREDITEINTIPPEN name it (a widget
// promoted to shell::TDateField): its header needs the calendar's type complete.

#include "shell/kal_window.h"
// The calendar's type first: the date field's inline accessors need it complete.
#include "shell/date_field.h"
