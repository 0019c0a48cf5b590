// Record buffers: typed puts and gets, blanks, cutting, raw layout.

#include <array>
#include <cmath>
#include <cstring>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

using RecordTest = EngineTest;

// Field 1 alone is set, since it is the key; fields 2 to 5 are stored as blanks and read back both
// as values and through PXFldBlank.
TEST_F(RecordTest, BlankFieldsReadAsTheEnginesBlankValues) {
  MakeTable();
  const Handle h = Open();
  const Record r = Buffer(h);
  ASSERT_EQ(engine.PXPutDoub(r, 1, 1), kOk);
  ASSERT_EQ(engine.PXRecAppend(h, r), kOk);
  // Emptying the buffer first means that field 1, found filled at the end, must have come from the
  // table.
  ASSERT_EQ(engine.PXRecBufEmpty(r), kOk);
  ASSERT_EQ(engine.PXRecGet(h, r), kOk);

  std::int16_t s = 0;
  ASSERT_EQ(engine.PXGetShort(r, 5, &s), kOk);
  // The blank short reads as the smallest 16-bit value, which is also a legal stored value.
  // PXFldBlank is what tells the two apart.
  EXPECT_EQ(s, -32768);
  std::int32_t date = 0;
  ASSERT_EQ(engine.PXGetDate(r, 4, &date), kOk);
  // The blank date is the bit pattern of the smallest 32-bit integer; the cast to unsigned lets it
  // be compared with the hexadecimal form.
  EXPECT_EQ(static_cast<std::uint32_t>(date), 0x80000000u);
  double number = 0;
  ASSERT_EQ(engine.PXGetDoub(r, 3, &number), kOk);
  EXPECT_TRUE(PXIsBlankDouble(number));
  // A huge negative number is still a number: the test for blank must not be a mere check for very
  // small values.
  EXPECT_FALSE(PXIsBlankDouble(-1.7e308));
  std::string text = "x";
  ASSERT_EQ(engine.PXGetAlpha(r, 2, &text), kOk);
  EXPECT_EQ(text, "");
  for (int f = 2; f <= 5; ++f) {
    bool blank = false;
    ASSERT_EQ(engine.PXFldBlank(r, f, &blank), kOk);
    EXPECT_TRUE(blank) << f;
  }
  bool blank = true;
  ASSERT_EQ(engine.PXFldBlank(r, 1, &blank), kOk);
  EXPECT_FALSE(blank);
}

TEST_F(RecordTest, ValuesSurviveTheFileBitForBit) {
  MakeTable();
  Handle h = Open();
  const Record r = Buffer(h);
  // The program's empty markers are ordinary values.
  ASSERT_EQ(engine.PXPutDoub(r, 1, 1), kOk);
  ASSERT_EQ(engine.PXPutAlpha(r, 2, "Grünzeug"), kOk);
  ASSERT_EQ(engine.PXPutDoub(r, 3, -1.7e308), kOk);
  ASSERT_EQ(engine.PXPutDate(r, 4, Day(100, 1, 1)), kOk);
  ASSERT_EQ(engine.PXPutShort(r, 5, -32768), kOk);
  ASSERT_EQ(engine.PXRecAppend(h, r), kOk);
  ASSERT_EQ(engine.PXPutDoub(r, 1, 2), kOk);
  ASSERT_EQ(engine.PXPutDoub(r, 3, -2147483648.0), kOk);
  // This sum is not exactly 0.3 as a double, so any rounding through text or a shorter format
  // would show in the comparison after reopening.
  ASSERT_EQ(engine.PXPutDoub(r, 3, 0.1 + 0.2), kOk);
  ASSERT_EQ(engine.PXRecAppend(h, r), kOk);
  ASSERT_EQ(engine.PXTblClose(h), kOk);

  // Reading goes through a new handle and a new buffer, so nothing left in r can satisfy the
  // checks. A freshly opened handle stands on the first record.
  h = Open();
  const Record q = Buffer(h);
  ASSERT_EQ(engine.PXRecGet(h, q), kOk);
  std::string text;
  double number = 0;
  std::int32_t date = 0;
  std::int16_t s = 0;
  bool blank = true;
  ASSERT_EQ(engine.PXGetAlpha(q, 2, &text), kOk);
  EXPECT_EQ(text, "Grünzeug");
  ASSERT_EQ(engine.PXGetDoub(q, 3, &number), kOk);
  EXPECT_EQ(number, -1.7e308);
  ASSERT_EQ(engine.PXGetDate(q, 4, &date), kOk);
  EXPECT_EQ(date, Day(100, 1, 1));
  ASSERT_EQ(engine.PXGetShort(q, 5, &s), kOk);
  EXPECT_EQ(s, -32768);
  // The value equals what a blank short reads as, yet the field was put and must not count as
  // blank.
  ASSERT_EQ(engine.PXFldBlank(q, 5, &blank), kOk);
  EXPECT_FALSE(blank);
  ASSERT_EQ(engine.PXRecNext(h), kOk);
  ASSERT_EQ(engine.PXRecGet(h, q), kOk);
  ASSERT_EQ(engine.PXGetDoub(q, 3, &number), kOk);
  EXPECT_EQ(number, 0.1 + 0.2);
}

TEST_F(RecordTest, PutsCheckFieldAndType) {
  MakeTable();
  const Handle h = Open();
  const Record r = Buffer(h);
  // Types have to match exactly: a short is not widened into a number field, nor a number turned
  // into text.
  EXPECT_EQ(engine.PXPutShort(r, 1, 1), kFieldTypeMismatch);
  EXPECT_EQ(engine.PXPutDoub(r, 2, 1), kFieldTypeMismatch);
  EXPECT_EQ(engine.PXPutAlpha(r, 3, "1"), kFieldTypeMismatch);
  EXPECT_EQ(engine.PXPutDate(r, 5, 1), kFieldTypeMismatch);
  // Day number 0 lies below the accepted dates and kLastDayNumber + 1 just above them.
  EXPECT_EQ(engine.PXPutDate(r, 4, 0), kInvalidDate);
  EXPECT_EQ(engine.PXPutDate(r, 4, kLastDayNumber + 1), kInvalidDate);
  // The five fields count from 1, so 6 and 0 are the nearest wrong numbers.
  EXPECT_EQ(engine.PXPutShort(r, 6, 1), kInvalidFieldNumber);
  EXPECT_EQ(engine.PXPutBlank(r, 0), kInvalidFieldNumber);
  // Field 5 does take a short, which leaves the unknown record handle as the sole reason to
  // refuse.
  EXPECT_EQ(engine.PXPutShort(999, 5, 1), kInvalidRecordHandle);
  std::string text;
  EXPECT_EQ(engine.PXGetAlpha(r, 1, &text), kFieldTypeMismatch);
}

TEST_F(RecordTest, AnAlphaLongerThanItsFieldIsCutByCharacters) {
  MakeTable();
  const Handle h = Open();
  const Record r = Buffer(h);
  // Cutting is not an error; the put answers kOk, and a caller who cares must compare the text
  // himself.
  ASSERT_EQ(engine.PXPutAlpha(r, 2, "Überweisungsgebühr"), kOk);
  std::string text;
  ASSERT_EQ(engine.PXGetAlpha(r, 2, &text), kOk);
  // Ten characters remain of eighteen. In UTF-8 they take eleven bytes because of the umlaut, so a
  // cut at ten bytes would have lost the n.
  EXPECT_EQ(text, "Überweisun");
  // A NaN and the blank date put blanks.
  ASSERT_EQ(engine.PXPutDoub(r, 3, std::nan("")), kOk);
  ASSERT_EQ(engine.PXPutDate(r, 4, kBlankDate), kOk);
  bool blank = false;
  ASSERT_EQ(engine.PXFldBlank(r, 3, &blank), kOk);
  EXPECT_TRUE(blank);
  ASSERT_EQ(engine.PXFldBlank(r, 4, &blank), kOk);
  EXPECT_TRUE(blank);
}

TEST_F(RecordTest, RawLayoutRoundTrips) {
  MakeTable();
  const Handle h = Open();
  const Record r = Buffer(h);
  // The fields lie end to end without padding: ID at 0, the text at 8, the second number at 18,
  // the date at 26, the short at 30, ending at 32.
  Fill(r, {12, "Bank", 3, Day(1994, 12, 31), 7});
  std::size_t size = 0;
  ASSERT_EQ(engine.PXRecSize(h, &size), kOk);
  std::vector<std::uint8_t> raw(size);
  ASSERT_EQ(engine.PXRawGet(r, raw.data(), raw.size()), kOk);
  double id;
  // Values are copied out with memcpy because the packed offsets need not suit their alignment, as
  // with the four-byte date at 26.
  std::memcpy(&id, raw.data(), 8);
  EXPECT_EQ(id, 12);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw.data() + 8), 4), "Bank");
  // Text shorter than its ten bytes is followed by a zero.
  EXPECT_EQ(raw[8 + 4], 0);
  std::int16_t art;
  std::memcpy(&art, raw.data() + 8 + 10 + 8 + 4, 2);
  EXPECT_EQ(art, 7);

  const Record other = Buffer(h);
  // The raw block carries a whole record into a second buffer, which is then appended and read
  // back like one filled field by field.
  ASSERT_EQ(engine.PXRawPut(other, raw.data(), raw.size()), kOk);
  ASSERT_EQ(engine.PXRecAppend(h, other), kOk);
  EXPECT_EQ(CurrentId(h), 12);
  std::int32_t date = 0;
  ASSERT_EQ(engine.PXRecGet(h, other), kOk);
  ASSERT_EQ(engine.PXGetDate(other, 4, &date), kOk);
  EXPECT_EQ(date, Day(1994, 12, 31));
  // A block one byte short is refused, not filled in part.
  EXPECT_EQ(engine.PXRawGet(r, raw.data(), raw.size() - 1), kInvalidParameter);
  // A block with an impossible date changes nothing.
  const std::int32_t worse = -5;
  // Offset 26 is the date; the rest of the block stays valid, so the date alone causes the
  // refusal.
  std::memcpy(raw.data() + 8 + 10 + 8, &worse, 4);
  EXPECT_EQ(engine.PXRawPut(other, raw.data(), raw.size()), kInvalidDate);
  // The buffer still has the date from before the refused put.
  ASSERT_EQ(engine.PXGetDate(other, 4, &date), kOk);
  EXPECT_EQ(date, Day(1994, 12, 31));
}

TEST_F(RecordTest, MemoFieldsKeepTheirWholeContent) {
  ASSERT_EQ(engine.PXTblCreate("M", 2, {"ID", "NOTIZ"}, {"N", "M10"}), kOk);
  ASSERT_EQ(engine.PXKeyAdd("M", {1}, 0), kOk);
  Handle h = Open("M");
  const Record r = Buffer(h);
  // 5000 characters are far more than the 10 in the field type M10. Unlike an alpha field, a memo
  // is not cut to that size.
  const std::string long_text(5000, 'x');
  ASSERT_EQ(engine.PXPutDoub(r, 1, 1), kOk);
  ASSERT_EQ(engine.PXPutBlob(r, 2, long_text), kOk);
  ASSERT_EQ(engine.PXRecAppend(h, r), kOk);
  ASSERT_EQ(engine.PXTblClose(h), kOk);
  h = Open("M");
  const Record q = Buffer(h);
  ASSERT_EQ(engine.PXRecGet(h, q), kOk);
  std::string back;
  ASSERT_EQ(engine.PXGetBlob(q, 2, &back), kOk);
  EXPECT_EQ(back, long_text);
  // A memo field cannot be indexed.
  EXPECT_EQ(engine.PXKeyAdd("M", {2}, 2), kInvalidIndex);
}

}  // namespace
}  // namespace enginetest
