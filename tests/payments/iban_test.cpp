#include "payments/iban.h"

#include <gtest/gtest.h>

namespace {

using payments::IbanProblem;

TEST(IbanTest, DerivesGermanIbansWithTheirPublishedCheckDigits) {
  struct Case {
    double bankCode;
    double account;
    const char* iban;
  } cases[] = {
      // The examples of the German banks' IBAN leaflets and of the ECBS standard.
      {37040044, 532013000, "DE89370400440532013000"},
      {50010517, 5407324931, "DE44500105175407324931"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iban);
    EXPECT_EQ(payments::GermanIban(c.bankCode, c.account), c.iban);
    EXPECT_EQ(payments::CheckIban(c.iban), IbanProblem::kNone);
    const auto back = payments::GermanAccountOf(c.iban);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bankCode, c.bankCode);
    EXPECT_EQ(back->accountNo, c.account);
  }
  EXPECT_FALSE(payments::GermanIban(0, 532013000)) << "no bank code";
  EXPECT_FALSE(payments::GermanIban(3704004, 532013000)) << "seven digits";
  EXPECT_FALSE(payments::GermanIban(37040044, 12345678901.0)) << "eleven digits";
  EXPECT_FALSE(payments::GermanIban(37040044, -1.7e308)) << "the empty value";
}

TEST(IbanTest, ChecksTypedIbansAndTakesForeignOnesWhoseCheckDigitsHold) {
  struct Case {
    const char* typed;
    IbanProblem problem;
  } cases[] = {
      {"DE89 3704 0044 0532 0130 00", IbanProblem::kNone},
      {"de89370400440532013000", IbanProblem::kNone},
      {"GB82 WEST 1234 5698 7654 32", IbanProblem::kNone},
      {"FR14 2004 1010 0505 0001 3M02 606", IbanProblem::kNone},
      {"NL91 ABNA 0417 1643 00", IbanProblem::kNone},
      {"CH93 0076 2011 6238 5295 7", IbanProblem::kNone},
      {"DE88 3704 0044 0532 0130 00", IbanProblem::kBadCheckDigits},
      {"DE89 3704 0044 0532 0103 00", IbanProblem::kBadCheckDigits},  // two digits swapped
      {"GB82 WEST 1234 5698 7654 33", IbanProblem::kBadCheckDigits},
      {"DE89 3704 0044 0532 0130 0", IbanProblem::kBadLength},
      {"DE89-3704-0044-0532-0130-00", IbanProblem::kBadCharacter},
      {"1289 3704 0044 0532 0130 00", IbanProblem::kBadCountry},
      {"", IbanProblem::kEmpty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(payments::CheckIban(c.typed), c.problem);
    EXPECT_EQ(payments::IbanProblemText(c.problem).empty(), c.problem == IbanProblem::kNone);
  }
  EXPECT_FALSE(payments::GermanAccountOf("GB82WEST12345698765432")) << "not a German one";
  EXPECT_EQ(payments::PrintedIban("DE89370400440532013000"), "DE89 3704 0044 0532 0130 00");
}

TEST(IbanTest, BicsHaveEightOrElevenCharactersOfTheirKinds) {
  EXPECT_TRUE(payments::IsValidBic("COBADEFFXXX"));
  EXPECT_TRUE(payments::IsValidBic("MARKDEF1"));
  EXPECT_FALSE(payments::IsValidBic("COBADEFF1"));
  EXPECT_FALSE(payments::IsValidBic("C0BADEFFXXX"));
  EXPECT_FALSE(payments::IsValidBic(""));
}

}  // namespace
