// kassiopa-cli on a data directory as a script keeps its books: accounts added, bookings
// imported (expenses, a split, a transfer, a standing order), the pending run at two
// dates, then export, balances and check; a file with one bad line changes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cli_data_set_fixture.h"
#include "store/data_set_step.h"

namespace {

using clitest::CliDataSetTest;

constexpr const char* kAccounts =
    R"([{"Kind": 2, "Name": "Girokonto", "BankName": "Sparkasse", "AccountNo": 12345,
        "BankCode": 37050198, "OpeningBalance": 1000},
       {"Kind": 4, "Name": "Sparbuch", "BankName": "Sparkasse", "AccountNo": 777,
        "BankCode": 37050198, "OpeningBalance": 500, "AvailDate": null}])";

constexpr const char* kBookings =
    "KONTO;DATUM;ART;BETRAG;KATEGORIE;EMPFAENGER;BUCHTEXT;PERIODE\n"
    "1;05.01.1996;Ausgabe;45,90;A1;Supermarkt;Wocheneinkauf;\n"
    "Girokonto;10.01.1996;Ausgabe;120,00;A1=80,00|Freizeit=40,00;;Einkauf und Kino;\n"
    "1;12.01.1996;Umbuchung;200,00;;Sparbuch;Sparen;\n"
    "1;01.01.1996;Einnahme;2.500,00;E1;;Gehalt;0\r\n"
    "1;01.02.1996;Ausgabe;800,00;A2;Vermieter;Miete;1\n";

// Every name in the data directory with its bytes (a "~new" left behind shows).
std::map<std::string, std::vector<std::uint8_t>> Files(const testsupport::TempDataDir& dir) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const std::string& name : dir.Names()) {
    // A folder (one in the place of a "~new" file) counts by its name.
    if (std::filesystem::is_regular_file(dir.File(name)))
      files[name] = dir.ReadFile(name);
    else
      files[name];
  }
  return files;
}

class CliBookingsTest : public CliDataSetTest {
protected:
  void AddAccountsAndImport() {
    const auto added = Cli("01.01.1996", {"add-account", WriteInput("konten.json", kAccounts)});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(added.out, "1;Girokonto\n2;Sparbuch\n");
    const auto imported =
        Cli("15.01.1996", {"import-bookings", WriteInput("buchungen.csv", kBookings)});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_NE(imported.err.find("5 Buchungen eingelesen"), std::string::npos) << imported.err;
  }
};

TEST_F(CliBookingsTest, AccountsImportAndTwoRunsGiveTheExpectedBookingsAndBalances) {
  AddAccountsAndImport();
  const auto before = Cli("15.01.1996", {"balances"});
  ASSERT_EQ(before.exitCode, 0) << before.err;
  EXPECT_EQ(before.out,
            "KONTO;NAME;SALDO\n"
            "0;Konto 1;0,00\n"
            "1;Girokonto;3134,10\n"
            "2;Sparbuch;700,00\n"
            ";Summe;3834,10\n");

  // The standing order's first date falls due and is executed; the month after, its
  // repetition is created and executed.
  const auto february = Cli("02.02.1996", {"run-pending"});
  ASSERT_EQ(february.exitCode, 0) << february.err;
  EXPECT_EQ(february.out, "DATUM;KONTO;BETRAG;BUCHTEXT\n01.02.1996;1;-800,00;Miete\n");
  EXPECT_NE(february.err.find("Fällige Buchungen bis 16.02.1996: 0 erstellt"), std::string::npos)
      << february.err;
  const auto march = Cli("05.03.1996", {"run-pending", "--until", "31.03.1996"});
  ASSERT_EQ(march.exitCode, 0) << march.err;
  EXPECT_EQ(march.out, "DATUM;KONTO;BETRAG;BUCHTEXT\n01.03.1996;1;-800,00;Miete\n");

  const auto balances = Cli("05.03.1996", {"balances", "--date", "31.03.1996"});
  ASSERT_EQ(balances.exitCode, 0) << balances.err;
  EXPECT_EQ(balances.out,
            "KONTO;NAME;SALDO\n"
            "0;Konto 1;0,00\n"
            "1;Girokonto;1534,10\n"
            "2;Sparbuch;700,00\n"
            ";Summe;2234,10\n");
  const auto january = Cli("05.03.1996", {"balances", "--date", "11.01.1996"});
  EXPECT_NE(january.out.find("1;Girokonto;3334,10\n"), std::string::npos) << january.out;

  const auto exported = Cli("05.03.1996", {"export-bookings", "--account", "1"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  // In the account index order (KONTO, DATUM, INDEX): the opening balance, the salary
  // of the same day after it, the split with its parts, the paying side of the transfer,
  // the standing order and the instance the second run made of it.
  EXPECT_EQ(exported.out,
            "INDEX;KATNAME;EMPFNAME;KONTO;DATUM;KATEGORIE;KATRECID;EMPFAENGER;BETRAG;BETRAGTYPE;"
            "SOLLHABEN;PERIODE;ENDE;AKTION;BUCHTYPE;EMPFTYPE;FATHERINDEX;AUSGEFUEHRT;STEUER;"
            "TERMIN;BUCHTEXT;GEGENUEBER\n"
            "1;Korrekturbuchung;;1;01.01.1996;;;;1000,00;3;1000,00;0;;0;3;0;;1;0;0;;\n"
            "9;Gehalt;;1;01.01.1996;E1;9;;2500,00;1;3500,00;0;;0;0;1;;1;0;0;Gehalt;\n"
            "3;Lebensmittel;Supermarkt;1;05.01.1996;A1;1;1;-45,90;0;3454,10;0;;0;0;1;;1;0;0;"
            "Wocheneinkauf;\n"
            "4;Gesplittete Buchung;;1;10.01.1996;;;;-120,00;0;3334,10;0;;0;1;1;;1;0;0;"
            "Einkauf und Kino;\n"
            "5;Lebensmittel;;1;10.01.1996;A1;1;;-80,00;0;;0;;0;2;1;4;1;0;0;Das ist ein Splitter;\n"
            "6;Freizeit;;1;10.01.1996;A6;6;;-40,00;0;;0;;0;2;1;4;1;0;0;Das ist ein Splitter;\n"
            "7;Umbuchung;Sparbuch;1;12.01.1996;;;2;-200,00;2;3134,10;0;;0;0;0;;1;0;0;Sparen;8\n"
            "10;Miete;Vermieter;1;01.02.1996;A2;2;2;-800,00;0;2334,10;1;;0;0;1;;1;0;0;Miete;\n"
            "11;Miete;Vermieter;1;01.03.1996;A2;2;2;-800,00;0;1534,10;0;;0;0;1;;1;0;0;Miete;\n");
  const auto sparbuch = Cli("05.03.1996", {"export-bookings", "--account", "2", "--from",
                                           "02.01.1996", "--to", "31.01.1996"});
  EXPECT_EQ(sparbuch.out.substr(sparbuch.out.find('\n') + 1),
            "8;Umbuchung;;2;12.01.1996;;;;200,00;2;700,00;0;;0;0;0;;1;0;0;Sparen;7\n");

  const auto check = Cli("05.03.1996", {"check"});
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
  EXPECT_EQ(check.out, "");

  // A lost agenda planned anew: the standing order goes on after the instance the run
  // made, not again from its first date.
  const auto planned = Cli("05.03.1996", {"dump", "TRANS.DAT"});
  ASSERT_EQ(Cli("05.03.1996", {"write", "TRANS.DAT"},
                R"({"Type": 7078, "Limit": 20, "Delta": 5, "Items": [], "Duplicates": 0})")
                .exitCode,
            0);
  const auto plan = Cli("05.03.1996", {"plan"});
  ASSERT_EQ(plan.exitCode, 0) << plan.err;
  EXPECT_EQ(Cli("05.03.1996", {"dump", "TRANS.DAT"}).out, planned.out);
  EXPECT_NE(planned.out.find(R"({"Type": 7077, "Date": "01.04.1996", "Kind": 2, "Ref": 10})"),
            std::string::npos)
      << planned.out;

  // A damaged TRANS.DAT stops every other command with a pointer to plan; plan rebuilds it
  // to the same agenda and keeps the damaged bytes as TRANS.DAT~.
  const std::string damaged("\x4c\x1b\x00garbage", 10);
  m_dir.WriteFile("TRANS.DAT", damaged);
  const auto refused = Cli("05.03.1996", {"balances"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("TRANS.DAT kann nicht gelesen werden; \"kassiopa-cli plan\""),
            std::string::npos)
      << refused.err;
  const auto rebuilt = Cli("05.03.1996", {"plan"});
  ASSERT_EQ(rebuilt.exitCode, 0) << rebuilt.err;
  EXPECT_NE(rebuilt.err.find("bleibt als TRANS.DAT~ erhalten"), std::string::npos) << rebuilt.err;
  EXPECT_EQ(Cli("05.03.1996", {"dump", "TRANS.DAT"}).out, planned.out);
  const std::vector<std::uint8_t> kept = m_dir.ReadFile("TRANS.DAT~");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), damaged);

  // The export read into a fresh data set with the same accounts gives the same balances,
  // and the standing order goes on after the instance that came with it.
  const auto all = Cli("05.03.1996", {"export-bookings"});
  clitest::CliDataDir fresh;
  ASSERT_TRUE(fresh.Make());
  const auto added = fresh.Cli(
      "01.01.1996",
      {"add-account",
       fresh.WriteInput("k.json", R"([{"Kind": 2, "Name": "Girokonto", "BankName": "Sparkasse",
                                      "AccountNo": 12345, "BankCode": 37050198},
                                     {"Kind": 4, "Name": "Sparbuch", "BankName": "Sparkasse",
                                      "AccountNo": 777, "BankCode": 37050198}])")});
  ASSERT_EQ(added.exitCode, 0) << added.err;
  const auto reimported =
      fresh.Cli("05.03.1996", {"import-bookings", fresh.WriteInput("alle.csv", all.out)});
  ASSERT_EQ(reimported.exitCode, 0) << reimported.err;
  EXPECT_EQ(fresh.Cli("05.03.1996", {"balances", "--date", "31.03.1996"}).out, balances.out);
  EXPECT_EQ(fresh.Cli("05.03.1996", {"balances", "--date", "11.01.1996"}).out, january.out);
  const auto rerun = fresh.Cli("05.03.1996", {"run-pending", "--until", "31.03.1996"});
  EXPECT_EQ(rerun.out, "DATUM;KONTO;BETRAG;BUCHTEXT\n") << rerun.err;
  EXPECT_EQ(fresh.Cli("05.03.1996", {"check"}).exitCode, 0);
}

TEST_F(CliBookingsTest, AFileWithOneBadLineChangesNothingAndNamesLineAndColumn) {
  AddAccountsAndImport();
  const auto exportBefore = Cli("15.01.1996", {"export-bookings"});
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      // Line 3 of 5 fails after two stored lines made a recipient and a standing order.
      {"KONTO;DATUM;BETRAG;KATEGORIE;EMPFAENGER;PERIODE\n"
       "1;20.01.1996;10,00;A1;Neuer Laden;\n"
       "1;01.02.1996;50,00;A2;Vermieter;1\n"
       "1;21.01.1996;10,00;A1;;14\n"
       "1;22.01.1996;10,00;A1;;\n"
       "1;23.01.1996;10,00;A1;;\n",
       "Zeile 4, Spalte PERIODE"},
      {"KONTO;DATUM;BETRAG;KATEGORIE;EMPFAENGER\n"
       "1;20.01.1996;10,00;A1;Neuer Laden\n"
       "1;21.01.1996;10,00;A9;\n",
       "Zeile 3, Spalte KATEGORIE: die Kategorie \"A9\" gibt es nicht"},
      {"KONTO;DATUM;BETRAG;KATEGORIE\n"
       "1;20.01.1996;10,00;A1\n"
       "\n"
       "1;32.01.1996;10,00;A1\n",
       "Zeile 4, Spalte DATUM"},
      // Lines dated before the stored bookings, whose balances they would move.
      {"KONTO;DATUM;ART;BETRAG;KATEGORIE;EMPFAENGER\n"
       "1;02.01.1996;Ausgabe;10,00;A1;\n"
       "2;03.01.1996;Umbuchung;25,00;;Girokonto\n"
       "1;04.01.1996;Korrektur;999,00;;\n"
       "1;04.01.1996;Ausgabe;10,00;A9;\n",
       "Zeile 5, Spalte KATEGORIE"},
      {"KONTO;DATUM;BETRAG;KATEGORIE\n1;20.01.1996;12,5x;A1\n", "Zeile 2, Spalte BETRAG"},
      {"KONTO;DATUM;BETRAG;KATEGORIE\n1;20.01.1996;120,00;A1=80,00|A6=30,00\n",
       "Zeile 2, Spalte KATEGORIE"},
      {"KONTO;DATUM;BETRAG;KATEGORIE\nFestgeld;20.01.1996;1,00;A1\n",
       "Zeile 2, Spalte KONTO: das Konto \"Festgeld\" gibt es nicht"},
      // 2^32 + 1 wraps to account 1 when narrowed to int.
      {"KONTO;DATUM;BETRAG;KATEGORIE\n4294967297;20.01.1996;1,00;A1\n",
       "Zeile 2, Spalte KONTO: das Konto \"4294967297\" gibt es nicht"},
      {"KONTO;DATUM;ART;BETRAG;EMPFAENGER\n1;20.01.1996;Umbuchung;1,00;Girokonto\n",
       "Zeile 2, Spalte EMPFAENGER"},
      {"KONTO;DATUM;BETRAG;KATEGORIE;PERIODE\n1;20.01.1996;1,00;A1;13\n",
       "Zeile 2, Spalte PERIODE"},
      {"KONTO;DATUM;BETRAG;FARBE\n1;20.01.1996;1,00;rot\n", "Zeile 1: unbekannte Spalte \"FARBE\""},
      {"KONTO;BETRAG\n1;1,00\n", "Zeile 1: die Spalte DATUM fehlt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string input = WriteInput("fehler.csv", c.file);
    const auto filesBefore = Files(m_dir);
    const auto result = Cli("15.01.1996", {"import-bookings", input});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // A carriage return of a message box text would put the cursor back over "Zeile".
    EXPECT_EQ(result.err.find('\r'), std::string::npos) << result.err;
    EXPECT_EQ(Files(m_dir), filesBefore);
    EXPECT_EQ(Cli("15.01.1996", {"export-bookings"}).out, exportBefore.out);
  }
  // A TRANS.DAT that cannot be written (a folder in the place of its new file) fails the
  // whole file when it is saved, once, at the end, with the step's German text; no line
  // is to blame.
  std::filesystem::create_directory(m_dir.File("TRANS.DAT~new"));
  const std::string block = WriteInput("block.csv",
                                       "KONTO;DATUM;BETRAG;KATEGORIE\n"
                                       "1;20.01.1996;10,00;A1\n"
                                       "1;21.01.1996;10,00;A1\n");
  const auto filesBefore = Files(m_dir);
  const auto blocked = Cli("15.01.1996", {"import-bookings", block});
  EXPECT_EQ(blocked.exitCode, 2);
  EXPECT_EQ(blocked.err,
            "kassiopa-cli: Die Datei TRANS.DAT kann nicht geschrieben werden (Datei nicht zu "
            "öffnen). Die Änderungen wurden nicht gespeichert. Es wurde nichts eingelesen.\n");
  EXPECT_EQ(Files(m_dir), filesBefore);
  EXPECT_EQ(Cli("15.01.1996", {"export-bookings"}).out, exportBefore.out);
  std::filesystem::remove(m_dir.File("TRANS.DAT~new"));

  // The recipient the first line of the first file made is gone with it: a new import
  // (a spreadsheet's byte order mark and a blank line before its header) numbers it as
  // the third address, and the booking keeps the next INDEX.
  const auto again =
      Cli("15.01.1996", {"import-bookings", WriteInput("gut.csv",
                                                       "\xEF\xBB\xBF\r\n"
                                                       "KONTO;DATUM;BETRAG;KATEGORIE;"
                                                       "EMPFAENGER\n"
                                                       "1;20.01.1996;10,00;A1;Neuer Laden\n")});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  const auto line = Cli("15.01.1996", {"export-bookings", "--from", "20.01.1996"});
  EXPECT_NE(line.out.find("11;Lebensmittel;Neuer Laden;1;20.01.1996;A1;1;3;-10,00;0;;"),
            std::string::npos)
      << line.out;
}

// The generator's transfers carry no recipient name on either side; the paying side is
// the one that names its target account (EMPFAENGER), and only that side is read back.
TEST(CliExportImport, GeneratedTransfersAndSplitsGiveTheSameBalancesAfterTheRoundTrip) {
  const auto make = [](const testsupport::TempDataDir& dir, const char* bookings) {
    const testsupport::ProgramResult made = testsupport::RunProgram(
        clitest::kMakeDataSet,
        {dir.Path().string(), "--accounts", "2", "--years", "2", "--bookings", bookings,
         "--transfers", "40", "--splits", "20", "--seed", "7"},
        dir.Path());
    EXPECT_EQ(made.exitCode, 0) << made.err;
  };
  const auto cli = [](const testsupport::TempDataDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {"-C", dir.Path().string()});
    return testsupport::RunProgram(clitest::kCli, args, std::filesystem::temp_directory_path());
  };
  testsupport::TempDataDir generated;
  testsupport::TempDataDir fresh;
  make(generated, "60");
  make(fresh, "0");
  const auto exported = cli(generated, {"export-bookings"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  ASSERT_NE(exported.out.find(";Umbuchung;"), std::string::npos);
  fresh.WriteFile("alle.csv", exported.out);
  const auto imported = cli(fresh, {"import-bookings", fresh.File("alle.csv").string()});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  for (const char* date : {"30.06.2025", "31.12.2026"}) {
    SCOPED_TRACE(date);
    const auto before = cli(generated, {"balances", "--date", date});
    EXPECT_EQ(cli(fresh, {"balances", "--date", date}).out, before.out);
  }
  // Every record made again (the paying sides now carry their target's name).
  const auto lines = [](const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
  };
  EXPECT_EQ(lines(cli(fresh, {"export-bookings"}).out), lines(exported.out));
  EXPECT_EQ(cli(fresh, {"check"}).exitCode, 0);
}

// The balances are walked once for each account at the end of the file: a file read
// newest first or shuffled gives every booking the balance that date order gives it.
// Each line has a day of its own, so that only the numbers (INDEX and the references to
// it) depend on the order.
TEST(CliImportOrder, NewestFirstAndShuffledGiveTheBookingsOfDateOrder) {
  std::vector<std::string> lines;
  for (int i = 0; i < 84; ++i) {
    const int account = 1 + i % 2;
    const std::string date =
        std::to_string(2 + i % 27) + "." + std::to_string(1 + i / 27) + ".1996";
    std::string line = std::to_string(account) + ";" + date + ";";
    const std::string amount = std::to_string(3 + (i * 37) % 400) + "," + std::to_string(10 + i);
    if (i % 10 == 3) {
      line += "Einnahme;" + amount + ";E1;";
    } else if (i % 10 == 6) {
      line += "Umbuchung;" + amount + ";;" + std::to_string(3 - account);
    } else if (i % 10 == 8) {
      line += "Ausgabe;7,50;A1=5,00|A6=2,50;";
    } else if (i % 15 == 4) {
      line += "Korrektur;" + std::string(i % 2 == 0 ? "-" : "") + amount + ";;";
    } else {
      line += "Ausgabe;" + amount + ";A2;";
    }
    lines.push_back(line + "\n");
  }
  const std::string header = "KONTO;DATUM;ART;BETRAG;KATEGORIE;EMPFAENGER\n";
  const auto file = [&](const std::vector<std::string>& order) {
    std::string text = header;
    for (const std::string& line : order) text += line;
    return text;
  };
  std::vector<std::string> newest(lines.rbegin(), lines.rend());
  std::vector<std::string> shuffled = lines;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(1996));

  // The export without the numbers, line by line in order.
  const auto bookings = [](const std::string& exported) {
    std::vector<std::string> rows;
    std::size_t start = exported.find('\n') + 1;
    while (start < exported.size()) {
      const std::size_t end = exported.find('\n', start);
      std::vector<std::string> fields;
      std::size_t from = start;
      for (std::size_t semi = exported.find(';', from); semi < end;
           semi = exported.find(';', from)) {
        fields.push_back(exported.substr(from, semi - from));
        from = semi + 1;
      }
      fields.push_back(exported.substr(from, end - from));
      std::string row;
      for (std::size_t f = 0; f < fields.size(); ++f) {
        // INDEX, FATHERINDEX, GEGENUEBER
        if (f != 0 && f != 16 && f != 21) row += fields[f] + ";";
      }
      rows.push_back(row);
      start = end + 1;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  const auto import = [&](const std::string& text, std::string& balances) {
    clitest::CliDataDir data;
    EXPECT_TRUE(data.Make());
    const auto added =
        data.Cli("01.01.1996", {"add-account", data.WriteInput("konten.json", kAccounts)});
    EXPECT_EQ(added.exitCode, 0) << added.err;
    const auto imported =
        data.Cli("31.12.1996", {"import-bookings", data.WriteInput("buchungen.csv", text)});
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(data.Cli("31.12.1996", {"check"}).exitCode, 0);
    balances = data.Cli("31.12.1996", {"balances"}).out;
    return bookings(data.Cli("31.12.1996", {"export-bookings"}).out);
  };
  std::string dateBalances;
  const std::vector<std::string> dateOrder = import(file(lines), dateBalances);
  // The lines, the split parts, the receiving sides and the two opening balances.
  ASSERT_EQ(dateOrder.size(), 84u + 8 * 2 + 8 + 2);
  for (const std::vector<std::string>* order : {&newest, &shuffled}) {
    SCOPED_TRACE(order == &newest ? "newest first" : "shuffled");
    std::string balances;
    EXPECT_EQ(import(file(*order), balances), dateOrder);
    EXPECT_EQ(balances, dateBalances);
  }
}

TEST_F(CliBookingsTest, AWriterIsRefusedWhileTheProgramHoldsTheDataSetAndReadersGoOn) {
  AddAccountsAndImport();
  const auto exportBefore = Cli("15.01.1996", {"export-bookings"});
  const std::string file =
      WriteInput("mehr.csv", "KONTO;DATUM;BETRAG;KATEGORIE\n1;20.01.1996;1,00;A1\n");
  {
    std::string error;
    auto program = store::TDataSetWriter::Open(m_dir.Path(), "Kassiopa", &error);
    ASSERT_NE(program, nullptr) << error;
    for (const std::vector<std::string>& writer :
         {std::vector<std::string>{"import-bookings", file},
          {"run-pending"},
          {"plan"},
          {"add-account", WriteInput("konto.json", R"({"Name": "Kasse"})")}}) {
      SCOPED_TRACE(writer.front());
      const auto refused = Cli("15.01.1996", writer);
      EXPECT_EQ(refused.exitCode, 2);
      EXPECT_NE(refused.err.find("von einem anderen Programm bearbeitet: Kassiopa"),
                std::string::npos)
          << refused.err;
    }
    for (const char* reader : {"balances", "check", "export-bookings"}) {
      SCOPED_TRACE(reader);
      EXPECT_EQ(Cli("15.01.1996", {reader}).exitCode, 0);
    }
  }
  EXPECT_EQ(Cli("15.01.1996", {"export-bookings"}).out, exportBefore.out);
  EXPECT_EQ(Cli("15.01.1996", {"import-bookings", file}).exitCode, 0);
}

}  // namespace
