// The calling end of an associated interface: its calls travel over the pipe
// of the interface that carried its receiver, in order with that pipe's
// other messages. Calls made before the receiver has travelled wait for it.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_ASSOCIATED_REMOTE_H_
#define MOJO_PUBLIC_CPP_BINDINGS_ASSOCIATED_REMOTE_H_

#include <utility>

#include "base/functional/bind.h"
#include "mojo/public/cpp/bindings/lib/binding_core.h"
#include "mojo/public/cpp/bindings/pending_associated_receiver.h"
#include "mojo/public/cpp/bindings/pending_associated_remote.h"

namespace mojo {

// Owns the calling end and can be moved but not copied, so one object at a time holds a given
// endpoint. It has to be bound before calls are made through it.
template <typename Interface>
class AssociatedRemote {
 public:
  AssociatedRemote() = default;
  explicit AssociatedRemote(PendingAssociatedRemote<Interface> pending,
                            scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    Bind(std::move(pending), std::move(runner));
  }
  AssociatedRemote(AssociatedRemote&&) = default;
  AssociatedRemote& operator=(AssociatedRemote&&) = default;
  AssociatedRemote(const AssociatedRemote&) = delete;
  AssociatedRemote& operator=(const AssociatedRemote&) = delete;
  ~AssociatedRemote() = default;

  bool is_bound() const { return core_.is_bound(); }
  explicit operator bool() const { return is_bound(); }
  // Differs from is_bound: a remote whose other end has gone stays bound until it is reset.
  bool is_connected() const { return core_.is_connected(); }
  Interface* get() const { return core_.get(); }
  Interface* operator->() const { return get(); }
  Interface& operator*() const { return *get(); }

  void Bind(PendingAssociatedRemote<Interface> pending,
            scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    // Any earlier endpoint is let go before `pending` is checked, so an invalid one leaves the
    // remote unbound.
    reset();
    if (!pending.is_valid())
      return;
    core_.Bind(pending.PassHandle(), internal::RunnerOrCurrent(std::move(runner)));
  }
  // The remote is bound here at once, while the returned receiver still has to be sent through
  // another interface, which decides the pipe the calls use.
  [[nodiscard]] PendingAssociatedReceiver<Interface> BindNewEndpointAndPassReceiver(
      scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    PendingAssociatedRemote<Interface> remote;
    PendingAssociatedReceiver<Interface> receiver = remote.InitWithNewEndpointAndPassReceiver();
    Bind(std::move(remote), std::move(runner));
    return receiver;
  }
  // For tests: a receiver on a pipe of its own, usable without a carrier.
  [[nodiscard]] PendingAssociatedReceiver<Interface> BindNewEndpointAndPassDedicatedReceiver() {
    PendingAssociatedRemote<Interface> remote;
    PendingAssociatedReceiver<Interface> receiver = remote.InitWithNewEndpointAndPassReceiver();
    scoped_refptr<base::SequencedTaskRunner> runner = internal::RunnerOrCurrent(nullptr);
    // Both ends of a new pipe get a router in this process, on the same runner, with opposite
    // flags for the calling and the receiving side. This takes the place of the interface that
    // would otherwise carry the receiver.
    MessagePipe pipe;
    auto calling = internal::MultiplexRouter::Create(std::move(pipe.handle0), true, runner);
    auto receiving = internal::MultiplexRouter::Create(std::move(pipe.handle1), false, runner);
    // Consumes the receiver made above and yields the id it has on this pipe. The receiver
    // returned below is a new one, made on the other router with the same id so that messages from
    // the remote reach it.
    InterfaceId id = calling->AssociateInterface(receiver.PassHandle());
    Bind(std::move(remote), runner);
    return PendingAssociatedReceiver<Interface>(receiving->CreateLocalEndpointHandle(id));
  }

  void reset() { core_.reset(); }
  // Has no effect on an unbound remote, so set the handler after Bind.
  void set_disconnect_handler(base::OnceClosure handler) {
    if (core_.client())
      core_.client()->set_disconnect_handler(std::move(handler));
  }
  void reset_on_disconnect() {
    // The callback holds a plain pointer to this object, so the remote must stay in place, neither
    // moved nor destroyed, while the handler can still run. It goes through set_disconnect_handler
    // and so needs a bound remote.
    set_disconnect_handler(base::BindOnce(&AssociatedRemote::reset, base::Unretained(this)));
  }
  // Does nothing when unbound.
  void FlushForTesting() {
    if (core_.client())
      core_.client()->FlushForTesting();
  }

 private:
  internal::RemoteCore<Interface> core_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_ASSOCIATED_REMOTE_H_
