#pragma once

// VideotexConnection: what the Datex-J stand-in service does on one line, without the
// socket: the modem side (AT commands, "CONNECT", "+++" and hang-up), the access
// log-in with its checks, the RALO gateway page and a demo bank ("Bankzugang",
// "Kontozugang", "Überweisung" with a TAN check). Bytes go in through Receive; what the
// service answers collects in TakeOutput; every step it took is in the record.
//
// Keys: byte 19 ("*") starts a page call, byte 28 or 13 ("#") ends an input, byte 26
// (DCT) shows the page again. Texts of the record never hold a password, PIN or TAN.
//
// New pages (TAN lists, learned transfers) are new Page values and a case in Show and
// in Input.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace datexj {

struct DemoAccess {
  std::string connectionId = "000012345678";
  std::string coUserNo = "0001";
  std::string password = "geheim";
};

struct DemoBank {
  std::string accountNo = "1234567";
  std::string pin = "12345";
  std::int64_t balanceCents = 123456;
  std::set<std::string> tans = {"100001", "100002", "100003", "100004", "100005"};
};

class VideotexConnection {
public:
  struct Options {
    bool answersDial = true;  // false: the dial is never answered (no CONNECT, no error)
    bool modem = true;        // false: the line is connected from the start
  };

  explicit VideotexConnection(Options options);
  VideotexConnection() : VideotexConnection(Options{}) {}

  // Bytes from the terminal.
  void Receive(std::string_view bytes);
  // Called when the terminal sent no AT command in its first moments: the line counts as
  // connected without a modem (the terminal was started without the modem dialogue).
  void ConnectDirect();
  std::string TakeOutput();
  bool Closed() const { return m_closed; }
  bool Online() const { return m_online; }
  const std::vector<std::string>& Record() const { return m_record; }

  DemoAccess access;
  DemoBank bank;

private:
  enum class Page : std::uint8_t {
    kLogin,
    kPassword,
    kGateway,
    kBankAccount,
    kBankPin,
    kAccount,
    kTransferName,
    kTransferBankCode,
    kTransferAccount,
    kTransferAmount,
    kTransferTan,
    kTransferDone,
    kNotFound,
  };

  void ModemByte(char c);
  void ModemCommand(const std::string& line);
  void Connect();
  void OnlineByte(char c);
  void Input(const std::string& field);
  void PageCall(const std::string& name);
  void Show(Page page, std::string_view status = {});
  void Note(std::string text);
  void Hangup();

  Options m_options;
  std::string m_output;
  std::vector<std::string> m_record;
  std::string m_line;   // modem command line being typed
  std::string m_field;  // online input up to its end
  bool m_online = false;
  bool m_closed = false;
  bool m_inPageCall = false;
  int m_plus = 0;  // "+++" escape counter
  Page m_page = Page::kLogin;
  int m_loginFailures = 0;
  bool m_guest = false;
  std::string m_identification;
  std::string m_transferName, m_transferBankCode, m_transferAccount;
  std::int64_t m_transferCents = 0;
};

}  // namespace datexj
