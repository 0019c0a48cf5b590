// "UWLTEST.DAT", the test transfer of the Datex-J learning mode: one transfer record of
// 1340 bytes (datexj/transfer_record.h).
//
// JSON form: {"SenderName": ..., "RecipientName": ..., "SenderBank": ..., "RecipientBank":
// ..., "SenderBankCode": n, "SenderAccount": n, "RecipientBankCode": n,
// "RecipientAccount": n, "Amount": n, "Purpose": ..., "Account": n, "Extra1": n,
// "Extra2": n}. The bytes behind each text are written as zeros.

#include <cmath>
#include <string>

#include "base/cp1252.h"
#include "datexj/transfer_record.h"
#include "tools/cli_kind.h"

namespace tools {
namespace {

struct TextField {
  const char* name;
  std::string datexj::TransferRecord::*field;
};
struct NumberField {
  const char* name;
  double datexj::TransferRecord::*field;
};

constexpr TextField kTexts[] = {
    {"SenderName", &datexj::TransferRecord::senderName},
    {"RecipientName", &datexj::TransferRecord::recipientName},
    {"SenderBank", &datexj::TransferRecord::senderBank},
    {"RecipientBank", &datexj::TransferRecord::recipientBank},
    {"Purpose", &datexj::TransferRecord::purpose},
};
constexpr NumberField kNumbers[] = {
    {"SenderBankCode", &datexj::TransferRecord::senderBankCode},
    {"SenderAccount", &datexj::TransferRecord::senderAccount},
    {"RecipientBankCode", &datexj::TransferRecord::recipientBankCode},
    {"RecipientAccount", &datexj::TransferRecord::recipientAccount},
    {"Amount", &datexj::TransferRecord::amount},
    {"Extra1", &datexj::TransferRecord::extra1},
    {"Extra2", &datexj::TransferRecord::extra2},
};

std::optional<Json> Dump(std::span<const std::uint8_t> bytes, std::string& error) {
  const auto record = datexj::ParseTransferRecord(bytes, error);
  if (!record) return std::nullopt;
  Json out = Json::MakeObject();
  for (const TextField& t : kTexts) out.Set(t.name, (*record).*t.field);
  for (const NumberField& n : kNumbers) out.Set(n.name, (*record).*n.field);
  out.Set("Account", static_cast<double>(record->account));
  return out;
}

std::optional<std::vector<std::uint8_t>> Write(const Json& json, std::string& error) {
  if (!json.IsObject()) {
    error = "erwartet wird ein JSON-Objekt";
    return std::nullopt;
  }
  datexj::TransferRecord record;
  for (const TextField& t : kTexts) {
    const Json* value = json.Find(t.name);
    if (value == nullptr || !value->IsString()) {
      error = std::string("der Text \"") + t.name + "\" fehlt";
      return std::nullopt;
    }
    const std::string bytes = base::Utf8ToCp1252(value->AsString());
    if (base::Cp1252ToUtf8(bytes) != value->AsString() || bytes.size() > 255) {
      error = std::string("der Text \"") + t.name +
              "\" ist zu lang oder enthält Zeichen außerhalb von Codepage 1252";
      return std::nullopt;
    }
    record.*t.field = value->AsString();
  }
  for (const NumberField& n : kNumbers) {
    const Json* value = json.Find(n.name);
    if (value == nullptr || !value->IsNumber() || !std::isfinite(value->AsNumber())) {
      error = std::string("\"") + n.name + "\" fehlt oder ist keine Zahl";
      return std::nullopt;
    }
    record.*n.field = value->AsNumber();
  }
  const Json* account = json.Find("Account");
  if (account == nullptr || !account->IsNumber() || account->AsNumber() < 0 ||
      account->AsNumber() > 4294967295.0 ||
      account->AsNumber() != std::floor(account->AsNumber())) {
    error = "\"Account\" fehlt oder ist keine ganze Zahl von 0 bis 4294967295";
    return std::nullopt;
  }
  record.account = static_cast<std::uint32_t>(account->AsNumber());
  if (json.AsObject().size() != std::size(kTexts) + std::size(kNumbers) + 1) {
    error = "erwartet werden genau die Felder des Test-Datensatzes";
    return std::nullopt;
  }
  const datexj::TransferRecordBytes bytes = datexj::SerializeTransferRecord(record);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

const CliKindRegistration kTestTransfer(CliKind{datexj::kTestTransferFileName, &Dump, &Write});

}  // namespace
}  // namespace tools
