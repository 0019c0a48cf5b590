// ueb_konf.dat through kassiopa-cli's dump and write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payments/transfer_form_settings.h"
#include "tools/cli_kind.h"
#include "tools/json.h"

namespace tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

const CliKind& UebKonf() {
  const CliKind* kind = FindCliKind("UEB_KONF.DAT");
  EXPECT_NE(kind, nullptr);
  return *kind;
}

Bytes Written(const std::string& json) {
  std::string error;
  const std::optional<Json> parsed = ParseJson(json, error);
  EXPECT_TRUE(parsed.has_value()) << error;
  const std::optional<Bytes> bytes = UebKonf().write(*parsed, error);
  EXPECT_TRUE(bytes.has_value()) << error;
  return bytes.value_or(Bytes());
}

TEST(CliKindUebKonfTest, TheDefaultsDumpAsNumbersAndWriteBackByteForByte) {
  payments::TransferFormSettings settings;
  const auto encoded = payments::EncodeTransferFormSettings(settings);
  const Bytes file(encoded->begin(), encoded->end());
  std::string error;
  const std::optional<Json> json = UebKonf().dump(file, error);
  ASSERT_TRUE(json.has_value()) << error;
  EXPECT_EQ(WriteJson(*json),
            WriteJson(*ParseJson(R"({"SheetX": 64, "SheetY": 14, "SheetY2": 120.1, "StripX": 6,
                "StripY": 124, "EndlessX": 64, "EndlessY": 14, "Paper": 0})",
                                 error)));
  EXPECT_EQ(Written(WriteJson(*json)), file);
}

TEST(CliKindUebKonfTest, PatternsTheNumbersWouldNotGiveBackStayAsHexBytes) {
  Bytes file(48, 0);
  file[43] = 0xFF;  // zero exponent with fraction bits: reads as 0, but is kept
  file[42] = 0x84;  // then the paper kind 14.0 (reads as continuous)
  file[43] = 0x00;
  file[47] = 0x60;
  file[1] = 0x12;  // SheetX: exponent 0, fraction bits set
  std::string error;
  const std::optional<Json> json = UebKonf().dump(file, error);
  ASSERT_TRUE(json.has_value()) << error;
  EXPECT_EQ(json->Find("SheetX")->AsString(), "00 12 00 00 00 00");
  EXPECT_EQ(json->Find("Paper")->AsNumber(), 14.0);
  EXPECT_EQ(Written(WriteJson(*json)), file);
}

TEST(CliKindUebKonfTest, WrongFilesAndJsonAreRefusedNamingTheFault) {
  std::string error;
  EXPECT_FALSE(UebKonf().dump(Bytes(47, 0), error).has_value());
  EXPECT_EQ(error, "ueb_konf.dat hat 47 Bytes statt 48");
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"SheetX": 64})", "SheetY: eine Zahl oder 6 Bytes in Hex erwartet"},
      {R"({"SheetX": 1e300, "SheetY": 1, "SheetY2": 1, "StripX": 1, "StripY": 1,
           "EndlessX": 1, "EndlessY": 1, "Paper": 0})",
       "SheetX: kein Wert des 6-Byte-Formats"},
      {R"({"SheetX": "00 12", "SheetY": 1, "SheetY2": 1, "StripX": 1, "StripY": 1,
           "EndlessX": 1, "EndlessY": 1, "Paper": 0})",
       "SheetX: kein Wert des 6-Byte-Formats"},
      {R"({"Sheet": 1})", "unbekanntes Feld \"Sheet\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const std::optional<Json> parsed = ParseJson(c.json, error);
    ASSERT_TRUE(parsed.has_value()) << error;
    EXPECT_FALSE(UebKonf().write(*parsed, error).has_value());
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace tools
