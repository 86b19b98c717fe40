// The calling end of an interface connection, bound on one sequence: calls
// on get() (or ->) become messages; replies and the disconnect handler run on
// that sequence. A reply callback still pending when the connection closes
// is dropped unrun.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_REMOTE_H_
#define MOJO_PUBLIC_CPP_BINDINGS_REMOTE_H_

#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/time/time.h"
#include "mojo/public/cpp/bindings/lib/binding_core.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"

namespace mojo {

template <typename Interface>
class Remote {
 public:
  Remote() = default;
  explicit Remote(PendingRemote<Interface> pending,
                  scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    Bind(std::move(pending), std::move(runner));
  }
  Remote(Remote&&) = default;
  Remote& operator=(Remote&&) = default;
  Remote(const Remote&) = delete;
  Remote& operator=(const Remote&) = delete;
  ~Remote() = default;

  bool is_bound() const { return core_.is_bound(); }
  explicit operator bool() const { return is_bound(); }
  // False once the connection has closed (the disconnect handler has run).
  bool is_connected() const { return core_.is_connected(); }

  Interface* get() const { return core_.get(); }
  Interface* operator->() const { return get(); }
  Interface& operator*() const { return *get(); }

  void Bind(PendingRemote<Interface> pending,
            scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    reset();
    if (!pending.is_valid())
      return;
    runner = internal::RunnerOrCurrent(std::move(runner));
    core_.Bind(internal::PrimaryEndpointOf(pending.PassPipe(), true, runner), runner);
  }
  [[nodiscard]] PendingReceiver<Interface> BindNewPipeAndPassReceiver(
      scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    PendingRemote<Interface> remote;
    PendingReceiver<Interface> receiver = remote.InitWithNewPipeAndPassReceiver();
    Bind(std::move(remote), std::move(runner));
    return receiver;
  }

  void reset() { core_.reset(); }

  // Unbinds for use elsewhere (another sequence). Replies still pending are
  // dropped; only a remote whose pipe carries no associated endpoints can
  // be unbound (otherwise the result is invalid and the connection closes).
  [[nodiscard]] PendingRemote<Interface> Unbind() {
    if (!is_bound())
      return PendingRemote<Interface>();
    return PendingRemote<Interface>(internal::PipeOfPrimaryEndpoint(core_.Unbind()), 0);
  }

  // Runs once, when the connection closes.
  void set_disconnect_handler(base::OnceClosure handler) {
    if (core_.client())
      core_.client()->set_disconnect_handler(std::move(handler));
  }
  void reset_on_disconnect() {
    set_disconnect_handler(base::BindOnce(&Remote::reset, base::Unretained(this)));
  }
  // Resets the remote once it has had no call in flight for `timeout`.
  void reset_on_idle_timeout(base::TimeDelta timeout) {
    if (core_.client())
      core_.client()->SetIdleHandler(timeout,
                                     base::BindRepeating(&Remote::reset, base::Unretained(this)));
  }

  // Returns once the receiver has seen every call sent so far.
  void FlushForTesting() {
    if (core_.client())
      core_.client()->FlushForTesting();
  }

  internal::InterfaceEndpointClient* internal_state() const { return core_.client(); }

 private:
  internal::RemoteCore<Interface> core_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_REMOTE_H_
