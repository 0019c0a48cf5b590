// add-account refuses what the account pages' controls cannot make: periods the radios do
// not offer, day codes and availabilities outside their radios. Such a record would post
// overlapping periods or none; the file is refused whole and KONTO.DAT keeps its bytes.

#include <gtest/gtest.h>

#include <string>

#include "cli_data_set_fixture.h"

namespace {

using clitest::CliDataSetTest;

constexpr const char* kSavings =
    R"("BankName": "Sparkasse", "BankCode": 37050198,
       "OpeningBalance": 500, "AvailDate": null)";

// 2 % from the first mark on, the other rows unused.
constexpr const char* kTiers = R"("Tiers": [{"Amount": null, "Rate": null},
    {"Amount": null, "Rate": null}, {"Amount": 0, "Rate": 2}, {"Amount": null, "Rate": null},
    {"Amount": null, "Rate": null}, {"Amount": null, "Rate": null}])";

std::string Account(const std::string& kind, const std::string& fields,
                    const std::string& name = "Sparbuch", int accountNo = 777) {
  return "{\"Kind\": " + kind + ", \"Name\": \"" + name +
         "\", \"AccountNo\": " + std::to_string(accountNo) + ", " + kSavings +
         (fields.empty() ? "" : ", " + fields) + "}";
}

TEST_F(CliDataSetTest, AddAccountRefusesValuesNoControlOfTheDialogOffers) {
  const struct {
    const char* kind;
    const char* fields;
    const char* member;
  } cases[] = {
      {"4", R"("InterestPeriod": 5)", "InterestPeriod"},
      {"2", R"("InterestPeriod": 24)", "InterestPeriod"},
      {"4", R"("InterestPeriod": -3)", "InterestPeriod"},
      {"3", R"("InterestPeriod": 0, "Availability": 2, "AvailMonths": 3)", "InterestPeriod"},
      {"2", R"("FeePeriod": 2)", "FeePeriod"},
      {"2", R"("FeePeriod": 3, "FreePeriod": 6)", "FreePeriod"},
      {"4", R"("InterestPeriod": 3, "InterestDay": 0)", "InterestDay"},
      {"4", R"("InterestPeriod": 3, "InterestDay": -7)", "InterestDay"},
      {"4", R"("Availability": 9)", "Availability"},
  };
  const std::vector<std::uint8_t> before = m_dir.ReadFile("KONTO.DAT");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    const auto result =
        Cli("01.01.1996", {"add-account", WriteInput("konto.json", Account(c.kind, c.fields))});
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_NE(result.err.find(std::string("(Feld ") + c.member + ")"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("Es wurde nichts angelegt."), std::string::npos) << result.err;
    EXPECT_EQ(m_dir.ReadFile("KONTO.DAT"), before);
  }
}

TEST_F(CliDataSetTest, AddAccountTakesEveryPeriodTheRadiosOffer) {
  const auto result = Cli(
      "01.01.1996",
      {"add-account",
       WriteInput(
           "konten.json",
           "[" + Account("4", std::string(R"("InterestPeriod": 3, "InterestDay": 99, )") + kTiers) +
               ", " +
               Account("2",
                       R"("FeePeriod": 3, "FreePeriod": 3, "BaseFee": 2.5,
                                 "FeePerBooking": 0.3, "FreeBookings": 5)",
                       "Giro", 12345) +
               "]")});
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace
