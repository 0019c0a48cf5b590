/*
 * Reads the compiled-in menu table on the first request and shares that single parsed copy with
 * every caller.
 */
#include "shell/menu_resources.h"

#include <QFile>

#include "platform/soft_assert.h"

namespace shell {
namespace {

MenuTable LoadMenu() {
  QFile file(QStringLiteral(":/menu/menu100.tsv"));
  KASSIOPA_ASSERT(file.open(QIODevice::ReadOnly), return MenuTable{});
  const QByteArray text = file.readAll();
  MenuParseResult parsed = ParseMenuTable(std::string_view(text.constData(), text.size()));
  // A failed parse has already emptied the table, so the program goes on with no menu entries.
  if (!parsed.Ok()) {
    qWarning("menu100.tsv line %d: %s", parsed.errorLine, parsed.error.c_str());
  }
  KASSIOPA_CHECK(parsed.Ok());
  return std::move(parsed.table);
}

}  // namespace

const MenuTable& ProgramMenu() {
  static const MenuTable menu = LoadMenu();
  return menu;
}

}  // namespace shell
