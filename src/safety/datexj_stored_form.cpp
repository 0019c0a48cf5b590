/*
 * Converts the Datex-J block between its stored bytes and DatexJParams. Writing has a single path;
 * reading takes the first 16-bit value, picks one of three layouts by it and marks the result with
 * the current version. Texts are UTF-8 in memory and code page 1252 in the block, so scrambling
 * works on the 1252 bytes. Order matters for the scrambled fields: ConnectionId is both data and
 * the key for those after it, and one scrambler carries its stream across them.
 */
#include "safety/datexj_stored_form.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "base/cp1252.h"
#include "base/scrambler.h"
#include "safety/credential_settings.h"

namespace safety {
namespace {

using datexj::DatexJParams;
using datexj::kDatexJTextCapacity;
using datexj::kDatexJTextFieldSize;

using TextField = std::array<std::uint8_t, kDatexJTextFieldSize>;

// The code page 1252 bytes a text takes in the block (at most 40).
std::string BlockBytes(const std::string& text) {
  return base::Utf8ToCp1252(text, kDatexJTextCapacity);
}

void WritePlain(base::TObjectWriter& out, const std::string& text) {
  out.WriteBytes(datexj::EncodeDatexJText(text));
}

void WriteScrambled(base::TObjectWriter& out, base::TScrambler& scrambler,
                    const std::string& text) {
  const std::string scrambled = scrambler.Scramble(BlockBytes(text));
  // Starts zeroed, so the unused tail is written as 0: for 5 scrambled bytes the field holds the
  // length 5, those bytes and 35 zeros.
  TextField field{};
  field[0] = static_cast<std::uint8_t>(scrambled.size());
  std::copy(scrambled.begin(), scrambled.end(), field.begin() + 1);
  out.WriteBytes(field);
}

// The counted characters of a 41-byte field as bytes; a length byte above 40 is cut
// to the field.
std::string ReadFieldBytes(base::TObjectReader& in) {
  TextField field{};
  in.ReadBytes(field);
  // A length byte of 200 yields 40 characters. The whole field has been read by then, so the next
  // read starts at the right place whatever the length says.
  const std::size_t length = std::min<std::size_t>(field[0], kDatexJTextCapacity);
  return std::string(reinterpret_cast<const char*>(field.data() + 1), length);
}

std::string ReadPlain(base::TObjectReader& in) {
  return base::Cp1252ToUtf8(ReadFieldBytes(in));
}

// Unscrambles and answers the plain bytes (still code page 1252).
std::string ReadScrambledBytes(base::TObjectReader& in, base::TScrambler& scrambler) {
  return scrambler.Unscramble(ReadFieldBytes(in));
}

void ReadModemTexts(base::TObjectReader& in, DatexJParams& p) {
  p.ModemInit = ReadPlain(in);
  p.CommandEnd = ReadPlain(in);
  p.DialCommand = ReadPlain(in);
  p.PhoneNumber = ReadPlain(in);
  p.UnusedText = ReadPlain(in);
  p.HangupCommand = ReadPlain(in);
}

void ReadUnversioned(base::TObjectReader& in, DatexJParams& p, std::uint16_t comPort) {
  // This form has no version number, so the value the caller has already read is the port itself
  // and must not be read again.
  p.ComPort = static_cast<std::int16_t>(comPort);
  p.BaudRate = in.ReadI16();
  ReadModemTexts(in, p);
  p.ConnectionId = ReadPlain(in);
  p.SubscriberNo.clear();
  p.CoUserNo = ReadPlain(in);
  p.Password = ReadPlain(in);
  p.StartPage = ReadPlain(in);
  p.AutoLogin = in.ReadBool();
  p.AutoDial = in.ReadBool();
  p.Mobile = false;
  p.DisplayFlags = datexj::kAllDisplayFlags;
}

// Forms 100 and 101: everything plain.
void ReadPlainVersioned(base::TObjectReader& in, DatexJParams& p, bool withFlags) {
  p.ComPort = in.ReadI16();
  p.BaudRate = in.ReadI16();
  ReadModemTexts(in, p);
  p.ConnectionId = ReadPlain(in);
  p.SubscriberNo = ReadPlain(in);
  p.CoUserNo = ReadPlain(in);
  p.Password = ReadPlain(in);
  p.StartPage = ReadPlain(in);
  p.AutoLogin = in.ReadBool();
  p.AutoDial = in.ReadBool();
  p.Mobile = in.ReadBool();
  // Form 100 ends before the flags; reading them there would take two bytes that belong to
  // whatever follows the block.
  p.DisplayFlags = withFlags ? in.ReadU16() : datexj::kAllDisplayFlags;
}

void ReadStored(base::TObjectReader& in, DatexJParams& p) {
  p.ComPort = in.ReadI16();
  p.BaudRate = in.ReadI16();
  ReadModemTexts(in, p);
  base::TScrambler scrambler;
  scrambler.SetKey(Credentials().datexJKey);
  // Kept as code page 1252 bytes, because these and not the UTF-8 text are the next key: "ü" is
  // one byte here but two in UTF-8.
  const std::string connectionId = ReadScrambledBytes(in, scrambler);
  scrambler.SetKey(connectionId);
  p.ConnectionId = base::Cp1252ToUtf8(connectionId);
  p.SubscriberNo = base::Cp1252ToUtf8(ReadScrambledBytes(in, scrambler));
  // Plain, so it leaves the scrambler alone between SubscriberNo and Password.
  p.CoUserNo = ReadPlain(in);
  p.Password = base::Cp1252ToUtf8(ReadScrambledBytes(in, scrambler));
  p.StartPage = ReadPlain(in);
  p.AutoLogin = in.ReadBool();
  p.AutoDial = in.ReadBool();
  p.Mobile = in.ReadBool();
  p.DisplayFlags = in.ReadU16();
}

}  // namespace

void WriteDatexJStoredForm(base::TObjectWriter& out, const DatexJParams& p) {
  out.WriteU16(datexj::kDatexJParamsVersion);
  out.WriteI16(p.ComPort);
  out.WriteI16(p.BaudRate);
  WritePlain(out, p.ModemInit);
  WritePlain(out, p.CommandEnd);
  WritePlain(out, p.DialCommand);
  WritePlain(out, p.PhoneNumber);
  WritePlain(out, p.UnusedText);
  WritePlain(out, p.HangupCommand);
  base::TScrambler scrambler;
  scrambler.SetKey(Credentials().datexJKey);
  WriteScrambled(out, scrambler, p.ConnectionId);
  // The key must be the cut 1252 bytes, which is what a reader gets back; with an ID of more than
  // 40 bytes, a key from the full text would not match on reading.
  scrambler.SetKey(BlockBytes(p.ConnectionId));
  WriteScrambled(out, scrambler, p.SubscriberNo);
  WritePlain(out, p.CoUserNo);
  WriteScrambled(out, scrambler, p.Password);
  WritePlain(out, p.StartPage);
  out.WriteBool(p.AutoLogin);
  out.WriteBool(p.AutoDial);
  out.WriteBool(p.Mobile);
  out.WriteU16(p.DisplayFlags);
}

DatexJParams ReadDatexJStoredForm(base::TObjectReader& in) {
  DatexJParams p;
  const std::uint16_t first = in.ReadU16();
  if (first < kDatexJOldestVersionedForm) {
    ReadUnversioned(in, p, first);
  } else if (first == 100 || first == 101) {
    ReadPlainVersioned(in, p, first == 101);
  } else if (first == datexj::kDatexJParamsVersion) {
    ReadStored(in, p);
  } else {
    // No layout is read here and the parameters keep their defaults, so a caller has to look at
    // the reader's status.
    in.SetError(base::StreamStatus::kBadData);
  }
  p.Version = datexj::kDatexJParamsVersion;
  return p;
}

}  // namespace safety
