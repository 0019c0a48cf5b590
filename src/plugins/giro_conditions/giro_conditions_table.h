#pragma once

// The giro account conditions the library shows: invented banks with the prices a German
// bank asked for a private giro account.

#include <span>

namespace giroconditions {

struct GiroOffer {
  const char* bank;
  double monthlyFee;     // "Kontoführung mtl." DM
  double postingFee;     // "je Buchung" DM
  int freePostings;      // "Freiposten mtl."
  double overdraftRate;  // "Dispozins" percent per year
  double creditRate;     // "Guthabenzins" percent per year
  double cardFee;        // "ec-Karte jährl." DM
};

std::span<const GiroOffer> GiroOffers();

}  // namespace giroconditions
