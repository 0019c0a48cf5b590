#pragma once

// A data file of the calculators whose whole content is one generic collection (type 50)
// of one record type: ANL.DAT (investments) and KRE.DAT (credits). The list dialogs load
// it when they open and write it back on OK.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "base/collection.h"
#include "base/data_dir.h"
#include "base/obj_file.h"
#include "base/object_stream.h"

namespace calculators {

enum class ListLoad {
  kLoaded,
  kMissing,     // no file yet: an empty list
  kUnreadable,  // the file is there but cannot be read: an empty list, and the file must
                // not be overwritten, or what it still holds would be lost
};

// Reads the data file `fileName` into `target`: kMissing when there is no such file (target
// left empty), kUnreadable when it cannot be read (target emptied; the object stream has
// beeped), else kLoaded.
inline ListLoad LoadCollectionFile(const std::string& fileName, base::TCollection& target) {
  // Reads into the existing collection, so a failed read leaves it as it was.
  class CollectionFile : public base::TObjFile {
  public:
    CollectionFile(std::string name, base::TCollection& into)
        : TObjFile(std::move(name)), m_into(into) {}

  protected:
    void ReadStep(base::TObjectReader& in) override { in.ReadObjectInto(m_into); }

  private:
    base::TCollection& m_into;
  };

  target.FreeAll();
  const std::optional<std::filesystem::path> path = base::ResolveDataFile(fileName);
  std::error_code ec;
  if (path && std::filesystem::status(*path, ec).type() == std::filesystem::file_type::not_found) {
    return ListLoad::kMissing;
  }
  CollectionFile file(fileName, target);
  if (file.Load()) return ListLoad::kLoaded;
  target.FreeAll();
  return ListLoad::kUnreadable;
}

template <class Item>
class TRecordList {
public:
  // The collection an empty list starts with.
  static constexpr int kInitialLimit = 100;
  static constexpr int kInitialDelta = 10;

  explicit TRecordList(std::string fileName)
      : m_fileName(std::move(fileName)), m_items(kInitialLimit, kInitialDelta) {}

  const std::string& FileName() const { return m_fileName; }

  // Reads the file; the list holds what was read, or nothing unless kLoaded. The object
  // stream beeps when an existing file cannot be read.
  ListLoad Load() {
    m_loaded = LoadCollectionFile(m_fileName, m_items);
    return m_loaded;
  }
  ListLoad LoadResult() const { return m_loaded; }

  // Writes the list as the file's new content. False when writing failed, and without
  // writing anything when the file that was loaded could not be read.
  bool Save() const {
    if (m_loaded == ListLoad::kUnreadable) return false;
    base::TObjFile file(m_fileName);
    file.SetObject(&m_items);
    return file.Save();
  }

  int Count() const { return m_items.Count(); }
  Item* At(int index) const { return m_items.ItemAt(index); }
  // Appends a copy; false when the collection cannot grow.
  bool Append(const Item& item) { return m_items.Insert(std::make_unique<Item>(item)) >= 0; }
  void Remove(int index) { m_items.AtRemove(index); }

private:
  class Collection : public base::TTypedCollection<Item> {
  public:
    using base::TTypedCollection<Item>::TTypedCollection;
  };

  std::string m_fileName;
  Collection m_items;
  ListLoad m_loaded = ListLoad::kMissing;
};

}  // namespace calculators
