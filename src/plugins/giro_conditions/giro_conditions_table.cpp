/*
 * Keeps the offers in a constant array and hands out a read-only view of it; the array has static
 * storage, so callers free nothing and the span outlives each call.
 */
#include "plugins/giro_conditions/giro_conditions_table.h"

#include <array>

namespace giroconditions {

namespace {

// Values fill GiroOffer by position, so its member order matters.
constexpr std::array<GiroOffer, 8> kOffers = {{
    {"Allgäuer Raiffeisenbank", 4.50, 0.35, 5, 12.50, 0.50, 10.00},
    {"Hanseatische Privatbank", 0.00, 0.00, 0, 11.25, 1.00, 0.00},
    {"Kontor Bank Lübeck", 6.00, 0.00, 0, 12.75, 0.50, 15.00},
    {"Nordmark Landesbank", 3.50, 0.45, 10, 13.00, 0.50, 10.00},
    {"Pfälzer Kreissparkasse", 5.00, 0.30, 8, 12.25, 0.50, 12.00},
    {"Rheinland Direktbank", 0.00, 0.00, 0, 10.90, 1.50, 0.00},
    {"Sparkasse Elbtal", 4.00, 0.40, 5, 12.50, 0.50, 10.00},
    {"Volksbank Hohenlohe-Nord", 7.50, 0.00, 0, 12.00, 0.50, 0.00},
}};

}  // namespace

std::span<const GiroOffer> GiroOffers() {
  return kOffers;
}

}  // namespace giroconditions
