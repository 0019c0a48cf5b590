/*
 * Keeps one process-wide sink in a function-local static, created on first use, which
 * SetTreeLogSink and LogTreeLine both reach through Sink.
 */
#include "categories/tree_log.h"

#include <iostream>
#include <utility>

namespace categories {
namespace {

TreeLogSink& Sink() {
  static TreeLogSink sink;
  return sink;
}

}  // namespace

TreeLogSink SetTreeLogSink(TreeLogSink sink) {
  return std::exchange(Sink(), std::move(sink));
}

void LogTreeLine(std::string_view line) {
  if (Sink()) {
    Sink()(line);
  } else {
    std::cerr << line << '\n';
  }
}

}  // namespace categories
