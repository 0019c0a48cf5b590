#include "store/agenda_snapshot.h"

#include <cstddef>

namespace store {

TAgendaSnapshot::TAgendaSnapshot(TransColl& agenda) : m_agenda(agenda), m_limit(agenda.Limit()) {
  m_items.reserve(static_cast<std::size_t>(agenda.Count()));
  for (int i = 0; i < agenda.Count(); ++i) m_items.push_back(*agenda.ItemAt(i));
}

void TAgendaSnapshot::Restore() {
  m_agenda.FreeAll();
  // Limit first: the items fit it, as they did when the snapshot was taken.
  m_agenda.SetLimit(m_limit);
  for (const TransItem& item : m_items) m_agenda.AddItem(item.Date, item.Kind, item.Ref);
}

}  // namespace store
