#pragma once

// The calculators' printouts through the program's printer context (payments::Printer()):
// "Kreditkostenberechnung" of the credit costs dialog and "Sachwertinformation" of one
// asset. Each is one page. When the printer cannot be used the job is refused with a
// beep (the printer context's) and nothing is printed; the caller tells why, by
// payments::TellPrintFailure with the printout's name below.

#include <string>

#include "calculators/record_fields.h"
#include "platform/message_layer.h"

namespace calculators {

class Asset;

// The printouts as their failure messages name them.
inline constexpr const char* kCreditCostsPrintout = "Die Kreditkostenberechnung";
inline constexpr const char* kAssetPrintout = "Die Sachwertinformation";

// Answers whether the page was printed.
bool PrintCreditCosts(const CreditCosts& costs, const std::string& lender,
                      platform::WindowHandle owner);
// The stored CurrentValue is printed, without the growth since its value date.
bool PrintAsset(const Asset& asset, platform::WindowHandle owner);

}  // namespace calculators
