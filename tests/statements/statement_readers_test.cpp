// The three readers on the test statements of tests/data/statements (see its README) and
// on small faulty files: what each line becomes, and that every fault is refused with a
// German message naming its line, without a statement.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "statements/statement_amount.h"
#include "statements/statement_file.h"

namespace {

using statements::ReadStatementBytes;
using statements::ReadStatementFile;
using statements::Statement;
using statements::StatementFormat;

std::string Data(const std::string& name) {
  return std::string(KASSIOPA_TEST_DATA) + "/statements/" + name;
}

Statement ReadOk(const std::string& name) {
  const statements::ReadResult r = ReadStatementFile(Data(name));
  EXPECT_TRUE(r.Read.has_value()) << r.Error;
  return r.Read.value_or(Statement{});
}

base::TDate Day(int d, int m, int y) {
  return base::TDate{static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(m),
                     static_cast<std::uint16_t>(y)};
}

TEST(CamtReaderTest, Version02GivesAccountBalancesAndLinesWithPartyAndPurpose) {
  const Statement s = ReadOk("camt053_001_02.xml");
  EXPECT_EQ(s.Format, StatementFormat::kCamt);
  EXPECT_EQ(s.Iban, "DE27370501980000012345");
  EXPECT_EQ(s.Currency, "DEM");
  EXPECT_EQ(s.OpeningCents, 100000);
  EXPECT_EQ(s.ClosingCents, 265410);
  EXPECT_EQ(s.ClosingDate, Day(10, 1, 1996));
  ASSERT_EQ(s.Lines.size(), 3u);
  EXPECT_EQ(s.Lines[0].Cents, 250000);
  EXPECT_EQ(s.Lines[0].Name, "Arbeitgeber GmbH");  // the debtor of a credit
  EXPECT_EQ(s.Lines[0].Reference, "REF0002");
  EXPECT_EQ(s.Lines[1].Cents, -80000);
  EXPECT_EQ(s.Lines[1].Date, Day(3, 1, 1996));
  EXPECT_EQ(s.Lines[1].Name, "Vermieter Müller");  // the creditor of a debit
  EXPECT_EQ(s.Lines[1].Text, "Miete Januar Wohnung 3. OG");
  EXPECT_EQ(s.Lines[1].CounterBankCode, 10020030.0);
  EXPECT_EQ(s.Lines[1].CounterAccountNo, 98765.0);
}

TEST(CamtReaderTest, Version08ReadsStatusCodeAndPartyAndSkipsPendingEntries) {
  const Statement s = ReadOk("camt053_001_08.xml");
  EXPECT_EQ(s.OpeningCents, 270000);  // PRCD
  ASSERT_EQ(s.Lines.size(), 2u);      // the PDNG entry is no booking yet
  EXPECT_EQ(s.Lines[0].Name, "Supermarkt");
  EXPECT_EQ(s.Lines[1].Name, "Kino Astoria");
  EXPECT_EQ(s.Lines[1].Reference, "");
  EXPECT_EQ(s.Lines[1].Text, "Kinokarten");
}

TEST(CamtReaderTest, Camt052IsReadAsTheStatement) {
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.052.001.02\"><BkToCstmrAcctRpt>"
      "<Rpt><Acct><Id><IBAN>DE27370501980000012345</IBAN></Id></Acct>\n"
      "<Ntry><Amt Ccy=\"DEM\">1.50</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts>"
      "<BookgDt><DtTm>1996-02-01T10:00:00</DtTm></BookgDt><AddtlNtryInf>Gebühr</AddtlNtryInf>"
      "</Ntry></Rpt></BkToCstmrAcctRpt></Document>";
  const statements::ReadResult r = ReadStatementBytes(xml);
  ASSERT_TRUE(r.Read) << r.Error;
  ASSERT_EQ(r.Read->Lines.size(), 1u);
  EXPECT_EQ(r.Read->Lines[0].Cents, -150);
  EXPECT_EQ(r.Read->Lines[0].Date, Day(1, 2, 1996));
  EXPECT_EQ(r.Read->Lines[0].Text, "Gebühr");
  EXPECT_FALSE(r.Read->ClosingCents);
}

TEST(Mt940ReaderTest, Latin1FileGivesStructuredField86) {
  const Statement s = ReadOk("mt940_latin1.sta");
  EXPECT_EQ(s.Format, StatementFormat::kMt940);
  EXPECT_EQ(s.BankCode, 37050198.0);
  EXPECT_EQ(s.AccountNo, 12345.0);
  EXPECT_EQ(s.OpeningCents, 264160);
  EXPECT_EQ(s.ClosingCents, 502160);
  ASSERT_EQ(s.Lines.size(), 2u);
  EXPECT_EQ(s.Lines[0].Date, Day(1, 2, 1996));
  EXPECT_EQ(s.Lines[0].Cents, -12000);
  EXPECT_EQ(s.Lines[0].Reference, "MT0001");
  EXPECT_EQ(s.Lines[0].Name, "Stadtwerke Köln");
  EXPECT_EQ(s.Lines[0].Text, "Stromabschlag FebruarKunde 4711");
  EXPECT_EQ(s.Lines[0].CounterBankCode, 37040044.0);
  EXPECT_EQ(s.Lines[0].CounterAccountNo, 532013000.0);
  EXPECT_EQ(s.Lines[1].Cents, 250000);
}

TEST(Mt940ReaderTest, Cp850FileWithTwoStatementsAndAnUnstructuredField86) {
  const Statement s = ReadOk("mt940_cp850.sta");
  ASSERT_EQ(s.Lines.size(), 2u);
  EXPECT_EQ(s.Lines[0].Name, "Verlag Böhm");
  EXPECT_EQ(s.Lines[0].Text, "Zeitschrift Grünes LandAbo März");
  EXPECT_EQ(s.Lines[1].Text, "Barauszahlung Geldautomat");
  EXPECT_EQ(s.Lines[1].Reference, "");
  EXPECT_EQ(s.OpeningCents, 502160);  // of the first statement
  EXPECT_EQ(s.ClosingCents, 489660);  // of the last
  EXPECT_EQ(s.ClosingDate, Day(12, 2, 1996));
}

TEST(Mt940ReaderTest, BookingDateAcrossTheYearsEndAndReversals) {
  const std::string mt =
      ":20:X\n:25:37050198/12345\n:60F:C951231DEM100,00\n"
      ":61:9601021231D10,NMSCNONREF\n:86:Silvester\n"  // booked 31.12.1995, value 2.1.1996
      ":61:960103RC5,50NMSCNONREF\n:86:Storno\n"       // reversal of a credit: a debit
      ":62F:C960103DEM84,50\n-\n";
  const statements::ReadResult r = ReadStatementBytes(mt);
  ASSERT_TRUE(r.Read) << r.Error;
  ASSERT_EQ(r.Read->Lines.size(), 2u);
  EXPECT_EQ(r.Read->Lines[0].Date, Day(31, 12, 1995));
  EXPECT_EQ(r.Read->Lines[0].Cents, -1000);
  EXPECT_EQ(r.Read->Lines[1].Cents, -550);
}

TEST(QifReaderTest, BankSectionWithAmericanAndGermanFormsAndSplits) {
  const Statement s = ReadOk("statement.qif");
  EXPECT_EQ(s.Format, StatementFormat::kQif);
  ASSERT_EQ(s.Lines.size(), 3u);  // the category section is passed over
  EXPECT_EQ(s.Lines[0].Date, Day(1, 3, 1996));
  EXPECT_EQ(s.Lines[0].Cents, -123456);
  EXPECT_EQ(s.Lines[0].Name, "Möbelhaus");
  EXPECT_EQ(s.Lines[0].Category, "Lebensmittel");
  EXPECT_EQ(s.Lines[0].Reference, "4711");
  EXPECT_EQ(s.Lines[1].Date, Day(2, 3, 1996));
  ASSERT_EQ(s.Lines[1].Splits.size(), 2u);
  EXPECT_EQ(s.Lines[1].Splits[0].Category, "A1");
  EXPECT_EQ(s.Lines[1].Splits[0].Cents, -6000);
  EXPECT_EQ(s.Lines[1].Splits[0].Memo, "Schrauben");
  EXPECT_EQ(s.Lines[2].Date, Day(4, 3, 1996));
  EXPECT_EQ(s.Lines[2].Cents, 25000);
}

// Each fault: the file, and a part of the message (the line and what is wrong).
struct BadCase {
  const char* name;
  std::string bytes;
  const char* message;
};

TEST(StatementReadersTest, FaultsAreRefusedWithTheirLine) {
  const std::string camtHead =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>\n"
      "<Stmt><Acct><Id><IBAN>DE27370501980000012345</IBAN></Id></Acct>\n";
  const std::string camtEntry =
      "<CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>1996-01-05</Dt></BookgDt></Ntry>\n";
  const std::string camtTail = "</Stmt></BkToCstmrStmt></Document>\n";
  const std::string mtHead = ":20:X\n:25:37050198/12345\n:60F:C960101DEM100,00\n";
  const BadCase cases[] = {
      {"malformed XML", camtHead + "<Ntry><Amt Ccy=\"DEM\">1.00</Amt>\n</Stmt>", "Zeile 5"},
      {"camt with a comma", camtHead + "<Ntry><Amt Ccy=\"DEM\">45,90</Amt>" + camtEntry + camtTail,
       "Zeile 4: <Amt> in <Ntry>: der Betrag \"45,90\" enthält ein Komma"},
      {"camt without booking date",
       camtHead + "<Ntry><Amt Ccy=\"DEM\">1.00</Amt><CdtDbtInd>DBIT</CdtDbtInd></Ntry>\n" +
           camtTail,
       "fehlt <BookgDt>"},
      {"camt in Latin-1",
       camtHead + "<Ntry><Amt Ccy=\"DEM\">1.00</Amt>" + camtEntry + "<!-- M\xfcller -->" + camtTail,
       "Zeile 5: die Datei ist nicht in UTF-8"},
      {"camt declared ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Document/>",
       "in UTF-8"},
      {"not a camt document",
       "<?xml version=\"1.0\"?>\n<Document "
       "xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.09\"/>",
       "ist kein Kontoauszug camt.053"},
      {"two accounts",
       camtHead + "</Stmt><Stmt><Acct><Id><IBAN>DE89370400440532013000</IBAN></Id></Acct>\n" +
           camtTail,
       "Zeile 4: die Datei enthält Auszüge mehrerer Konten"},
      {"MT940 without :60F:", ":20:X\n:25:37050198/12345\n:62F:C960101DEM100,00\n-\n",
       "Zeile 4: dem Auszug ab Zeile 1 fehlt der Anfangssaldo (Feld :60F:)"},
      {"MT940 without :62F:", mtHead + ":61:960102D1,00NMSCNONREF\n-\n",
       "Zeile 5: dem Auszug ab Zeile 1 fehlt der Schlusssaldo (Feld :62F:)"},
      {"MT940 with a point", mtHead + ":61:960102D1.234,00NMSCNONREF\n:62F:C960101DEM100,00\n",
       "Zeile 4: im Feld :61: der Betrag \"1.234,00\" enthält einen Punkt"},
      {"MT940 in UTF-8",
       mtHead + ":61:960102D1,00NMSCNONREF\n:86:M\xc3\xbcller\n:62F:C960101DEM1,00\n",
       "Zeile 5: die Datei ist in UTF-8 geschrieben"},
      {"MT940 with a bad date", ":20:X\n:60F:C961301DEM100,00\n", "Zeile 2: das Datum"},
      {"MT940 :86: without :61:", mtHead + ":86:Text\n", "Zeile 4: das Feld :86: folgt keinem"},
      {"QIF ambiguous amount", "!Type:Bank\nD01.02.1996\nT-1.234\n^\n",
       "Zeile 3: der Betrag \"-1.234\" ist mehrdeutig"},
      {"QIF without amount", "!Type:Bank\nD01.02.1996\nPX\n^\n",
       "Zeile 2: dem Eintrag fehlt der Betrag"},
      {"QIF splits off the total", "!Type:Bank\nD01.02.1996\nT-10,00\nSA\n$-6,00\n^\n",
       "Zeile 6: die Splitter ergeben -6,00, der Betrag ist -10,00"},
      {"no statement", "Datum;Betrag\n01.02.1996;10,00\n", "ist kein Kontoauszug"},
  };
  for (const BadCase& c : cases) {
    const statements::ReadResult r = ReadStatementBytes(c.bytes);
    EXPECT_FALSE(r.Read) << c.name;
    EXPECT_NE(r.Error.find(c.message), std::string::npos) << c.name << ": " << r.Error;
  }
}

TEST(StatementAmountTest, EachFormatHasOneSeparator) {
  std::string problem;
  EXPECT_EQ(statements::ParseCents("45,9", ',', problem), 4590);
  EXPECT_EQ(statements::ParseCents("45,", ',', problem), 4500);
  EXPECT_EQ(statements::ParseCents("0.05", '.', problem), 5);
  EXPECT_FALSE(statements::ParseCents("1,234", ',', problem));  // three decimals
  EXPECT_FALSE(statements::ParseCents("12.50", ',', problem));
  EXPECT_FALSE(statements::ParseCents(",50", ',', problem));
  EXPECT_FALSE(statements::ParseCents("12345678901234", ',', problem));
  EXPECT_EQ(statements::CentsText(-123456789), "-1.234.567,89");
  EXPECT_EQ(statements::CentsText(5), "0,05");
}

}  // namespace
