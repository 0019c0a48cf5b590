#pragma once

// A window of the message layer that records what it receives, for tests of code that
// sends or posts window messages (the frame, the ledger window, the readers' hints).
//
//   testsupport::RecordingWindow frame;
//   platform::SetFrameWindow(frame.Handle());
//   ... code under test ...
//   ASSERT_EQ(frame.Received().size(), 1u);
//   EXPECT_EQ(frame.Received()[0].message, platform::WM_HELPREQUEST);
//
// WM_STATUSTEXT's text (lParam) is copied when it arrives, since the sender's buffer
// may be gone by the time the test looks.

#include <functional>
#include <string>
#include <vector>

#include "platform/message_layer.h"

namespace testsupport {

struct ReceivedMessage {
  platform::MessageId message = 0;
  platform::WParam wParam = 0;
  platform::LParam lParam = 0;
  std::string text;  // WM_STATUSTEXT: the text lParam pointed to
};

class RecordingWindow : public platform::MessageReceiver {
public:
  using Answerer = std::function<platform::LResult(const ReceivedMessage&)>;

  RecordingWindow() : m_handle(platform::RegisterWindow(this)) {}
  ~RecordingWindow() override { platform::UnregisterWindow(m_handle); }
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;

  platform::WindowHandle Handle() const { return m_handle; }
  const std::vector<ReceivedMessage>& Received() const { return m_received; }
  void Clear() { m_received.clear(); }
  // Answers messages through `answerer` (default: 0 for everything).
  void SetAnswerer(Answerer answerer) { m_answerer = std::move(answerer); }

  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam lParam) override {
    ReceivedMessage received{message, wParam, lParam, {}};
    if (message == platform::WM_STATUSTEXT && lParam != 0) {
      received.text = reinterpret_cast<const char*>(lParam);
    }
    m_received.push_back(received);
    return m_answerer ? m_answerer(m_received.back()) : 0;
  }

private:
  platform::WindowHandle m_handle;
  std::vector<ReceivedMessage> m_received;
  Answerer m_answerer;
};

}  // namespace testsupport
