#include "payments/dtaus_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "payments/decimal_counter.h"
#include "payments/dtaus_charset.h"

namespace {

using payments::DtausProblem;
using payments::DtausSender;
using payments::DtausTransfer;

std::string Golden(const char* name) {
  const std::filesystem::path path = std::filesystem::path(KASSIOPA_TEST_DATA) / "payments" / name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first position (1-based) and block where two files differ, for a readable failure.
std::string FirstDifference(const std::string& got, const std::string& want) {
  for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i)
    if (got[i] != want[i])
      return "block " + std::to_string(i / 128 + 1) + " position " + std::to_string(i % 128 + 1) +
             ": got '" + got.substr(i, 10) + "', want '" + want.substr(i, 10) + "'";
  return got.size() == want.size() ? "" : "sizes differ";
}

const DtausSender kSender{37040044, 532013000, "Anna Müller-Lüdenscheid", "Commerzbank Köln"};

TEST(DecimalCounterTest, ReadsDigitsFromTheRightAndCarriesAcrossAllTwentyDigits) {
  payments::DecimalCounter a;
  a.SetFromText(" 1.234,56 DM");
  EXPECT_EQ(a.Digits(11), "00000123456");
  EXPECT_EQ(a.Digits(3), "456") << "only the lowest digits of a narrow field";
  a.SetFromText("99999999999999999999");
  a.Add(1u);
  EXPECT_EQ(a.Digits(20), "00000000000000000000") << "the carry out of digit 20 is lost";
  EXPECT_EQ(a.Digits(22), "0000000000000000000000");
  payments::DecimalCounter b;
  b.SetFromInt(4294967295u);
  b.Add(b);
  EXPECT_EQ(b.Digits(12), "008589934590");
  EXPECT_EQ(b.SignificantDigits(), 10);
}

TEST(DtausCharsetTest, ConvertsLettersUmlautsAndSpacesAndDropsTheRest) {
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"Miete März 1995", "MIETE M\x8ERZ 1995"},
      {"  a--b  ?c", " A--B C"},
      {"Öl & Gas, 5% + 3*2/1 $", "\x99L & GAS, 5% + 3*2/1 $"},
      {"Fußgänger Über",
       "FU\xE1G\x8ENGER \x9A"
       "BER"},
      {"José (Café) ñ", "JOS CAF "},
      {"日本", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(payments::ToDtausCharset(c.in), c.out);
  }
  EXPECT_EQ(payments::FromDtausCharset("M\x8ERZ \x99L \x9A"
                                       "BER STRA\xE1"
                                       "E"),
            "MÄRZ ÖL ÜBER STRAßE");
}

TEST(DtausFileTest, OneTransferMatchesTheGoldenFileByteForByte) {
  payments::TDtausWriter file(kSender);
  const DtausTransfer t{"Hausverwaltung Straße 5", 10020030, 1234567890, 1234.56,
                        "Miete März 1995"};
  ASSERT_EQ(payments::CheckTransfer(t), DtausProblem::kNone);
  file.Add(t);
  EXPECT_EQ(file.Bytes().substr(50, 6), "######") << "the date waits for the finish";
  const std::string bytes = file.Finish("240195");
  const std::string want = Golden("dtaus_single.dta");
  EXPECT_EQ(bytes, want) << FirstDifference(bytes, want);
}

TEST(DtausFileTest, PurposeLinesFivePfennigAndANegativeAmountMatchTheGoldenFile) {
  payments::TDtausWriter file(kSender);
  // 90 characters once converted: cut to 81, three lines, record length 0245.
  file.Add({"Stadtwerke", 50010517, 9999999999.0, 999.99,
            "Rechnung 4711 vom 02.01.1995 Kundennummer (0815) Öl und Gas Abschlag Januar "
            "Zusatz Text Ende"});
  // 28 characters: two lines, record length 0216.
  file.Add({"Stadtwerke", 50010517, 9999999999.0, 0.05, "abcdefghijklmnopqrstuvwxyz01"});
  // Written without sign; an empty text is one line of spaces.
  file.Add({"b", 99999999, 1, -50.0, ""});
  const std::string bytes = file.Finish("030127");
  const std::string want = Golden("dtaus_multi.dta");
  EXPECT_EQ(bytes, want) << FirstDifference(bytes, want);
  EXPECT_EQ(bytes.substr(128, 4), "0245");
  EXPECT_EQ(bytes.substr(384, 4), "0216");
  EXPECT_EQ(bytes.substr(640, 4), "0187");
}

TEST(DtausFileTest, TheEightyFirstCharacterIsTheLastOneWritten) {
  const std::string text(100, 'x');
  const std::vector<std::string> lines = payments::PurposeLines(text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], std::string(27, 'X'));
  EXPECT_EQ(payments::PurposeLines(std::string(27, 'a')).size(), 1u);
  EXPECT_EQ(payments::PurposeLines(std::string(54, 'a')).size(), 2u);
  EXPECT_EQ(payments::PurposeLines("")[0], std::string(27, ' '));
}

TEST(DtausFileTest, TheAmountSumOfTheERecordNeverOverflowsItsThirteenDigits) {
  payments::TDtausWriter file(kSender);
  const DtausTransfer biggest{"Bau AG", 50010517, 12345, 999999999.99, "Rate"};
  ASSERT_EQ(payments::CheckTransfer(biggest), DtausProblem::kNone);
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(file.Fits(biggest)) << i;
    file.Add(biggest);
  }
  EXPECT_EQ(file.Totals().amounts.Digits(13), "9999999999900");
  EXPECT_FALSE(file.Fits(biggest)) << "the 101st would need 14 digits";
  EXPECT_TRUE(file.Fits({"Bau AG", 50010517, 12345, 0.99, "Rest"}));
  // The account sums have 17 digits: 100 times 12345 and the bank codes beyond 13 digits
  // are no problem for them.
  EXPECT_EQ(file.Totals().bankCodeSums.Digits(17), "00000005001051700");
}

TEST(DtausFileTest, TransfersThatWouldBeWrittenWrongAreRefused) {
  struct Case {
    const char* what;
    DtausTransfer transfer;
    DtausProblem problem;
  } cases[] = {
      {"no bank code", {"X", 0, 1234, 1.0, ""}, DtausProblem::kNoBankCode},
      {"empty bank code", {"X", -1.7e308, 1234, 1.0, ""}, DtausProblem::kNoBankCode},
      {"bank code of 9 digits", {"X", 123456789, 1234, 1.0, ""}, DtausProblem::kBankCodeTooLong},
      {"no account", {"X", 10020030, 0, 1.0, ""}, DtausProblem::kNoAccount},
      {"account of 11 digits",
       {"X", 10020030, 12345678901.0, 1.0, ""},
       DtausProblem::kAccountTooLong},
      {"0,00 DM", {"X", 10020030, 1234, 0.004, ""}, DtausProblem::kNoAmount},
      {"a billion DM", {"X", 10020030, 1234, 1e9, ""}, DtausProblem::kAmountTooLarge},
      {"name DTAUS drops", {"(?!)", 10020030, 1234, 1.0, ""}, DtausProblem::kNoName},
      {"fine", {"X", 10020030, 1234, 999999999.99, ""}, DtausProblem::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(payments::CheckTransfer(c.transfer), c.problem);
  }
  EXPECT_EQ(payments::CheckSender({0, 532013000, "A", ""}), DtausProblem::kSenderBankCode);
  EXPECT_EQ(payments::CheckSender({37040044, 12345678901.0, "A", ""}),
            DtausProblem::kSenderAccount);
  EXPECT_EQ(payments::CheckSender({37040044, 532013000, " ?! ", ""}), DtausProblem::kSenderName);
  EXPECT_EQ(payments::CheckSender({37040044, 532013000, "Anna", ""}), DtausProblem::kNone);
}

TEST(DtausFileTest, ShowDecodesEveryRecordAndNamesWhereAFileIsDamaged) {
  const std::vector<payments::DtausField> fields =
      payments::DecodeDtaus(Golden("dtaus_single.dta"));
  auto value = [&](char kind, const std::string& name) {
    for (const payments::DtausField& f : fields)
      if (f.kind == kind && f.field == name) return f.value;
    return std::string("<missing>");
  };
  EXPECT_EQ(value('A', "Erstellungsdatum"), "240195");
  EXPECT_EQ(value('C', "Verwendungszweck 1"), "MIETE MÄRZ 1995            ");
  EXPECT_EQ(value('C', "Betrag (Pfennig)"), "00000123456");
  EXPECT_EQ(value('E', "Anzahl C-Sätze"), "0000001");

  std::string cut = Golden("dtaus_single.dta").substr(0, 384);
  const std::vector<payments::DtausField> damaged = payments::DecodeDtaus(cut);
  ASSERT_FALSE(damaged.empty());
  EXPECT_EQ(damaged.back().kind, '?');
  EXPECT_EQ(damaged.back().value, "Kein E-Satz bei Byte 385");
  EXPECT_EQ(payments::DecodeDtaus("xyz").back().kind, '?');
}

}  // namespace
