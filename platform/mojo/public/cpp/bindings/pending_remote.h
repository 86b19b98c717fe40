// The calling end of a new connection to `Interface`, not yet bound to a
// Remote. Move-only; it can travel inside messages (with its version).
#ifndef MOJO_PUBLIC_CPP_BINDINGS_PENDING_REMOTE_H_
#define MOJO_PUBLIC_CPP_BINDINGS_PENDING_REMOTE_H_

#include <cstddef>
#include <cstdint>
#include <utility>

#include "mojo/public/cpp/system/message_pipe.h"

namespace mojo {

template <typename Interface>
class PendingReceiver;

template <typename Interface>
class PendingRemote {
 public:
  PendingRemote() = default;
  PendingRemote(std::nullptr_t) {}  // NOLINT: null converts implicitly.
  PendingRemote(ScopedMessagePipeHandle pipe, uint32_t version)
      : pipe_(std::move(pipe)), version_(version) {}
  PendingRemote(PendingRemote&&) noexcept = default;
  PendingRemote& operator=(PendingRemote&&) noexcept = default;
  PendingRemote(const PendingRemote&) = delete;
  PendingRemote& operator=(const PendingRemote&) = delete;
  ~PendingRemote() = default;

  bool is_valid() const { return pipe_.is_valid(); }
  explicit operator bool() const { return is_valid(); }
  void reset() {
    pipe_.reset();
    version_ = 0;
  }

  ScopedMessagePipeHandle PassPipe() { return std::move(pipe_); }
  const ScopedMessagePipeHandle& pipe() const { return pipe_; }
  uint32_t version() const { return version_; }
  void set_version(uint32_t version) { version_ = version; }

  // Makes a new pipe: this becomes its calling end; returns the other.
  PendingReceiver<Interface> InitWithNewPipeAndPassReceiver();

 private:
  ScopedMessagePipeHandle pipe_;
  uint32_t version_ = 0;
};

// Converts to an invalid PendingRemote of any interface.
class NullRemote {
 public:
  template <typename Interface>
  operator PendingRemote<Interface>() const {  // NOLINT: converts implicitly by design.
    return PendingRemote<Interface>();
  }
};

}  // namespace mojo

#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace mojo {

template <typename Interface>
PendingReceiver<Interface> PendingRemote<Interface>::InitWithNewPipeAndPassReceiver() {
  MessagePipe pipe;
  pipe_ = std::move(pipe.handle0);
  version_ = 0;
  return PendingReceiver<Interface>(std::move(pipe.handle1));
}

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_PENDING_REMOTE_H_
