// datexj-overview: the Datex-J accounts and the dialogues their banks learned.

#include <gtest/gtest.h>

#include "datexj/learned_procedures.h"
#include "tools/cli_data_set_fixture.h"

namespace clitest {
namespace {

TEST_F(CliDataSetTest, DatexJOverviewShowsTheLearnedDialoguesPerAccount) {
  auto result = Cli("01.01.1996", {"datexj-overview"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Sie haben kein Konto für Datex-J-Banking eingerichtet!"),
            std::string::npos)
      << result.err;

  const std::string account =
      WriteInput("konto.json", R"({"Kind": 2, "Name": "Giro Demo", "AccountNo": 1234567,
        "BankName": "Demo-Bank", "BankCode": 10020030, "OpeningBalance": 0,
        "AvailDate": null, "DatexJ": true})");
  result = Cli("01.01.1996", {"add-account", account});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  result = Cli("01.01.1996", {"datexj-overview"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "KONTO;BANKZUGANG;KONTOZUGANG;UEBERWEISUNG\nGiro Demo;nein;nein;nein\n");
  EXPECT_FALSE(m_dir.Exists("BB.DAT")) << "the overview only reads";

  datexj::LearnedProcedures list;
  list.entries.push_back({{"10020030*1000#=00000000;", "", "", "1#=00000000;", ""}});
  const auto bytes = datexj::SerializeLearnedProcedures(list);
  m_dir.WriteFile("BB.DAT", bytes);
  result = Cli("01.01.1996", {"datexj-overview"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "KONTO;BANKZUGANG;KONTOZUGANG;UEBERWEISUNG\nGiro Demo;ja;nein;ja\n");

  m_dir.WriteFile("BB.DAT", std::string("\x32\x00\x05", 3));
  result = Cli("01.01.1996", {"datexj-overview"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("BB.DAT der gelernten Dialoge ist beschädigt"), std::string::npos);
  EXPECT_EQ(m_dir.ReadFile("BB.DAT").size(), 3u) << "left as it is";
}

}  // namespace
}  // namespace clitest
