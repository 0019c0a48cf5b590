#pragma once

// The scripted responder: installed for the lifetime of the object, it stands in for
// every message box and modal dialog. Each one is recorded (caption, text, icon,
// buttons, owner, resource) and answered from a queue of expected steps; a box that
// nobody expected fails the test, and so does a step that was never used.
//
//   testsupport::ScriptedResponder responder;
//   responder.ExpectBox("Fehler", "Negative Zahlangabe unzulässig", platform::IDOK);
//   responder.ExpectDialog("LargeMB", platform::IDOK);
//   ... run the code ...
//   EXPECT_EQ(responder.Shown()[1].caption, "Falsche Zahleneingabe!");
//
// Answer(n) queues a step that accepts any box or dialog. ExpectDialog may fill the
// dialog's data before answering, as the user would have.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/responder.h"

namespace testsupport {

struct ShownBox {
  bool dialog = false;   // a modal dialog rather than a message box
  std::string resource;  // dialogs: the resource name
  std::string caption;
  std::string text;
  platform::BoxIcon icon = platform::BoxIcon::None;
  platform::BoxButtons buttons = platform::BoxButtons::Ok;
  platform::WindowHandle owner = platform::kNoWindow;
  bool taskModal = false;
  int answer = 0;
};

inline const char* IconName(platform::BoxIcon icon) {
  switch (icon) {
    case platform::BoxIcon::None:
      return "none";
    case platform::BoxIcon::Information:
      return "information";
    case platform::BoxIcon::Exclamation:
      return "exclamation";
    case platform::BoxIcon::Question:
      return "question";
    case platform::BoxIcon::Stop:
      return "stop";
  }
  return "?";
}

inline const char* ButtonsName(platform::BoxButtons buttons) {
  switch (buttons) {
    case platform::BoxButtons::Ok:
      return "ok";
    case platform::BoxButtons::OkCancel:
      return "ok-cancel";
    case platform::BoxButtons::YesNo:
      return "yes-no";
    case platform::BoxButtons::YesNoCancel:
      return "yes-no-cancel";
    case platform::BoxButtons::RetryCancel:
      return "retry-cancel";
    case platform::BoxButtons::AbortRetryIgnore:
      return "abort-retry-ignore";
  }
  return "?";
}

// One readable line per shown box, for failure messages and golden files.
inline std::string Describe(const ShownBox& box) {
  std::ostringstream out;
  if (box.dialog) {
    out << "dialog " << box.resource << " [" << box.caption << "] \"" << box.text << "\"";
  } else {
    out << "box [" << box.caption << "] \"" << box.text << "\" " << IconName(box.icon) << " "
        << ButtonsName(box.buttons);
  }
  return out.str();
}

class ScriptedResponder : public platform::Responder {
public:
  using DialogAction = std::function<void(platform::DialogRequest&)>;

  ScriptedResponder() : m_previous(platform::SetResponder(this)) {}
  ~ScriptedResponder() override {
    platform::SetResponder(m_previous);
    for (const Step& step : m_steps) {
      ADD_FAILURE() << "expected " << StepText(step) << " was never shown";
    }
  }
  ScriptedResponder(const ScriptedResponder&) = delete;
  ScriptedResponder& operator=(const ScriptedResponder&) = delete;

  // The next box or dialog, whatever it says, answers `answer`.
  ScriptedResponder& Answer(int answer) {
    m_steps.push_back(Step{false, true, {}, {}, {}, answer, {}});
    return *this;
  }
  // The next one must be a message box with this caption and text.
  ScriptedResponder& ExpectBox(std::string caption, std::string text, int answer = platform::IDOK) {
    m_steps.push_back(Step{false, false, {}, std::move(caption), std::move(text), answer, {}});
    return *this;
  }
  // The next one must be the dialog `resource`; `action` may fill its data first.
  ScriptedResponder& ExpectDialog(std::string resource, int answer, DialogAction action = {}) {
    m_steps.push_back(Step{true, false, std::move(resource), {}, {}, answer, std::move(action)});
    return *this;
  }

  const std::vector<ShownBox>& Shown() const { return m_shown; }
  const ShownBox& Last() const {
    static const ShownBox kNone;
    return m_shown.empty() ? kNone : m_shown.back();
  }
  std::size_t PendingSteps() const { return m_steps.size(); }
  void ClearShown() { m_shown.clear(); }

  int ShowMessageBox(const platform::MessageBoxRequest& request) override {
    ShownBox box;
    box.caption = request.caption;
    box.text = request.text;
    box.icon = request.icon;
    box.buttons = request.buttons;
    box.owner = request.owner;
    box.taskModal = request.taskModal;
    box.answer = platform::IDOK;
    if (std::optional<Step> step = Take(box)) {
      if (!step->any && step->dialog) {
        ADD_FAILURE() << "expected " << StepText(*step) << ", shown " << Describe(box);
      } else if (!step->any && (step->caption != box.caption || step->text != box.text)) {
        ADD_FAILURE() << "expected " << StepText(*step) << ", shown " << Describe(box);
      }
      box.answer = step->answer;
    }
    m_shown.push_back(box);
    return box.answer;
  }

  int RunDialog(platform::DialogRequest& request) override {
    ShownBox box;
    box.dialog = true;
    box.resource = request.resource;
    box.caption = request.caption;
    box.text = request.text;
    box.owner = request.owner;
    box.answer = platform::IDCANCEL;
    if (std::optional<Step> step = Take(box)) {
      if (!step->any && (!step->dialog || step->resource != box.resource)) {
        ADD_FAILURE() << "expected " << StepText(*step) << ", shown " << Describe(box);
      }
      if (step->action) step->action(request);
      box.answer = step->answer;
    }
    m_shown.push_back(box);
    return box.answer;
  }

private:
  struct Step {
    bool dialog;
    bool any;
    std::string resource;
    std::string caption;
    std::string text;
    int answer;
    DialogAction action;
  };

  static std::string StepText(const Step& step) {
    if (step.any) return "any box (answer " + std::to_string(step.answer) + ")";
    if (step.dialog) return "dialog " + step.resource;
    return "box [" + step.caption + "] \"" + step.text + "\"";
  }

  std::optional<Step> Take(const ShownBox& box) {
    if (m_steps.empty()) {
      ADD_FAILURE() << "unexpected " << Describe(box);
      return std::nullopt;
    }
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    return step;
  }

  platform::Responder* m_previous;
  std::deque<Step> m_steps;
  std::vector<ShownBox> m_shown;
};

}  // namespace testsupport
