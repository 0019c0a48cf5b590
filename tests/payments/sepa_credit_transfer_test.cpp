#include "payments/sepa_credit_transfer.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using payments::ClearingEntry;

// xmllint's exit code for `file` against the official schema (0: valid).
int ValidateWithXmllint(const std::string& xml) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("pain001_" + std::to_string(::getpid()) + ".xml");
  std::ofstream(file, std::ios::binary) << xml;
  const std::string schema = std::string(KASSIOPA_TEST_DATA) + "/payments/pain.001.001.09.epc.xsd";
  std::vector<std::string> args = {"xmllint", "--noout", "--schema", schema, file.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xmllint", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::filesystem::remove(file);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ClearingEntry Entry(std::int32_t booking, double senderAccount, const char* name, double bank,
                    double account, double amount, const char* purpose) {
  ClearingEntry e;
  e.booking = booking;
  e.sender = {37040044, senderAccount, "Anna Müller & Söhne", "Commerzbank"};
  e.transfer = {name, bank, account, amount, purpose};
  return e;
}

std::string NoBic(double) {
  return {};
}
std::string SomeBic(double bankCode) {
  return bankCode == 37040044 ? "COBADEFFXXX" : "";
}

TEST(SepaCreditTransferTest, ConvertsEachDmAmountToTheCentHalvesAwayFromZero) {
  struct Case {
    double dm;
    std::int64_t cents;
  } cases[] = {
      {1.95583, 100},    // exactly one euro
      {1234.56, 63122},  // 631.2206... EUR
      {0.01, 1},         // 0.0051 EUR: rounds up
      {0.05, 3},         // 0.0256 EUR
      {-50.0, 2556},     // the sign of a booking is not the direction of a transfer
      {1955830000.0, 100000000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dm);
    EXPECT_EQ(payments::DmToEuroCents(c.dm), c.cents);
  }
  EXPECT_EQ(payments::EuroText(63122), "631.22");
  EXPECT_EQ(payments::EuroText(3), "0.03");
}

TEST(SepaCreditTransferTest, OneBlockPerSenderAccountAndTheFilePassesTheOfficialSchema) {
  std::vector<std::string> problems;
  const std::vector<ClearingEntry> entries = {
      Entry(1, 532013000, "Hausverwaltung <Straße> 5", 50010517, 5407324931, 1234.56,
            "Miete März 1995 & Nebenkosten"),
      Entry(2, 1111111111, "Stadtwerke", 37040044, 532013000, 0.05, ""),
      // 100,00 DM are 51.129 EUR: 51.13; the sums are 682.35 and 682.38 EUR.
      Entry(3, 532013000, "Zweite 'Rate'", 50010517, 5407324931, 100.0, "Rate 2"),
  };
  const std::vector<payments::SepaPaymentBlock> blocks =
      payments::SepaBlocksOf(entries, &SomeBic, problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(blocks.size(), 2u) << "the entries of one account come together";
  EXPECT_EQ(blocks[0].iban, "DE89370400440532013000");
  EXPECT_EQ(blocks[0].bic, "COBADEFFXXX");
  ASSERT_EQ(blocks[0].transfers.size(), 2u);
  EXPECT_EQ(blocks[0].transfers[0].iban, "DE44500105175407324931");
  EXPECT_EQ(blocks[0].transfers[0].cents, 63122);

  payments::SepaMessage message{
      "KASSIOPA-030127-1", "2027-01-03T23:45:00", {4, 1, 2027}, "Anna Müller & Söhne", blocks};
  const std::string xml = payments::WriteSepaCreditTransfer(message);
  EXPECT_NE(xml.find("<CtrlSum>682.38</CtrlSum>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Nm>Hausverwaltung &lt;Straße&gt; 5</Nm>"), std::string::npos);
  EXPECT_NE(xml.find("<Ustrd>Miete März 1995 &amp; Nebenkosten</Ustrd>"), std::string::npos);
  EXPECT_EQ(ValidateWithXmllint(xml), 0) << xml;

  // Without any BIC the agents say NOTPROVIDED, which the schema takes too.
  message.blocks = payments::SepaBlocksOf(entries, &NoBic, problems);
  EXPECT_EQ(ValidateWithXmllint(payments::WriteSepaCreditTransfer(message)), 0);
}

TEST(SepaCreditTransferTest, EntriesWithoutIbanOrWithAnImpossibleAmountAreLeftOut) {
  std::vector<std::string> problems;
  std::vector<ClearingEntry> entries = {
      Entry(7, 532013000, "Ohne BLZ", 0, 5407324931, 10.0, ""),
      Entry(8, 532013000, "Zu lang", 50010517, 12345678901.0, 10.0, ""),
      Entry(9, 532013000, "Null", 50010517, 5407324931, 0.0, ""),
      Entry(10, 532013000, "   ", 50010517, 5407324931, 10.0, ""),
      Entry(11, 532013000, "Gut", 50010517, 5407324931, 10.0, ""),
  };
  const auto blocks = payments::SepaBlocksOf(entries, &NoBic, problems);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].transfers.size(), 1u);
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0],
            "Buchung 7 (Ohne BLZ): Der Empfänger hat keine gültige Bankleitzahl und "
            "Kontonummer.");
  EXPECT_EQ(problems[2], "Buchung 9 (Null): Der Betrag ist 0,00 EUR.");
}

}  // namespace
