#include "recipients/recipient_store.h"

#include "base/beep.h"
#include "platform/message_boxes.h"
#include "platform/responder.h"
#include "recipients/recipient_sources.h"
#include "store/account_collection.h"
#include "store/adr_record.h"
#include "store/data_set_transaction.h"
#include "store/db_table.h"
#include "store/iban_file.h"

namespace recipients {
namespace {

// One Acquire / Release bracket of ADR; false when there is no table.
class AdrAccess {
public:
  AdrAccess() : m_table(CurrentRecipientSources().adr) {
    if (m_table != nullptr && !m_table->Acquire()) m_table = nullptr;
  }
  ~AdrAccess() {
    if (m_table != nullptr) m_table->Release();
  }
  AdrAccess(const AdrAccess&) = delete;
  AdrAccess& operator=(const AdrAccess&) = delete;
  store::TDbTable* operator->() const { return m_table; }
  explicit operator bool() const { return m_table != nullptr; }

private:
  store::TDbTable* m_table;
};

RecipientEntry FromRecord(const store::TAdrRecord& r) {
  RecipientEntry e;
  e.Key = r.IDX;
  e.IsRecipient = true;
  e.ShortName = r.BEZEICHNER;
  e.BankName = r.BANKNAME;
  e.BankCode = r.BLZ;
  e.AccountNumber = r.KONTONR;
  e.Name = r.NAME;
  e.Street = r.STRASSE;
  e.City = r.ORT;
  e.Phone = r.TELEFON;
  e.Info = r.INFO;
  return e;
}

void ToRecord(const RecipientEntry& e, store::TAdrRecord& r) {
  r.BEZEICHNER = e.ShortName;
  r.BANKNAME = e.BankName;
  r.BLZ = e.BankCode;
  r.KONTONR = e.AccountNumber;
  r.NAME = e.Name;
  r.STRASSE = e.Street;
  r.ORT = e.City;
  r.TELEFON = e.Phone;
  r.INFO = e.Info;
}

// The recipient's entry of IBAN.DAT, inside the step of its ADR change.
bool StoreSideEntry(std::int32_t key, const RecipientEntry& e) {
  return store::StoreIbanSideEntry(store::IbanOwner::kRecipient, key, {e.Iban, e.Bic});
}

}  // namespace

void ShowRecipientError(const char* text, platform::WindowHandle owner) {
  base::Beep();
  platform::ShowMessageBox(text, platform::kProgramTitle, platform::BoxIcon::Exclamation,
                           platform::BoxButtons::Ok, owner);
}

std::optional<RecipientEntry> ReadRecipient(std::int32_t key) {
  AdrAccess adr;
  store::TAdrRecord record;
  if (!adr || !adr->ReadByKey(key, record)) return std::nullopt;
  return FromRecord(record);
}

std::optional<RecipientEntry> ReadOwnAccount(std::int32_t number) {
  store::AccountCollection* accounts = CurrentRecipientSources().accounts;
  if (accounts == nullptr || number < 0 || number >= accounts->Count()) return std::nullopt;
  const store::Account* account = accounts->ItemAt(number);
  if (account == nullptr || account->IsDeleted()) return std::nullopt;
  RecipientEntry e;
  e.Key = number;
  e.IsRecipient = false;
  e.ShortName = account->Name;
  e.BankName = account->BankName;
  e.BankCode = account->BankCode;
  e.AccountNumber = account->AccountNo;
  return e;
}

bool UpdateRecipient(const RecipientEntry& entry) {
  store::TDataSetTransaction step;
  {
    AdrAccess adr;
    store::TAdrRecord record;
    if (!adr || !adr->ReadByKey(entry.Key, record)) return false;
    ToRecord(entry, record);
    if (!adr->Update(record)) return false;
  }
  return StoreSideEntry(entry.Key, entry) && step.Commit();
}

bool DeleteRecipient(std::int32_t key) {
  store::TDataSetTransaction step;
  {
    AdrAccess adr;
    if (!adr || !adr->DeleteByKey(key)) return false;
  }
  return StoreSideEntry(key, RecipientEntry()) && step.Commit();
}

void ReadForeignBankConnection(RecipientEntry& entry) {
  entry.Iban.clear();
  entry.Bic.clear();
  if (!entry.IsRecipient) return;
  store::TIbanDirectory directory;
  if (!store::LoadIbanDirectory(directory)) return;
  if (const store::IbanSideEntry* side = directory.Find(store::IbanOwner::kRecipient, entry.Key)) {
    entry.Iban = side->iban;
    entry.Bic = side->bic;
  }
}

bool GetRecipient(std::int32_t key, bool isRecipient, RecipientEntry& entry) {
  std::optional<RecipientEntry> found = isRecipient ? ReadRecipient(key) : ReadOwnAccount(key);
  if (!found) {
    ShowRecipientError(kAddressUnreadable);
    return false;
  }
  entry = *found;
  ReadForeignBankConnection(entry);
  return true;
}

std::int32_t StoreNewRecipient(const RecipientEntry& entry) {
  std::int32_t key = 0;
  {
    store::TDataSetTransaction step;
    {
      AdrAccess adr;
      if (adr) {
        store::TAdrRecord record;
        ToRecord(entry, record);
        key = adr->AppendWithNewKey(record);
      }
    }
    if (key != 0 && !(StoreSideEntry(key, entry) && step.Commit())) key = 0;
  }
  if (key == 0) ShowRecipientError(kEntryUnwritable);
  return key;
}

}  // namespace recipients
