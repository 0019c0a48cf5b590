#include "shell/menu_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "shell/golden_helper.h"

namespace shell {
namespace {

MenuTable DeliveredMenu() {
  const std::string text = shelltest::ReadWholeFile(std::string(KASSIOPA_TEST_DATA) +
                                                    "/../../resources/menu/menu100.tsv");
  const MenuParseResult parsed = ParseMenuTable(text);
  EXPECT_TRUE(parsed.Ok()) << "line " << parsed.errorLine << ": " << parsed.error;
  return parsed.table;
}

// The command table of the frame: every id with its menu text.
struct Command {
  int id;
  const char* text;
};
constexpr Command kCommands[] = {
    {24335, "&Icons anordnen"},
    {24336, "Auf&teilen\tShift+F4"},
    {24337, "&Schachteln\tShift+F5"},
    {24338, "&Alle Schließen"},
    {24340, "&Beenden\tAlt+F4  "},
    {101, "Neues &Passwort..."},
    {119, "&Einstellungen..."},
    {125, "&Reorganisation der Datenbank"},
    {142, "&Kontoblatt anzeigen"},
    {105, "Dr&ucker einrichten..."},
    {131, "Disketten - &Clearing..."},
    {132, "Sic&herungskopien erstellen..."},
    {133, "Sicherungskopien &laden..."},
    {102, "&Daten importieren..."},
    {106, "&Konten verwalten..."},
    {136, "&Sachwerte verwalten..."},
    {150, "Kontoauszug einlesen..."},
    {134, "&Anstehende Buchungen"},
    {120, "&Kategorienverzeichnis"},
    {108, "&Neue Kategorie"},
    {109, "Kategorie &ändern"},
    {110, "Kategorie &löschen"},
    {123, "Kategorienverzeichnis &drucken"},
    {111, "&Neue Buchung..."},
    {112, "Buchung &ändern..."},
    {126, "Buchung ko&pieren"},
    {144, "Buchung l&öschen"},
    {138, "Neue &Korrekturbuchung..."},
    {141, "&Geschenkebox..."},
    {137, "&Buchungen drucken..."},
    {127, "An&zeigen..."},
    {113, "&Weitere Auswahl..."},
    {128, "Empfänger&liste..."},
    {114, "&Prognose / Planspiel..."},
    {135, "&Grafische Auswertung..."},
    {140, "&Anlagerechner..."},
    {115, "&Kreditrechner..."},
    {116, "&Zinsabschlagsteuer planen..."},
    {118, "&Anlagen..."},
    {139, "&Girokonten..."},
    {117, "Kre&dite..."},
    {124, "&Schnittstelle..."},
    {122, "&Modemauswahl..."},
    {130, "&Zugangsdaten..."},
    {143, "&Voreinstellungen..."},
    {200, "&Druckerkonfiguration..."},
    {121, "&Datex-J Zugang"},
    {206, "&Kurzwahl..."},
    {129, "Datex-J Dialoge &lernen"},
    {145, "Datex-J &Übersicht..."},
    {201, "Drucken als &Grafik"},
    {202, "Drucken als &Text"},
    {203, "Drucken in Text&datei..."},
    {903, "Inde&x\tF1"},
    {904, "&Allgemeines"},
    {905, "RALO - &Kassiopa Smart Icons"},
    {999, "&Info über Kassiopa..."},
};

TEST(MenuTableTest, TheDeliveredMenuHoldsEveryCommandWithItsText) {
  const MenuTable menu = DeliveredMenu();
  for (const Command& c : kCommands) {
    SCOPED_TRACE(c.id);
    const MenuNode* item = menu.FindItem(c.id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, c.text);
    EXPECT_EQ(item->grayed, c.id == 142);
  }
  EXPECT_EQ(menu.ItemIds().size(), std::size(kCommands));
}

TEST(MenuTableTest, PopupsNamedByTheCommandsAreThere) {
  const MenuTable menu = DeliveredMenu();
  std::set<std::string> popups;
  auto walk = [&](auto&& self, const std::vector<MenuNode>& nodes) -> void {
    for (const MenuNode& node : nodes) {
      if (node.kind == MenuNode::Kind::Popup) {
        popups.insert(node.text);
        self(self, node.children);
      }
    }
  };
  walk(walk, menu.popups);
  EXPECT_TRUE(popups.count("&RALO - Konditionendatenbank"));
  EXPECT_TRUE(popups.count("&Konfiguration"));
}

TEST(MenuTableTest, AcceleratorsAndToolbarHints) {
  const MenuTable menu = DeliveredMenu();
  const std::pair<const char*, int> expected[] = {{"Shift+F1", 901},   {"F1", 903},
                                                  {"Esc", 902},        {"Shift+F4", 24336},
                                                  {"Shift+F5", 24337}, {"Alt+F4", 24340}};
  ASSERT_EQ(menu.accelerators.size(), std::size(expected));
  for (const auto& [key, id] : expected) {
    SCOPED_TRACE(key);
    const auto found = std::find_if(menu.accelerators.begin(), menu.accelerators.end(),
                                    [&](const MenuAccelerator& a) { return a.key == key; });
    ASSERT_NE(found, menu.accelerators.end());
    EXPECT_EQ(found->id, id);
  }
  const char* hints[] = {"Index zur Hilfe", "Daten speichern",      "Daten laden",
                         "Taschenrechner",  "Neue Buchung",         "Geschenkebox",
                         "Kategorienbaum",  "Anstehende Buchungen", "Diagramm",
                         "Beenden"};
  ASSERT_EQ(menu.buttons.size(), 10u);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(menu.ButtonHint(n), hints[n - 1]);
  EXPECT_EQ(menu.ButtonHint(11), "");
}

TEST(MenuTableTest, DamagedTablesAreRefusedWithTheirLine) {
  struct Case {
    const char* name;
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"item outside a popup", "item\t101\tx\n", 1},
      {"popup not closed", "popup\tA\nitem\t101\tx\n", 3},
      {"end without popup", "end\n", 1},
      {"id twice", "popup\tA\nitem\t101\tx\nitem\t101\ty\nend\n", 3},
      {"id not a number", "popup\tA\nitem\t10x\tx\nend\n", 2},
      {"unknown kind", "popup\tA\nentry\t101\tx\nend\n", 2},
      {"bad escape", "popup\tA\nitem\t101\tx\\q\nend\n", 2},
      {"unknown key", "accel\tShift+F13\t901\n", 1},
      {"buttons out of order", "button\t2\tx\n", 1},
      {"unknown flag", "popup\tA\nitem\t101\tx\tgrey\nend\n", 2},
      {"hint without text", "popup\tA\nitem\t101\tx\nend\nhint\t101\n", 4},
      {"hint twice", "popup\tA\nitem\t101\tx\nend\nhint\t101\ta\nhint\t101\tb\n", 5},
      {"hint for no item", "hint\t102\ta\npopup\tA\nitem\t101\tx\nend\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MenuParseResult parsed = ParseMenuTable(c.text);
    EXPECT_FALSE(parsed.Ok());
    EXPECT_EQ(parsed.errorLine, c.line);
    EXPECT_TRUE(parsed.table.popups.empty());
  }
}

TEST(MenuTableTest, EscapesAndCrLfLines) {
  const MenuParseResult parsed =
      ParseMenuTable("# head\r\npopup\t&A\r\nitem\t7\tx\\ty\\s\\s\r\nseparator\r\nend\r\n");
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  ASSERT_EQ(parsed.table.popups.size(), 1u);
  EXPECT_EQ(parsed.table.FindItem(7)->text, "x\ty  ");
  EXPECT_EQ(parsed.table.popups[0].children.size(), 2u);
}

}  // namespace
}  // namespace shell
