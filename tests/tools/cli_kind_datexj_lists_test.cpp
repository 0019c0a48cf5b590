// The Datex-J list files through kassiopa-cli's dump and write.

#include <gtest/gtest.h>

#include <vector>

#include "datexj/modem_list.h"
#include "datexj/short_dial_list.h"
#include "tools/cli_kind.h"
#include "tools/json.h"

namespace tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

const CliKind& Kind(const char* name) {
  const CliKind* kind = FindCliKind(name);
  EXPECT_NE(kind, nullptr) << name;
  static const CliKind none;
  return kind != nullptr ? *kind : none;
}

Bytes RoundTrip(const char* name, const Bytes& bytes, Json* dumped = nullptr) {
  std::string error;
  const auto json = Kind(name).dump(bytes, error);
  EXPECT_TRUE(json) << error;
  if (!json) return {};
  if (dumped != nullptr) *dumped = *json;
  const auto parsed = ParseJson(WriteJson(*json), error);
  EXPECT_TRUE(parsed) << error;
  const auto written = Kind(name).write(*parsed, error);
  EXPECT_TRUE(written) << error;
  return written.value_or(Bytes{});
}

TEST(CliKindDatexJLists, ByteForByteWithEveryText) {
  datexj::ModemList modems = datexj::DeliveredModemList();
  modems.entries[0].Name = "Ä-Modem für Büros";
  const Bytes modemBytes = datexj::SerializeModemList(modems);
  Json json;
  EXPECT_EQ(RoundTrip("modem.lst", modemBytes, &json), modemBytes);
  EXPECT_EQ(RoundTrip("BTX_KONF.DAT", modemBytes), modemBytes);
  const Json& first = json.Find("Items")->AsArray().at(0);
  EXPECT_EQ(first.Find("Name")->AsString(), "Ä-Modem für Büros");
  EXPECT_EQ(first.Find("Type")->AsNumber(), 7056);
  EXPECT_EQ(first.Find("Extra")->AsString(), "");

  // A seventh text that is not empty (the program ignores it) is kept.
  Bytes foreign = {50, 0, 1, 0, 1, 0, 0, 0, 0x90, 0x1B};
  for (int t = 0; t < 7; ++t) {
    foreign.insert(foreign.end(), {3, 2, static_cast<std::uint8_t>('a' + t), 'x'});
  }
  EXPECT_EQ(RoundTrip("modem.lst", foreign), foreign);

  datexj::ShortDialList dial;
  dial.limit = 4;
  dial.delta = 2;
  dial.entries = {datexj::DefaultShortDialEntry(), {"Bank", "*12345#"}};
  const Bytes dialBytes = datexj::SerializeShortDialList(dial);
  EXPECT_EQ(RoundTrip("RaloDxJ.kzw", dialBytes), dialBytes);
}

TEST(CliKindDatexJLists, BadFilesAndBadJsonAreRefused) {
  std::string error;
  EXPECT_FALSE(Kind("RaloDxJ.kzw").dump(Bytes{50, 0, 2, 0, 1, 0, 0, 0}, error));
  EXPECT_NE(error.find("2 Einträge bei Platz für 1"), std::string::npos) << error;
  const char* bad[] = {
      R"({"Type":50,"Limit":1,"Delta":1,"Items":[{"Type":7056,"Target":"x","Code":"y"}]})",
      R"({"Type":50,"Limit":0,"Delta":1,"Items":[{"Type":28758,"Target":"x","Code":"y"}]})",
      R"({"Type":50,"Limit":1,"Delta":1,"Items":[{"Type":28758,"Target":"€uro ✓","Code":"y"}]})",
      R"({"Type":50,"Limit":1,"Delta":1,"Items":[{"Type":28758,"Target":"x"}]})",
      R"({"Type":51,"Limit":1,"Delta":1,"Items":[]})",
  };
  for (const char* text : bad) {
    const auto json = ParseJson(text, error);
    ASSERT_TRUE(json) << text;
    error.clear();
    EXPECT_FALSE(Kind("RaloDxJ.kzw").write(*json, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace tools
