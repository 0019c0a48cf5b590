// "BB.DAT" and "UWLTEST.DAT" through kassiopa-cli's dump and write.

#include <gtest/gtest.h>

#include <vector>

#include "datexj/learned_procedures.h"
#include "datexj/transfer_record.h"
#include "tools/cli_kind.h"
#include "tools/json.h"

namespace tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes RoundTrip(const char* name, const Bytes& bytes, Json* dumped = nullptr) {
  const CliKind* kind = FindCliKind(name);
  EXPECT_NE(kind, nullptr) << name;
  if (kind == nullptr) return {};
  std::string error;
  const auto json = kind->dump(bytes, error);
  EXPECT_TRUE(json) << error;
  if (!json) return {};
  if (dumped != nullptr) *dumped = *json;
  const auto parsed = ParseJson(WriteJson(*json), error);
  EXPECT_TRUE(parsed) << error;
  const auto written = kind->write(*parsed, error);
  EXPECT_TRUE(written) << error;
  return written.value_or(Bytes{});
}

TEST(CliKindDatexJTransfers, LearnedProceduresAndTestTransferByteForByte) {
  datexj::LearnedProcedures list;
  list.entries.push_back({{"10020030*1000#=0a1b2c3d;", "1#=00000001;", "", "{E}#=12345678;", ""}});
  const Bytes procedures = datexj::SerializeLearnedProcedures(list);
  Json json;
  EXPECT_EQ(RoundTrip("bb.dat", procedures, &json), procedures);
  EXPECT_EQ(json.Find("Items")->AsArray().at(0).Find("Transfer")->AsString(), "{E}#=12345678;");

  datexj::TransferRecord r =
      datexj::DefaultTestTransfer("Jörg Muster", "Sparkasse", 10020030, 4711, 3);
  r.amount = 12.34;
  const datexj::TransferRecordBytes raw = datexj::SerializeTransferRecord(r);
  const Bytes record(raw.begin(), raw.end());
  EXPECT_EQ(RoundTrip("UWLTEST.DAT", record, &json), record);
  EXPECT_EQ(json.Find("Amount")->AsNumber(), 12.34);
  EXPECT_EQ(json.Find("SenderName")->AsString(), "Jörg Muster");

  std::string error;
  EXPECT_FALSE(FindCliKind("UWLTEST.DAT")->dump(Bytes(100, 0), error));
  EXPECT_EQ(error, "Der Test-Datensatz hat 100 statt 1340 Bytes.");
  json.AsObject().erase(json.AsObject().begin());
  EXPECT_FALSE(FindCliKind("UWLTEST.DAT")->write(json, error));
}

}  // namespace
}  // namespace tools
