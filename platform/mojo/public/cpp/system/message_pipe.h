// Message pipes: two connected endpoints that carry messages (bytes plus
// attached pipe handles) in order, in both directions. Either end may be
// written from any thread; the reader is told through a callback that it
// installs. Closing one end tells the other that its peer is gone; messages
// already written to it can still be read.
//
// This is the transport layer under the bindings (Remote, Receiver, ...),
// which read through it on their own sequence. Within the single OS process
// every message still crosses as a byte vector, so the receiving side sees
// exactly what another process would see.
#ifndef MOJO_PUBLIC_CPP_SYSTEM_MESSAGE_PIPE_H_
#define MOJO_PUBLIC_CPP_SYSTEM_MESSAGE_PIPE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace mojo {

namespace internal {
class PipeEndpoint;
}

class ScopedMessagePipeHandle;

// What travels through a pipe: the serialized bytes and the pipe handles
// that the message transfers to the receiver.
struct RawMessage {
  RawMessage();
  RawMessage(std::vector<uint8_t> bytes, std::vector<ScopedMessagePipeHandle> handles);
  RawMessage(RawMessage&&);
  RawMessage& operator=(RawMessage&&);
  ~RawMessage();

  std::vector<uint8_t> bytes;
  std::vector<ScopedMessagePipeHandle> handles;
};

// Owns one end of a pipe. Move-only; destroying it closes the end.
class ScopedMessagePipeHandle {
 public:
  ScopedMessagePipeHandle();
  explicit ScopedMessagePipeHandle(std::shared_ptr<internal::PipeEndpoint> endpoint);
  ScopedMessagePipeHandle(ScopedMessagePipeHandle&&) noexcept;
  ScopedMessagePipeHandle& operator=(ScopedMessagePipeHandle&&) noexcept;
  ScopedMessagePipeHandle(const ScopedMessagePipeHandle&) = delete;
  ScopedMessagePipeHandle& operator=(const ScopedMessagePipeHandle&) = delete;
  ~ScopedMessagePipeHandle();

  bool is_valid() const { return endpoint_ != nullptr; }
  explicit operator bool() const { return is_valid(); }
  void reset();

  // Writes a message to the peer. Returns false when the peer is closed, or
  // when the message carries the peer itself (the message and its handles
  // are then dropped).
  bool WriteMessage(RawMessage message) const;

  // Takes the oldest unread message, if any.
  std::optional<RawMessage> ReadMessage() const;

  // True once the peer is closed and every message it wrote has been read.
  bool IsPeerClosedAndDrained() const;
  bool IsPeerClosed() const;
  // How many messages written here the peer has not read yet (0 once it
  // is closed): a writer's bound on what waits at the other end.
  size_t UnreadByPeer() const;

  // Installs the function run (on the writer's thread, without locks held)
  // whenever a message arrives or the peer closes. Runs once at installation
  // when there is already something to notice. Pass nullptr to remove it;
  // after that returns, the old function is not running and never runs again.
  void SetNotifier(std::function<void()> notifier) const;

  // Blocks the calling thread until a message is readable, the peer closes,
  // or `wake` (checked under the pipe's lock) turns true after Wake().
  void WaitForSignal(const std::function<bool()>& wake) const;
  // Wakes threads in WaitForSignal so that they re-check their condition.
  void Wake() const;

  // Identity of the end, for routing tables.
  const internal::PipeEndpoint* id() const { return endpoint_.get(); }

 private:
  std::shared_ptr<internal::PipeEndpoint> endpoint_;
};

// A new pipe's two ends.
struct MessagePipe {
  MessagePipe();
  MessagePipe(MessagePipe&&);
  ~MessagePipe();

  ScopedMessagePipeHandle handle0;
  ScopedMessagePipeHandle handle1;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_SYSTEM_MESSAGE_PIPE_H_
