#pragma once

// The conditions database dialog shared by "ANLAGEKONDITIONEN" and "KREDITKONDITIONEN":
// the offers of the delivered database (condition_database.h) in list box 101, by
// institution (radio 102, at start) or by rate (radio 103), with the shown collection's
// version text in static 104. OK (or a double click) takes the selected offer: called
// for a record and asking, after the question, the offer's data replace the record's;
// called from the menu it only closes. An empty list disables OK.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "calculators/ui/conditions_request.h"
#include "platform/responder.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/dialog.h"
#include "qtplatform/qt_responder.h"

namespace calculators::ui {

inline constexpr int kIdOfferList = 101;
inline constexpr int kIdByInstitution = 102;
inline constexpr int kIdByRate = 103;
inline constexpr int kIdOfferVersion = 104;

template <class Item>
struct ConditionsSetup {
  const char* resource;
  std::int32_t helpContext;
  const char* fileName;
  std::function<std::string(const Item&)> line;
  const char* question;
  const char* questionCaption;
};

template <class Conditions, class Item>
class TConditionsDialog : public qtplatform::TDialog {
public:
  // `target` is the record an offer replaces (nullptr from the menu).
  TConditionsDialog(QWidget* parent, ConditionsSetup<Item> setup, Item* target, bool ask)
      : TDialog(parent, setup.resource),
        m_setup(std::move(setup)),
        m_conditions(m_setup.fileName),
        m_target(target),
        m_ask(ask) {
    SetHelpContext(m_setup.helpContext);
    // A missing or unreadable file has beeped already; the lists stay empty.
    m_conditions.Load();
  }

  bool Command(int id) override {
    if (id == kIdByInstitution || id == kIdByRate) {
      ShowOffers(id);
      return true;
    }
    return TDialog::Command(id);
  }

protected:
  void SetupDialog() override { ShowOffers(kIdByInstitution); }

  void ControlNotify(int id, qtplatform::ControlEvent event) override {
    if (id == kIdOfferList && event == qtplatform::ControlEvent::DoubleClicked) {
      Command(platform::IDOK);
      return;
    }
    TDialog::ControlNotify(id, event);
  }

  bool Validate() override {
    const Item* offer = Selected();
    if (m_target == nullptr || offer == nullptr) return true;
    if (m_ask && platform::ShowMessageBox(m_setup.question, m_setup.questionCaption,
                                          platform::BoxIcon::Question, platform::BoxButtons::YesNo,
                                          Handle()) != platform::IDYES) {
      return true;
    }
    m_target->AssignData(*offer);
    return true;
  }

private:
  const Item* Selected() const {
    const int index = CurSel(kIdOfferList);
    return m_shown == kIdByRate ? m_conditions.ByRateAscending().ItemAt(index)
                                : m_conditions.ByInstitution().ItemAt(index);
  }

  template <class Collection>
  void Fill(const Collection& offers) {
    SetText(kIdOfferVersion, offers.Version);
    ResetContent(kIdOfferList);
    for (int i = 0; i < offers.Count(); ++i)
      AddString(kIdOfferList, m_setup.line(*offers.ItemAt(i)));
    if (offers.Count() > 0) SetCurSel(kIdOfferList, 0);
    Enable(platform::IDOK, offers.Count() > 0);
  }

  void ShowOffers(int radio) {
    m_shown = radio;
    CheckRadio(kIdByInstitution, kIdByRate, radio);
    if (radio == kIdByRate) {
      Fill(m_conditions.ByRateAscending());
    } else {
      Fill(m_conditions.ByInstitution());
    }
  }

  ConditionsSetup<Item> m_setup;
  Conditions m_conditions;
  Item* m_target;
  bool m_ask;
  int m_shown = kIdByInstitution;
};

// Registers the runner of the conditions dialog `setup` names; it is run with a
// ConditionsRequest<Item> (or none: from the menu).
template <class Conditions, class Item>
void RegisterConditionsDialog(ConditionsSetup<Item> (*setup)()) {
  qtplatform::RegisterDialogRunner(
      setup().resource, [setup](QWidget* parent, platform::DialogRequest& request) {
        auto* wanted = dynamic_cast<ConditionsRequest<Item>*>(request.data);
        std::unique_ptr<TConditionsDialog<Conditions, Item>> dialog;
        {
          platform::WaitCursor wait;
          dialog = std::make_unique<TConditionsDialog<Conditions, Item>>(
              parent, setup(), wanted ? wanted->target : nullptr, wanted && wanted->ask);
        }
        return dialog->Execute();
      });
}

// Runs the conditions dialog `resource` for `target` (nullptr from the menu).
template <class Item>
int RunConditionsDialog(const char* resource, Item* target, bool ask,
                        platform::WindowHandle owner) {
  ConditionsRequest<Item> wanted;
  wanted.target = target;
  wanted.ask = ask;
  platform::DialogRequest request;
  request.resource = resource;
  request.owner = owner;
  request.data = &wanted;
  return platform::RunDialog(request);
}

}  // namespace calculators::ui
