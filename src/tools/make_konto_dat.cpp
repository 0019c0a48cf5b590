// Writes the KONTO.DAT of the delivered data set into the folder given as the only
// argument: one cash account, number 0. Run at build time, so the repository holds no
// binary data file.

#include <filesystem>
#include <iostream>

#include "base/data_dir.h"
#include "base/stream_registry.h"
#include "store/account.h"
#include "store/account_collection.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Aufruf: kassiopa-make-konto VERZEICHNIS\n";
    return 1;
  }
  const std::filesystem::path directory = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  base::SetDataDirectory(directory);

  store::AccountCollection accounts;
  store::Account cash = store::NewAccount(store::AccountKind::Cash);
  cash.Name = "Bargeld";
  if (accounts.AddAccount(std::move(cash)) != 0 || !accounts.SaveAccounts()) {
    std::cerr << "kassiopa-make-konto: KONTO.DAT kann nicht geschrieben werden in "
              << directory.string() << '\n';
    return 2;
  }
  return 0;
}
