#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date.h"
#include "store/db_record.h"

namespace store {

// The booking vocabulary: what the byte fields of a BUCH record hold. The record keeps the
// bytes as stored (a damaged table may hold any value); these name the values the system
// writes and compares.

// BUCHTYPE: the kind of a booking record.
enum class BookingKind : std::uint8_t {
  kPlain = 0,        // a simple booking or transfer
  kSplitParent = 1,  // "Gesplittete Buchung", the sum of its parts
  kSplitPart = 2,    // one part of a split booking (FATHERINDEX names the parent)
  kCorrection = 3,   // "Korrekturbuchung": sets the balance (SOLLHABEN) instead of moving it
  kGift = 4,         // "Erinnerung" of the gift box: no amount moves
};

// BETRAGTYPE: which way the amount goes.
enum class AmountType : std::uint8_t {
  kExpense = 0,
  kIncome = 1,
  kTransfer = 2,
  kCorrection = 3,
  kGift = 4,
};

// AKTION: how a pending booking is to be paid.
enum class Execution : std::uint8_t {
  kManual = 0,         // "manuell"
  kDatexJ = 1,         // "via BTX"
  kDiskClearing = 2,   // "via Disketten- Clearing"
  kTransferPrint = 3,  // "via Überweisungsdruck"
};

// EMPFTYPE: what EMPFAENGER names.
enum class RecipientKind : std::uint8_t {
  kAccount = 0,  // one of the user's own accounts (account number; transfers)
  kAddress = 1,  // an entry of ADR (IDX)
};

// The stored byte of a vocabulary value, for code that holds the bare byte.
constexpr std::uint8_t ToByte(BookingKind v) {
  return static_cast<std::uint8_t>(v);
}
constexpr std::uint8_t ToByte(AmountType v) {
  return static_cast<std::uint8_t>(v);
}
constexpr std::uint8_t ToByte(Execution v) {
  return static_cast<std::uint8_t>(v);
}
constexpr std::uint8_t ToByte(RecipientKind v) {
  return static_cast<std::uint8_t>(v);
}

// One booking, or one part of a split booking, of BUCH. The members are named after the fields, in
// field order; a new object holds the blank reading of every field (the empty long, the empty
// double, -32768, 0, 1 January of year 1, empty texts). Texts hold at most their
// field's length in characters.
class TBuchRecord : public TDbRecord {
public:
  // Field numbers.
  enum Field : int {
    kIndex = 1,
    kKatname = 2,
    kEmpfname = 3,
    kKonto = 4,
    kDatum = 5,
    kKategorie = 6,
    kKatrecid = 7,
    kEmpfaenger = 8,
    kBetrag = 9,
    kBetragtype = 10,
    kSollhaben = 11,
    kPeriode = 12,
    kEnde = 13,
    kAktion = 14,
    kBuchtype = 15,
    kEmpftype = 16,
    kFatherindex = 17,
    kAusgefuehrt = 18,
    kSteuer = 19,
    kTermin = 20,
    kBuchtext = 21,
    kGegenueber = 22,
  };

  TBuchRecord();
  static const std::vector<TFieldDef>& Fields();

  // The byte fields read and written in the vocabulary above. AUSGEFUEHRT is 1 once the
  // booking is executed (its amount is in the balance), 0 while it is pending; any other
  // byte counts as executed.
  BookingKind Kind() const { return static_cast<BookingKind>(BUCHTYPE); }
  void SetKind(BookingKind kind) { BUCHTYPE = static_cast<std::uint8_t>(kind); }
  AmountType AmountKind() const { return static_cast<AmountType>(BETRAGTYPE); }
  void SetAmountKind(AmountType type) { BETRAGTYPE = static_cast<std::uint8_t>(type); }
  Execution Route() const { return static_cast<Execution>(AKTION); }
  void SetRoute(Execution route) { AKTION = static_cast<std::uint8_t>(route); }
  RecipientKind Recipient() const { return static_cast<RecipientKind>(EMPFTYPE); }
  void SetRecipient(RecipientKind kind) { EMPFTYPE = static_cast<std::uint8_t>(kind); }
  bool IsExecuted() const { return AUSGEFUEHRT != 0; }
  void SetExecuted(bool executed) { AUSGEFUEHRT = executed ? 1 : 0; }
  bool HasMembers() const override { return true; }

  std::int32_t INDEX;
  std::string KATNAME;
  std::string EMPFNAME;
  std::int32_t KONTO;
  base::TDate DATUM;
  std::string KATEGORIE;
  std::int32_t KATRECID;
  std::int32_t EMPFAENGER;
  double BETRAG;
  std::uint8_t BETRAGTYPE;
  double SOLLHABEN;
  std::int16_t PERIODE;
  base::TDate ENDE;
  std::uint8_t AKTION;
  std::uint8_t BUCHTYPE;
  std::uint8_t EMPFTYPE;
  std::int32_t FATHERINDEX;
  std::uint8_t AUSGEFUEHRT;
  std::uint8_t STEUER;
  std::uint8_t TERMIN;
  std::string BUCHTEXT;
  std::int32_t GEGENUEBER;

protected:
  TMemberRef Member(int number) override;
  const std::vector<TFieldDef>* ClassFields() const override { return &Fields(); }
};

}  // namespace store
