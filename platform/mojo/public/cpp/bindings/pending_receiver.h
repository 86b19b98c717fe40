// The receiving end of a new connection to `Interface`, not yet bound to an
// implementation. Move-only; it can travel inside messages.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_PENDING_RECEIVER_H_
#define MOJO_PUBLIC_CPP_BINDINGS_PENDING_RECEIVER_H_

#include <cstddef>
#include <utility>

#include "mojo/public/cpp/system/message_pipe.h"

namespace mojo {

template <typename Interface>
class PendingRemote;

template <typename Interface>
class PendingReceiver {
 public:
  PendingReceiver() = default;
  PendingReceiver(std::nullptr_t) {}  // NOLINT: null converts implicitly.
  explicit PendingReceiver(ScopedMessagePipeHandle pipe) : pipe_(std::move(pipe)) {}
  PendingReceiver(PendingReceiver&&) noexcept = default;
  PendingReceiver& operator=(PendingReceiver&&) noexcept = default;
  PendingReceiver(const PendingReceiver&) = delete;
  PendingReceiver& operator=(const PendingReceiver&) = delete;
  ~PendingReceiver() = default;

  bool is_valid() const { return pipe_.is_valid(); }
  explicit operator bool() const { return is_valid(); }
  void reset() { pipe_.reset(); }

  ScopedMessagePipeHandle PassPipe() { return std::move(pipe_); }
  const ScopedMessagePipeHandle& pipe() const { return pipe_; }

  // Makes a new pipe: this becomes its receiving end; returns the other.
  PendingRemote<Interface> InitWithNewPipeAndPassRemote();

 private:
  ScopedMessagePipeHandle pipe_;
};

// Converts to an invalid PendingReceiver of any interface.
class NullReceiver {
 public:
  template <typename Interface>
  operator PendingReceiver<Interface>() const {  // NOLINT: converts implicitly by design.
    return PendingReceiver<Interface>();
  }
};

}  // namespace mojo

#include "mojo/public/cpp/bindings/pending_remote.h"

namespace mojo {

template <typename Interface>
PendingRemote<Interface> PendingReceiver<Interface>::InitWithNewPipeAndPassRemote() {
  MessagePipe pipe;
  pipe_ = std::move(pipe.handle0);
  return PendingRemote<Interface>(std::move(pipe.handle1), 0);
}

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_PENDING_RECEIVER_H_
