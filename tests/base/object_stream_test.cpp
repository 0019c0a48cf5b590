/*
 * Pins down the byte format of the object streams, first in memory and then in files. Most tests
 * write values through a TObjectWriter, compare the bytes with a literal list and read them back
 * in the same order, as the format holds no field names or markers to find a value by. Objects
 * begin with a type number, which the reader looks up in a registry to create the right class.
 * Readers and writers keep the first error and do nothing useful afterwards, so a caller can check
 * once at the end. The file tests add buffering and the two ways of writing, replacing a file and
 * updating it in place.
 */
#include "base/object_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "base/empty_values.h"
#include "base/stream_registry.h"
#include "stream_test_types.h"
#include "support/temp_data_dir.h"

namespace base {
namespace {

using streamtest::Bytes;

// Runs the given calls on a memory writer and returns the bytes. An error is reported as a failed
// expectation, but the bytes written until then are still returned.
ByteBuffer Written(const std::function<void(TObjectWriter&)>& write) {
  TMemoryWriter out;
  write(out);
  EXPECT_TRUE(out.Ok()) << StreamStatusName(out.Status());
  return out.TakeBytes();
}

TEST(ObjectStreamTest, PrimitivesHaveTheirLittleEndianBytes) {
  struct Case {
    const char* name;
    std::function<void(TObjectWriter&)> write;
    ByteBuffer bytes;
  };
  // Numbers go out with the low byte first: 7078 is 0x1BA6 and becomes A6 1B. A date takes four
  // bytes, one for the day, one for the month and two for the year, so 1994, 0x07CA, ends as CA
  // 07. An object puts its type number in front of its fields: the item has A5 1B, four date
  // bytes, one byte for the kind and four for the reference, 11 in all. A missing object is the
  // type number 0 and nothing more.
  const Case cases[] = {
      {"u8", [](TObjectWriter& o) { o.WriteU8(0xA5); }, Bytes({0xA5})},
      {"bool", [](TObjectWriter& o) { o.WriteBool(true); }, Bytes({0x01})},
      {"i16", [](TObjectWriter& o) { o.WriteI16(-2); }, Bytes({0xFE, 0xFF})},
      {"EmptyInt", [](TObjectWriter& o) { o.WriteI16(EmptyInt); }, Bytes({0x00, 0x80})},
      {"u16", [](TObjectWriter& o) { o.WriteU16(7078); }, Bytes({0xA6, 0x1B})},
      {"u32", [](TObjectWriter& o) { o.WriteU32(0x01020304); }, Bytes({4, 3, 2, 1})},
      {"EmptyLong", [](TObjectWriter& o) { o.WriteI32(EmptyLong); }, Bytes({0, 0, 0, 0x80})},
      {"double 1.0", [](TObjectWriter& o) { o.WriteDouble(1.0); },
       Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
      {"EmptyDouble", [](TObjectWriter& o) { o.WriteDouble(EmptyDouble); },
       Bytes({0x76, 0x3B, 0x77, 0x30, 0xD1, 0x42, 0xEE, 0xFF})},
      {"date",
       [](TObjectWriter& o) {
         o.WriteDate(TDate{31, 12, 1994});
       },
       Bytes({0x1F, 0x0C, 0xCA, 0x07})},
      {"EmptyDate", [](TObjectWriter& o) { o.WriteDate(EmptyDate); }, Bytes({1, 1, 100, 0})},
      {"missing object", [](TObjectWriter& o) { o.WriteObject(nullptr); }, Bytes({0, 0})},
      {"item object",
       [](TObjectWriter& o) {
         const streamtest::TItem item(TDate{1, 2, 1995}, 4, -1);
         o.WriteObject(&item);
       },
       Bytes({0xA5, 0x1B, 1, 2, 0xCB, 0x07, 4, 0xFF, 0xFF, 0xFF, 0xFF})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written(c.write), c.bytes);
  }
}

TEST(ObjectStreamTest, PrimitivesReadBackExactly) {
  // A NaN with a payload of its own. It shows whether the bits are copied unchanged or pass
  // through a conversion that would replace them with a standard NaN.
  const double nan = std::nan("0x7ffff");
  const ByteBuffer bytes = Written([&](TObjectWriter& o) {
    o.WriteI8(-5);
    o.WriteI16(EmptyInt);
    o.WriteI32(EmptyLong);
    o.WriteU32(0xDEADBEEF);
    o.WriteDouble(EmptyDouble);
    o.WriteDouble(nan);
    o.WriteDate(TDate{29, 2, 1996});
    o.WriteBytes(Bytes({9, 8, 7}));
  });
  TMemoryReader in(bytes);
  EXPECT_EQ(in.ReadI8(), -5);
  EXPECT_EQ(in.ReadI16(), EmptyInt);
  EXPECT_EQ(in.ReadI32(), EmptyLong);
  EXPECT_EQ(in.ReadU32(), 0xDEADBEEFu);
  EXPECT_EQ(in.ReadDouble(), EmptyDouble);
  const double back = in.ReadDouble();
  // A NaN is unequal to itself, so the bytes are compared and not the values.
  EXPECT_EQ(std::memcmp(&back, &nan, sizeof nan), 0) << "NaN payload kept";
  EXPECT_EQ(in.ReadDate(), (TDate{29, 2, 1996}));
  // WriteBytes stores no length, so the reader has to know the count.
  EXPECT_EQ(in.ReadBytes(3), Bytes({9, 8, 7}));
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(in.Remaining(), 0u);
  // The fields add up to 34 bytes; a field read with the wrong width would leave the position
  // elsewhere.
  EXPECT_EQ(in.Position(), bytes.size());
}

TEST(ObjectStreamTest, FixedTextsAreCutConvertedAndZeroPadded) {
  struct Case {
    const char* utf8;
    std::size_t capacity;
    ByteBuffer bytes;
    const char* readBack;
  };
  // A field takes one length byte plus its full capacity. The text is converted to code page 1252
  // before it is cut, so the capacity counts characters: "Grüße" cut to 3 keeps the ü as the
  // single byte FC, and the euro sign, three bytes in UTF-8, fits a capacity of 1. A character the
  // code page lacks becomes one '?'.
  const Case cases[] = {
      {"Bar", 5, Bytes({3, 'B', 'a', 'r', 0, 0}), "Bar"},
      {"", 2, Bytes({0, 0, 0}), ""},
      {"Geldbörse", 4, Bytes({4, 'G', 'e', 'l', 'd'}), "Geld"},
      {"Grüße", 3, Bytes({3, 'G', 'r', 0xFC}), "Grü"},
      {"€uro", 1, Bytes({1, 0x80}), "€"},
      {"日本", 4, Bytes({2, '?', '?', 0, 0}), "??"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    const ByteBuffer bytes = Written([&](TObjectWriter& o) { o.WriteText(c.utf8, c.capacity); });
    EXPECT_EQ(bytes, c.bytes);
    // EncodeText must build the same image without a writer, length byte and padding included.
    EXPECT_EQ(EncodeText(c.utf8, c.capacity), c.bytes);
    TMemoryReader in(bytes);
    EXPECT_EQ(in.ReadText(c.capacity), c.readBack);
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(in.Remaining(), 0u);
  }
  // Capacity 255: the length byte's limit.
  const std::string longText(300, 'x');
  const ByteBuffer bytes = Written([&](TObjectWriter& o) { o.WriteText(longText, 255); });
  ASSERT_EQ(bytes.size(), 256u);
  // The text is cut before its length is stored. The uncut length 300 would not fit a byte and
  // would wrap to 44.
  EXPECT_EQ(bytes[0], 255);
}

TEST(ObjectStreamTest, ReadingATextIgnoresTheBytesBehindItsLength) {
  // The length says 2, so the X and the E4 are leftovers within the capacity of 4.
  const ByteBuffer bytes = Bytes({2, 'O', 'k', 'X', 0xE4});
  TMemoryReader in(bytes);
  EXPECT_EQ(in.ReadText(4), "Ok");
  EXPECT_TRUE(in.Ok());
}

TEST(ObjectStreamTest, RawTextsKeepEveryByteForExactRoundTrips) {
  const ByteBuffer field = Bytes({3, 'a', 0xE4, 'c', 'X', 0x81});  // junk behind the length
  TMemoryReader in(field);
  // The raw form contains the length byte as well, which makes six bytes for a capacity of 5.
  // Decoding obeys the length and ignores the junk; writing puts the junk back, so an untouched
  // record stays identical.
  const ByteBuffer raw = in.ReadRawText(5);
  ASSERT_TRUE(in.Ok());
  EXPECT_EQ(raw, field);
  EXPECT_EQ(DecodeRawText(raw), "aäc");
  EXPECT_EQ(Written([&](TObjectWriter& o) { o.WriteRawText(raw, 5); }), field);

  // A raw field that does not fit its capacity is refused, not written.
  for (const ByteBuffer& bad : {Bytes({3, 'a', 'b'}), Bytes({6, 'a', 'b', 'c', 'd', 'e'})}) {
    // The first field has three bytes where six are needed. The second has the right size, but its
    // length byte claims 6 characters for a capacity of 5.
    TMemoryWriter out;
    out.WriteRawText(bad, 5);
    EXPECT_EQ(out.Status(), StreamStatus::kBadData);
    EXPECT_TRUE(out.Bytes().empty());
  }
}

TEST(ObjectStreamTest, VariableTextsHoldOnlyTheirCharacters) {
  // No padding here: one length byte and then the characters, so three characters take four bytes.
  EXPECT_EQ(Written([](TObjectWriter& o) { o.WriteVarText("Äb€"); }), Bytes({3, 0xC4, 'b', 0x80}));
  // The optional second argument is a limit, not a fixed width; the text is cut to it.
  EXPECT_EQ(Written([](TObjectWriter& o) { o.WriteVarText("Kennwort", 4); }),
            Bytes({4, 'K', 'e', 'n', 'n'}));
  const ByteBuffer bytes = Bytes({3, 0xC4, 'b', 0x80, 0});
  TMemoryReader in(bytes);
  EXPECT_EQ(in.ReadVarText(), "Äb€");
  // An empty text is still one byte, the zero length, and reading it is no error.
  EXPECT_EQ(in.ReadVarText(), "");
  EXPECT_TRUE(in.Ok());
}

TEST(ObjectStreamTest, LengthBytesBeyondTheCapacityAreNotTrusted) {
  struct Case {
    const char* name;
    ByteBuffer bytes;
    std::function<void(TObjectReader&)> read;
  };
  // In these rows the length byte exceeds the capacity by one, and enough bytes follow to satisfy
  // it, so the refusal comes from the capacity and not from the end of the data. The raw read
  // answers six zero bytes, which is a complete empty field for the capacity of 5.
  const Case cases[] = {
      {"fixed", Bytes({6, 'a', 'b', 'c', 'd', 'e', 'f', 'g'}),
       [](TObjectReader& in) { EXPECT_EQ(in.ReadText(5), ""); }},
      {"raw", Bytes({6, 'a', 'b', 'c', 'd', 'e', 'f', 'g'}),
       [](TObjectReader& in) { EXPECT_EQ(in.ReadRawText(5), ByteBuffer(6, 0)); }},
      {"variable", Bytes({9, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}),
       [](TObjectReader& in) { EXPECT_EQ(in.ReadVarText(8), ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryReader in(c.bytes);
    c.read(in);
    EXPECT_EQ(in.Status(), StreamStatus::kBadData);
    // Bytes still stand behind the bad fields, yet after an error nothing is offered for reading
    // any more.
    EXPECT_EQ(in.Remaining(), 0u);
  }
}

TEST(ObjectStreamTest, EndOfDataSticksAndAnswersZeros) {
  const ByteBuffer bytes = Bytes({0x11, 0x22, 0x33, 0x44, 0x55});
  TMemoryReader in(bytes);
  EXPECT_EQ(in.ReadU16(), 0x2211);
  // The value is not put together from the three bytes that are left; it is refused as a whole.
  EXPECT_EQ(in.ReadU32(), 0u) << "three bytes left are no 32-bit value";
  EXPECT_EQ(in.Status(), StreamStatus::kEndOfData);
  EXPECT_EQ(in.ReadU8(), 0) << "the error sticks";
  EXPECT_EQ(in.ReadText(3), "");
  EXPECT_EQ(in.ReadObject(), nullptr);
  // The huge count must not produce a million zeros: after an error the answer is an empty buffer.
  EXPECT_EQ(in.ReadBytes(1000000).size(), 0u);
  // A later error is usually a consequence of the first, so the first is the one worth reporting.
  in.SetError(StreamStatus::kBadData);
  EXPECT_EQ(in.Status(), StreamStatus::kEndOfData) << "the first error wins";
}

TEST(ObjectStreamTest, WriterErrorsStickAndStopWriting) {
  TMemoryWriter out;
  out.WriteU8(1);
  out.SetError(StreamStatus::kWriteError);
  out.WriteU32(7);
  out.WriteText("abc", 5);
  EXPECT_EQ(out.Status(), StreamStatus::kWriteError);
  // The byte written before the error remains. The number and the text after it are dropped
  // without a trace.
  EXPECT_EQ(out.Bytes().size(), 1u);
}

TEST(ObjectStreamTest, ObjectsAreMadeThroughTheRegistry) {
  const TStreamRegistry registry = streamtest::MakeRegistry();
  const streamtest::TItem item(TDate{3, 4, 1995}, 2, 77);
  const ByteBuffer bytes = streamtest::Serialize(&item);

  TMemoryReader in(bytes);
  in.SetRegistry(&registry);
  // The type number selects the class in the registry, the new object reads its own fields, and
  // the result is then checked against the type asked for.
  std::unique_ptr<streamtest::TItem> back = in.ReadObjectAs<streamtest::TItem>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->date, item.date);
  EXPECT_EQ(back->kind, 2);
  EXPECT_EQ(back->ref, 77);

  // The missing object is no error.
  const ByteBuffer missing = Bytes({0, 0});
  TMemoryReader none(missing);
  none.SetRegistry(&registry);
  EXPECT_EQ(none.ReadObject(), nullptr);
  EXPECT_TRUE(none.Ok());

  // A number nobody registered.
  const ByteBuffer unknown = Bytes({0x39, 0x30, 1, 2, 3});
  // The number is 0x3039, or 12345. With no class to read the fields there is no way to tell where
  // the object ends, so reading cannot go on behind it.
  TMemoryReader u(unknown);
  u.SetRegistry(&registry);
  EXPECT_EQ(u.ReadObject(), nullptr);
  EXPECT_EQ(u.Status(), StreamStatus::kUnknownType);

  // The right bytes as the wrong type.
  TMemoryReader wrong(bytes);
  wrong.SetRegistry(&registry);
  // The item is known to the registry, so the failure comes from the requested class: the status
  // is kBadData and not kUnknownType.
  EXPECT_EQ(wrong.ReadObjectAs<streamtest::TNamed>(), nullptr);
  EXPECT_EQ(wrong.Status(), StreamStatus::kBadData);

  // The program's registry does not know the test types.
  TMemoryReader global(bytes);
  EXPECT_EQ(global.ReadObject(), nullptr);
  EXPECT_EQ(global.Status(), StreamStatus::kUnknownType);
}

TEST(ObjectStreamTest, ReadingIntoAnExistingObjectChecksItsTypeNumber) {
  const TStreamRegistry registry = streamtest::MakeRegistry();
  const streamtest::TItem item(TDate{3, 4, 1995}, 2, 77);
  const ByteBuffer bytes = streamtest::Serialize(&item);
  struct Case {
    const char* name;
    ByteBuffer bytes;
    StreamStatus status;
  };
  // The target object is already there, so the registry serves just to name the error: a number it
  // knows that does not belong to the target is bad data, a number it lacks is an unknown type.
  // The 0 of a missing object counts as bad data too, because there is nothing to fill the target
  // with.
  const Case cases[] = {
      {"same type", bytes, StreamStatus::kOk},
      {"missing object", Bytes({0, 0}), StreamStatus::kBadData},
      {"another known type", Bytes({0x12, 0x0C, 0, 0, 0, 0}), StreamStatus::kBadData},
      {"unknown type", Bytes({0x39, 0x30}), StreamStatus::kUnknownType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryReader in(c.bytes);
    in.SetRegistry(&registry);
    streamtest::TItem target;
    // The answer must agree with the status in every row, so callers may test either.
    EXPECT_EQ(in.ReadObjectInto(target), c.status == StreamStatus::kOk);
    EXPECT_EQ(in.Status(), c.status);
    if (c.status == StreamStatus::kOk) {
      EXPECT_EQ(target.ref, 77);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Files

class FileStreamTest : public ::testing::Test {
protected:
  testsupport::TempDataDir m_dir;
};

TEST_F(FileStreamTest, ReadsAcrossBufferBoundaries) {
  // 600 32-bit values: 2400 bytes, so values straddle every 512-byte buffer boundary
  // when read after one leading byte.
  TMemoryWriter out;
  out.WriteU8(0xAB);
  // The product wraps at 32 bits. As the factor is odd, no two values are equal, and a lost,
  // doubled or shifted byte shows up in the comparison.
  for (std::uint32_t i = 0; i < 600; ++i) out.WriteU32(i * 2654435761u);
  m_dir.WriteFile("DATA.BIN", out.TakeBytes());

  // A buffer of 1 byte is smaller than any value, so a 32-bit read needs four fillings. With 7 the
  // values are split at changing places, and 100000 holds the whole file of 2401 bytes at once.
  // The results must not depend on the size.
  for (std::size_t bufferSize : {std::size_t{1}, std::size_t{7}, std::size_t{512},
                                 kObjFileBufferSize, std::size_t{100000}}) {
    SCOPED_TRACE(bufferSize);
    TFileReader in(m_dir.File("DATA.BIN"), bufferSize);
    EXPECT_EQ(in.Remaining(), 2401u);
    EXPECT_EQ(in.ReadU8(), 0xAB);
    for (std::uint32_t i = 0; i < 600; ++i) ASSERT_EQ(in.ReadU32(), i * 2654435761u) << i;
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(in.Position(), 2401u);
    EXPECT_EQ(in.ReadU8(), 0);
    EXPECT_EQ(in.Status(), StreamStatus::kEndOfData);
  }
}

TEST_F(FileStreamTest, MissingFilesAndFoldersCannotBeOpened) {
  TFileReader missing(m_dir.File("NONE.DAT"));
  EXPECT_EQ(missing.Status(), StreamStatus::kOpenError);
  EXPECT_EQ(missing.ReadU16(), 0);
  // A folder is refused on opening, before a read is tried.
  TFileReader folder(m_dir.Path());
  EXPECT_EQ(folder.Status(), StreamStatus::kOpenError);
  TFileWriter update(m_dir.File("NONE.DAT"), FileWriteMode::kUpdate);
  EXPECT_EQ(update.Status(), StreamStatus::kOpenError);
  // Close answers false for a writer that never opened, so a caller that checks just Close still
  // learns of the failure.
  EXPECT_FALSE(update.Close());
  EXPECT_FALSE(m_dir.Exists("NONE.DAT"));
}

TEST_F(FileStreamTest, ReplaceWritesANewFileOnlyWhenClosedWithoutError) {
  m_dir.WriteFile("KONTO.DAT", Bytes({1, 2, 3, 4, 5, 6}));
  const std::filesystem::path path = m_dir.File("KONTO.DAT");
  {
    // Ten 16-bit values are 20 bytes, five times the buffer of 4. Data therefore leaves the buffer
    // long before Close, and the check below shows that it does not go into the old file.
    TFileWriter out(path, FileWriteMode::kReplace, 4);
    for (int i = 0; i < 10; ++i) out.WriteU16(static_cast<std::uint16_t>(i));
    EXPECT_EQ(m_dir.ReadFile("KONTO.DAT"), Bytes({1, 2, 3, 4, 5, 6})) << "old file until Close";
    EXPECT_TRUE(out.Close());
  }
  EXPECT_EQ(m_dir.ReadFile("KONTO.DAT"),
            Bytes({0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0}));

  // An error in the middle of writing, or no Close at all: the old file stays.
  const ByteBuffer before = m_dir.ReadFile("KONTO.DAT");
  {
    TFileWriter out(path, FileWriteMode::kReplace, 4);
    out.WriteU32(0xFFFFFFFF);
    out.WriteU32(0xFFFFFFFF);
    // With eight bytes written and a buffer of four, the error comes when data has already been
    // passed on. Close must then throw the new content away.
    out.SetError(StreamStatus::kBadData);
    EXPECT_FALSE(out.Close());
  }
  {
    // Without Close the destructor ends the writer. It has to discard the new content, as nobody
    // has confirmed that the record was complete.
    TFileWriter out(path, FileWriteMode::kReplace, 4);
    out.WriteU32(0xFFFFFFFF);
  }
  EXPECT_EQ(m_dir.ReadFile("KONTO.DAT"), before);
  EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"KONTO.DAT"}) << "no temporary file left";
}

TEST_F(FileStreamTest, ReplaceKeepsPermissionsAndRefusesReadOnlyFiles) {
  namespace fs = std::filesystem;
  m_dir.WriteFile("A.DAT", Bytes({1}));
  // The replacement is a new file and would otherwise get default permissions. Access for the
  // owner alone usually differs from those, so a loss would be noticed.
  fs::permissions(m_dir.File("A.DAT"), fs::perms::owner_read | fs::perms::owner_write);
  TFileWriter a(m_dir.File("A.DAT"));
  a.WriteU8(2);
  ASSERT_TRUE(a.Close());
  EXPECT_EQ(fs::status(m_dir.File("A.DAT")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);

  m_dir.WriteFile("B.DAT", Bytes({1}));
  fs::permissions(m_dir.File("B.DAT"), fs::perms::owner_read);
  // On POSIX systems a rename over a file depends on the rights of its folder, not of the file.
  // The writer must therefore look at the read-only mark itself, and it does so on opening, before
  // anything is written.
  TFileWriter b(m_dir.File("B.DAT"));
  EXPECT_EQ(b.Status(), StreamStatus::kOpenError);
  EXPECT_FALSE(b.Close());
  EXPECT_EQ(m_dir.ReadFile("B.DAT"), Bytes({1}));
}

TEST_F(FileStreamTest, UpdateWritesInPlaceAndKeepsTheRest) {
  m_dir.WriteFile("FSA.DAT", Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
  TFileWriter out(m_dir.File("FSA.DAT"), FileWriteMode::kUpdate);
  // The low byte AA lands first. Two bytes change, the other six stay, and the file keeps its
  // length.
  out.WriteU16(0xBBAA);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(m_dir.ReadFile("FSA.DAT"), Bytes({0xAA, 0xBB, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace base
