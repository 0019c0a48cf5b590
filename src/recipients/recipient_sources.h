#pragma once

// Where the recipient functions find the program's ADR and BLZ tables and its
// accounts. The program installs a provider at start (the tables exist once the
// database runs); tests install their own.

#include <functional>

namespace store {
class TDbTable;
class TBlzTable;
class AccountCollection;
}  // namespace store

namespace recipients {

struct RecipientSources {
  store::TDbTable* adr = nullptr;
  store::TBlzTable* blz = nullptr;
  store::AccountCollection* accounts = nullptr;
};

using RecipientSourcesProvider = std::function<RecipientSources()>;
// Answers the previous provider.
RecipientSourcesProvider SetRecipientSources(RecipientSourcesProvider provider);
// What the provider answers now; all nullptr without one.
RecipientSources CurrentRecipientSources();

// Installs fixed sources for the lifetime of the scope (tests, kassiopa-cli).
class ScopedRecipientSources {
public:
  explicit ScopedRecipientSources(RecipientSources sources)
      : m_previous(SetRecipientSources([sources] { return sources; })) {}
  ~ScopedRecipientSources() { SetRecipientSources(std::move(m_previous)); }
  ScopedRecipientSources(const ScopedRecipientSources&) = delete;
  ScopedRecipientSources& operator=(const ScopedRecipientSources&) = delete;

private:
  RecipientSourcesProvider m_previous;
};

}  // namespace recipients
