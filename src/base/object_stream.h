#pragma once

// The object stream: the byte encoding of every data file of the program's own
// (KONTO.DAT, TRANS.DAT, the user file, Tree.Dat, ...). docs/formats/object_stream.md
// describes the bytes.
//
// All numbers are little-endian. A text field of capacity n takes n + 1 bytes: a length
// byte, then n character bytes of which only the first `length` count (the rest are
// written as zeros and ignored when read). The variable form is a length byte and only
// the characters. Texts are UTF-8 in memory and code page 1252 in the stream; writing
// cuts them to the capacity in characters (never inside a UTF-8 sequence) and writes
// '?' for characters that code page 1252 lacks.
//
// Errors: every reader and writer carries a StreamStatus. The first error sticks; after
// it, reads answer zeros / empty texts / nullptr and writes do nothing, so a caller may
// read or write a whole record and look at the status once at the end. Nothing here
// throws, reads out of bounds or trusts a length or count from the stream.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/streamable.h"

namespace base {

class TStreamRegistry;

using ByteBuffer = std::vector<std::uint8_t>;

enum class StreamStatus : std::uint8_t {
  kOk = 0,
  kOpenError,     // the file could not be opened (missing) or created
  kEndOfData,     // a read wanted more bytes than the stream holds
  kReadError,     // the file system failed while reading
  kWriteError,    // the file system failed while writing, flushing or replacing the file
  kUnknownType,   // an object's type number is not registered
  kBadData,       // bytes that cannot be what the format says: a length byte beyond the
                  // capacity, an implausible count, an object of the wrong type, ...
  kTooManyItems,  // a collection lost items because its 16-bit count could hold no more
};

// A short German name of the status, as messages show it ("die Datei endet vorzeitig").
const char* StreamStatusName(StreamStatus status);

// The buffer size of TObjFile's streams; the agenda uses 512.
inline constexpr std::size_t kObjFileBufferSize = 1024;
// Largest length a length byte can hold.
inline constexpr std::size_t kMaxTextLength = 255;
// Deepest nesting of objects inside objects a reader accepts.
inline constexpr int kMaxObjectDepth = 64;

// ---------------------------------------------------------------------------------------
// Reader

class TObjectReader {
public:
  virtual ~TObjectReader();
  TObjectReader(const TObjectReader&) = delete;
  TObjectReader& operator=(const TObjectReader&) = delete;

  StreamStatus Status() const { return m_status; }
  bool Ok() const { return m_status == StreamStatus::kOk; }
  // Records an error; the first one sticks, kOk is ignored. Record classes call it with
  // kBadData when a field holds an impossible value.
  void SetError(StreamStatus status);

  // The registry ReadObject looks type numbers up in; the program's StreamRegistry()
  // unless set (tests pass their own). Not owned.
  void SetRegistry(const TStreamRegistry* registry) { m_registry = registry; }
  const TStreamRegistry& Registry() const;

  // Bytes consumed since the start of the stream.
  std::uint64_t Position() const;
  // Bytes still to read (0 once an error is set). Lets readers of counts refuse a count
  // that cannot fit into the rest of the stream before allocating anything.
  std::uint64_t Remaining() const;

  std::uint8_t ReadU8();
  std::int8_t ReadI8() { return static_cast<std::int8_t>(ReadU8()); }
  // One byte; any value other than 0 is true.
  bool ReadBool() { return ReadU8() != 0; }
  std::uint16_t ReadU16();
  std::int16_t ReadI16() { return static_cast<std::int16_t>(ReadU16()); }
  std::uint32_t ReadU32();
  std::int32_t ReadI32() { return static_cast<std::int32_t>(ReadU32()); }
  // IEEE 754 64-bit; the bits are kept exactly (EmptyDouble, NaN payloads).
  double ReadDouble();
  // 4 bytes: day, month, year (16-bit).
  TDate ReadDate();
  // Fills `out` completely; on a short stream the missing part is zeros and the status
  // is kEndOfData. Answers Ok().
  bool ReadBytes(std::span<std::uint8_t> out);
  // `count` bytes. A count beyond the rest of the stream is kEndOfData and answers an
  // empty buffer (nothing that large is allocated).
  ByteBuffer ReadBytes(std::size_t count);
  void Skip(std::size_t count);

  // A text of capacity n (n + 1 bytes), decoded to UTF-8. A length byte above n is
  // kBadData (the length is not trusted) and gives "".
  std::string ReadText(std::size_t capacity);
  // The same field as raw bytes: the n + 1 bytes exactly as they lie in the stream,
  // including the bytes behind the length. For byte-exact round trips (dump and write
  // back); DecodeRawText gives the text. A length byte above n is kBadData.
  ByteBuffer ReadRawText(std::size_t capacity);
  // The variable form: length byte and that many characters. A length above
  // `maxLength` is kBadData.
  std::string ReadVarText(std::size_t maxLength = kMaxTextLength);

  // One object: its type number, then its fields through the registered type's Read.
  // Type number 0 (missing object) answers nullptr with the status still ok. An unknown
  // number sets kUnknownType; any error answers nullptr. Objects nested deeper than
  // kMaxObjectDepth (collections in collections) are kBadData, so a damaged file cannot
  // exhaust the stack.
  std::unique_ptr<TStreamable> ReadObject();
  // As ReadObject, but the object must be a T (or missing): another type is kBadData.
  template <class T>
  std::unique_ptr<T> ReadObjectAs();
  // Reads an object into an existing one: the type number must be target.TypeNumber()
  // (another registered number or 0 is kBadData, an unregistered one kUnknownType);
  // then target.Read(*this). Answers Ok().
  bool ReadObjectInto(TStreamable& target);

protected:
  TObjectReader() = default;
  // Points the reader at buffered bytes [begin, end) that start `position` bytes into
  // the stream.
  void SetWindow(const std::uint8_t* begin, const std::uint8_t* end, std::uint64_t position);
  // Called when the window is used up: loads the next bytes through SetWindow and
  // answers true, or answers false at the end of the source (setting kReadError itself
  // on a failure of the source).
  virtual bool Refill() { return false; }
  // Bytes of the source not yet in the window.
  virtual std::uint64_t SourceRemaining() const { return 0; }

private:
  bool Take(std::uint8_t* out, std::size_t count);

  const std::uint8_t* m_cur = nullptr;
  const std::uint8_t* m_end = nullptr;
  std::uint64_t m_windowStart = 0;  // stream position of the window's first byte
  const std::uint8_t* m_windowBegin = nullptr;
  StreamStatus m_status = StreamStatus::kOk;
  const TStreamRegistry* m_registry = nullptr;
  int m_depth = 0;  // objects being read right now (ReadObject inside ReadObject)
};

// Reads from bytes in memory. The bytes are not copied and must outlive the reader.
class TMemoryReader : public TObjectReader {
public:
  explicit TMemoryReader(std::span<const std::uint8_t> bytes);
};

// Reads a file through a buffer of `bufferSize` bytes. A file that cannot be opened
// gives kOpenError at once. The file is closed by Close() or the destructor.
class TFileReader : public TObjectReader {
public:
  explicit TFileReader(const std::filesystem::path& path,
                       std::size_t bufferSize = kObjFileBufferSize);
  ~TFileReader() override;
  void Close();

protected:
  bool Refill() override;
  std::uint64_t SourceRemaining() const override;

private:
  std::FILE* m_file = nullptr;
  std::vector<std::uint8_t> m_buffer;
  std::uint64_t m_fileSize = 0;
  std::uint64_t m_loaded = 0;  // file bytes read into the buffer so far
};

// ---------------------------------------------------------------------------------------
// Writer

class TObjectWriter {
public:
  virtual ~TObjectWriter();
  TObjectWriter(const TObjectWriter&) = delete;
  TObjectWriter& operator=(const TObjectWriter&) = delete;

  StreamStatus Status() const { return m_status; }
  bool Ok() const { return m_status == StreamStatus::kOk; }
  // Records an error; the first one sticks, kOk is ignored.
  void SetError(StreamStatus status);

  // Bytes written since the start of the stream.
  std::uint64_t Position() const;

  void WriteU8(std::uint8_t v);
  void WriteI8(std::int8_t v) { WriteU8(static_cast<std::uint8_t>(v)); }
  // 1 for true, 0 for false.
  void WriteBool(bool v) { WriteU8(v ? 1 : 0); }
  void WriteU16(std::uint16_t v);
  void WriteI16(std::int16_t v) { WriteU16(static_cast<std::uint16_t>(v)); }
  void WriteU32(std::uint32_t v);
  void WriteI32(std::int32_t v) { WriteU32(static_cast<std::uint32_t>(v)); }
  void WriteDouble(double v);
  void WriteDate(const TDate& date);
  void WriteBytes(std::span<const std::uint8_t> bytes);
  void WriteZeros(std::size_t count);

  // A text of capacity n: length byte, the code page 1252 characters, zeros up to n.
  // The text is cut to n characters.
  void WriteText(std::string_view utf8, std::size_t capacity);
  // A field kept by ReadRawText, written back byte for byte. `raw` must be n + 1 bytes
  // with a length byte of at most n; anything else is kBadData and writes nothing.
  void WriteRawText(std::span<const std::uint8_t> raw, std::size_t capacity);
  // The variable form: length byte and the characters, cut to `maxLength` characters.
  void WriteVarText(std::string_view utf8, std::size_t maxLength = kMaxTextLength);

  // The object's type number, then its fields (object->Write). nullptr writes the
  // missing object: type number 0 alone.
  void WriteObject(const TStreamable* object);

  // Hands buffered bytes to the target. Answers Ok().
  bool Flush();

protected:
  TObjectWriter() = default;
  // Points the writer at free room [begin, end) that starts `position` bytes into the
  // stream.
  void SetRoom(std::uint8_t* begin, std::uint8_t* end, std::uint64_t position);
  // Called when the room is full (and by Flush): takes the bytes written into the room
  // so far, makes new room of at least `needed` bytes through SetRoom and answers true;
  // false on a failure (setting kWriteError). `needed` 0 only flushes.
  virtual bool Drain(std::size_t needed) = 0;
  // Bytes written into the current room.
  std::size_t RoomUsed() const { return static_cast<std::size_t>(m_cur - m_roomBegin); }
  const std::uint8_t* RoomBegin() const { return m_roomBegin; }

private:
  void Put(const std::uint8_t* data, std::size_t count);

  std::uint8_t* m_roomBegin = nullptr;
  std::uint8_t* m_cur = nullptr;
  std::uint8_t* m_end = nullptr;
  std::uint64_t m_roomStart = 0;
  StreamStatus m_status = StreamStatus::kOk;
};

// Writes into a growing byte buffer in memory.
class TMemoryWriter : public TObjectWriter {
public:
  TMemoryWriter();
  // The bytes written so far.
  std::span<const std::uint8_t> Bytes() const;
  // Moves the bytes out; the writer starts again empty (status kept).
  ByteBuffer TakeBytes();

protected:
  bool Drain(std::size_t needed) override;

private:
  ByteBuffer m_bytes;
  std::size_t m_size = 0;  // bytes of m_bytes that hold data
};

enum class FileWriteMode : std::uint8_t {
  // The file is written anew (created, or replacing an existing one). The bytes go to a
  // temporary file beside it ("<name>~new") that takes the file's place only when
  // Close() finds no error, so a failed save leaves the old file as it was.
  kReplace,
  // The existing file is written in place from its start without truncating it; bytes
  // behind the written ones stay. A missing file is kOpenError.
  kUpdate,
  // As kReplace, but Close() leaves the complete temporary file on the disk and does not
  // put it in place: a data-set step syncs it before its commit and renames it once its
  // tables committed.
  kStaged,
};

// A step over the data set that saves its files together with its tables (the store's
// TDataSetTransaction). While one is installed on the thread, every kReplace writer
// (TObjFile::Save, the agenda's and the accounts' saves) offers it its file: a file it
// takes is written as kStaged (whole, left as "~new", synced at the commit); the step puts it in
// place after its tables committed, or deletes it.
class TSaveStage {
public:
  virtual ~TSaveStage() = default;
  // Whether the step takes the save of `path` (a file of its data directory).
  virtual bool Takes(const std::filesystem::path& path) const = 0;
  // The save of `path` is written to FileWriteMode::kStaged's temporary file (ok), or
  // failed with `status` (the temporary file is gone; the step must not commit).
  virtual void Staged(const std::filesystem::path& path, bool ok, StreamStatus status) = 0;
  // The staged file of `path` when the step saved it ("" else): a load inside the step
  // (TFileReader) reads the step's own writes.
  virtual std::filesystem::path StagedPathFor(const std::filesystem::path& path) const = 0;
};

// Where the loads of a process read a file: a reader beside a step that committed and has
// not yet put its files in place reads the step's files (store's data-set reader).
class TReadView {
public:
  virtual ~TReadView() = default;
  // The file to read for `path`, or "" for `path` itself. A file named here that is gone
  // when it is opened was put in place meanwhile: `path` is read then.
  virtual std::filesystem::path ReadPathFor(const std::filesystem::path& path) const = 0;
};

// Installs `view` for the process (nullptr: none) and answers the one before.
const TReadView* SetReadView(const TReadView* view);

// Installs `stage` for the calling thread (nullptr: none) and answers the one before.
TSaveStage* SetSaveStage(TSaveStage* stage);
TSaveStage* CurrentSaveStage();

// Writes a file through a buffer of `bufferSize` bytes. Close() must be called to
// finish: it flushes, closes and (kReplace) puts the new file in place, and answers
// whether everything worked. A writer destroyed without Close() (or after an error)
// discards what it wrote in kReplace mode and leaves the old file untouched.
class TFileWriter : public TObjectWriter {
public:
  explicit TFileWriter(const std::filesystem::path& path,
                       FileWriteMode mode = FileWriteMode::kReplace,
                       std::size_t bufferSize = kObjFileBufferSize);
  ~TFileWriter() override;
  bool Close();

  // The temporary file a kReplace writer writes to before it takes path's place.
  static std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

protected:
  bool Drain(std::size_t needed) override;

private:
  void Discard();
  void Report(bool ok);

  TSaveStage* m_stage = nullptr;  // the step the file is staged for
  std::filesystem::path m_path;
  std::filesystem::path m_writePath;  // m_path, or the temporary file for kReplace
  FileWriteMode m_mode;
  std::FILE* m_file = nullptr;
  std::vector<std::uint8_t> m_buffer;
};

// ---------------------------------------------------------------------------------------
// Text field helpers (same rules as the reader and writer)

// The n + 1 bytes of a text of capacity n holding `utf8` (cut, converted, zero padded).
ByteBuffer EncodeText(std::string_view utf8, std::size_t capacity);
// The text of a raw field from ReadRawText: the counted characters as UTF-8. A length
// byte beyond the field is cut to the field.
std::string DecodeRawText(std::span<const std::uint8_t> raw);

// ---------------------------------------------------------------------------------------

template <class T>
std::unique_ptr<T> TObjectReader::ReadObjectAs() {
  std::unique_ptr<TStreamable> object = ReadObject();
  if (!object) return nullptr;
  if (T* typed = dynamic_cast<T*>(object.get())) {
    object.release();
    return std::unique_ptr<T>(typed);
  }
  SetError(StreamStatus::kBadData);
  return nullptr;
}

}  // namespace base
