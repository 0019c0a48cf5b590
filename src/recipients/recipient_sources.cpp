#include "recipients/recipient_sources.h"

#include <utility>

namespace recipients {
namespace {

RecipientSourcesProvider& Provider() {
  static RecipientSourcesProvider provider;
  return provider;
}

}  // namespace

RecipientSourcesProvider SetRecipientSources(RecipientSourcesProvider provider) {
  return std::exchange(Provider(), std::move(provider));
}

RecipientSources CurrentRecipientSources() {
  return Provider() ? Provider()() : RecipientSources{};
}

}  // namespace recipients
