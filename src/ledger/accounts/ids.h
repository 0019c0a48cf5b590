#pragma once

// The dialog resources of account management, their control ids and help contexts, and
// the system's texts the pages show. The ids are the controls' object names "id<n>".

#include <cstdint>

namespace ledger {

inline constexpr const char* kManagerResource = "Konto_Wahl";
inline constexpr const char* kGeneralPageResource = "KONTO_ALG";
inline constexpr const char* kInterestPageResource = "KONTO_ZNS";
inline constexpr const char* kFeePageResource = "KONTO_GEB";

inline constexpr std::int32_t kHelpManager = 2110;
inline constexpr std::int32_t kHelpGeneralPage = 2111;
inline constexpr std::int32_t kHelpInterestPage = 2112;
inline constexpr std::int32_t kHelpFeePage = 2113;

// The buttons every page of the chain has.
namespace page_id {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kBack = 10;  // "<<"
inline constexpr int kNext = 11;  // ">>"
}  // namespace page_id

// "Konto_Wahl".
namespace manager_id {
inline constexpr int kList = 200;
inline constexpr int kEdit = 101;    // "Bearbeiten"
inline constexpr int kInsert = 102;  // "Einfügen"
inline constexpr int kDelete = 103;  // "Löschen"
inline constexpr int kEnd = 109;     // "Ende"
}  // namespace manager_id

// "KONTO_ALG": general data.
namespace general_id {
inline constexpr int kName = 100;
inline constexpr int kAccountNo = 101;
inline constexpr int kBankCode = 102;
inline constexpr int kBankName = 103;
inline constexpr int kBankLookup = 104;  // "Daten"
inline constexpr int kIban = 105;        // "IBAN:" (a German one fills 101 and 102)
inline constexpr int kBic = 106;         // "BIC:" (kept with a foreign IBAN)
// Kind radios: kKindFirst + AccountKind.
inline constexpr int kKindFirst = 120;  // "Bargeldkonto"
inline constexpr int kKindSecret = 121;
inline constexpr int kKindCurrent = 122;
inline constexpr int kKindFixedTerm = 123;
inline constexpr int kKindLast = 124;  // "Sparkonto"
inline constexpr int kTransferPrint = 125;
inline constexpr int kDatexJ = 126;
inline constexpr int kDiskClearing = 127;
// Availability radios: kAvailFirst + Availability.
inline constexpr int kAvailFirst = 130;  // "sofort"
inline constexpr int kAvailAfter = 131;  // "nach dem"
inline constexpr int kAvailLast = 132;   // "am"
inline constexpr int kAfterDate = 133;
inline constexpr int kRepeatDate = 134;
inline constexpr int kRepeatDays = 135;
inline constexpr int kBalance = 136;          // "Kontostand"
inline constexpr int kRepeatLabel = 137;      // "und jeweils nach Ablauf von"
inline constexpr int kRepeatDaysLabel = 138;  // "Tagen"
inline constexpr int kPassword = 140;
inline constexpr int kPasswordLabel = 141;  // "Paßwort"
}  // namespace general_id

// "KONTO_ZNS": interest.
namespace interest_id {
inline constexpr int kPeriodFirst = 140;  // "nicht" ... 144 "jährlich"
inline constexpr int kPeriodLast = 144;
inline constexpr int kFixedPeriodText = 145;
inline constexpr int kDayStart = 150;  // "am Anfang"
inline constexpr int kDayEnd = 151;    // "am Ende"
inline constexpr int kDayOn = 152;     // "am"
inline constexpr int kDay = 153;
inline constexpr int kDayLabel = 154;  // ". Tag des Monats" ...
inline constexpr int kDebitCategory = 155;
inline constexpr int kDebitCategoryName = 156;
inline constexpr int kCreditCategory = 157;
inline constexpr int kCreditCategoryName = 158;
// Tier t (-2 ... 3): amount kAmountZero + t, rate kRateZero + t, row label kLabelZero + t.
inline constexpr int kAmountZero = 162;
inline constexpr int kRateZero = 172;
inline constexpr int kLabelZero = 182;
}  // namespace interest_id

// "KONTO_GEB": fees.
namespace fee_id {
inline constexpr int kPeriodFirst = 190;  // "nicht" ... 194 "jährlich"
inline constexpr int kPeriodLast = 194;
inline constexpr int kDayStart = 200;
inline constexpr int kDayEnd = 201;
inline constexpr int kDayOn = 202;
inline constexpr int kDay = 203;
inline constexpr int kDayLabel = 204;
inline constexpr int kBaseFeeLabel = 205;    // "je Monat" ... after "- Grundgebühr"
inline constexpr int kFreeLabel = 206;       // the period of the free bookings
inline constexpr int kFreeToggleText = 207;  // the period the toggle switches to
inline constexpr int kCategory = 208;        // "Kategorie für Gebühren"
inline constexpr int kCategoryName = 209;
inline constexpr int kBaseFee = 210;
inline constexpr int kFeePerBooking = 211;
inline constexpr int kFreeBookings = 212;
inline constexpr int kFreeToggle = 217;
inline constexpr int kBracketOpen = 218;  // the brackets around 207 and 217
inline constexpr int kBracketClose = 219;
}  // namespace fee_id

// Texts of the close checks.
inline constexpr const char* kNameTooLongText = "Name darf maximal 30 Zeichen lang sein.";
inline constexpr const char* kDuplicateAccountText =
    "Es existiert bereits ein Konto mit dieser Kontonummer und Bankleitzahl.";
inline constexpr const char* kDaysMultipleText = "Nur positive, durch 30 teilbare Zahl zulässig";
inline constexpr const char* kRateWithoutAmountText =
    "Bei angegebenem Zinssatz muß auch ein Kontostand angegeben werden.";
inline constexpr const char* kAmountWithoutRateText =
    "Bei angegebenem Kontostand muß auch ein Zinssatz angegeben werden.";
inline constexpr const char* kAscendingText =
    "Aufsteigende Reihenfolge der Kontostände erforderlich";
// A posting day must name a day of the period: 0 would give no posting date at all.
inline constexpr const char* kDayRangeText = "Als Tag ist nur eine Zahl von 1 bis 366 zulässig.";
inline constexpr const char* kFreeBookingsRangeText =
    "Als Anzahl gebührenfreier Buchungen ist höchstens 32767 zulässig.";
inline constexpr const char* kErrorCaption = "Fehler";

// The highest day number of a period (the 366th day of a leap year).
inline constexpr int kMaxPostingDay = 366;

}  // namespace ledger
