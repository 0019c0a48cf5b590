// Writes the user file "Kassiopa.grp" of the delivered data set:
//
//   kassiopa_user_file_generator KONTO_DIR OUT_DIR
//
// The record holds the first-start credentials of the credential settings (so the first
// login asks the user for his own), the accounts of KONTO_DIR/KONTO.DAT in the account
// list, a lead time of 14 days and empty owner fields (the installer fills them). Run at
// build time, so the repository holds no binary data file.

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "base/data_dir.h"
#include "base/stream_registry.h"
#include "safety/credential_settings.h"
#include "safety/stored_credential.h"
#include "safety/user_file.h"
#include "safety/user_record.h"
#include "store/account.h"
#include "store/account_collection.h"

namespace {

constexpr int kDeliveredLeadDays = 14;

int Fail(const std::string& what) {
  std::cerr << "kassiopa_user_file_generator: " << what << '\n';
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Aufruf: kassiopa_user_file_generator KONTO-VERZEICHNIS ZIELVERZEICHNIS\n";
    return 1;
  }
  const std::filesystem::path kontoDir = argv[1];
  const std::filesystem::path outDir = argv[2];

  store::RegisterAccountTypes(base::StreamRegistry());
  base::SetDataDirectory(kontoDir);
  store::AccountCollection accounts;
  if (!accounts.LoadAccounts())
    return Fail("KONTO.DAT fehlt oder ist beschädigt in " + kontoDir.string());

  safety::UserRecord record;
  record.LeadDays = kDeliveredLeadDays;
  for (int number = 0; number < accounts.Count(); ++number) {
    const store::Account* account = accounts.At(number);
    if (account == nullptr || account->IsDeleted()) continue;
    if (record.AccountCount >= safety::kMaxAccountListEntries) break;
    safety::AccountListEntry& entry = record.AccountList[record.AccountCount];
    entry.Name = account->Name;
    entry.Number = number;
    entry.Colour = static_cast<std::uint8_t>(1 + record.AccountCount % 15);
    entry.Secret = account->Kind == store::AccountKind::Secret;
    ++record.AccountCount;
  }

  const safety::CredentialSettings& settings = safety::Credentials();
  const std::optional<std::string> name = safety::MakeLoginStoredForm(settings.firstStartName);
  const std::optional<std::string> password =
      safety::MakeLoginStoredForm(settings.firstStartPassword);
  if (!name || !password) return Fail("die Digests können nicht gebildet werden");
  record.LoginName = *name;
  record.LoginPassword = *password;

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  base::SetDataDirectory(outDir);
  if (safety::SaveUserFile(record) != base::StreamStatus::kOk) {
    return Fail("Kassiopa.grp kann nicht geschrieben werden in " + outDir.string());
  }
  return 0;
}
