#include "platform/field_readers.h"

#include "base/beep.h"
#include "base/blanks.h"
#include "base/date_parser.h"
#include "base/date_text.h"
#include "base/empty_values.h"
#include "base/number_parser.h"
#include "base/number_text.h"
#include "platform/message_boxes.h"

namespace platform {
namespace {

// The first `limit` characters (code points) of a UTF-8 text.
std::string CutToCharacters(std::string_view text, int limit) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (count == limit) return std::string(text.substr(0, i));
      ++count;
    }
  }
  return std::string(text);
}

void WriteBack(FieldAccess& fields, int id, std::string text) {
  if (fields.PadFlag()) text += ' ';
  fields.SetFieldText(id, text);
}

// Required fields: the box, then the focus stays on the empty field.
bool ReportMissing(FieldAccess& fields, int id) {
  ShowMissingInputBox(fields.FieldWindow());
  fields.FocusField(id);
  return false;
}

// A parse error: LargeMB with the error text, then the field's text from the error
// position (1-based) to the end is selected.
bool ReportParseError(FieldAccess& fields, int id, std::string_view caption, std::string_view text,
                      int position) {
  base::Beep();
  ShowLargeMB(fields.FieldWindow(), caption, text);
  fields.FocusField(id);
  fields.SelectFieldText(id, position > 0 ? position - 1 : 0, -1);
  return false;
}

bool ReadTextImpl(FieldAccess& fields, int id, std::string& target,
                  const std::string_view* defaultText) {
  fields.SetReadFieldId(id);
  const std::string input = fields.FieldText(id);
  std::string_view text = base::TrimBlanks(input);
  if (text.empty()) {
    if (defaultText == nullptr) return ReportMissing(fields, id);
    text = *defaultText;
  }
  target = CutToCharacters(text, kMaxFieldText);
  WriteBack(fields, id, target);
  return true;
}

bool ReadNumberImpl(FieldAccess& fields, int id, double& target, int decimals, NumberCheck check,
                    bool dots, const double* defaultValue) {
  fields.SetReadFieldId(id);
  const std::string input = fields.FieldText(id);
  if (base::TrimBlanks(input).empty()) {
    if (defaultValue == nullptr) return ReportMissing(fields, id);
    target = *defaultValue;
    return true;
  }
  // The parser gets the text as it stands in the field, so its error position is a
  // position in the field.
  const base::NumberParse parsed = base::ParseNumber(input, decimals);
  target = parsed.value;
  if (parsed.error != base::NumberError::kNone) {
    return ReportParseError(fields, id, base::NumberErrorCaption(),
                            base::NumberErrorText(parsed.error, decimals, dots), parsed.position);
  }
  if (check != nullptr && !check(fields, parsed.value)) return false;
  // Fields that take thousands dots show them; the others (bank codes, account
  // numbers, counts) show plain digits.
  WriteBack(fields, id, base::FormatNumber(parsed.value, decimals, dots));
  return true;
}

bool ReadDateImpl(FieldAccess& fields, int id, base::TDate& target, base::DateFormat format,
                  const base::TDate* defaultDate) {
  fields.SetReadFieldId(id);
  const std::string input = fields.FieldText(id);
  if (base::TrimBlanks(input).empty()) {
    if (defaultDate == nullptr) return ReportMissing(fields, id);
    target = *defaultDate;
    return true;
  }
  const base::DateParse parsed = base::ParseDate(input, format);
  target = parsed.date;
  if (parsed.error != base::DateError::kNone) {
    return ReportParseError(fields, id, base::DateErrorCaption(),
                            base::DateErrorText(parsed.error, format), parsed.position);
  }
  if (base::IsEmpty(parsed.date)) {
    fields.SetFieldText(id, "");  // the empty date is shown as an empty field
  } else {
    WriteBack(fields, id, base::FormatDate(parsed.date, format));
  }
  return true;
}

}  // namespace

bool ReadText(FieldAccess& fields, int id, std::string& target) {
  return ReadTextImpl(fields, id, target, nullptr);
}

bool ReadText(FieldAccess& fields, int id, std::string& target, std::string_view defaultText) {
  return ReadTextImpl(fields, id, target, &defaultText);
}

bool ReadNumber(FieldAccess& fields, int id, double& target, int decimals, NumberCheck check,
                bool dots) {
  return ReadNumberImpl(fields, id, target, decimals, check, dots, nullptr);
}

bool ReadNumber(FieldAccess& fields, int id, double& target, int decimals, NumberCheck check,
                bool dots, double defaultValue) {
  return ReadNumberImpl(fields, id, target, decimals, check, dots, &defaultValue);
}

bool ReadDate(FieldAccess& fields, int id, base::TDate& target, base::DateFormat format) {
  return ReadDateImpl(fields, id, target, format, nullptr);
}

bool ReadDate(FieldAccess& fields, int id, base::TDate& target, base::DateFormat format,
              base::TDate defaultDate) {
  return ReadDateImpl(fields, id, target, format, &defaultDate);
}

}  // namespace platform
