#include "datexj/service/videotex_connection.h"

#include <cctype>

#include "datexj/terminal/cept_writer.h"

namespace datexj {
namespace {

constexpr char kIni = '\x13';
constexpr char kTer = '\x1C';
constexpr char kDct = '\x1A';
constexpr std::size_t kMaxField = 64;

bool Digits(const std::string& s) {
  if (s.empty()) return false;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string Amount(std::int64_t cents) {
  const bool negative = cents < 0;
  if (negative) cents = -cents;
  std::string whole = std::to_string(cents / 100);
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) {
    whole.insert(static_cast<std::size_t>(at), ".");
  }
  const std::int64_t rest = cents % 100;
  return (negative ? "-" : "") + whole + "," + (rest < 10 ? "0" : "") + std::to_string(rest) +
         " DM";
}

// "12,50" or "12" -> cents; -1 when it is no amount.
std::int64_t ParseAmount(const std::string& text) {
  std::int64_t whole = 0;
  std::size_t at = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    whole = whole * 10 + (text[at] - '0');
    if (whole > 1000000) return -1;
  }
  if (at == 0) return -1;
  std::int64_t cents = 0;
  if (at < text.size()) {
    if ((text[at] != ',' && text[at] != '.') || text.size() - at != 3) return -1;
    if (!std::isdigit(static_cast<unsigned char>(text[at + 1])) ||
        !std::isdigit(static_cast<unsigned char>(text[at + 2]))) {
      return -1;
    }
    cents = (text[at + 1] - '0') * 10 + (text[at + 2] - '0');
  }
  return whole * 100 + cents;
}

void Title(CeptWriter& w, std::string_view title) {
  w.Clear().Cursor(false).At(1, 1).Colour(4).Background().Colour(7).DoubleHeight().Text(title);
}

}  // namespace

VideotexConnection::VideotexConnection(Options options) : m_options(options) {
  if (!m_options.modem) Connect();
}

void VideotexConnection::Note(std::string text) {
  m_record.push_back(std::move(text));
}

std::string VideotexConnection::TakeOutput() {
  std::string out;
  out.swap(m_output);
  return out;
}

void VideotexConnection::ConnectDirect() {
  if (!m_online && !m_closed) {
    Note("DIRECT");
    Connect();
  }
}

void VideotexConnection::Receive(std::string_view bytes) {
  for (const char c : bytes) {
    if (m_closed) return;
    if (m_online) {
      OnlineByte(c);
    } else {
      ModemByte(c);
    }
  }
}

void VideotexConnection::ModemByte(char c) {
  if (c == '\r' || c == '\n') {
    const std::string line = m_line;
    m_line.clear();
    if (!line.empty()) ModemCommand(line);
    return;
  }
  if (m_line.size() < 128) m_line += c;
}

void VideotexConnection::ModemCommand(const std::string& line) {
  std::string upper;
  for (const char c : line) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Note("AT " + line);
  if (upper.rfind("AT", 0) != 0) {
    m_output += "ERROR\r\n";
    return;
  }
  const std::size_t dial = upper.find('D', 2);
  if (dial != std::string::npos && upper.find("&", 2) == std::string::npos) {
    if (!m_options.answersDial) return;  // the line rings and rings
    std::string number;
    for (std::size_t i = dial + 1; i < upper.size(); ++i) {
      if (std::isdigit(static_cast<unsigned char>(upper[i]))) number += upper[i];
    }
    if (number.empty()) {
      m_output += "NO DIALTONE\r\n";
      return;
    }
    Note("DIAL " + number);
    m_output += "CONNECT 2400\r\n";
    Connect();
    return;
  }
  if (upper.rfind("ATH", 0) == 0) {
    m_output += "OK\r\n";
    Hangup();
    return;
  }
  m_output += "OK\r\n";
}

void VideotexConnection::Connect() {
  m_online = true;
  Show(Page::kLogin);
}

void VideotexConnection::Hangup() {
  Note("HANGUP");
  m_closed = true;
}

void VideotexConnection::OnlineByte(char c) {
  if (c == '+') {
    if (++m_plus == 3) {
      // Back to the modem's command mode; the line stays until ATH.
      m_online = false;
      m_plus = 0;
      m_output += "OK\r\n";
    }
    return;
  }
  if (m_plus > 0) {
    m_field.append(static_cast<std::size_t>(m_plus), '+');
    m_plus = 0;
  }
  if (c == kIni) {
    m_inPageCall = true;
    m_field.clear();
    return;
  }
  if (c == kTer || c == '\r') {
    const std::string field = m_field;
    m_field.clear();
    if (m_inPageCall) {
      m_inPageCall = false;
      PageCall(field);
    } else {
      Input(field);
    }
    return;
  }
  if (c == kDct) {
    Show(m_page);
    return;
  }
  if (c == '\x08') {
    if (!m_field.empty()) m_field.pop_back();
    return;
  }
  if (static_cast<unsigned char>(c) < 0x20) return;
  if (m_field.size() < kMaxField) m_field += c;
}

void VideotexConnection::PageCall(const std::string& name) {
  Note("PAGE *" + name + "#");
  if (m_page == Page::kLogin || m_page == Page::kPassword) {
    Show(m_page, "Bitte erst anmelden.");
    return;
  }
  if (name == "ralo" || name.empty()) {
    Show(Page::kGateway);
  } else if (name == "1000" || name == "bank") {
    Show(m_guest ? Page::kGateway : Page::kBankAccount,
         m_guest ? "Kein Bankzugang mit dem Gastzugang." : "");
  } else {
    Show(Page::kNotFound);
  }
}

void VideotexConnection::Input(const std::string& field) {
  const bool secret =
      m_page == Page::kPassword || m_page == Page::kBankPin || m_page == Page::kTransferTan;
  Note("INPUT " + (secret ? std::string(field.size(), '*') : field) + "#");
  switch (m_page) {
    case Page::kLogin: {
      m_identification = field;
      if (field.empty()) {
        m_guest = true;
        Note("LOGIN guest");
        Show(Page::kGateway, "Gastzugang");
        return;
      }
      Show(Page::kPassword);
      return;
    }
    case Page::kPassword: {
      const std::string& id = m_identification;
      const bool shapeOk = Digits(id) && (id.size() == 16 || id.size() == 26);
      const bool ok = shapeOk && id.substr(0, 12) == access.connectionId &&
                      id.substr(id.size() - 4) == access.coUserNo && field == access.password;
      Note("LOGIN " + std::string(ok ? "ok" : "fail") + " id=" + id +
           (id.size() == 26 ? " mobile" : "") + " password=" + std::to_string(field.size()) +
           "chars");
      if (ok) {
        m_guest = false;
        Show(Page::kGateway, "Anmeldung erfolgreich");
        return;
      }
      if (++m_loginFailures >= 3) {
        CeptWriter w;
        w.Status("Zugang gesperrt. Verbindung wird beendet.");
        m_output += w.Bytes();
        Hangup();
        return;
      }
      Show(Page::kLogin, shapeOk ? "Anmeldung abgelehnt." : "Kennung ungültig.");
      return;
    }
    case Page::kGateway:
      if (field == "1") {
        PageCall("1000");
      } else {
        Show(Page::kGateway, "Bitte 1 wählen.");
      }
      return;
    case Page::kBankAccount:
      if (field != bank.accountNo) {
        Note("BANK account=" + field + " unknown");
        Show(Page::kBankAccount, "Konto unbekannt.");
        return;
      }
      Show(Page::kBankPin);
      return;
    case Page::kBankPin: {
      const bool ok = field == bank.pin;
      Note("BANK pin " + std::string(ok ? "ok" : "fail"));
      Show(ok ? Page::kAccount : Page::kBankAccount, ok ? "" : "PIN falsch.");
      return;
    }
    case Page::kAccount:
      if (field == "1") {
        Show(Page::kTransferName);
      } else if (field == "9") {
        Show(Page::kGateway, "Abgemeldet.");
      } else {
        Show(Page::kAccount);
      }
      return;
    case Page::kTransferName:
      if (field.empty()) return Show(m_page, "Empfänger fehlt.");
      m_transferName = field;
      return Show(Page::kTransferBankCode);
    case Page::kTransferBankCode:
      if (!Digits(field) || field.size() != 8) return Show(m_page, "Bankleitzahl: acht Ziffern.");
      m_transferBankCode = field;
      return Show(Page::kTransferAccount);
    case Page::kTransferAccount:
      if (!Digits(field) || field.size() > 10) return Show(m_page, "Kontonummer ungültig.");
      m_transferAccount = field;
      return Show(Page::kTransferAmount);
    case Page::kTransferAmount: {
      const std::int64_t cents = ParseAmount(field);
      if (cents <= 0) return Show(m_page, "Betrag ungültig.");
      m_transferCents = cents;
      return Show(Page::kTransferTan);
    }
    case Page::kTransferTan: {
      const auto tan = bank.tans.find(field);
      const bool ok = tan != bank.tans.end();
      Note("TRANSFER to=" + m_transferName + " blz=" + m_transferBankCode +
           " account=" + m_transferAccount + " amount=" + std::to_string(m_transferCents) +
           " tan=" + (ok ? "ok" : "bad"));
      if (!ok) return Show(Page::kTransferTan, "TAN ungültig.");
      bank.tans.erase(tan);
      bank.balanceCents -= m_transferCents;
      return Show(Page::kTransferDone);
    }
    case Page::kTransferDone:
    case Page::kNotFound:
      return Show(Page::kAccount);
  }
}

void VideotexConnection::Show(Page page, std::string_view status) {
  m_page = page;
  CeptWriter w;
  switch (page) {
    case Page::kLogin:
      Title(w, "Datex-J  Anmeldung");
      w.At(5, 1).Text("Anschlußkennung, ggf. Teilnehmernummer");
      w.At(6, 1).Text("und Mitbenutzernummer, dann #:");
      w.At(8, 1).Text("(nur # für den Gastzugang)");
      w.At(10, 1).Cursor(true);
      break;
    case Page::kPassword:
      Title(w, "Datex-J  Anmeldung");
      w.At(5, 1).Text("Persönliches Kennwort, dann #:");
      w.At(7, 1).Cursor(true);
      break;
    case Page::kGateway:
      Title(w, "RALO Bankzugang");
      w.At(4, 1).Text("Willkommen im Datex-J Dienst.");
      w.At(7, 1).Colour(3).Text("1").Colour(7).Text("Demo-Bank: Bankzugang");
      w.At(20, 1).Text("Seitenwahl mit *Seite#");
      w.At(23, 1).Text("RALO Bankzugang                   *1000#");
      break;
    case Page::kBankAccount:
      Title(w, "Demo-Bank  Bankzugang");
      w.At(5, 1).Text("Kontonummer, dann #:");
      w.At(7, 1).Cursor(true);
      break;
    case Page::kBankPin:
      Title(w, "Demo-Bank  Bankzugang");
      w.At(5, 1).Text("PIN, dann #:");
      w.At(7, 1).Cursor(true);
      break;
    case Page::kAccount:
      Title(w, "Demo-Bank  Kontozugang");
      w.At(4, 1).Text("Konto " + bank.accountNo);
      w.At(6, 1).Text("Kontostand:").At(6, 20).Text(Amount(bank.balanceCents));
      w.At(10, 1).Colour(3).Text("1").Colour(7).Text("Überweisung");
      w.At(11, 1).Colour(3).Text("9").Colour(7).Text("Abmelden");
      break;
    case Page::kTransferName:
      Title(w, "Demo-Bank  Überweisung");
      w.At(5, 1).Text("Empfänger, dann #:");
      break;
    case Page::kTransferBankCode:
      Title(w, "Demo-Bank  Überweisung");
      w.At(4, 1).Text("Empfänger: " + m_transferName);
      w.At(6, 1).Text("Bankleitzahl, dann #:");
      break;
    case Page::kTransferAccount:
      Title(w, "Demo-Bank  Überweisung");
      w.At(4, 1).Text("Empfänger: " + m_transferName);
      w.At(5, 1).Text("BLZ: " + m_transferBankCode);
      w.At(7, 1).Text("Kontonummer, dann #:");
      break;
    case Page::kTransferAmount:
      Title(w, "Demo-Bank  Überweisung");
      w.At(4, 1).Text("Empfänger: " + m_transferName);
      w.At(5, 1).Text("BLZ: " + m_transferBankCode + "  Konto: " + m_transferAccount);
      w.At(7, 1).Text("Betrag in DM, dann #:");
      break;
    case Page::kTransferTan:
      Title(w, "Demo-Bank  Überweisung");
      w.At(4, 1).Text("Empfänger: " + m_transferName);
      w.At(5, 1).Text("BLZ: " + m_transferBankCode + "  Konto: " + m_transferAccount);
      w.At(6, 1).Text("Betrag: " + Amount(m_transferCents));
      w.At(8, 1).Text("TAN, dann #:");
      break;
    case Page::kTransferDone:
      Title(w, "Demo-Bank  Überweisung");
      w.At(5, 1).Colour(2).Text("Überweisung ausgeführt.");
      w.At(7, 1).Text("Neuer Kontostand: " + Amount(bank.balanceCents));
      w.At(10, 1).Text("Weiter mit #");
      break;
    case Page::kNotFound:
      Title(w, "Datex-J");
      w.At(5, 1).Text("Diese Seite gibt es nicht.");
      w.At(7, 1).Text("Weiter mit #");
      break;
  }
  w.Status(status);
  m_output += w.Bytes();
}

}  // namespace datexj
