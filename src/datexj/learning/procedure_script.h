#pragma once

// The script of one learned dialogue: the inputs the user sent, each with the digest of
// the page that answered it. Held in the texts of "BB.DAT" (learned_procedures.h) as
//
//   <keys>=<digest>;<keys>=<digest>;...
//
// keys: the characters sent; "*" stands for byte 19, "#" for byte 13 (or 28), "\hh" for
// any other control byte and for a literal "\", "=", ";", "{", "*" or "#"; a field of the
// transfer record stands as a placeholder:
//   {S} SenderAccount  {E} RecipientName  {B} RecipientBankCode (8 digits)
//   {K} RecipientAccount  {D} Amount with a decimal comma  {d} Amount with a point
//   {V} Purpose  {T} the TAN
// digest: 8 hexadecimal digits over the page's rows that hold neither a digit (balances,
// dates and numbers change from call to call) nor a text of the transfer record, so the
// same page with other transfer data gives the same digest.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datexj/transfer_record.h"

namespace datexj {

struct ScriptInput {
  std::string keys;  // encoded as above
  std::uint32_t digest = 0;
  friend bool operator==(const ScriptInput&, const ScriptInput&) = default;
};

using ProcedureScript = std::vector<ScriptInput>;

std::string EncodeScript(const ProcedureScript& script);
// Nothing when the text is no script.
std::optional<ProcedureScript> DecodeScript(const std::string& text);

// The texts a placeholder stands for (the TAN excluded), in the order they are tried.
struct FieldText {
  char placeholder;
  std::string text;
};
std::vector<FieldText> RecordFieldTexts(const TransferRecord& record);

// The digest of the page `rows` (24 rows) under `record`'s field texts.
std::uint32_t PageDigest(const std::vector<std::string>& rows, const TransferRecord& record);

// One input as typed (raw bytes) turned into its encoded keys: the text between the
// start and the terminator becomes a placeholder when it equals `tan` or a field. The
// dialogues "Bankzugang" and "Kontozugang" (1, 2) concern the paying account alone, so
// there only SenderAccount is a field (the test record pays to the same account).
std::string EncodeInput(const std::string& raw, const TransferRecord& record,
                        const std::string& tan, int dialogue);
// The raw bytes of encoded keys with the record's fields and `tan` put in; false when a
// placeholder is unknown.
bool ExpandKeys(const std::string& keys, const TransferRecord& record, const std::string& tan,
                std::string& raw);
bool NeedsTan(const std::string& keys);

}  // namespace datexj
