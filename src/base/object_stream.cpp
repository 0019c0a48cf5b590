#include "base/object_stream.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <unistd.h>

#include "base/cp1252.h"
#include "base/no_follow_file.h"
#include "base/stream_registry.h"

namespace base {

const char* StreamStatusName(StreamStatus status) {
  switch (status) {
    case StreamStatus::kOk:
      return "kein Fehler";
    case StreamStatus::kOpenError:
      return "Datei nicht zu öffnen";
    case StreamStatus::kEndOfData:
      return "die Datei endet vorzeitig";
    case StreamStatus::kReadError:
      return "Lesefehler";
    case StreamStatus::kWriteError:
      return "Schreibfehler";
    case StreamStatus::kUnknownType:
      return "unbekannte Typnummer";
    case StreamStatus::kBadData:
      return "ungültige Daten";
    case StreamStatus::kTooManyItems:
      return "mehr Einträge, als die Datei fassen kann: höchstens 32.767";
  }
  return "unbekannter Zustand";
}

// ---------------------------------------------------------------------------------------
// TObjectReader

TObjectReader::~TObjectReader() = default;

void TObjectReader::SetError(StreamStatus status) {
  if (m_status == StreamStatus::kOk) m_status = status;
}

const TStreamRegistry& TObjectReader::Registry() const {
  return m_registry != nullptr ? *m_registry : StreamRegistry();
}

std::uint64_t TObjectReader::Position() const {
  return m_windowStart + static_cast<std::uint64_t>(m_cur - m_windowBegin);
}

std::uint64_t TObjectReader::Remaining() const {
  if (!Ok()) return 0;
  return static_cast<std::uint64_t>(m_end - m_cur) + SourceRemaining();
}

void TObjectReader::SetWindow(const std::uint8_t* begin, const std::uint8_t* end,
                              std::uint64_t position) {
  m_windowBegin = begin;
  m_cur = begin;
  m_end = end;
  m_windowStart = position;
}

bool TObjectReader::Take(std::uint8_t* out, std::size_t count) {
  if (count == 0) return Ok();
  if (Ok() && static_cast<std::size_t>(m_end - m_cur) >= count) {
    std::memcpy(out, m_cur, count);
    m_cur += count;
    return true;
  }
  std::uint8_t* const start = out;
  const std::size_t total = count;
  while (Ok() && count > 0) {
    const auto avail = static_cast<std::size_t>(m_end - m_cur);
    if (avail == 0) {
      if (!Refill()) SetError(StreamStatus::kEndOfData);
      continue;
    }
    const std::size_t n = std::min(avail, count);
    std::memcpy(out, m_cur, n);
    m_cur += n;
    out += n;
    count -= n;
  }
  if (!Ok()) {
    // A value half read is no value: the caller gets zeros, as after any error.
    std::memset(start, 0, total);
    return false;
  }
  return true;
}

std::uint8_t TObjectReader::ReadU8() {
  std::uint8_t b = 0;
  Take(&b, 1);
  return b;
}

std::uint16_t TObjectReader::ReadU16() {
  std::uint8_t b[2];
  Take(b, 2);
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t TObjectReader::ReadU32() {
  std::uint8_t b[4];
  Take(b, 4);
  return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
         (std::uint32_t{b[3]} << 24);
}

double TObjectReader::ReadDouble() {
  std::uint8_t b[8];
  Take(b, 8);
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[i];
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

TDate TObjectReader::ReadDate() {
  TDate d;
  d.day = ReadU8();
  d.month = ReadU8();
  d.year = ReadU16();
  return d;
}

bool TObjectReader::ReadBytes(std::span<std::uint8_t> out) {
  return Take(out.data(), out.size());
}

ByteBuffer TObjectReader::ReadBytes(std::size_t count) {
  // Never allocate more than the stream can still give.
  if (count > Remaining()) {
    SetError(StreamStatus::kEndOfData);
    return {};
  }
  ByteBuffer bytes(count);
  Take(bytes.data(), count);
  return bytes;
}

void TObjectReader::Skip(std::size_t count) {
  std::uint8_t scratch[256];
  while (count > 0 && Ok()) {
    const std::size_t n = std::min(count, sizeof scratch);
    Take(scratch, n);
    count -= n;
  }
}

std::string TObjectReader::ReadText(std::size_t capacity) {
  const std::uint8_t length = ReadU8();
  if (!Ok()) return {};
  if (length > capacity) {
    SetError(StreamStatus::kBadData);
    return {};
  }
  std::string bytes(capacity, '\0');
  if (!Take(reinterpret_cast<std::uint8_t*>(bytes.data()), capacity)) return {};
  bytes.resize(length);
  return Cp1252ToUtf8(bytes);
}

ByteBuffer TObjectReader::ReadRawText(std::size_t capacity) {
  ByteBuffer raw(capacity + 1, 0);
  if (!Take(raw.data(), 1)) return raw;
  if (raw[0] > capacity) {
    SetError(StreamStatus::kBadData);
    raw[0] = 0;
    return raw;
  }
  if (!Take(raw.data() + 1, capacity)) raw[0] = 0;
  return raw;
}

std::string TObjectReader::ReadVarText(std::size_t maxLength) {
  const std::uint8_t length = ReadU8();
  if (!Ok()) return {};
  if (length > maxLength) {
    SetError(StreamStatus::kBadData);
    return {};
  }
  std::string bytes(length, '\0');
  if (!Take(reinterpret_cast<std::uint8_t*>(bytes.data()), length)) return {};
  return Cp1252ToUtf8(bytes);
}

std::unique_ptr<TStreamable> TObjectReader::ReadObject() {
  const std::uint16_t type = ReadU16();
  if (!Ok() || type == kMissingObject) return nullptr;
  std::unique_ptr<TStreamable> object = Registry().Create(type);
  if (!object) {
    SetError(StreamStatus::kUnknownType);
    return nullptr;
  }
  if (m_depth >= kMaxObjectDepth) {
    SetError(StreamStatus::kBadData);
    return nullptr;
  }
  ++m_depth;
  object->Read(*this);
  --m_depth;
  if (!Ok()) return nullptr;
  return object;
}

bool TObjectReader::ReadObjectInto(TStreamable& target) {
  const std::uint16_t type = ReadU16();
  if (!Ok()) return false;
  if (type != target.TypeNumber()) {
    const bool known = type != kMissingObject && Registry().Contains(type);
    SetError(known || type == kMissingObject ? StreamStatus::kBadData : StreamStatus::kUnknownType);
    return false;
  }
  if (m_depth >= kMaxObjectDepth) {
    SetError(StreamStatus::kBadData);
    return false;
  }
  ++m_depth;
  target.Read(*this);
  --m_depth;
  return Ok();
}

// ---------------------------------------------------------------------------------------
// TMemoryReader

TMemoryReader::TMemoryReader(std::span<const std::uint8_t> bytes) {
  SetWindow(bytes.data(), bytes.data() + bytes.size(), 0);
}

// ---------------------------------------------------------------------------------------
// TFileReader

namespace {

const TReadView* g_readView = nullptr;
thread_local TSaveStage* t_saveStage = nullptr;

// The file a load of `path` reads: the step's own staged file (it reads its own writes),
// else what the installed view names, else `path`.
std::filesystem::path ReadSource(const std::filesystem::path& path) {
  if (t_saveStage != nullptr) {
    std::filesystem::path staged = t_saveStage->StagedPathFor(path);
    if (!staged.empty()) return staged;
  }
  if (g_readView != nullptr) {
    std::filesystem::path viewed = g_readView->ReadPathFor(path);
    if (!viewed.empty()) return viewed;
  }
  return path;
}

std::FILE* OpenRegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  // fopen would open a folder too; only a regular file is a data file.
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  // "e": close-on-exec (glibc), as every descriptor of the program's data files.
  return std::fopen(path.c_str(), "rbe");
}

}  // namespace

const TReadView* SetReadView(const TReadView* view) {
  const TReadView* previous = g_readView;
  g_readView = view;
  return previous;
}

TFileReader::TFileReader(const std::filesystem::path& path, std::size_t bufferSize)
    : m_buffer(std::max<std::size_t>(bufferSize, 1)) {
  const std::filesystem::path source = ReadSource(path);
  m_file = OpenRegularFile(source);
  // A staged file its writer put in place meanwhile is the file itself now.
  if (m_file == nullptr && source != path) m_file = OpenRegularFile(path);
  if (m_file == nullptr) {
    SetError(StreamStatus::kOpenError);
    return;
  }
  // Our buffer is the only one: the read sizes are those asked for.
  std::setvbuf(m_file, nullptr, _IONBF, 0);
  struct stat info {};
  m_fileSize = ::fstat(::fileno(m_file), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
  SetWindow(m_buffer.data(), m_buffer.data(), 0);
}

TFileReader::~TFileReader() {
  Close();
}

void TFileReader::Close() {
  if (m_file != nullptr) {
    std::fclose(m_file);
    m_file = nullptr;
  }
}

bool TFileReader::Refill() {
  if (m_file == nullptr) return false;
  const std::size_t n = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
  if (n == 0) {
    if (std::ferror(m_file) != 0) SetError(StreamStatus::kReadError);
    return false;
  }
  SetWindow(m_buffer.data(), m_buffer.data() + n, m_loaded);
  m_loaded += n;
  return true;
}

std::uint64_t TFileReader::SourceRemaining() const {
  return m_fileSize > m_loaded ? m_fileSize - m_loaded : 0;
}

// ---------------------------------------------------------------------------------------
// TObjectWriter

TObjectWriter::~TObjectWriter() = default;

void TObjectWriter::SetError(StreamStatus status) {
  if (m_status == StreamStatus::kOk) m_status = status;
}

std::uint64_t TObjectWriter::Position() const {
  return m_roomStart + static_cast<std::uint64_t>(m_cur - m_roomBegin);
}

void TObjectWriter::SetRoom(std::uint8_t* begin, std::uint8_t* end, std::uint64_t position) {
  m_roomBegin = begin;
  m_cur = begin;
  m_end = end;
  m_roomStart = position;
}

void TObjectWriter::Put(const std::uint8_t* data, std::size_t count) {
  if (!Ok()) return;
  if (static_cast<std::size_t>(m_end - m_cur) >= count) {
    if (count > 0) std::memcpy(m_cur, data, count);
    m_cur += count;
    return;
  }
  while (count > 0) {
    const auto avail = static_cast<std::size_t>(m_end - m_cur);
    if (avail == 0) {
      if (!Drain(count)) {
        SetError(StreamStatus::kWriteError);
        return;
      }
      continue;
    }
    const std::size_t n = std::min(avail, count);
    std::memcpy(m_cur, data, n);
    m_cur += n;
    data += n;
    count -= n;
  }
}

void TObjectWriter::WriteU8(std::uint8_t v) {
  Put(&v, 1);
}

void TObjectWriter::WriteU16(std::uint16_t v) {
  const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  Put(b, 2);
}

void TObjectWriter::WriteU32(std::uint32_t v) {
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v >> 16),
                             static_cast<std::uint8_t>(v >> 24)};
  Put(b, 4);
}

void TObjectWriter::WriteDouble(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  std::uint8_t b[8];
  for (auto& byte : b) {
    byte = static_cast<std::uint8_t>(bits);
    bits >>= 8;
  }
  Put(b, 8);
}

void TObjectWriter::WriteDate(const TDate& date) {
  WriteU8(date.day);
  WriteU8(date.month);
  WriteU16(date.year);
}

void TObjectWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
  Put(bytes.data(), bytes.size());
}

void TObjectWriter::WriteZeros(std::size_t count) {
  static constexpr std::uint8_t kZeros[256] = {};
  while (count > 0 && Ok()) {
    const std::size_t n = std::min(count, sizeof kZeros);
    Put(kZeros, n);
    count -= n;
  }
}

void TObjectWriter::WriteText(std::string_view utf8, std::size_t capacity) {
  const std::string bytes = Utf8ToCp1252(utf8, std::min(capacity, kMaxTextLength));
  WriteU8(static_cast<std::uint8_t>(bytes.size()));
  Put(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  WriteZeros(capacity - bytes.size());
}

void TObjectWriter::WriteRawText(std::span<const std::uint8_t> raw, std::size_t capacity) {
  if (raw.size() != capacity + 1 || raw[0] > capacity) {
    SetError(StreamStatus::kBadData);
    return;
  }
  Put(raw.data(), raw.size());
}

void TObjectWriter::WriteVarText(std::string_view utf8, std::size_t maxLength) {
  const std::string bytes = Utf8ToCp1252(utf8, std::min(maxLength, kMaxTextLength));
  WriteU8(static_cast<std::uint8_t>(bytes.size()));
  Put(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void TObjectWriter::WriteObject(const TStreamable* object) {
  if (object == nullptr) {
    WriteU16(kMissingObject);
    return;
  }
  WriteU16(object->TypeNumber());
  object->Write(*this);
}

bool TObjectWriter::Flush() {
  if (Ok() && !Drain(0)) SetError(StreamStatus::kWriteError);
  return Ok();
}

// ---------------------------------------------------------------------------------------
// TMemoryWriter

TMemoryWriter::TMemoryWriter() {
  SetRoom(nullptr, nullptr, 0);
}

bool TMemoryWriter::Drain(std::size_t needed) {
  m_size += RoomUsed();
  const std::size_t wanted = m_size + needed;
  if (wanted > m_bytes.size()) {
    m_bytes.resize(std::max({wanted, m_bytes.size() * 2, std::size_t{256}}));
  }
  SetRoom(m_bytes.data() + m_size, m_bytes.data() + m_bytes.size(), m_size);
  return true;
}

std::span<const std::uint8_t> TMemoryWriter::Bytes() const {
  return {m_bytes.data(), m_size + RoomUsed()};
}

ByteBuffer TMemoryWriter::TakeBytes() {
  m_bytes.resize(m_size + RoomUsed());
  ByteBuffer out = std::move(m_bytes);
  m_bytes = ByteBuffer();
  m_size = 0;
  SetRoom(nullptr, nullptr, 0);
  return out;
}

// ---------------------------------------------------------------------------------------
// TFileWriter

TSaveStage* SetSaveStage(TSaveStage* stage) {
  TSaveStage* previous = t_saveStage;
  t_saveStage = stage;
  return previous;
}

TSaveStage* CurrentSaveStage() {
  return t_saveStage;
}

std::filesystem::path TFileWriter::TemporaryPathFor(const std::filesystem::path& path) {
  std::filesystem::path temp = path;
  temp += "~new";
  return temp;
}

TFileWriter::TFileWriter(const std::filesystem::path& path, FileWriteMode mode,
                         std::size_t bufferSize)
    : m_path(path), m_mode(mode), m_buffer(std::max<std::size_t>(bufferSize, 1)) {
  std::error_code ec;
  if (mode == FileWriteMode::kReplace && t_saveStage != nullptr && t_saveStage->Takes(path)) {
    m_stage = t_saveStage;
    m_mode = FileWriteMode::kStaged;
  }
  if (mode == FileWriteMode::kUpdate) {
    if (!std::filesystem::is_regular_file(path, ec)) {
      SetError(StreamStatus::kOpenError);
      return;
    }
    m_writePath = path;
    m_file = FopenNoFollow(path, "r+b");
  } else {
    // A file that may not be written stays as it is, as it would if it were truncated
    // in place.
    const std::filesystem::file_status old = std::filesystem::status(path, ec);
    if (std::filesystem::exists(old) &&
        (!std::filesystem::is_regular_file(old) ||
         (old.permissions() & std::filesystem::perms::owner_write) ==
             std::filesystem::perms::none)) {
      SetError(StreamStatus::kOpenError);
      Report(false);
      return;
    }
    m_writePath = TemporaryPathFor(path);
    // A temporary file an earlier save of the same step left is removed, not truncated:
    // file systems that flush a file truncated to zero (ext4's auto_da_alloc) would
    // otherwise wait for the disk at every save.
    // unlink leaves anything but a file alone (a folder in its place keeps the save from
    // being written, as it should).
    ::unlink(m_writePath.c_str());
    // Made anew, never through a link someone put in its place.
    m_file = FopenNoFollow(m_writePath, "wxb");
  }
  if (m_file == nullptr) {
    SetError(StreamStatus::kOpenError);
    Report(false);
    return;
  }
  std::setvbuf(m_file, nullptr, _IONBF, 0);
  SetRoom(m_buffer.data(), m_buffer.data() + m_buffer.size(), 0);
}

TFileWriter::~TFileWriter() {
  Discard();
}

void TFileWriter::Discard() {
  if (m_file == nullptr) return;
  // The cause of the failure stays in errno for the step that tells it (a full disk).
  const int error = errno;
  std::fclose(m_file);
  m_file = nullptr;
  if (m_mode != FileWriteMode::kUpdate) {
    std::error_code ec;
    // unlink leaves anything but a file alone (a folder in its place keeps the save from
    // being written, as it should).
    ::unlink(m_writePath.c_str());
  }
  errno = error;
}

bool TFileWriter::Drain(std::size_t /*needed*/) {
  if (m_file == nullptr) return false;
  const std::size_t used = RoomUsed();
  const std::uint64_t position = Position();
  if (used > 0 && std::fwrite(RoomBegin(), 1, used, m_file) != used) return false;
  SetRoom(m_buffer.data(), m_buffer.data() + m_buffer.size(), position);
  return true;
}

void TFileWriter::Report(bool ok) {
  if (m_stage == nullptr) return;
  TSaveStage* stage = m_stage;
  m_stage = nullptr;
  stage->Staged(m_path, ok, Status());
}

bool TFileWriter::Close() {
  if (m_file == nullptr) return Ok();
  Flush();
  if (!Ok()) {
    Discard();
    Report(false);
    return false;
  }
  // A staged file is synced by its step, once, right before the commit that makes it
  // count: a step that saves one file many times (an import saving TRANS.DAT with every
  // booking) pays for one sync, not one per save.
  const bool flushed = std::fflush(m_file) == 0;
  const bool closed = std::fclose(m_file) == 0;
  m_file = nullptr;
  std::error_code ec;
  if (!flushed || !closed) {
    const int error = errno;
    SetError(StreamStatus::kWriteError);
    if (m_mode != FileWriteMode::kUpdate) std::filesystem::remove(m_writePath, ec);
    errno = error;
    Report(false);
    return false;
  }
  if (m_mode != FileWriteMode::kUpdate) {
    // The new file keeps the permissions of the one it replaces.
    const std::filesystem::file_status old = std::filesystem::status(m_path, ec);
    if (!ec && std::filesystem::exists(old)) {
      std::filesystem::permissions(m_writePath, old.permissions(), ec);
    }
    if (m_mode == FileWriteMode::kStaged) {
      Report(true);
      return true;
    }
    std::filesystem::rename(m_writePath, m_path, ec);
    if (ec) {
      SetError(StreamStatus::kWriteError);
      // unlink leaves anything but a file alone (a folder in its place keeps the save from
      // being written, as it should).
      ::unlink(m_writePath.c_str());
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------

ByteBuffer EncodeText(std::string_view utf8, std::size_t capacity) {
  const std::string bytes = Utf8ToCp1252(utf8, std::min(capacity, kMaxTextLength));
  ByteBuffer raw(capacity + 1, 0);
  raw[0] = static_cast<std::uint8_t>(bytes.size());
  std::memcpy(raw.data() + 1, bytes.data(), bytes.size());
  return raw;
}

std::string DecodeRawText(std::span<const std::uint8_t> raw) {
  if (raw.empty()) return {};
  const std::size_t length = std::min<std::size_t>(raw[0], raw.size() - 1);
  return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(raw.data()) + 1, length));
}

}  // namespace base
