/*
 * Checks the conversion between the program's binary data files and JSON in both directions. Small
 * builders make a file's bytes, mostly from the store's own objects; Dump and ExpectRoundTrip then
 * run them through the kind found by file name. The tests look for byte equality, readable field
 * values, error texts that name the place, and account passwords kept out of the output. Several
 * tests patch bytes at fixed offsets or replace pieces of the JSON text, so they depend on the
 * layout and the field values that KontoDat() produces.
 */
#include "tools/cli_kind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/collection.h"
#include "base/empty_values.h"
#include "base/object_stream.h"
#include "base/stream_registry.h"
#include "calculators/exemption_order.h"
#include "categories/category_node_list.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/trans_coll.h"
#include "tools/json.h"
#include "tools/stream_layout.h"

namespace tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Goes through the stream writer, so the bytes start with the object's type number as in a real
// file. The result is a copy because the writer ends with this function.
Bytes ObjectBytes(const base::TStreamable& object) {
  base::TMemoryWriter out;
  out.WriteObject(&object);
  EXPECT_TRUE(out.Ok());
  const auto bytes = out.Bytes();
  return {bytes.begin(), bytes.end()};
}

// Two accounts, of which the first is deleted again. Deleting keeps its record in the file, so the
// current account stays at Items[1], and the byte offsets used further down count on that.
// OpeningBalance is left unset on purpose of the null check in the dump test.
Bytes KontoDat() {
  store::AccountCollection accounts;
  store::Account cash = store::NewAccount(store::AccountKind::Cash);
  cash.Name = "Bargeld";
  accounts.AddAccount(cash);
  store::Account giro = store::NewAccount(store::AccountKind::Current);
  giro.Name = "Girokonto Müller";
  giro.BankName = "Sparkasse Köln";
  giro.BankCode = 37050198.0;
  giro.AccountNo = 1234567.0;
  giro.InterestPeriod = 3;
  // Tier(-1) turns up as Tiers[1] in the dump, with Amount -5000 and Rate 11.5.
  giro.Tier(-1) = {-5000.0, 11.5};
  giro.AvailDate = {15, 3, 1995};
  accounts.AddAccount(giro);
  accounts.DeleteAccount(0);
  return ObjectBytes(accounts);
}

Bytes TransDat() {
  store::TransColl agenda;
  agenda.AddItem({1, 1, 1996}, store::TransKind::YearStart, base::EmptyLong);
  agenda.AddItem({15, 2, 1995}, store::TransKind::BookingDue, 17);
  agenda.AddItem({31, 3, 1995}, store::TransKind::InterestDue, 1);
  return ObjectBytes(agenda);
}

Bytes FsaDat() {
  base::TTypedCollection<calculators::ExemptionOrder> orders(100, 10);
  calculators::ExemptionOrder order("Sparkasse Köln", 37050198.0);
  order.Interest = 123.45;
  order.Exempted = 6000.0;
  orders.Insert(std::make_unique<calculators::ExemptionOrder>(order));
  orders.Insert(std::make_unique<calculators::ExemptionOrder>("Volksbank", 37069520.0));
  return ObjectBytes(orders);
}

// Written field by field rather than from an object: a 16-bit number, then 43 entries, each a
// 32-bit id and a text field of capacity 255. Ids run from 100 to 142, and the odd entries have an
// empty text, so both filled and empty texts go through the round trip.
Bytes HelpListDat() {
  base::TMemoryWriter out;
  out.WriteU16(7096);
  for (int i = 0; i < 43; ++i) {
    out.WriteI32(100 + i);
    out.WriteText(i % 2 == 0 ? "Öffnet die Kontenverwaltung" : "", 255);
  }
  const auto bytes = out.Bytes();
  return {bytes.begin(), bytes.end()};
}

// A tree list with the expanded root and one son, the son selected.
Bytes TreeDat() {
  categories::CategoryNodeList list;
  auto root = std::make_unique<categories::CategoryNode>();
  root->Name = "Kategorien";
  root->Index = 1;
  root->Sons = 1;
  root->Expanded = true;
  auto son = std::make_unique<categories::CategoryNode>();
  son->Name = "Haushaltsgeräte";
  son->Index = 17;
  son->Depth = 2;
  son->SetLine(2, true);
  list.Insert(std::move(root));
  list.Insert(std::move(son));
  // The selection counts from 0, so 1 is the son and not the root.
  list.SetSelected(1);
  return ObjectBytes(list);
}

// A value of the shape of an Argon2id digest in the short form that fits the 80 characters
// of an account password (what IsDigestText looks at; no digest computation is needed).
constexpr const char* kDigest =
    "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$dGFndGFndGFndGFndGFnZw";
// The password tests search dumps and error texts for this word, as text and in hex, so it must
// not occur in any other field or message.
constexpr const char* kLegacyPassword = "geheim";
// Byte offset of the second account's Password field (its length byte) in KontoDat().
constexpr std::size_t kGiroPassword = 8 + 2 + 437 + 2 + 356;

// KontoDat() with the second account a secret one whose stored password is `password`.
Bytes KontoDatWithPassword(const std::string& password) {
  // The field is a length byte followed by up to 80 characters. Just these bytes are overwritten,
  // and what lies behind the new text stays as KontoDat() left it.
  Bytes bytes = KontoDat();
  EXPECT_LE(password.size(), 80u) << "longer than the field";
  // EXPECT_LE reports the failure but goes on, so this return is what keeps a longer text from
  // running into the fields behind the password.
  if (password.size() > 80) return bytes;
  bytes[kGiroPassword] = static_cast<std::uint8_t>(password.size());
  std::copy(password.begin(), password.end(), bytes.begin() + kGiroPassword + 1);
  return bytes;
}

// Gives the hex form a text would have if its raw bytes were dumped, so that a password can be
// searched for in that form too.
std::string Hex(std::string_view text) {
  return ToHex(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

const CliKind& Kind(const char* name) {
  const CliKind* kind = FindCliKind(name);
  EXPECT_NE(kind, nullptr) << name;
  // Static, because the function returns a reference that must outlive the call even when the name
  // is unknown.
  static const CliKind none;
  return kind != nullptr ? *kind : none;
}

// A failed dump is recorded as a test failure with its error text, and the caller gets a default
// Json instead of an empty optional.
Json Dump(const char* name, const Bytes& bytes) {
  std::string error;
  const std::optional<Json> json = Kind(name).dump(bytes, error);
  EXPECT_TRUE(json.has_value()) << error;
  return json.value_or(Json());
}

// Dump, the JSON text, parse it again, write: the bytes must be the file's.
void ExpectRoundTrip(const char* name, const Bytes& bytes) {
  // Going through text makes the JSON writer and parser part of the check: a double such as 123.45
  // must come back with the same bits, or the bytes differ. A failed ASSERT below leaves just this
  // helper, not the calling test.
  const std::string text = WriteJson(Dump(name, bytes));
  std::string error;
  const std::optional<Json> parsed = ParseJson(text, error);
  ASSERT_TRUE(parsed.has_value()) << error;
  const std::optional<Bytes> written = Kind(name).write(*parsed, error);
  ASSERT_TRUE(written.has_value()) << error;
  EXPECT_EQ(*written, bytes);
}

// The reference points into the collection passed in, so callers keep the dump in a local variable
// while they use the item. Items must exist, and an index beyond its end throws.
const Json& Item(const Json& collection, std::size_t i) {
  return collection.Find("Items")->AsArray().at(i);
}

TEST(CliKindTest, KindsAreFoundByNameWhateverTheCase) {
  for (const char* name : {"KONTO.DAT", "konto.dat", "Trans.Dat", "FSA.DAT", "helplist.dat"}) {
    EXPECT_NE(FindCliKind(name), nullptr) << name;
  }
  // One character short of a known name: a prefix is not enough to match.
  EXPECT_EQ(FindCliKind("KONTO.DA"), nullptr);
  EXPECT_EQ(FindCliKind("BUCH.DB"), nullptr);
}

TEST(CliKindTest, EveryFileTypeRoundTripsByteForByte) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"KONTO.DAT", KontoDat()}, {"KONTO.DAT", ObjectBytes(store::AccountCollection())},
      {"TRANS.DAT", TransDat()}, {"TRANS.DAT", ObjectBytes(store::TransColl())},
      {"FSA.DAT", FsaDat()},     {"HelpList.DAT", HelpListDat()},
      {"Tree.Dat", TreeDat()},
  };
  for (const Case& c : cases) {
    // The size tells apart the two cases that share a name, the filled and the empty collection.
    SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.bytes.size()) + " bytes");
    ExpectRoundTrip(c.name, c.bytes);
  }
}

TEST(CliKindTest, DumpUsesTheFieldNamesOfTheCodeAndReadableTexts) {
  const Json konto = Dump("KONTO.DAT", KontoDat());
  EXPECT_EQ(konto.Find("Type")->AsNumber(), 3089);
  EXPECT_EQ(konto.Find("Limit")->AsNumber(), 10);
  EXPECT_EQ(konto.Find("Delta")->AsNumber(), 5);
  ASSERT_EQ(konto.Find("Items")->AsArray().size(), 2u);
  // The deleted account keeps its place and its Number 0; the deletion shows in Kind, which is now
  // 5.
  const Json& deleted = Item(konto, 0);
  EXPECT_EQ(deleted.Find("Type")->AsNumber(), 3090);
  EXPECT_EQ(deleted.Find("Kind")->AsNumber(), 5);
  EXPECT_EQ(deleted.Find("Number")->AsNumber(), 0);
  const Json& giro = Item(konto, 1);
  EXPECT_EQ(giro.Find("Name")->AsString(), "Girokonto Müller");
  EXPECT_EQ(giro.Find("BankName")->AsString(), "Sparkasse Köln");
  EXPECT_EQ(giro.Find("AccountNo")->AsNumber(), 1234567.0);
  // Empty values (the empty double, long, int and date) show as null.
  EXPECT_TRUE(giro.Find("OpeningBalance")->IsNull());
  EXPECT_EQ(giro.Find("AvailDate")->AsString(), "15.03.1995");
  EXPECT_EQ(giro.Find("TransferPrint")->AsBool(), true);
  EXPECT_EQ(giro.Find("Tiers")->AsArray().at(1).Find("Amount")->AsNumber(), -5000.0);
  EXPECT_EQ(giro.Find("Tiers")->AsArray().at(1).Find("Rate")->AsNumber(), 11.5);
  EXPECT_EQ(giro.Find("FeeCode")->AsString(), "AAGA");
  // The member for the bytes behind a text is left out when there is nothing to keep; the test of
  // the kept bytes below makes it appear.
  EXPECT_EQ(giro.Find("Name_rest"), nullptr);

  const Json trans = Dump("TRANS.DAT", TransDat());
  EXPECT_EQ(trans.Find("Duplicates")->AsNumber(), 0);
  EXPECT_EQ(Item(trans, 0).Find("Date")->AsString(), "15.02.1995");
  EXPECT_EQ(Item(trans, 0).Find("Kind")->AsNumber(), 1);
  EXPECT_EQ(Item(trans, 0).Find("Ref")->AsNumber(), 17);
  EXPECT_TRUE(Item(trans, 2).Find("Ref")->IsNull());

  const Json fsa = Dump("FSA.DAT", FsaDat());
  EXPECT_EQ(fsa.Find("Type")->AsNumber(), 50);
  EXPECT_EQ(fsa.Find("Limit")->AsNumber(), 100);
  EXPECT_EQ(Item(fsa, 0).Find("BankName")->AsString(), "Sparkasse Köln");
  EXPECT_EQ(Item(fsa, 0).Find("Interest")->AsNumber(), 123.45);
  EXPECT_EQ(Item(fsa, 0).Find("Exempted")->AsNumber(), 6000.0);

  const Json help = Dump("HelpList.DAT", HelpListDat());
  ASSERT_EQ(help.Find("Entries")->AsArray().size(), 43u);
  EXPECT_EQ(help.Find("Entries")->AsArray()[0].Find("id")->AsNumber(), 100);
  EXPECT_EQ(help.Find("Entries")->AsArray()[0].Find("text")->AsString(),
            "Öffnet die Kontenverwaltung");
}

TEST(CliKindTest, TreeDatShowsItsLinesAndTheSelectedOne) {
  const Json tree = Dump("TREE.DAT", TreeDat());
  EXPECT_EQ(tree.Find("Type")->AsNumber(), 1501);
  EXPECT_EQ(tree.Find("Limit")->AsNumber(), 100);
  EXPECT_EQ(tree.Find("Delta")->AsNumber(), 20);
  EXPECT_EQ(tree.Find("Selected")->AsNumber(), 1);
  EXPECT_EQ(Item(tree, 0).Find("Expanded")->AsBool(), true);
  EXPECT_EQ(Item(tree, 1).Find("Type")->AsNumber(), 1502);
  EXPECT_EQ(Item(tree, 1).Find("Name")->AsString(), "Haushaltsgeräte");
  EXPECT_EQ(Item(tree, 1).Find("Index")->AsNumber(), 17);
  EXPECT_EQ(Item(tree, 1).Find("Depth")->AsNumber(), 2);
  // 40 hex digits for 20 bytes, one byte for each line.
  EXPECT_EQ(Item(tree, 1).Find("Lines")->AsString(), "0001" + std::string(36, '0'));
}

TEST(CliKindTest, BytesTheProgramWouldDropAreKept) {
  // Bytes behind a text's length, a Duplicates byte of 1, a NaN with a payload, a flag
  // byte of 7, a C1 byte that code page 1252 leaves undefined, and bytes behind the object.
  Bytes konto = KontoDat();
  const std::size_t giro = 8 + 2 + 437 + 2;  // start of the second account's fields
  konto[giro + 4 + 40] = 0xAB;               // inside Name, behind its 16 characters
  konto[giro + 151] = 7;                     // DatexJ
  // The dump turns this byte into U+0081, which takes two bytes in UTF-8; hence the comparison
  // with substr(0, 2) below.
  konto[giro + 5] = 0x81;                    // first character of Name
  // Set as a bit pattern, since the payload 0x1234 is what must survive. A plain JSON number
  // cannot hold a NaN, so the dump gives the 16 hex digits behind "bits:".
  const std::uint64_t nan = 0x7FF8000000001234u;
  std::memcpy(&konto[giro + 161], &nan, 8);  // OpeningBalance
  konto.push_back(0xEE);
  konto.push_back(0x01);

  const Json dumped = Dump("KONTO.DAT", konto);
  const Json& account = Item(dumped, 1);
  ASSERT_NE(account.Find("Name_rest"), nullptr);
  // Name holds 64 characters and 16 are in use, so 48 bytes remain, at two hex digits each: 96.
  EXPECT_EQ(account.Find("Name_rest")->AsString().size(), 2u * (64 - 16));
  EXPECT_EQ(account.Find("DatexJ")->AsNumber(), 7);
  EXPECT_EQ(account.Find("OpeningBalance")->AsString(), "bits:7ff8000000001234");
  EXPECT_EQ(account.Find("Name")->AsString().substr(0, 2), "\u0081");
  EXPECT_EQ(dumped.Find("TrailingBytes")->AsString(), "ee01");
  ExpectRoundTrip("KONTO.DAT", konto);

  Bytes trans = TransDat();
  // The Duplicates byte is the last one of the file.
  trans.back() = 1;
  EXPECT_EQ(Dump("TRANS.DAT", trans).Find("Duplicates")->AsNumber(), 1);
  ExpectRoundTrip("TRANS.DAT", trans);
}

TEST(CliKindTest, DamagedFilesAreRefusedWithTheirPlace) {
  const Bytes konto = KontoDat();
  struct Case {
    const char* what;
    const char* name;
    Bytes bytes;
    const char* message;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", "KONTO.DAT", {}, "Offset 0"});
  // The second account's fields start at byte 449 and are 437 bytes long, so 500 bytes end in the
  // middle of them.
  cases.push_back({"cut", "KONTO.DAT", Bytes(konto.begin(), konto.begin() + 500), "Offset"});
  Bytes longName = konto;
  longName[8 + 2 + 437 + 2 + 4] = 65;  // length byte of Name above its capacity 64
  cases.push_back({"text length", "KONTO.DAT", longName, "Items[1].Name"});
  Bytes unknown = konto;
  // The first item's type number, low byte first: 0x34, 0x12 is 0x1234, which the message gives as
  // 4660.
  unknown[8] = 0x34;
  unknown[9] = 0x12;
  cases.push_back({"unknown item", "KONTO.DAT", unknown, "unbekannte Typnummer 4660"});
  Bytes negative = konto;
  // Bytes 2 and 3 hold the item count as a signed 16-bit number; 0xFFFF reads as -1.
  negative[2] = 0xFF;
  negative[3] = 0xFF;
  cases.push_back({"negative count", "KONTO.DAT", negative, "negative Anzahl"});
  Bytes huge = konto;
  // Only the high byte changes: the count 2 becomes 0x7002, or 28674 items, far more than the file
  // has bytes for.
  huge[3] = 0x70;
  cases.push_back({"count beyond the file", "KONTO.DAT", huge, "passt nicht"});
  // A collection of collections, nested deeper than any file of the program.
  Bytes nested;
  // Each 8 bytes are the header of a collection of type 50 with one item, and that item is the
  // next header. The reader must stop with a message instead of following 1000 levels.
  for (int i = 0; i < 1000; ++i) nested.insert(nested.end(), {50, 0, 1, 0, 1, 0, 0, 0});
  cases.push_back({"nesting", "FSA.DAT", nested, "verschachtelt"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(Kind(c.name).dump(c.bytes, error).has_value());
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(CliKindTest, WrongJsonIsRefusedNamingTheMember) {
  const std::string good = WriteJson(Dump("KONTO.DAT", KontoDat()));
  struct Case {
    const char* what;
    std::string from;
    std::string to;
    const char* message;
  };
  // Each case replaces the first match in the text, which decides the item named in the message:
  // "BankCode" first occurs in Items[0], while "Kind": 2 skips the deleted account with its Kind 5
  // and hits Items[1]. In "Giro€→" the euro sign exists in code page 1252, and the arrow is what
  // gets refused.
  const Case cases[] = {
      {"misspelt member", "\"BankCode\"", "\"BankKode\"", "Items[0]: Feld \"BankCode\" fehlt"},
      {"number out of range", "\"Kind\": 2", "\"Kind\": 256", "Items[1].Kind"},
      {"fraction in an integer", "\"FeePeriod\": 0", "\"FeePeriod\": 0.5", "Items[0].FeePeriod"},
      {"text too long", "\"Name\": \"Girokonto Müller\"",
       "\"Name\": \"" + std::string(65, 'x') + "\"", "Items[1].Name: Text länger als 64"},
      {"character outside code page 1252", "\"Name\": \"Girokonto Müller\"", "\"Name\": \"Giro€→\"",
       "Codepage 1252"},
      {"bad date", "\"15.03.1995\"", "\"1995-03-15\"", "Items[1].AvailDate"},
      {"wrong rest length", "\"FeeCode\": \"AAGA\"",
       "\"FeeCode\": \"AAGA\", \"FeeCode_rest\": \"00\"", "FeeCode_rest"},
      {"unknown type", "\"Type\": 3090", "\"Type\": 3091", "unbekannte Typnummer 3091"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = good;
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    std::string error;
    const std::optional<Json> json = ParseJson(text, error);
    // The changed text must still parse, so that the refusal comes from write and not from the
    // JSON parser.
    ASSERT_TRUE(json.has_value()) << error;
    EXPECT_FALSE(Kind("KONTO.DAT").write(*json, error).has_value());
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(CliKindTest, AccountPasswordsAreShownOnlyAsDigestOrMasked) {
  // Stale bytes behind a shorter text: the field once held the legacy password. The
  // digest and the stale bytes fill the field's 80 characters exactly.
  Bytes digestOverLegacy = KontoDatWithPassword(std::string(kDigest) + "gehe");
  // The digest has 76 characters; with the length byte set back to 76, the four characters "gehe"
  // become old bytes behind the text.
  digestOverLegacy[kGiroPassword] = static_cast<std::uint8_t>(std::strlen(kDigest));
  Bytes emptyOverLegacy = KontoDatWithPassword(kLegacyPassword);
  emptyOverLegacy[kGiroPassword] = 0;
  struct Case {
    const char* what;
    Bytes bytes;
    const char* shown;  // "Password" as the dump shows it; nullptr: only "Password_masked"
  };
  // A digest is shown in clear when its whole form is right and nothing lies behind it. A matching
  // beginning is not enough, and old bytes behind a digest or an empty text mask the entire field.
  const Case cases[] = {
      {"legacy plain password", KontoDatWithPassword(kLegacyPassword), nullptr},
      {"legacy password that starts like a digest", KontoDatWithPassword("$argon2id$geheim"),
       nullptr},
      {"digest", KontoDatWithPassword(kDigest), kDigest},
      {"digest with old bytes behind it", digestOverLegacy, nullptr},
      {"empty with old bytes behind it", emptyOverLegacy, nullptr},
      {"no password", KontoDat(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json dumped = Dump("KONTO.DAT", c.bytes);
    const Json& giro = Item(dumped, 1);
    const std::string text = WriteJson(dumped);
    EXPECT_EQ(text.find("geheim"), std::string::npos) << text;
    EXPECT_EQ(text.find(Hex("geheim")), std::string::npos) << text;
    EXPECT_EQ(giro.Find("Password_rest"), nullptr);
    if (c.shown != nullptr) {
      ASSERT_NE(giro.Find("Password"), nullptr);
      EXPECT_EQ(giro.Find("Password")->AsString(), c.shown);
      EXPECT_EQ(giro.Find("Password_masked"), nullptr);
    } else {
      EXPECT_EQ(giro.Find("Password"), nullptr);
      ASSERT_NE(giro.Find("Password_masked"), nullptr);
      // The masked form covers the length byte and the 80 characters, 81 bytes at two hex digits
      // each.
      EXPECT_EQ(giro.Find("Password_masked")->AsString().size(), 2u * 81);
    }
    // Masking must be reversible: write has to restore the same bytes, old ones included.
    ExpectRoundTrip("KONTO.DAT", c.bytes);
  }
}

TEST(CliKindTest, WriteTakesNoClearAccountPassword) {
  const Json legacy = Dump("KONTO.DAT", KontoDatWithPassword(kLegacyPassword));
  ASSERT_NE(Item(legacy, 1).Find("Password_masked"), nullptr);
  const std::string masked = Item(legacy, 1).Find("Password_masked")->AsString();
  std::string longLength = masked;  // length byte 0x51 (81) once unmasked
  // The first two hex digits are the masked length byte. 0x51 ^ 0xDA is 0x8B, which write turns
  // back into 81, one more than the field holds.
  longLength.replace(0, 2, ToHex(std::vector<std::uint8_t>{0x51 ^ 0xDA}));
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, Json>> set;  // members of the second account
    // Removes Password_masked before the new members are set; otherwise a case with "Password"
    // would be refused for having both forms.
    bool dropMasked;
    const char* message;
  };
  const Case cases[] = {
      {"clear password",
       {{"Password", Json(kLegacyPassword)}},
       true,
       "Items[1].Password: leerer Text oder Digest"},
      {"a digest too long for the field",
       {{"Password", Json(kDigest + std::string(10, 'A'))}},
       true,
       "Items[1].Password: Text länger als 80"},
      {"both forms", {{"Password", Json(kDigest)}}, false, "nur eines der Felder"},
      {"neither form", {}, true, "Items[1]: Feld \"Password\" fehlt"},
      {"masked field cut",
       {{"Password_masked", Json(masked.substr(2))}},
       false,
       "Items[1].Password_masked: genau 81 Bytes"},
      {"masked length byte beyond the field",
       {{"Password_masked", Json(longLength)}},
       false,
       "Items[1].Password_masked: Längenbyte"},
      {"masked not hex",
       {{"Password_masked", Json("zz" + masked.substr(2))}},
       false,
       "Items[1].Password_masked: Hexadezimalziffern"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json json = legacy;
    // Items is reached by position, as the fourth member after Type, Limit and Delta; a new member
    // before it would break this line and the same one in the last test.
    Json& giro = json.AsObject()[3].second.AsArray()[1];  // Items[1]
    if (c.dropMasked) {
      std::erase_if(giro.AsObject(),
                    [](const Json::Member& member) { return member.first == "Password_masked"; });
    }
    for (const auto& [name, value] : c.set) giro.Set(name, value);
    std::string error;
    EXPECT_FALSE(Kind("KONTO.DAT").write(json, error).has_value());
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // The message must name the field without quoting the refused value.
    EXPECT_EQ(error.find("geheim"), std::string::npos) << error;
  }
}

TEST(CliKindTest, AnEditedDumpWritesWhatTheProgramReads) {
  Json dumped = Dump("KONTO.DAT", KontoDat());
  Json& giro = dumped.AsObject()[3].second.AsArray()[1];  // Items[1]
  giro.Set("Name", "Sparbuch Ärger");
  giro.Set("OpeningBalance", 99.5);
  giro.Set("Password", kDigest);
  std::string error;
  const std::optional<Bytes> bytes = Kind("KONTO.DAT").write(dumped, error);
  ASSERT_TRUE(bytes.has_value()) << error;

  base::TStreamRegistry registry;
  // The reader makes the accounts from the type numbers in the stream, so their types must be
  // registered before it reads.
  store::RegisterAccountTypes(registry);
  base::TMemoryReader in(*bytes);
  in.SetRegistry(&registry);
  store::AccountCollection accounts;
  // Reads with the store's own classes instead of another dump, so an error that dump and write
  // had in common would show here.
  ASSERT_TRUE(in.ReadObjectInto(accounts));
  EXPECT_EQ(accounts.At(1)->Name, "Sparbuch Ärger");
  EXPECT_EQ(accounts.At(1)->OpeningBalance, 99.5);
  // A field the edit did not touch must come through unchanged.
  EXPECT_EQ(accounts.At(1)->BankCode, 37050198.0);
  EXPECT_EQ(accounts.At(1)->Password, kDigest);
}

}  // namespace
}  // namespace tools
