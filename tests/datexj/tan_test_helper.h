#pragma once

// Small helpers of the TAN tests: accounts with an identity, TAN files from a content
// or from the golden hex lines.

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/empty_values.h"
#include "datexj/tan_file.h"
#include "store/account.h"
#include "support/temp_data_dir.h"

namespace tantest {

inline store::Account AccountWith(double accountNo, double bankCode) {
  store::Account a = store::NewAccount(store::AccountKind::Current);
  a.Number = 1;
  a.Name = "Girokonto";
  a.BankName = "Stadtsparkasse";
  a.AccountNo = accountNo;
  a.BankCode = bankCode;
  a.DatexJ = true;
  return a;
}

inline store::Account Giro4711() {
  return AccountWith(4711, 10020030);
}

inline datexj::TanFileContent ContentOf(const store::Account& account,
                                        std::vector<std::string> tans) {
  datexj::TanFileContent content;
  content.accountText = datexj::AccountText(account);
  content.bankCodeText = datexj::BankCodeText(account);
  content.tans = std::move(tans);
  return content;
}

// Writes KTO_TAN/KONTOTAN.<nnn> of the test's data directory.
inline void PutTanFile(const testsupport::TempDataDir& dir, int number,
                       const std::vector<std::uint8_t>& bytes) {
  ::mkdir(dir.File("KTO_TAN").c_str(), 0700);
  char name[32];
  std::snprintf(name, sizeof name, "KTO_TAN/KONTOTAN.%03d", number);
  dir.WriteFile(name, bytes);
}

inline std::string TanFileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "KTO_TAN/KONTOTAN.%03d", number);
  return name;
}

// The bytes of tests/data/datexj/<name>: "label: XX XX ..." lines.
inline std::vector<std::uint8_t> GoldenHexBytes(const std::string& name) {
  std::ifstream in(std::string(KASSIOPA_TEST_DATA) + "/datexj/" + name);
  std::vector<std::uint8_t> bytes;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line.substr(line.find(':') + 1));
    for (std::string hex; fields >> hex;) {
      bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex, nullptr, 16)));
    }
  }
  return bytes;
}

}  // namespace tantest
