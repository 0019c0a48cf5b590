/*
 * Keeps one process-wide table of handles and receivers and one queue of posted messages. Sending
 * looks the receiver up and calls it directly; posting queues the message, wakes the event loop if
 * a waker is set, and delivery later goes through SendMessage. Receivers are held as bare
 * pointers, so a window must unregister before it is destroyed.
 */
#include "platform/message_layer.h"

#include <deque>
#include <unordered_map>

namespace platform {
namespace {

struct Posted {
  WindowHandle target;
  MessageId message;
  WParam wParam;
  LParam lParam;
};

struct Layer {
  std::unordered_map<WindowHandle, MessageReceiver*> windows;
  WindowHandle next = 1;
  std::deque<Posted> queue;
  PostWaker* waker = nullptr;
};

// Built on first use, so windows registered during static initialisation find it ready.
Layer& TheLayer() {
  static Layer layer;
  return layer;
}

}  // namespace

WindowHandle RegisterWindow(MessageReceiver* receiver) {
  Layer& layer = TheLayer();
  // Counting starts at 1, which keeps 0 free for kNoWindow.
  const WindowHandle handle = layer.next++;
  layer.windows.emplace(handle, receiver);
  return handle;
}

void UnregisterWindow(WindowHandle handle) {
  TheLayer().windows.erase(handle);
}

MessageReceiver* FindReceiver(WindowHandle handle) {
  Layer& layer = TheLayer();
  auto it = layer.windows.find(handle);
  return it == layer.windows.end() ? nullptr : it->second;
}

LResult SendMessage(WindowHandle target, MessageId message, WParam wParam, LParam lParam) {
  MessageReceiver* receiver = FindReceiver(target);
  return receiver != nullptr ? receiver->HandleMessage(message, wParam, lParam) : 0;
}

bool PostMessage(WindowHandle target, MessageId message, WParam wParam, LParam lParam) {
  if (FindReceiver(target) == nullptr) return false;
  Layer& layer = TheLayer();
  layer.queue.push_back({target, message, wParam, lParam});
  // Called after the push, so a waker that delivers at once finds the message.
  if (layer.waker != nullptr) layer.waker->MessagePosted();
  return true;
}

PostWaker* SetPostWaker(PostWaker* waker) {
  PostWaker* previous = TheLayer().waker;
  TheLayer().waker = waker;
  return previous;
}

bool DeliverOnePostedMessage() {
  Layer& layer = TheLayer();
  if (layer.queue.empty()) return false;
  // Taken off the queue before delivery: the receiver may post or deliver in turn.
  const Posted posted = layer.queue.front();
  layer.queue.pop_front();
  // The handle is looked up again here; if its window has gone, the message is dropped and still
  // counts as delivered.
  SendMessage(posted.target, posted.message, posted.wParam, posted.lParam);
  return true;
}

// Does not end while receivers keep posting a new message for each one delivered.
std::size_t DeliverPostedMessages() {
  std::size_t delivered = 0;
  while (DeliverOnePostedMessage()) ++delivered;
  return delivered;
}

std::size_t PostedMessageCount() {
  return TheLayer().queue.size();
}

}  // namespace platform
