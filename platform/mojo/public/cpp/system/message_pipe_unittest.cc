/*
 * Tests pipes through their public handles: order, closure, handles carried in messages, unread
 * counts, notifiers and blocking waits. Except in the last test everything runs on one thread, so
 * a notifier has finished by the time the write or close that caused it returns.
 */
#include "mojo/public/cpp/system/message_pipe.h"

#include <atomic>
#include <thread>
#include <vector>

#include "gtest/gtest.h"

namespace mojo {
namespace {

RawMessage Bytes(std::vector<uint8_t> bytes) { return RawMessage(std::move(bytes), {}); }

TEST(MessagePipeTest, MessagesArriveInOrderInBothDirections) {
  MessagePipe pipe;
  EXPECT_TRUE(pipe.handle0.WriteMessage(Bytes({1})));
  EXPECT_TRUE(pipe.handle0.WriteMessage(Bytes({2})));
  EXPECT_TRUE(pipe.handle1.WriteMessage(Bytes({3})));
  EXPECT_EQ(pipe.handle1.ReadMessage()->bytes, std::vector<uint8_t>{1});
  EXPECT_EQ(pipe.handle1.ReadMessage()->bytes, std::vector<uint8_t>{2});
  // Each direction has its own queue: the 3 written by handle1 waits at handle0 and is not seen
  // here.
  EXPECT_FALSE(pipe.handle1.ReadMessage());
  EXPECT_EQ(pipe.handle0.ReadMessage()->bytes, std::vector<uint8_t>{3});
}

TEST(MessagePipeTest, ClosingTellsThePeerAfterItsMessagesAreRead) {
  MessagePipe pipe;
  pipe.handle0.WriteMessage(Bytes({7}));
  pipe.handle0.reset();
  EXPECT_TRUE(pipe.handle1.IsPeerClosed());
  // The unread 7 keeps the pipe from counting as drained, although the peer is already marked
  // closed.
  EXPECT_FALSE(pipe.handle1.IsPeerClosedAndDrained());
  EXPECT_TRUE(pipe.handle1.ReadMessage());
  EXPECT_TRUE(pipe.handle1.IsPeerClosedAndDrained());
  EXPECT_FALSE(pipe.handle1.WriteMessage(Bytes({8})));
}

TEST(MessagePipeTest, HandlesTravelWithTheMessage) {
  MessagePipe outer, inner;
  // Handles are move-only, so they are pushed one by one; an initializer list would have to copy
  // them.
  std::vector<ScopedMessagePipeHandle> handles;
  handles.push_back(std::move(inner.handle1));
  outer.handle0.WriteMessage(RawMessage({}, std::move(handles)));
  std::optional<RawMessage> message = outer.handle1.ReadMessage();
  ASSERT_TRUE(message);
  ASSERT_EQ(message->handles.size(), 1u);
  // The end that travelled is still connected to inner.handle0, so a write made after the transfer
  // reaches it.
  inner.handle0.WriteMessage(Bytes({9}));
  EXPECT_EQ(message->handles[0].ReadMessage()->bytes, std::vector<uint8_t>{9});
}

TEST(MessagePipeTest, UnreadHandlesCloseWithTheirPipe) {
  MessagePipe outer, inner;
  std::vector<ScopedMessagePipeHandle> handles;
  handles.push_back(std::move(inner.handle1));
  outer.handle0.WriteMessage(RawMessage({}, std::move(handles)));
  outer.handle1.reset();  // drops the queued message and its handle
  // Closing outer.handle1 destroys its queue, which destroys the message and then inner.handle1,
  // and that marks inner.handle0.
  EXPECT_TRUE(inner.handle0.IsPeerClosed());
}

TEST(MessagePipeTest, TheWriterCountsWhatThePeerHasNotRead) {
  MessagePipe pipe;
  EXPECT_EQ(pipe.handle0.UnreadByPeer(), 0u);
  pipe.handle0.WriteMessage(Bytes({1}));
  pipe.handle0.WriteMessage(Bytes({2}));
  EXPECT_EQ(pipe.handle0.UnreadByPeer(), 2u);
  EXPECT_EQ(pipe.handle1.UnreadByPeer(), 0u);
  pipe.handle1.ReadMessage();
  EXPECT_EQ(pipe.handle0.UnreadByPeer(), 1u);
  // One message is still unread here, yet the count drops from 1 to 0 because a closed peer will
  // read nothing more.
  pipe.handle1.reset();
  EXPECT_EQ(pipe.handle0.UnreadByPeer(), 0u);
}

// A message carrying the end it is written to could never be read: it is
// refused and dropped, which closes that end (its other handles too).
TEST(MessagePipeTest, AMessageCannotCarryTheEndItGoesTo) {
  MessagePipe pipe, other;
  std::vector<ScopedMessagePipeHandle> handles;
  handles.push_back(std::move(other.handle1));
  // The offending handle comes second, so the check has to look past the first one to refuse the
  // message.
  handles.push_back(std::move(pipe.handle1));
  EXPECT_FALSE(pipe.handle0.WriteMessage(RawMessage({}, std::move(handles))));
  EXPECT_TRUE(pipe.handle0.IsPeerClosed());
  EXPECT_TRUE(other.handle0.IsPeerClosed());
}

TEST(MessagePipeTest, NotifierRunsForMessagesAndClosure) {
  MessagePipe pipe;
  std::atomic<int> notified{0};
  pipe.handle0.WriteMessage(Bytes({1}));
  // The count goes to 1 at installation, 2 at the next write and 3 when the peer closes.
  pipe.handle1.SetNotifier([&] { ++notified; });  // a message is already there
  EXPECT_EQ(notified, 1);
  pipe.handle0.WriteMessage(Bytes({2}));
  EXPECT_EQ(notified, 2);
  pipe.handle0.reset();
  EXPECT_EQ(notified, 3);
  // `notified` is declared after `pipe` and so is destroyed first; removing the notifier ends its
  // use of that reference.
  pipe.handle1.SetNotifier(nullptr);
}

TEST(MessagePipeTest, WaitForSignalWakesOnAWriteFromAnotherThread) {
  MessagePipe pipe;
  std::thread writer([&] { pipe.handle0.WriteMessage(Bytes({5})); });
  // `wake` stays false, so only the write can end this wait. If the writer ran first, the queue is
  // already filled and the call returns at once.
  pipe.handle1.WaitForSignal([] { return false; });
  writer.join();
  EXPECT_TRUE(pipe.handle1.ReadMessage());
}

}  // namespace
}  // namespace mojo
