#include "store/data_set_reader.h"

#include <system_error>

#include "engine/engine.h"
#include "store/data_set_step.h"

namespace store {

namespace {

std::filesystem::path Normal(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal();
}

}  // namespace

std::unique_ptr<TDataSetReader> TDataSetReader::Begin(TPxEngine& engine, std::string_view client,
                                                      std::string* text, std::string* detail) {
  engine::TEngine& core = engine.Core();
  std::unique_ptr<TDataSetReader> reader(new TDataSetReader());
  reader->m_core = &core;
  const auto fail = [&]() -> std::unique_ptr<TDataSetReader> {
    *detail = core.LastErrorDetail();
    *text = "Der Datenbestand kann nicht gelesen werden (" + *detail + ").";
    core.PXDataSetReadEnd();
    return nullptr;
  };
  std::string note;
  engine::Status status = core.PXDataSetRead(kDataSetFileName, &note);
  if (status == engine::kTableNotFound) return reader;
  if (status != engine::kOk) return fail();
  if (!NotedFiles(note).empty()) {
    // A committed step whose files are not all in place: settled under the lock when
    // nobody holds it (the read lock goes first, the settling writes the note).
    core.PXDataSetReadEnd();
    std::string error;
    if (std::unique_ptr<TDataSetWriter> writer =
            TDataSetWriter::Open(core.Directory(), client, &error)) {
      reader->m_settled = writer->SettledLine();
    }
    status = core.PXDataSetRead(kDataSetFileName, &note);
    if (status != engine::kOk) return fail();
  }
  // Still there: its writer lives (or cannot rename); its files are the committed ones.
  for (const TNotedFile& file : NotedFiles(note)) {
    const std::filesystem::path target = Normal(core.Directory() / file.name);
    const std::filesystem::path staged = base::TFileWriter::TemporaryPathFor(target);
    std::error_code ec;
    if (std::filesystem::is_regular_file(staged, ec) &&
        std::filesystem::file_size(staged, ec) == file.size) {
      reader->m_staged[target] = staged;
    }
  }
  reader->m_previous = base::SetReadView(reader.get());
  reader->m_installed = true;
  return reader;
}

TDataSetReader::~TDataSetReader() {
  if (m_installed) base::SetReadView(m_previous);
  if (m_core != nullptr) m_core->PXDataSetReadEnd();
}

std::filesystem::path TDataSetReader::ReadPathFor(const std::filesystem::path& path) const {
  if (m_staged.empty()) return {};
  const auto it = m_staged.find(Normal(path));
  return it != m_staged.end() ? it->second : std::filesystem::path();
}

}  // namespace store
