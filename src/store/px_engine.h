#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "store/db_status.h"

namespace store {

class TDbEngine;

inline constexpr std::uint8_t kWindowsEngine = 2;

// The engine configuration. Numbers 0 take the engine's defaults; texts are cut to
// their capacities (network path 80, user name 32, client name 32 characters).
struct TEngineConfig {
  std::uint8_t engineType = kWindowsEngine;
  std::uint16_t bufferSize = 0;
  std::uint16_t maxTables = 0;
  std::uint16_t maxRecordBuffers = 0;
  std::uint16_t maxLocks = 0;
  std::uint16_t maxFiles = 0;
  // 1 international, 2 Norwegian/Danish, 3 the engine's fourth order, 4 Swedish/Finnish,
  // anything else ASCII.
  std::uint8_t sortOrder = 0;
  std::uint8_t flag = 0;       // 1: engine switch 87 is turned off after the start
  std::uint8_t shareFlag = 0;  // 0, 1 or 2
  std::string netPath;         // empty becomes "C:\"
  std::string userName;
  std::uint8_t localShare = 0;       // 0 or 1
  std::uint8_t clientShareMode = 0;  // 1 single client, 2 exclusive, anything else shared
  std::string clientName;
};

// The engine object: configures and starts the table engine on the tables of one
// directory, and stops it (closing every session) when it dies.
class TPxEngine {
public:
  // SetConfig, then Start when SetConfig answered 0; Status() tells how it went.
  TPxEngine(std::filesystem::path directory, const TEngineConfig& config,
            engine::TEngine::NameResolver resolver = {});
  // nullptr when the objects cannot be allocated (the caller logs "nil").
  static std::unique_ptr<TPxEngine> Make(std::filesystem::path directory,
                                         const TEngineConfig& config,
                                         engine::TEngine::NameResolver resolver = {});

  // In slot order.
  virtual ~TPxEngine();
  virtual TDbStatus SetConfig(const TEngineConfig& config);
  virtual TDbStatus Start();  // 401 when started, 400 for an engine type other than 2
  virtual TDbStatus Stop();   // 402 when not started
  virtual void GetConfig(TEngineConfig* config) const;
  virtual TDbStatus SetHardwareHandler(bool on);            // engine switch 7
  virtual TDbStatus AddPassword(std::string_view text);     // 49
  virtual TDbStatus SetCreateMode(int mode);                // 62
  virtual TDbStatus SetRetryOnLock(bool on);                // 87
  virtual TDbStatus DeletePassword(std::string_view text);  // 50
  virtual std::string UserName();
  virtual std::string ErrorText(int code) const;

  TDbStatus Status() const { return m_status; }
  bool Started() const { return m_started; }
  std::uint8_t EngineType() const { return m_engineType; }
  engine::TEngine& Core() { return *m_private->core; }
  const std::filesystem::path& Directory() const { return m_private->directory; }

private:
  friend class TDbEngine;
  struct Private {
    TEngineConfig config;
    std::vector<TDbEngine*> sessions;
    std::unique_ptr<engine::TEngine> core;
    std::filesystem::path directory;
  };
  TDbStatus SetStatus(TDbStatus status) {
    m_status = status;
    return status;
  }

  TDbStatus m_status = kDbOk;
  bool m_started = false;
  std::uint8_t m_engineType = kWindowsEngine;
  std::unique_ptr<Private> m_private;
};

}  // namespace store
