#pragma once

// The text of one page of a PDF file as `pdftotext -layout` (poppler-utils) reads it, and
// its fonts, to check what the PDF printer wrote.

#include <filesystem>
#include <string>

#include "tools/run_program.h"

namespace paymentstest {

inline std::string PdfPageText(const std::filesystem::path& file, int page) {
  const std::string number = std::to_string(page);
  const testsupport::ProgramResult result = testsupport::RunProgram(
      "/usr/bin/pdftotext", {"-layout", "-f", number, "-l", number, file.string(), "-"},
      file.parent_path());
  return result.exitCode == 0 ? result.out : std::string();
}

// Pages of the file (the "Pages:" line of pdfinfo), 0 when it cannot be read.
inline int PdfPageCount(const std::filesystem::path& file) {
  const testsupport::ProgramResult result =
      testsupport::RunProgram("/usr/bin/pdfinfo", {file.string()}, file.parent_path());
  const std::size_t at = result.out.find("Pages:");
  if (result.exitCode != 0 || at == std::string::npos) return 0;
  return std::stoi(result.out.substr(at + 6));
}

// The font list of the file (pdffonts), empty when it cannot be read.
inline std::string PdfFonts(const std::filesystem::path& file) {
  const testsupport::ProgramResult result =
      testsupport::RunProgram("/usr/bin/pdffonts", {file.string()}, file.parent_path());
  return result.exitCode == 0 ? result.out : std::string();
}

}  // namespace paymentstest
