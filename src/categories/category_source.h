#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace store {
class TKatTable;
class TRangeCursor;
class TKatRecord;
}  // namespace store

namespace categories {

// What the tree list needs of a category.
struct CategoryRow {
  std::int32_t index = 0;
  std::int32_t father = 0;
  std::uint8_t sons = 0;  // NUMSONS
  std::string code;       // ALPHAINDEX
  std::string name;
};

// Where the tree list reads its categories from. The program's source is the KAT table
// (TKatCategorySource); tests and benchmarks may give their own.
class TCategorySource {
public:
  virtual ~TCategorySource() = default;
  // The sons of `father` in name order; false when a record could not be read (`sons`
  // then holds the ones read before).
  virtual bool ReadSons(std::int32_t father, std::vector<CategoryRow>& sons) = 0;
  // The categories whose father does not exist (or is the category itself), in name
  // order; the tree shows them under the root so that no category is out of reach.
  virtual std::vector<CategoryRow> Orphans() = 0;
  virtual std::optional<CategoryRow> Read(std::int32_t index) = 0;
};

// The KAT table as a category source. It acquires the table for its lifetime (the
// tree list's reference-counted open) and reads the sons through one range cursor on
// the composite index 2/5 (FATHERINDEX, NAME).
class TKatCategorySource : public TCategorySource {
public:
  explicit TKatCategorySource(store::TKatTable& kat);
  ~TKatCategorySource() override;

  bool ReadSons(std::int32_t father, std::vector<CategoryRow>& sons) override;
  std::vector<CategoryRow> Orphans() override;
  std::optional<CategoryRow> Read(std::int32_t index) override;

private:
  store::TKatTable& m_kat;
  std::unique_ptr<store::TRangeCursor> m_sons;
  std::unique_ptr<store::TKatRecord> m_key;
  std::unique_ptr<store::TKatRecord> m_row;
};

}  // namespace categories

namespace categories {

// Where the windows with a tree list find the program's KAT table (it exists once the
// database runs). The program installs a provider at start; tests install their own.
using KatTableProvider = std::function<store::TKatTable*()>;
// Answers the previous provider.
KatTableProvider SetKatTableProvider(KatTableProvider provider);
// The table the provider answers; a missing one stops the program with a run-time error
// (kRuntimeCategoryMissing): no window can show categories without it.
store::TKatTable& CurrentKatTable();

// The category a choice names, read from the program's KAT (its ALPHAINDEX for the
// KATEGORIE of a booking or the code fields of an account). A category that must exist
// and cannot be read stops the program with a run-time error (kRuntimeCategoryMissing).
CategoryRow ChosenCategory(std::int32_t index);

}  // namespace categories
