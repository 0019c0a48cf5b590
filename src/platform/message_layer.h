#pragma once

// The message layer between the windows of the program. A window registers a
// MessageReceiver and gets a WindowHandle; other windows and runs address it by that
// handle only, so a window that has gone away is simply not found (messages to it are
// dropped, Send answers 0).
//
//   Send: the receiver's HandleMessage runs at once and its answer is returned.
//   Post: the message joins one first-in-first-out queue; it is delivered later, when
//         the event loop comes round (Qt) or when DeliverPostedMessages runs (tests).
//
// One thread only: every function here is called from the thread of the event loop.

#include <cstddef>
#include <cstdint>

#include "platform/window_messages.h"

namespace platform {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// 0 is "no window". Handles are never reused during a run.
using WindowHandle = std::uint32_t;
inline constexpr WindowHandle kNoWindow = 0;

class MessageReceiver {
public:
  virtual ~MessageReceiver() = default;
  // Answers what the message asks for; 0 for messages the receiver does not know.
  virtual LResult HandleMessage(MessageId message, WParam wParam, LParam lParam) = 0;
};

// Registers `receiver` (not owned) and answers its new handle.
WindowHandle RegisterWindow(MessageReceiver* receiver);
// Forgets the handle; messages still queued for it are dropped when their turn comes.
void UnregisterWindow(WindowHandle handle);
MessageReceiver* FindReceiver(WindowHandle handle);
inline bool IsWindow(WindowHandle handle) {
  return FindReceiver(handle) != nullptr;
}

// Delivers at once; answers the receiver's result, 0 when there is no such window.
LResult SendMessage(WindowHandle target, MessageId message, WParam wParam = 0, LParam lParam = 0);

// Queues the message; answers false (and queues nothing) when there is no such window.
bool PostMessage(WindowHandle target, MessageId message, WParam wParam = 0, LParam lParam = 0);

// Told once per posted message, so an event loop can schedule its delivery. The Qt
// platform installs one that posts an event; without one, posted messages wait for
// DeliverPostedMessages.
class PostWaker {
public:
  virtual ~PostWaker() = default;
  virtual void MessagePosted() = 0;
};
PostWaker* SetPostWaker(PostWaker* waker);

// Delivers the oldest queued message; answers false when the queue was empty.
bool DeliverOnePostedMessage();
// Delivers queued messages, including those posted while delivering, until the queue is
// empty; answers how many were delivered (dropped ones count too).
std::size_t DeliverPostedMessages();
std::size_t PostedMessageCount();

// Registers a receiver for the lifetime of this object; for windows and test doubles.
class ScopedWindow {
public:
  explicit ScopedWindow(MessageReceiver* receiver) : m_handle(RegisterWindow(receiver)) {}
  ~ScopedWindow() { UnregisterWindow(m_handle); }
  ScopedWindow(const ScopedWindow&) = delete;
  ScopedWindow& operator=(const ScopedWindow&) = delete;
  WindowHandle Handle() const { return m_handle; }

private:
  WindowHandle m_handle;
};

}  // namespace platform
