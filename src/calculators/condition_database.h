#pragma once

// The delivered conditions databases KSAKDATA.DAT (investment offers) and KSKKDATA.DAT
// (credit offers). Each holds two collections one after the other: the offers sorted by
// institution, then the same offers sorted by rate. A collection of this kind carries a
// version text (length byte + 255 bytes) in front of Count, Limit and Delta and a
// duplicates byte behind its items; the items stay in the order of the file. The
// program only reads these files; docs/formats/conditions_dat.md describes the bytes.

#include <cstdint>
#include <string>

#include "base/collection.h"
#include "base/obj_file.h"
#include "base/object_stream.h"

namespace calculators {

inline constexpr std::size_t kVersionCapacity = 255;

template <class Offer, std::uint16_t kType>
class TOfferCollection : public base::TTypedCollection<Offer> {
public:
  static constexpr std::uint16_t kTypeNumber = kType;

  TOfferCollection() : base::TTypedCollection<Offer>(10, 5) {}

  std::uint16_t TypeNumber() const override { return kTypeNumber; }

  std::string Version;
  std::uint8_t DuplicatesFlag = 0;

  void Read(base::TObjectReader& in) override {
    Version = in.ReadText(kVersionCapacity);
    base::TCollection::Read(in);
  }
  void Write(base::TObjectWriter& out) const override {
    out.WriteText(Version, kVersionCapacity);
    base::TCollection::Write(out);
  }

protected:
  void ReadTail(base::TObjectReader& in) override { DuplicatesFlag = in.ReadU8(); }
  void WriteTail(base::TObjectWriter& out) const override { out.WriteU8(DuplicatesFlag); }
};

// Both collections of one database file.
template <class ByName, class ByRate>
class TConditionDatabase {
public:
  explicit TConditionDatabase(std::string fileName) : m_fileName(std::move(fileName)) {}

  // Reads both collections; false (with a beep, and both lists left empty) when the file
  // is missing or cannot be read.
  bool Load() {
    m_byName.FreeAll();
    m_byRate.FreeAll();
    DatabaseFile file(m_fileName, &m_byName, &m_byRate);
    if (file.Load()) return true;
    m_byName.FreeAll();
    m_byRate.FreeAll();
    return false;
  }
  // Writes both collections; used by the build step that makes the delivered file.
  bool Save() {
    DatabaseFile file(m_fileName, &m_byName, &m_byRate);
    return file.Save();
  }

  ByName& ByInstitution() { return m_byName; }
  ByRate& ByRateAscending() { return m_byRate; }
  const ByName& ByInstitution() const { return m_byName; }
  const ByRate& ByRateAscending() const { return m_byRate; }

private:
  class DatabaseFile : public base::TObjFile {
  public:
    DatabaseFile(std::string name, ByName* byName, ByRate* byRate)
        : TObjFile(std::move(name)), m_byName(byName), m_byRate(byRate) {}

  protected:
    void ReadStep(base::TObjectReader& in) override {
      if (in.ReadObjectInto(*m_byName)) in.ReadObjectInto(*m_byRate);
    }
    void WriteStep(base::TObjectWriter& out) override {
      out.WriteObject(m_byName);
      out.WriteObject(m_byRate);
    }

  private:
    ByName* m_byName;
    ByRate* m_byRate;
  };

  std::string m_fileName;
  ByName m_byName;
  ByRate m_byRate;
};

}  // namespace calculators
