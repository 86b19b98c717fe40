// Drives one end of a message pipe for every interface endpoint that runs
// over it: the primary interface (id 0) and the associated ones. It reads
// messages on its sequence, checks their headers, and hands each to the
// endpoint client of its interface id (queueing messages for ids whose
// endpoint is not bound yet). Lives on one sequence; its endpoints live there
// too. Shared by the endpoint handles that refer to it; the pipe closes when
// the last of them is gone or when an error is raised.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_LIB_MULTIPLEX_ROUTER_H_
#define MOJO_PUBLIC_CPP_BINDINGS_LIB_MULTIPLEX_ROUTER_H_

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/bindings/scoped_interface_endpoint_handle.h"
#include "mojo/public/cpp/system/message_pipe.h"

namespace mojo {
namespace internal {

class InterfaceEndpointClient;

class MultiplexRouter : public AssociatedGroupController {
 public:
  // `allocates_with_namespace_bit`: ids this end allocates carry the bit
  // (set on the calling end of the primary interface).
  static std::shared_ptr<MultiplexRouter> Create(ScopedMessagePipeHandle pipe,
                                                 bool allocates_with_namespace_bit,
                                                 scoped_refptr<base::SequencedTaskRunner> runner);
  ~MultiplexRouter() override;

  // Endpoint clients attach for their id once bound; queued messages for the
  // id are then delivered. A client whose peer is already gone is told so.
  void AttachClient(InterfaceId id, InterfaceEndpointClient* client);
  void DetachClient(InterfaceId id, InterfaceEndpointClient* client);

  // Writes `message` (its interface id set, its associated endpoints
  // serialized here). False when the pipe is closed.
  bool Send(Message message);

  // Closes the pipe: every endpoint on it sees a disconnection.
  void RaiseError();

  // Gives the pipe back when only the primary endpoint uses it (to unbind);
  // unread messages stay in it. Invalid otherwise. The router is inert after.
  ScopedMessagePipeHandle TakePipe();
  bool encountered_error() const { return error_; }

  // Blocks the calling thread (the router's sequence) until `done` is true,
  // handling only sync calls and sync replies meanwhile; other messages wait
  // for the normal order. False when the pipe broke first.
  bool SyncWait(const std::function<bool()>& done);
  // Handles now every message already in the pipe, in order (on the
  // router's sequence), as the next read would.
  void DispatchReadable() { OnSignal(); }

  const scoped_refptr<base::SequencedTaskRunner>& task_runner() const { return runner_; }

  // AssociatedGroupController:
  InterfaceId AssociateInterface(ScopedInterfaceEndpointHandle handle) override;
  ScopedInterfaceEndpointHandle CreateLocalEndpointHandle(InterfaceId id) override;
  void CloseEndpointHandle(InterfaceId id) override;
  void NotifyPeerClosedBeforeAssociation(InterfaceId id) override;

 private:
  struct Endpoint {
    InterfaceEndpointClient* client = nullptr;
    bool peer_closed = false;
    bool handle_closed = false;
    std::deque<Message> queued;
  };

  MultiplexRouter(ScopedMessagePipeHandle pipe, bool allocates_with_namespace_bit,
                  scoped_refptr<base::SequencedTaskRunner> runner);
  void Start();
  void OnSignal();
  void ProcessRaw(RawMessage raw);
  void Dispatch(InterfaceId id, Message message);
  void HandleControlMessage(Message& message);
  void SendPeerClosed(InterfaceId id);
  void MarkPeerClosed(InterfaceId id);
  void OnPipeError();
  void MaybeRelease(InterfaceId id);

  ScopedMessagePipeHandle pipe_;
  const bool allocates_with_namespace_bit_;
  scoped_refptr<base::SequencedTaskRunner> runner_;
  std::map<InterfaceId, Endpoint> endpoints_;
  std::deque<RawMessage> deferred_;
  // Local ends of pairs that travel in the message being sent; they connect
  // once it is written.
  std::vector<std::function<void()>> after_send_;
  InterfaceId next_id_ = 1;
  bool error_ = false;
};

}  // namespace internal
}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_LIB_MULTIPLEX_ROUTER_H_
