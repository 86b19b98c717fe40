// The parts every Remote-like and Receiver-like class shares: making the
// router and endpoint client for a pipe or an associated endpoint, and (for
// receivers) the stub with a hook that runs before each dispatch.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_LIB_BINDING_CORE_H_
#define MOJO_PUBLIC_CPP_BINDINGS_LIB_BINDING_CORE_H_

#include <memory>
#include <utility>

#include "base/functional/callback.h"
#include "base/task/sequenced_task_runner.h"
#include "mojo/public/cpp/bindings/lib/interface_endpoint_client.h"
#include "mojo/public/cpp/bindings/lib/multiplex_router.h"
#include "mojo/public/cpp/bindings/message_receiver.h"
#include "mojo/public/cpp/system/message_pipe.h"

namespace mojo {
namespace internal {

// Turns an unbound primary endpoint back into its pipe.
inline ScopedMessagePipeHandle PipeOfPrimaryEndpoint(ScopedInterfaceEndpointHandle handle) {
  // The cast is unchecked, so the handle's controller must be a MultiplexRouter. A handle without
  // a controller gives a null router and, in the end, an invalid pipe.
  auto router = std::static_pointer_cast<MultiplexRouter>(handle.group_controller());
  ScopedMessagePipeHandle pipe;
  if (router)
    pipe = router->TakePipe();
  // When no pipe came out, the handle is not released and is destroyed on return in the usual way.
  if (pipe.is_valid())
    handle.ReleaseAfterSending();  // the endpoint goes on with the pipe
  return pipe;
}

// A null runner means the sequence of the caller, which must then have a current default runner.
inline scoped_refptr<base::SequencedTaskRunner> RunnerOrCurrent(
    scoped_refptr<base::SequencedTaskRunner> runner) {
  return runner ? std::move(runner) : base::SequencedTaskRunner::GetCurrentDefault();
}

// The primary endpoint of a new router over `pipe`.
inline ScopedInterfaceEndpointHandle PrimaryEndpointOf(
    ScopedMessagePipeHandle pipe, bool calling_side,
    const scoped_refptr<base::SequencedTaskRunner>& runner) {
  std::shared_ptr<MultiplexRouter> router =
      MultiplexRouter::Create(std::move(pipe), calling_side, runner);
  // The local router reference ends here; the handle's group_controller() is how
  // PipeOfPrimaryEndpoint gets back to the router.
  return router->CreateLocalEndpointHandle(kPrimaryInterfaceId);
}

// Owns the client and the proxy that sends through it. The proxy keeps a raw pointer to the
// client, so it is made after the client and dropped before it.
template <typename Interface>
class RemoteCore {
 public:
  void Bind(ScopedInterfaceEndpointHandle handle,
            const scoped_refptr<base::SequencedTaskRunner>& runner) {
    // The two nulls are the incoming receiver and the request validator: this side takes in
    // replies, so it gives a response validator only. ReceiverCore does the reverse.
    client_ = std::make_unique<InterfaceEndpointClient>(
        std::move(handle), nullptr, nullptr, &Interface::ResponseValidator_::Accept,
        Interface::Name_, runner);
    proxy_ = std::make_unique<typename Interface::Proxy_>(client_.get());
  }
  void reset() {
    proxy_.reset();
    client_.reset();
  }
  bool is_bound() const { return client_ != nullptr; }
  // An endpoint error ends the connection but not the binding: is_bound() stays true until reset()
  // or Unbind().
  bool is_connected() const { return client_ && !client_->encountered_error(); }
  Interface* get() const { return proxy_.get(); }
  InterfaceEndpointClient* client() const { return client_.get(); }
  // Must be called while bound, as client_ is used unchecked. The handle is taken out before the
  // client is destroyed, so the endpoint survives it.
  ScopedInterfaceEndpointHandle Unbind() {
    proxy_.reset();
    ScopedInterfaceEndpointHandle handle = client_->PassHandle();
    client_.reset();
    return handle;
  }

 private:
  // Declared before proxy_ so that it is destroyed after it.
  std::unique_ptr<InterfaceEndpointClient> client_;
  std::unique_ptr<typename Interface::Proxy_> proxy_;
};

// Sits between the client and the stub: the client hands it incoming messages, it runs the hook,
// and the stub calls the implementation. The client holds its address, hence no copying.
template <typename Interface>
class ReceiverCore : public MessageReceiverWithResponderStatus {
 public:
  explicit ReceiverCore(Interface* impl) : impl_(impl) { stub_.set_sink(impl); }
  ReceiverCore(const ReceiverCore&) = delete;
  ReceiverCore& operator=(const ReceiverCore&) = delete;
  ~ReceiverCore() override = default;

  void Bind(ScopedInterfaceEndpointHandle handle,
            const scoped_refptr<base::SequencedTaskRunner>& runner) {
    client_ = std::make_unique<InterfaceEndpointClient>(
        std::move(handle), this, &Interface::RequestValidator_::Accept, nullptr,
        Interface::Name_, runner);
  }
  void reset() { client_.reset(); }
  bool is_bound() const { return client_ != nullptr; }
  Interface* impl() const { return impl_; }
  // Changes both places together; otherwise impl() would name one object while messages went to
  // another.
  void set_impl(Interface* impl) {
    impl_ = impl;
    stub_.set_sink(impl);
  }
  InterfaceEndpointClient* client() const { return client_.get(); }
  void set_pre_dispatch(base::RepeatingClosure hook) { pre_dispatch_ = std::move(hook); }
  ScopedInterfaceEndpointHandle Unbind() {
    ScopedInterfaceEndpointHandle handle = client_->PassHandle();
    client_.reset();
    return handle;
  }

  // MessageReceiverWithResponderStatus:
  bool Accept(Message* message) override {
    // An unset hook is null, and running a null callback is fatal, hence the test.
    if (pre_dispatch_)
      pre_dispatch_.Run();
    return stub_.Accept(message);
  }
  bool AcceptWithResponder(Message* message,
                           std::unique_ptr<MessageReceiverWithStatus> responder) override {
    if (pre_dispatch_)
      pre_dispatch_.Run();
    return stub_.AcceptWithResponder(message, std::move(responder));
  }

 private:
  // Not owned; it has to outlive its use by the stub.
  Interface* impl_;
  typename Interface::Stub_ stub_;
  base::RepeatingClosure pre_dispatch_;
  // Declared last so that it is destroyed first, while the stub and hook it can reach through
  // `this` still exist.
  std::unique_ptr<InterfaceEndpointClient> client_;
};

}  // namespace internal
}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_LIB_BINDING_CORE_H_
