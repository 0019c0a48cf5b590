#pragma once

// The kinds of data files kassiopa-cli knows. Each kind lives in a source file of its own
// (cli_kind_<name>.cpp) that registers it with a static CliKindRegistration, so a new
// file type is one new file:
//
//   namespace {
//   const tools::CliKindRegistration kKonto(tools::MakeLayoutKind("KONTO.DAT", {...}));
//   }
//
// Kinds whose bytes follow the object-stream layout describe them with stream_layout.h;
// a kind with a layout of its own gives its own Dump and Write.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/json.h"

namespace tools {

struct CliKind {
  // The file name, or a DOS wildcard pattern ("KTO_TAN/KontoTan.*"); matched ignoring
  // case. A name with a folder names a file of that folder of the data directory.
  std::string pattern;
  // The whole file content as JSON; nullopt with `error` set when the bytes cannot be
  // what the kind says.
  std::function<std::optional<Json>(std::span<const std::uint8_t> bytes, std::string& error)> dump;
  // The bytes of a file from JSON as `dump` made it; nullopt with `error` set when the
  // JSON does not describe such a file. Dump followed by Write gives the same bytes.
  std::function<std::optional<std::vector<std::uint8_t>>(const Json& json, std::string& error)>
      write;
  // How `write` stores its bytes when the kind has a way of its own (the TAN lists: 0600
  // in their folder); empty: written beside the file and put in its place. Called inside
  // the write's data-set step; false with `error` set when nothing was stored.
  std::function<bool(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     std::string& error)>
      store = nullptr;
};

// Adds a kind. A later kind with the same pattern replaces the earlier one.
void RegisterCliKind(CliKind kind);
// The kind for a file name: the kind of exactly that name, else the first registered
// pattern that matches; nullptr for none.
const CliKind* FindCliKind(std::string_view fileName);
// All registered patterns, sorted, for the usage text.
std::vector<std::string> CliKindPatterns();

struct CliKindRegistration {
  explicit CliKindRegistration(CliKind kind) { RegisterCliKind(std::move(kind)); }
};

}  // namespace tools
