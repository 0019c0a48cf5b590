#pragma once

// The layouts the calculators' file kinds share: the investment and credit records (a
// list item and an offer have the same bytes) and the two-collection form of the
// conditions databases.
//
// A conditions database is two objects one after the other. Its JSON form is
// {"ByInstitution": <first collection>, "ByRate": <second collection>}, each collection
// with its "Version" text before the collection body and its "Duplicates" byte behind it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calculators/condition_database.h"
#include "calculators/credit.h"
#include "calculators/investment.h"
#include "tools/stream_layout.h"

namespace tools {

inline Layout InvestmentLayout() {
  return {Text("Name", calculators::Investment::kNameCapacity), Double("Amount"), Double("Rate"),
          Double("Months"), Double("FinalAmount")};
}

inline Layout CreditLayout() {
  return {Double("TotalNeed"),
          Double("OwnShare"),
          Text("Lender", calculators::Credit::kLenderCapacity),
          Double("LoanAmount"),
          Date("ValueDate"),
          Double("Payout"),
          Double("PayoutRate"),
          Double("Disagio"),
          Double("NominalRate"),
          Double("Months"),
          Double("MonthlyRate"),
          Double("EffectiveRate")};
}

inline Layout OfferCollection() {
  return {Text("Version", calculators::kVersionCapacity), CollectionBody(), U8("Duplicates")};
}

inline CliKind MakeConditionsKind(std::string pattern, TypeTable types) {
  static constexpr const char* kFirst = "ByInstitution";
  static constexpr const char* kSecond = "ByRate";
  static constexpr const char* kTrailing = "TrailingBytes";
  CliKind kind;
  kind.pattern = std::move(pattern);
  kind.dump = [types](std::span<const std::uint8_t> bytes,
                      std::string& error) -> std::optional<Json> {
    std::optional<Json> first = DumpObjectFile(types, bytes, error);
    if (!first) return std::nullopt;
    // The second collection is what follows the first.
    const Json* rest = first->Find(kTrailing);
    std::optional<std::vector<std::uint8_t>> restBytes =
        rest != nullptr && rest->IsString() ? FromHex(rest->AsString()) : std::nullopt;
    if (!restBytes) {
      error = "die zweite Sammlung fehlt";
      return std::nullopt;
    }
    Json::Object& members = first->AsObject();
    std::erase_if(members, [](const Json::Member& member) { return member.first == kTrailing; });
    std::optional<Json> second = DumpObjectFile(types, *restBytes, error);
    if (!second) {
      error = std::string(kSecond) + ": " + error;
      return std::nullopt;
    }
    Json root = Json::MakeObject();
    root.Set(kFirst, std::move(*first));
    root.Set(kSecond, std::move(*second));
    return root;
  };
  kind.write = [types](const Json& json,
                       std::string& error) -> std::optional<std::vector<std::uint8_t>> {
    const Json* first = json.IsObject() ? json.Find(kFirst) : nullptr;
    const Json* second = json.IsObject() ? json.Find(kSecond) : nullptr;
    if (first == nullptr || second == nullptr || json.AsObject().size() != 2) {
      error = std::string("erwartet werden genau \"") + kFirst + "\" und \"" + kSecond + "\"";
      return std::nullopt;
    }
    if (first->IsObject() && first->Find(kTrailing) != nullptr) {
      error = std::string(kFirst) + ": " + kTrailing + " gehört hinter \"" + kSecond + "\"";
      return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes = WriteObjectFile(types, *first, error);
    if (!bytes) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> more = WriteObjectFile(types, *second, error);
    if (!more) return std::nullopt;
    bytes->insert(bytes->end(), more->begin(), more->end());
    return bytes;
  };
  return kind;
}

}  // namespace tools
