// ueb_konf.dat: where the transfer forms lie on the paper, 48 bytes of eight 48-bit reals
// (docs/formats/ueb_konf_dat.md). Each value shows as the shortest number that gives its
// bytes back; a 6-byte pattern no number gives back (a zero exponent with other bytes
// set) shows as its hex bytes, so that dump and write give the file back byte for byte.
// The eighth value is the kind of paper as stored (1 continuous forms, 0 single sheets;
// any other value but 0 reads as continuous).

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "payments/real48.h"
#include "payments/transfer_form_settings.h"
#include "tools/cli_kind.h"

namespace tools {
namespace {

constexpr std::array<const char*, 8> kNames = {"SheetX", "SheetY",   "SheetY2",  "StripX",
                                               "StripY", "EndlessX", "EndlessY", "Paper"};

std::string HexOf(std::span<const std::uint8_t, 6> bytes) {
  std::string out;
  char cell[4];
  for (const std::uint8_t b : bytes) {
    std::snprintf(cell, sizeof cell, out.empty() ? "%02X" : " %02X", b);
    out += cell;
  }
  return out;
}

std::optional<payments::Real48> BytesOfHex(const std::string& text) {
  payments::Real48 bytes{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    unsigned value = 0;
    if (n == bytes.size() || i + 2 > text.size() ||
        std::sscanf(text.substr(i, 2).c_str(), "%2x", &value) != 1) {
      return std::nullopt;
    }
    bytes[n++] = static_cast<std::uint8_t>(value);
    i += 2;
  }
  if (n != bytes.size()) return std::nullopt;
  return bytes;
}

// The shortest decimal that gives the same 6 bytes: 120.1, not 120.09999999997672 (the
// 39 bits of fraction hold less than a double).
double ShortestValue(double value, std::span<const std::uint8_t, 6> cell) {
  for (int digits = 1; digits <= 17; ++digits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    const double candidate = std::strtod(text, nullptr);
    const std::optional<payments::Real48> bytes = payments::ToReal48(candidate);
    if (bytes && std::equal(bytes->begin(), bytes->end(), cell.begin())) return candidate;
  }
  return value;
}

std::optional<Json> Dump(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() != payments::kTransferFormSettingsSize) {
    error = "ueb_konf.dat hat " + std::to_string(bytes.size()) + " Bytes statt 48";
    return std::nullopt;
  }
  Json json = Json::MakeObject();
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    const std::span<const std::uint8_t, 6> cell = bytes.subspan(i * 6).first<6>();
    const double value = payments::FromReal48(cell);
    const std::optional<payments::Real48> again = payments::ToReal48(value);
    if (again && std::equal(again->begin(), again->end(), cell.begin())) {
      json.Set(kNames[i], Json(ShortestValue(value, cell)));
    } else {
      json.Set(kNames[i], Json(HexOf(cell)));
    }
  }
  return json;
}

std::optional<std::vector<std::uint8_t>> Write(const Json& json, std::string& error) {
  if (!json.IsObject()) {
    error = "ein JSON-Objekt mit " + std::string(kNames[0]) + " ... Paper erwartet";
    return std::nullopt;
  }
  for (const auto& member : json.AsObject()) {
    if (std::find_if(kNames.begin(), kNames.end(),
                     [&](const char* name) { return member.first == name; }) == kNames.end()) {
      error = "unbekanntes Feld \"" + member.first + "\"";
      return std::nullopt;
    }
  }
  std::vector<std::uint8_t> bytes;
  for (const char* name : kNames) {
    const Json* value = json.Find(name);
    std::optional<payments::Real48> cell;
    if (value != nullptr && value->IsNumber()) {
      cell = payments::ToReal48(value->AsNumber());
    } else if (value != nullptr && value->IsString()) {
      cell = BytesOfHex(value->AsString());
    } else {
      error = std::string(name) + ": eine Zahl oder 6 Bytes in Hex erwartet";
      return std::nullopt;
    }
    if (!cell) {
      error = std::string(name) + ": kein Wert des 6-Byte-Formats";
      return std::nullopt;
    }
    bytes.insert(bytes.end(), cell->begin(), cell->end());
  }
  return bytes;
}

const CliKindRegistration kUebKonf(CliKind{payments::kTransferFormSettingsFile, &Dump, &Write});

}  // namespace
}  // namespace tools
