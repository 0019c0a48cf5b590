#pragma once

// The giro conditions database (command 139): a run-time library "KSGKDATA.DLL" of the
// data directory with two entries found by ordinal (the exported symbols
// kassiopa_ordinal_1 and kassiopa_ordinal_2): entry 1 shows the conditions and returns
// when the user leaves them, entry 2 brings the running display to the front. Loaded on
// first use and kept loaded until Free (shutdown).
//
// While entry 1 runs the program's windows stay usable, so command 139 may come again
// from inside it: then entry 2 is called and the library is not loaded again.

#include <string>

namespace calculators {

inline constexpr const char* kGiroLibraryFileName = "KSGKDATA.DLL";
inline constexpr const char* kGiroMissingText =
    "Es steht keine RALO-Giro-\n\rKonditionen-Datenbank zur Verfügung.";
inline constexpr const char* kGiroMissingCaption = "Girodatenbank";
inline constexpr const char* kGiroBrokenText =
    "Schwerer Fehler in RALO Kassiopa bei Aufruf der Giro-Konditionen Datenbank.";

class TGiroConditionsLibrary {
public:
  enum class Outcome {
    kShown,           // entry 1 ran and returned
    kBroughtToFront,  // entry 1 was running: entry 2 was called
    kMissing,         // the library could not be loaded (message shown)
    kIncomplete,      // an entry is missing (message shown)
  };

  explicit TGiroConditionsLibrary(std::string fileName = kGiroLibraryFileName);
  ~TGiroConditionsLibrary();
  TGiroConditionsLibrary(const TGiroConditionsLibrary&) = delete;
  TGiroConditionsLibrary& operator=(const TGiroConditionsLibrary&) = delete;

  // Command 139.
  Outcome Run();
  bool Busy() const { return m_busy; }
  bool Loaded() const { return m_handle != nullptr; }
  // Unloads the library (shutdown); not while entry 1 runs.
  void Free();

private:
  using Entry = void (*)();

  std::string m_fileName;
  void* m_handle = nullptr;
  Entry m_show = nullptr;
  Entry m_front = nullptr;
  bool m_busy = false;
};

// The program's one instance, in the data directory.
TGiroConditionsLibrary& GiroConditionsLibrary();

}  // namespace calculators
