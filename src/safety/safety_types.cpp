#include "safety/safety_types.h"

#include "safety/user_record.h"

namespace safety {

bool RegisterSafetyTypes(base::TStreamRegistry& registry) {
  return registry.Register<UserRecord>();
}

}  // namespace safety
