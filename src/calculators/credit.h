#pragma once

// Loans of the credit calculator ("Kreditrechner"): the list the user keeps in KRE.DAT
// and the offers of the delivered conditions database KSKKDATA.DAT.
// docs/formats/kre_dat.md and docs/formats/conditions_dat.md describe the bytes.

#include <cstdint>
#include <string>

#include "base/date.h"
#include "base/empty_values.h"
#include "base/streamable.h"
#include "calculators/condition_database.h"
#include "calculators/record_list.h"

namespace base {
class TStreamRegistry;
}

namespace calculators {

// One loan (stream type 3001): 340 bytes behind the type number. A double holding
// base::EmptyDouble is not given; ValueDate may be base::EmptyDate.
class Credit : public base::TStreamable {
public:
  static constexpr std::uint16_t kTypeNumber = 3001;
  static constexpr std::size_t kLenderCapacity = 255;
  static constexpr std::size_t kRecordSize = 8 + 8 + 256 + 8 + 4 + 7 * 8;

  std::uint16_t TypeNumber() const override { return kTypeNumber; }
  void Read(base::TObjectReader& in) override;
  void Write(base::TObjectWriter& out) const override;

  // Takes every field of `other` (an offer's data replacing a credit's).
  void AssignData(const Credit& other);

  double TotalNeed = base::EmptyDouble;      // 199 "Benötigter Gesamtbetrag:" DM
  double OwnShare = base::EmptyDouble;       // 200 "davon Eigenanteil:" DM
  std::string Lender;                        // 201 "Kreditgeber:"
  double LoanAmount = base::EmptyDouble;     // 202 "Darlehensbetrag:" D, DM
  base::TDate ValueDate = base::EmptyDate;   // 203 "Valuta/Wertstellung:"
  double Payout = base::EmptyDouble;         // 204 "Auszahlungsbetrag:" A, DM
  double PayoutRate = base::EmptyDouble;     // 205 "Auszahlungssatz:" s, percent of D
  double Disagio = base::EmptyDouble;        // 206 "Disagio:" d = D - A, DM
  double NominalRate = base::EmptyDouble;    // 207 "Nominalzinssatz:" i, percent per year
  double Months = base::EmptyDouble;         // 208 "Laufzeit:" n, whole months
  double MonthlyRate = base::EmptyDouble;    // 209 "mtl. Rate:" R, DM
  double EffectiveRate = base::EmptyDouble;  // 210 "Effektivzins:" e, percent per year
};

// The same data as an offer of KSKKDATA.DAT (stream type 3029).
class CreditOffer : public Credit {
public:
  static constexpr std::uint16_t kTypeNumber = 3029;
  std::uint16_t TypeNumber() const override { return kTypeNumber; }
};

inline constexpr const char* kCreditFileName = "KRE.DAT";
inline constexpr const char* kCreditConditionsFileName = "KSKKDATA.DAT";

using CreditList = TRecordList<Credit>;
using CreditOffersByLender = TOfferCollection<CreditOffer, 3030>;
using CreditOffersByRate = TOfferCollection<CreditOffer, 3031>;
using CreditConditions = TConditionDatabase<CreditOffersByLender, CreditOffersByRate>;

inline CreditList MakeCreditList() {
  return CreditList(kCreditFileName);
}

// A line of the list "Kreditliste": the loan amount with 2 decimals right-aligned in 28
// characters (blanks when not given), six blanks, the lender.
std::string CreditLine(const Credit& credit);
// A line of the offers list under "Effektivzins:", "Laufzeit:", "Kreditinstitut:": the
// effective rate (2 decimals, in 16), a blank, months (0 decimals, in 26), four blanks,
// the lender.
std::string CreditOfferLine(const Credit& offer);

// Registers 3001, 3029, 3030 and 3031.
void RegisterCreditTypes(base::TStreamRegistry& registry);

}  // namespace calculators
