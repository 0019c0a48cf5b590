#pragma once

// A statement file read whole and handed to the reader of its format: camt (XML), QIF
// (a "!" header) or MT940 (a field :20:). The format is told by the content, not by the
// file name, since banks name their downloads as they like.

#include <filesystem>

#include "statements/statement.h"

namespace statements {

ReadResult ReadStatementFile(const std::filesystem::path& file);
ReadResult ReadStatementBytes(std::string_view bytes);

}  // namespace statements
