/*
 * Tests the two ways a message reaches a window: sending calls it at once and returns its answer,
 * posting queues the message until DeliverPostedMessages runs. Recording windows log what arrives
 * and can answer or post further messages. The queue is shared by the whole process, so the
 * fixture empties it around each test.
 */
#include "platform/message_layer.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/recording_window.h"

namespace {

using testsupport::RecordingWindow;

class MessageLayerTest : public ::testing::Test {
protected:
  void SetUp() override { platform::DeliverPostedMessages(); }
  // A test's windows are local and already gone here, so messages still queued are dropped instead
  // of reaching a later test.
  void TearDown() override { platform::DeliverPostedMessages(); }
};

TEST_F(MessageLayerTest, SendRunsAtOncePostWaitsForDelivery) {
  RecordingWindow window;
  window.SetAnswerer([](const testsupport::ReceivedMessage& m) {
    return m.message == platform::WM_LEDGERGETMODE ? 1 : 0;
  });
  EXPECT_TRUE(platform::PostMessage(window.Handle(), platform::WM_LEDGERRELOAD));
  // The sent message overtakes the one posted before it, and the answerer's 1 comes back as the
  // result.
  EXPECT_EQ(platform::SendMessage(window.Handle(), platform::WM_LEDGERGETMODE), 1);
  ASSERT_EQ(window.Received().size(), 1u);
  EXPECT_EQ(window.Received()[0].message, platform::WM_LEDGERGETMODE);

  EXPECT_EQ(platform::DeliverPostedMessages(), 1u);
  ASSERT_EQ(window.Received().size(), 2u);
  EXPECT_EQ(window.Received()[1].message, platform::WM_LEDGERRELOAD);
}

TEST_F(MessageLayerTest, PostedMessagesKeepTheirOrderAcrossWindowsAndNestedPosts) {
  RecordingWindow a;
  RecordingWindow b;
  std::vector<platform::MessageId> order;
  a.SetAnswerer([&](const testsupport::ReceivedMessage& m) {
    order.push_back(m.message);
    // A message posted while delivering comes after everything already queued.
    if (m.message == platform::WM_SIMSTARTED)
      platform::PostMessage(b.Handle(), platform::WM_SIMENDED);
    return 0;
  });
  b.SetAnswerer([&](const testsupport::ReceivedMessage& m) {
    order.push_back(m.message);
    return 0;
  });
  platform::PostMessage(a.Handle(), platform::WM_SIMSTARTED);
  platform::PostMessage(b.Handle(), platform::WM_LEDGERSELECT, 3);
  platform::PostMessage(a.Handle(), platform::WM_LEDGERRELOAD);
  // Three messages were queued and the first one posts a fourth while being delivered. One call
  // keeps going until the queue is empty, so it counts 4.
  EXPECT_EQ(platform::DeliverPostedMessages(), 4u);
  EXPECT_EQ(order,
            (std::vector<platform::MessageId>{platform::WM_SIMSTARTED, platform::WM_LEDGERSELECT,
                                              platform::WM_LEDGERRELOAD, platform::WM_SIMENDED}));
  // The first message at b is WM_LEDGERSELECT, and its 3 travelled through the queue with it.
  EXPECT_EQ(b.Received()[0].wParam, 3u);
}

TEST_F(MessageLayerTest, AWindowThatIsGoneGetsNothing) {
  platform::WindowHandle gone;
  {
    RecordingWindow window;
    gone = window.Handle();
    EXPECT_TRUE(platform::PostMessage(gone, platform::WM_LEDGERRELOAD));
  }
  EXPECT_FALSE(platform::IsWindow(gone));
  EXPECT_EQ(platform::SendMessage(gone, platform::WM_LEDGERGETMODE), 0);
  EXPECT_FALSE(platform::PostMessage(gone, platform::WM_LEDGERRELOAD));
  // The message queued before the window went is dropped, not delivered elsewhere.
  RecordingWindow next;
  // A new window must not get the old handle, or the message still queued would reach it.
  EXPECT_NE(next.Handle(), gone);
  // The count covers messages taken from the queue, even one whose window is gone.
  EXPECT_EQ(platform::DeliverPostedMessages(), 1u);
  EXPECT_TRUE(next.Received().empty());
  EXPECT_FALSE(platform::PostMessage(platform::kNoWindow, platform::WM_CLOSE));
}

TEST_F(MessageLayerTest, TheWakerHearsOfEveryPost) {
  struct CountingWaker : platform::PostWaker {
    int posts = 0;
    void MessagePosted() override { ++posts; }
  } waker;
  platform::PostWaker* previous = platform::SetPostWaker(&waker);
  RecordingWindow window;
  platform::PostMessage(window.Handle(), platform::WM_TOOLBUTTON + 5);
  platform::PostMessage(window.Handle(), platform::WM_TOOLBUTTON + 8);
  platform::SendMessage(window.Handle(), platform::WM_LEDGERGETMODE);
  // The waker is a local object, so it has to be taken out before the test returns, or later posts
  // would call a dead one.
  platform::SetPostWaker(previous);
  // Two posts and one send: sending does not wake anyone.
  EXPECT_EQ(waker.posts, 2);
  // Nothing has delivered the two posts yet; TearDown clears them.
  EXPECT_EQ(platform::PostedMessageCount(), 2u);
}

TEST(WindowMessagesTest, NumbersAreThoseTheCommandTableUses) {
  // WM_TOOLBUTTON is the base of a range, not a message of one button; a base of 0x400 puts the
  // first button at 0x401.
  EXPECT_EQ(platform::WM_TOOLBUTTON + 1, 0x401u);
  EXPECT_EQ(platform::WM_HELPREQUEST, 0x463u);
  EXPECT_EQ(platform::WM_STATUSTEXT, 0x464u);
  EXPECT_EQ(platform::WM_CATEGORYCHOSEN, 0x465u);
  EXPECT_EQ(platform::WM_CATWINDOWCLOSED, 0x46Au);
  EXPECT_EQ(platform::WM_LEDGERGETLIST, 0x477u);
  EXPECT_EQ(platform::WM_CHARTDRILLDOWN, 0x4C8u);
  EXPECT_EQ(platform::WM_CHARTDRILLUP, 0x4C9u);
}

}  // namespace
