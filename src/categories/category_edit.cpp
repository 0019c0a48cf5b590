#include "categories/category_edit.h"

#include "base/empty_values.h"
#include "base/utf8.h"
#include "categories/category_codes.h"
#include "categories/category_tree_check.h"
#include "engine/status.h"
#include "store/data_set_transaction.h"
#include "store/db_status.h"
#include "store/kat_table.h"

namespace categories {
namespace {

constexpr const char* kUnreadableText =
    "Die Kategorien in KAT können nicht gelesen werden. Es wurde nichts geändert.";

CategoryStepResult Refused(std::string error) {
  CategoryStepResult result;
  result.error = std::move(error);
  return result;
}

std::string NotStoredText(const store::TKatTable& kat) {
  const std::string why = kat.Status() == engine::kDiskFull ? "kein Platz mehr auf dem Datenträger"
                                                            : store::DbErrorText(kat.Status());
  return "Die Kategorie kann nicht gespeichert werden (" + why + "). Es wurde nichts geändert.";
}

// Holds KAT acquired for a step.
struct KatHold {
  explicit KatHold(store::TKatTable& table) : kat(table) { kat.Acquire(); }
  ~KatHold() { kat.Release(); }
  KatHold(const KatHold&) = delete;
  KatHold& operator=(const KatHold&) = delete;
  store::TKatTable& kat;
};

// Ends `step` and fills `result` with its outcome.
CategoryStepResult Finish(store::TDataSetTransaction& step, CategoryStepResult result) {
  if (!step.Commit()) return Refused(step.ErrorText());
  result.stored = true;
  return result;
}

}  // namespace

CategoryProperties PropertiesOf(const store::TKatRecord& record) {
  return {record.NAME,      record.PRIVAT,     record.STEUERRELEVANT,
          record.BUDGETART, record.STEUERSATZ, record.BUDGET};
}

void ApplyProperties(const CategoryProperties& properties, store::TKatRecord& record) {
  record.NAME = TrimmedName(properties.name);
  record.PRIVAT = properties.privat;
  record.STEUERRELEVANT = properties.steuerrelevant;
  record.BUDGETART = properties.budgetart;
  record.STEUERSATZ = properties.steuersatz;
  record.BUDGET = properties.budget;
}

std::string TrimmedName(std::string_view name) {
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = name.find_last_not_of(' ');
  return std::string(name.substr(first, last - first + 1));
}

std::string PropertiesFault(const CategoryProperties& p) {
  const std::string name = TrimmedName(p.name);
  if (name.empty()) return "Der Name der Kategorie fehlt.";
  if (!base::IsValidUtf8(name)) return "Der Name der Kategorie ist kein gültiger UTF-8-Text.";
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      return "Der Name der Kategorie darf keine Steuerzeichen (Zeilenwechsel, Tabulator) "
             "enthalten.";
    }
  }
  if (base::Utf8Length(name) > kMaxCategoryName) {
    return "Der Name der Kategorie darf höchstens " + std::to_string(kMaxCategoryName) +
           " Zeichen lang sein.";
  }
  if (p.privat > 1 || p.steuerrelevant > 1) return "PRIVAT und STEUERRELEVANT sind 0 oder 1.";
  if (p.budgetart > kFixedBudget) return "Die Budgetart ist 0, 1 oder 2.";
  if (!base::IsEmpty(p.steuersatz) && !(p.steuersatz >= 0.0 && p.steuersatz <= 100.0)) {
    return kPercentText;
  }
  if (p.budgetart == kFixedBudget && (base::IsEmpty(p.budget) || !(p.budget >= 0.0))) {
    return base::IsEmpty(p.budget) ? "Das feste Monatsbudget fehlt." : kNegativeText;
  }
  return {};
}

store::TKatRecord NewSonRecord(const store::TKatRecord& father, const std::string& code) {
  store::TKatRecord son;
  son.INDEX = 0;
  son.FATHERINDEX = father.INDEX;
  son.NUMSONS = 0;
  son.ALPHAINDEX = code;
  son.NAME.clear();
  son.PRIVAT = father.PRIVAT;
  son.STEUERRELEVANT = father.STEUERRELEVANT;
  son.BUDGETART = father.BUDGETART;
  son.STEUERSATZ = father.STEUERSATZ;
  son.ZAHLUNGSEITRA = 0.0;
  son.BUDGET = base::EmptyDouble;
  return son;
}

bool PrepareNewCategory(store::TKatTable& kat, std::int32_t fatherIndex, store::TKatRecord& son,
                        std::string& error) {
  KatHold hold(kat);
  TCategoryTreeCheck tree;
  if (!tree.Read(kat)) {
    error = kUnreadableText;
    return false;
  }
  error = tree.AncestryDamage(fatherIndex);
  if (!error.empty()) return false;
  store::TKatRecord father;
  if (!kat.ReadByKey(fatherIndex, father)) {
    error = kUnreadableText;
    return false;
  }
  const std::optional<std::string> code = NextSonCode(father.ALPHAINDEX, father.NUMSONS);
  if (!code) {
    error = NoSonText(father.NAME, father.ALPHAINDEX, father.NUMSONS);
    return false;
  }
  // NUMSONS below a letter in use would give a second category the same code, and the
  // branch of the one would swallow the other.
  if (const CategoryRow* taken = tree.FindCode(*code)) {
    error = DamageText("das Kürzel " + *code + " der nächsten Unterkategorie von '" + father.NAME +
                       "' trägt schon die Kategorie '" + taken->name + "' (NUMSONS " +
                       std::to_string(father.NUMSONS) + " ist zu klein).");
    return false;
  }
  son = NewSonRecord(father, *code);
  return true;
}

CategoryStepResult AddCategory(store::TKatTable& kat, std::int32_t fatherIndex,
                               const CategoryProperties& properties) {
  KatHold hold(kat);
  store::TKatRecord son;
  std::string error;
  if (!PrepareNewCategory(kat, fatherIndex, son, error)) return Refused(error);
  CategoryProperties wanted = properties;
  // Only the sons of the root choose between private and business; below them a
  // category is what its top-level category is.
  if (fatherIndex != kRootCategory) wanted.privat = son.PRIVAT;
  error = PropertiesFault(wanted);
  if (!error.empty()) return Refused(error);
  ApplyProperties(wanted, son);

  store::TDataSetTransaction step(kat.Session());
  store::TKatRecord father;
  if (!kat.ReadByKey(fatherIndex, father)) return Refused(kUnreadableText);
  const std::int32_t index = kat.AppendWithNewKey(son);
  if (index == 0) return Refused(NotStoredText(kat));
  father.NUMSONS = static_cast<std::uint8_t>(father.NUMSONS + 1);
  if (!kat.Update(father)) return Refused(NotStoredText(kat));
  CategoryStepResult result;
  result.index = index;
  result.code = son.ALPHAINDEX;
  result.name = son.NAME;
  return Finish(step, result);
}

CategoryStepResult ChangeCategory(store::TKatTable& kat, std::int32_t index,
                                  const CategoryProperties& properties) {
  if (index == kRootCategory) return Refused(kRootUnchangeableText);
  KatHold hold(kat);
  TCategoryTreeCheck tree;
  if (!tree.Read(kat)) return Refused(kUnreadableText);
  std::string error = tree.AncestryDamage(index);
  if (!error.empty()) return Refused(error);
  store::TKatRecord record;
  if (!kat.ReadByKey(index, record)) return Refused(kUnreadableText);
  if (record.FATHERINDEX != kRootCategory && properties.privat != record.PRIVAT) {
    return Refused(
        "Nur die Kategorien der obersten Ebene können zwischen privat und geschäftlich "
        "wechseln; '" +
        record.NAME + "' bleibt, was ihre Oberkategorie ist.");
  }
  error = PropertiesFault(properties);
  if (!error.empty()) return Refused(error);
  ApplyProperties(properties, record);
  store::TDataSetTransaction step(kat.Session());
  if (!kat.Update(record)) return Refused(NotStoredText(kat));
  CategoryStepResult result;
  result.index = index;
  result.code = record.ALPHAINDEX;
  result.name = record.NAME;
  return Finish(step, result);
}

}  // namespace categories
