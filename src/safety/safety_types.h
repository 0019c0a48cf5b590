#pragma once

// The stream types of this subsystem, for the program's registration at start.

#include "base/stream_registry.h"

namespace safety {

// Registers UserRecord (1000). Answers false when the number was taken already.
bool RegisterSafetyTypes(base::TStreamRegistry& registry);

}  // namespace safety
