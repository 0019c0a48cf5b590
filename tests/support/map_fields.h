#pragma once

// A dialog's fields by id without widgets, for tests that drive the field readers and the
// dialog logic (platform/map_fields.h).

#include "platform/map_fields.h"

namespace testsupport {

using MapFields = platform::TMapFields;

}  // namespace testsupport
