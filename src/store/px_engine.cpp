/*
 * Runs the core engine for the sessions: completes and keeps the configuration, starts and stops
 * the core, and records the outcome of its calls through SetStatus. Start works from the stored
 * configuration, so SetConfig has to come first, as in the constructor. Stop closes the open
 * sessions before it ends the core. The session list holds plain pointers, and the destructor
 * tells the sessions still on it that the engine is gone.
 */
#include "store/px_engine.h"

#include <algorithm>
#include <new>

#include "store/db_engine.h"
#include "store/field_value.h"

namespace store {

namespace {

// An order outside 1 to 4, such as 0, gives 'a'.
char SortLetter(std::uint8_t order) {
  switch (order) {
    case 1:
      return 'i';
    case 2:
      return 'n';
    case 3:
      return 'd';
    case 4:
      return 's';
    default:
      return 'a';
  }
}

}  // namespace

TPxEngine::TPxEngine(std::filesystem::path directory, const TEngineConfig& config,
                     engine::TEngine::NameResolver resolver)
    : m_private(std::make_unique<Private>()) {
  // Copied here because the next statement moves the path into the core.
  m_private->directory = directory;
  m_private->core = std::make_unique<engine::TEngine>(std::move(directory), std::move(resolver));
  // A refused configuration skips the start. The constructor does not turn either failing status
  // into an exception, so the caller has to look at the status.
  if (SetConfig(config) == kDbOk) Start();
}

std::unique_ptr<TPxEngine> TPxEngine::Make(std::filesystem::path directory,
                                           const TEngineConfig& config,
                                           engine::TEngine::NameResolver resolver) {
  // Only a lack of memory gives nullptr; an engine that did not start is still returned.
  try {
    return std::make_unique<TPxEngine>(std::move(directory), config, std::move(resolver));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

TPxEngine::~TPxEngine() {
  if (m_started) Stop();
  // Sessions that outlive the engine must not reach it any more.
  for (TDbEngine* session : m_private->sessions) session->EngineGone();
}

TDbStatus TPxEngine::SetConfig(const TEngineConfig& config) {
  engine::TEngine& core = *m_private->core;
  int buffer = 0, tables = 0, records = 0, locks = 0, files = 0;
  char order = 'a';
  // The core's present values replace the sizes given as 0: with maxTables 0 and a core value of
  // 20, the configuration keeps 20.
  core.PXGetDefaults(&buffer, &tables, &records, &locks, &files, &order);
  TEngineConfig c = config;
  if (c.bufferSize == 0) c.bufferSize = static_cast<std::uint16_t>(buffer);
  if (c.maxTables == 0) c.maxTables = static_cast<std::uint16_t>(tables);
  if (c.maxRecordBuffers == 0) c.maxRecordBuffers = static_cast<std::uint16_t>(records);
  if (c.maxLocks == 0) c.maxLocks = static_cast<std::uint16_t>(locks);
  if (c.maxFiles == 0) c.maxFiles = static_cast<std::uint16_t>(files);
  // Values outside the known ones fall back to 0 here and are not reported as errors.
  if (c.flag != 1) c.flag = 0;
  if (c.shareFlag != 1 && c.shareFlag != 2) c.shareFlag = 0;
  if (c.localShare != 1) c.localShare = 0;
  if (c.netPath.empty()) c.netPath = "C:\\";
  CutText(c.netPath, 80);
  CutText(c.userName, 32);
  // Stored before the core is asked, so GetConfig shows these values even when PXSetDefaults
  // refuses them.
  m_private->config = c;
  m_engineType = c.engineType;
  return SetStatus(core.PXSetDefaults(c.bufferSize, c.maxTables, c.maxRecordBuffers, c.maxLocks,
                                      c.maxFiles, SortLetter(c.sortOrder)));
}

TDbStatus TPxEngine::Start() {
  if (m_started) return SetStatus(kDbEngineStarted);
  const TEngineConfig& c = m_private->config;
  if (c.engineType != kWindowsEngine) return SetStatus(kDbEngineTypeNotSupported);
  std::string client = c.clientName;
  CutText(client, 32);
  const int mode = c.clientShareMode == 1   ? engine::kSingleClient
                   : c.clientShareMode == 2 ? engine::kExclusive
                                            : engine::kShared;
  const TDbStatus status = m_private->core->PXWinInit(client, mode);
  if (status != kDbOk) return SetStatus(status);
  // Set only after PXWinInit succeeds, so a failed start can be tried again.
  m_started = true;
  if (c.flag == 1) m_private->core->PXSetRetryOnLock(false);
  return SetStatus(kDbOk);
}

TDbStatus TPxEngine::Stop() {
  // Each session closes its cursors; the first failure stops the walk.
  std::vector<TDbEngine*> sessions = m_private->sessions;
  // The walk uses a copy of the list, so a session that leaves the engine's list while closing
  // does not disturb it.
  for (TDbEngine* session : sessions) {
    if (session->IsOpen()) {
      const TDbStatus status = session->Close();
      // m_started is unchanged at this point, so Stop can be called again to close the remaining
      // sessions and end the core.
      if (status != kDbOk) return SetStatus(status);
    }
  }
  // Tested after the walk, so open sessions are closed even when the engine is not started.
  if (!m_started) return SetStatus(kDbEngineNotStarted);
  const TDbStatus status = m_private->core->PXExit();
  // Cleared whatever PXExit answers: after a failed exit, another Stop gives kDbEngineNotStarted
  // and does not call PXExit a second time.
  m_started = false;
  return SetStatus(status);
}

void TPxEngine::GetConfig(TEngineConfig* config) const {
  if (config != nullptr) *config = m_private->config;
}

TDbStatus TPxEngine::SetHardwareHandler(bool on) {
  return SetStatus(m_private->core->PXSetHWHandler(on));
}

TDbStatus TPxEngine::AddPassword(std::string_view text) {
  return SetStatus(m_private->core->PXPswAdd(text));
}

TDbStatus TPxEngine::SetCreateMode(int mode) {
  return SetStatus(m_private->core->PXSetTblCreateMode(mode));
}

TDbStatus TPxEngine::SetRetryOnLock(bool on) {
  return SetStatus(m_private->core->PXSetRetryOnLock(on));
}

TDbStatus TPxEngine::DeletePassword(std::string_view text) {
  return SetStatus(m_private->core->PXPswDel(text));
}

std::string TPxEngine::UserName() {
  std::string name;
  // The result is the name itself, so a failure shows only in the status.
  SetStatus(m_private->core->PXNetUserName(&name));
  return name;
}

std::string TPxEngine::ErrorText(int code) const {
  return DbErrorText(code);
}

}  // namespace store
