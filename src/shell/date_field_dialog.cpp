#include "shell/date_field_dialog.h"

#include <QHBoxLayout>

#include "platform/soft_assert.h"
#include "shell/date_field.h"

namespace shell {

TDateField* TDateFieldDialog::AddDateField(const char* place, int id) {
  QWidget* holder = findChild<QWidget*>(QString::fromLatin1(place));
  KASSIOPA_ASSERT(holder != nullptr, return nullptr);
  auto* layout = new QHBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* field = new TDateField(holder, base::DateFormat::kDayMonthYear);
  field->setObjectName(QStringLiteral("date%1").arg(id));
  field->setMinimumWidth(100);
  layout->addWidget(field);
  m_dateFields.emplace_back(id, field);
  return field;
}

TDateField* TDateFieldDialog::DateField(int id) const {
  for (const auto& [fieldId, field] : m_dateFields) {
    if (fieldId == id) return field;
  }
  return nullptr;
}

std::string TDateFieldDialog::FieldText(int id) const {
  if (TDateField* field = DateField(id)) return field->text().toStdString();
  return TDialog::FieldText(id);
}

void TDateFieldDialog::SetFieldText(int id, std::string_view text) {
  if (TDateField* field = DateField(id)) {
    field->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return;
  }
  TDialog::SetFieldText(id, text);
}

void TDateFieldDialog::FocusField(int id) {
  if (TDateField* field = DateField(id)) {
    field->setFocus();
    return;
  }
  TDialog::FocusField(id);
}

void TDateFieldDialog::SelectFieldText(int id, int from, int to) {
  if (TDateField* field = DateField(id)) {
    const int end = to < 0 ? static_cast<int>(field->text().size()) : to;
    field->setSelection(from, end - from);
    return;
  }
  TDialog::SelectFieldText(id, from, to);
}

}  // namespace shell
