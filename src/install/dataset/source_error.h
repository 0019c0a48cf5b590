#pragma once

#include <string>

namespace dataset {

// Why a source file of the delivered data cannot be used: the line it was found on
// (1-based; 0 when the fault belongs to no single line) and what is wrong there. The
// generator prints it as "file:line: reason" and fails the build.
struct SourceError {
  int Line = 0;
  std::string Reason;
};

}  // namespace dataset
