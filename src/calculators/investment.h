#pragma once

// Savings investments of the investment calculator ("Anlagerechner"): the list the user
// keeps in ANL.DAT and the offers of the delivered conditions database KSAKDATA.DAT.
// docs/formats/anl_dat.md and docs/formats/conditions_dat.md describe the bytes.

#include <cstdint>
#include <string>

#include "base/empty_values.h"
#include "base/streamable.h"
#include "calculators/condition_database.h"
#include "calculators/record_list.h"

namespace base {
class TStreamRegistry;
}

namespace calculators {

// One investment (stream type 3017): 288 bytes behind the type number. A value holding
// base::EmptyDouble is not given.
class Investment : public base::TStreamable {
public:
  static constexpr std::uint16_t kTypeNumber = 3017;
  static constexpr std::size_t kNameCapacity = 255;
  static constexpr std::size_t kRecordSize = 256 + 4 * 8;

  std::uint16_t TypeNumber() const override { return kTypeNumber; }
  void Read(base::TObjectReader& in) override;
  void Write(base::TObjectWriter& out) const override;

  // Takes every field of `other` (an offer's data replacing an investment's).
  void AssignData(const Investment& other);

  std::string Name;                        // "Anlage bei:" the institution
  double Amount = base::EmptyDouble;       // "Anlagebetrag" DM; in an offer the minimum
  double Rate = base::EmptyDouble;         // "Zinssatz" percent per year
  double Months = base::EmptyDouble;       // "Anlagedauer" whole months
  double FinalAmount = base::EmptyDouble;  // "Endbetrag" DM
};

// The same data as an offer of KSAKDATA.DAT (stream type 3032).
class InvestmentOffer : public Investment {
public:
  static constexpr std::uint16_t kTypeNumber = 3032;
  std::uint16_t TypeNumber() const override { return kTypeNumber; }
};

inline constexpr const char* kInvestmentFileName = "ANL.DAT";
inline constexpr const char* kInvestmentConditionsFileName = "KSAKDATA.DAT";

using InvestmentList = TRecordList<Investment>;
using InvestmentOffersByName = TOfferCollection<InvestmentOffer, 3033>;
using InvestmentOffersByRate = TOfferCollection<InvestmentOffer, 3034>;
using InvestmentConditions = TConditionDatabase<InvestmentOffersByName, InvestmentOffersByRate>;

// ANL.DAT of the data directory, not yet loaded.
inline InvestmentList MakeInvestmentList() {
  return InvestmentList(kInvestmentFileName);
}

// A line of the list "Anlageliste": the amount with 2 decimals right-aligned in 28
// characters (29 blanks when the amount is not above 0), three blanks, the name.
std::string InvestmentLine(const Investment& investment);
// A line of the offers list: rate (2 decimals, right-aligned in 16), a blank, months (0
// decimals, in 26), a blank, minimum amount (2 decimals, in 30), four blanks, institution.
std::string InvestmentOfferLine(const Investment& offer);

// Registers 3017, 3032, 3033 and 3034.
void RegisterInvestmentTypes(base::TStreamRegistry& registry);

}  // namespace calculators
