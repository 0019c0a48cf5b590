#include "datexj/service/videotex_connection.h"

#include <gtest/gtest.h>

#include <random>

#include "datexj/terminal/cept_decoder.h"

namespace datexj {
namespace {

// The service's answers as the terminal shows them.
struct Line {
  VideotexConnection service;
  CeptDecoder page;
  std::string modemText;
  void Send(std::string_view bytes) {
    const bool wasOnline = service.Online();
    service.Receive(bytes);
    const std::string out = service.TakeOutput();
    if (wasOnline || service.Online()) {
      page.Feed(out);
    } else {
      modemText += out;
    }
  }
  std::string Row(int row) {
    std::string text = page.Page().RowText(row, 1, 40);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  bool Recorded(const std::string& line) const {
    for (const std::string& r : service.Record()) {
      if (r == line) return true;
    }
    return false;
  }
};

TEST(VideotexConnection, ModemDialogueAndLogIn) {
  Line line;
  line.Send("ATZ\r");
  line.Send("AT&F E0\r");
  EXPECT_EQ(line.modemText, "OK\r\nOK\r\n");
  line.service.Receive("ATDT01910\r");
  const std::string answer = line.service.TakeOutput();
  ASSERT_EQ(answer.rfind("CONNECT 2400\r\n", 0), 0u);
  line.page.Feed(answer.substr(14));
  EXPECT_EQ(line.Row(1), "    Datex-J  Anmeldung");
  EXPECT_TRUE(line.Recorded("DIAL 01910"));
  line.Send(
      "0000123456780001\x1C"
      "geheim\x1C");
  EXPECT_EQ(line.Row(1), "    RALO Bankzugang");
  EXPECT_EQ(line.Row(24), "Anmeldung erfolgreich");
  EXPECT_TRUE(line.Recorded("LOGIN ok id=0000123456780001 password=6chars"));
  for (const std::string& r : line.service.Record()) EXPECT_EQ(r.find("geheim"), std::string::npos);
}

TEST(VideotexConnection, LogInChecks) {
  struct Case {
    const char* name;
    std::string keys;
    std::string title;
    std::string status;
  } cases[] = {
      {"guest", "\x1C", "    RALO Bankzugang", "Gastzugang"},
      {"wrong password",
       "0000123456780001\x1C"
       "falsch\x1C",
       "    Datex-J  Anmeldung", "Anmeldung abgelehnt."},
      {"too few digits", "00001234\x1Cgeheim\x1C", "    Datex-J  Anmeldung", "Kennung ungültig."},
      {"mobile with subscriber number", "00001234567812345678900001\rgeheim\r",
       "    RALO Bankzugang", "Anmeldung erfolgreich"},
      {"page call before log-in", "\x13ralo\x1C", "    Datex-J  Anmeldung", "Bitte erst anmelden."},
  };
  for (const Case& c : cases) {
    Line line;
    line.service.ConnectDirect();
    line.page.Feed(line.service.TakeOutput());
    line.Send(c.keys);
    EXPECT_EQ(line.Row(1), c.title) << c.name;
    EXPECT_EQ(line.Row(24), c.status) << c.name;
  }
  // Three failures end the line.
  Line line;
  line.service.ConnectDirect();
  for (int i = 0; i < 3; ++i) line.Send("0000123456780001\x1Cx\x1C");
  EXPECT_TRUE(line.service.Closed());
}

TEST(VideotexConnection, BankTransferWithTan) {
  Line line;
  line.service.ConnectDirect();
  line.page.Feed(line.service.TakeOutput());
  line.Send(
      "0000123456780001\x1Cgeheim\x1C\x13"
      "1000\x1C");
  EXPECT_EQ(line.Row(1), "    Demo-Bank  Bankzugang");
  line.Send("1234567\r12345\r");
  EXPECT_EQ(line.Row(1), "    Demo-Bank  Kontozugang");
  EXPECT_EQ(line.Row(6), "Kontostand:        1.234,56 DM");
  line.Send("1\rMeier\r20050000\r4711\r34,50\r999999\r");
  EXPECT_EQ(line.Row(24), "TAN ungültig.");
  EXPECT_TRUE(line.Recorded("TRANSFER to=Meier blz=20050000 account=4711 amount=3450 tan=bad"));
  line.Send("100002\r");
  EXPECT_EQ(line.Row(1), "    Demo-Bank  Überweisung");
  EXPECT_EQ(line.Row(5), " Überweisung ausgeführt.");
  EXPECT_EQ(line.Row(7), "Neuer Kontostand: 1.200,06 DM");
  // The TAN is used up.
  line.Send("\r1\rMeier\r20050000\r4711\r1\r100002\r");
  EXPECT_EQ(line.Row(24), "TAN ungültig.");
  // Bad fields are asked again.
  line.Send(
      "\x13"
      "1000\r1234567\r12345\r1\rX\r123\r");
  EXPECT_EQ(line.Row(24), "Bankleitzahl: acht Ziffern.");
  for (const std::string& r : line.service.Record()) {
    EXPECT_EQ(r.find("100002"), std::string::npos) << r;
    EXPECT_EQ(r.find("12345#"), std::string::npos) << r;
  }
}

TEST(VideotexConnection, HangUpThroughTheEscape) {
  Line line;
  line.Send("ATDT0191\r");
  line.Send("+++");
  EXPECT_FALSE(line.service.Online());
  line.Send("ATH0\r");
  EXPECT_TRUE(line.service.Closed());
}

TEST(VideotexConnection, UnansweredDial) {
  VideotexConnection::Options options;
  options.answersDial = false;
  VideotexConnection service(options);
  service.Receive("ATZ\rATDT01910\r");
  EXPECT_EQ(service.TakeOutput(), "OK\r\n");
  EXPECT_FALSE(service.Online());
}

TEST(VideotexConnection, RandomInputNeitherCrashesNorGrowsWithoutBound) {
  std::mt19937 random(31);
  for (int round = 0; round < 200; ++round) {
    VideotexConnection service;
    if (round % 2 == 0) service.ConnectDirect();
    std::string input(4096, '\0');
    for (char& c : input) {
      // Mostly keys the service knows, some of every other byte.
      const char keys[] = {'\x13', '\x1C', '\r', '\x1A', '1', '0', '#', '+', 'A', 'T', 'D'};
      c = random() % 4 == 0 ? static_cast<char>(random()) : keys[random() % sizeof keys];
    }
    service.Receive(input);
    EXPECT_LT(service.TakeOutput().size(), 4u << 20);
    EXPECT_LT(service.Record().size(), 5000u);
  }
}

}  // namespace
}  // namespace datexj
