// The receiving end of an interface connection: incoming calls are
// validated and run on `impl` on the sequence the receiver was bound on.
// Not movable (the stub's address is part of the binding).
#ifndef MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_H_
#define MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_H_

#include <string>
#include <utility>

#include "base/functional/callback.h"
#include "mojo/public/cpp/bindings/lib/binding_core.h"
#include "mojo/public/cpp/bindings/lib/validation_errors.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"

namespace mojo {

template <typename Interface>
class Receiver {
 public:
  explicit Receiver(Interface* impl) : core_(impl) {}
  Receiver(Interface* impl, PendingReceiver<Interface> pending,
           scoped_refptr<base::SequencedTaskRunner> runner = nullptr)
      : core_(impl) {
    Bind(std::move(pending), std::move(runner));
  }
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver() = default;

  bool is_bound() const { return core_.is_bound(); }
  explicit operator bool() const { return is_bound(); }
  Interface* impl() const { return core_.impl(); }

  void Bind(PendingReceiver<Interface> pending,
            scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    reset();
    if (!pending.is_valid())
      return;
    runner = internal::RunnerOrCurrent(std::move(runner));
    core_.Bind(internal::PrimaryEndpointOf(pending.PassPipe(), false, runner), runner);
  }
  [[nodiscard]] PendingRemote<Interface> BindNewPipeAndPassRemote(
      scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    PendingReceiver<Interface> receiver;
    PendingRemote<Interface> remote = receiver.InitWithNewPipeAndPassRemote();
    Bind(std::move(receiver), std::move(runner));
    return remote;
  }

  void reset() { core_.reset(); }

  // Unbinds for binding elsewhere; calls not yet handled stay in the pipe.
  // As for Remote::Unbind, the pipe must carry no associated endpoints.
  [[nodiscard]] PendingReceiver<Interface> Unbind() {
    if (!is_bound())
      return PendingReceiver<Interface>();
    return PendingReceiver<Interface>(internal::PipeOfPrimaryEndpoint(core_.Unbind()));
  }

  void set_disconnect_handler(base::OnceClosure handler) {
    if (core_.client())
      core_.client()->set_disconnect_handler(std::move(handler));
  }

  // Reports the connection's peer as misbehaving and closes the connection.
  void ReportBadMessage(const std::string& error) {
    internal::ReportBadMessageText(error);
    if (core_.client())
      core_.client()->MarkBadAndClose();
  }

  void FlushForTesting() {
    if (core_.client())
      core_.client()->FlushForTesting();
  }

  internal::InterfaceEndpointClient* internal_state() const { return core_.client(); }

 private:
  internal::ReceiverCore<Interface> core_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_H_
