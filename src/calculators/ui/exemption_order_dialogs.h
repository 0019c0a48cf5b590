#pragma once

// The dialogs of the tax exemption orders: the list "FREISTELLAUFTRAEGE" (command 116)
// and the change dialog "AUFTRAGAENDERN" of one entry.

#include <cstdint>

#include "calculators/exemption_order.h"
#include "platform/message_layer.h"
#include "platform/responder.h"
#include "qtplatform/dialog.h"

namespace calculators::ui {

inline constexpr const char* kListResource = "FREISTELLAUFTRAEGE";
inline constexpr const char* kChangeResource = "AUFTRAGAENDERN";
inline constexpr std::int32_t kListHelpContext = 2450;
inline constexpr std::int32_t kChangeHelpContext = 2451;

// Control ids.
inline constexpr int kIdOrderList = 150;
inline constexpr int kIdChange = 101;
inline constexpr int kIdTotalExempted = 200;
inline constexpr int kIdTotalInterest = 201;
inline constexpr int kIdMarriedRemainder = 306;
inline constexpr int kIdSingleRemainder = 307;
inline constexpr int kIdBankName = 103;
inline constexpr int kIdExempted = 104;
inline constexpr int kIdBankCode = 105;
inline constexpr int kIdInterest = 106;

inline constexpr const char* kLimitQuestion =
    "Die Summe der von Ihnen freigestellten Beträge übersteigt die gesetzlich festgelegte "
    "Obergrenze! Möchten Sie das so lassen?";
inline constexpr const char* kLimitCaption = "Kostenlose Warnung";

// What the change dialog edits: a copy of the entry, written back by its OK.
class ExemptionOrderEdit : public platform::DialogData {
public:
  ExemptionOrder order;
};

// The list of all orders with the totals and the remainders of the legal limits. It loads
// FSA.DAT when made; OK writes the list back (after the "Obergrenze" question when the
// orders exceed the limit for married persons), Cancel leaves the file alone.
class TExemptionOrdersDialog : public qtplatform::TDialog {
public:
  explicit TExemptionOrdersDialog(QWidget* parent);

  const ExemptionOrderList& Orders() const { return m_orders; }
  bool Command(int id) override;

protected:
  void SetupDialog() override;
  void ControlNotify(int id, qtplatform::ControlEvent event) override;
  bool Validate() override;

private:
  void AlignTotalsWithColumns();
  void FillList(int select);
  void ShowTotals();
  void ChangeSelected();

  ExemptionOrderList m_orders;
  ExemptionOrderList::LoadResult m_loaded;
};

// One entry: the bank name and the exempted amount can be changed; the bank code and the
// interest credited so far are shown.
class TExemptionOrderChangeDialog : public qtplatform::TDialog {
public:
  TExemptionOrderChangeDialog(QWidget* parent, ExemptionOrder& order);

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  ExemptionOrder& m_order;
};

// Command 116 "&Zinsabschlagsteuer planen...": runs the list modally over `owner` and
// answers the dialog's result.
int ShowExemptionOrders(platform::WindowHandle owner);

// Registers the runners of both dialogs with the Qt responder. ShowExemptionOrders does
// it itself; the program may call it at start.
void RegisterExemptionOrderDialogs();

// Makes command 116 live: registers the dialogs and the command's handler, which runs
// the list over the frame.
void InstallExemptionOrders();

}  // namespace calculators::ui
