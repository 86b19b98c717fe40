// One interface endpoint (the calling or the receiving side of one
// interface on a pipe): sends calls and keeps their reply forwarders by
// request id, validates and dispatches incoming messages to its stub, makes
// responders for calls with replies, and runs the disconnect handler once.
// Lives on the sequence it was created on, which is its router's.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_LIB_INTERFACE_ENDPOINT_CLIENT_H_
#define MOJO_PUBLIC_CPP_BINDINGS_LIB_INTERFACE_ENDPOINT_CLIENT_H_

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/bindings/message_receiver.h"
#include "mojo/public/cpp/bindings/scoped_interface_endpoint_handle.h"

namespace mojo {
namespace internal {

class MultiplexRouter;

using MessageValidatorFunction = bool (*)(Message* message);

class InterfaceEndpointClient {
 public:
  // `stub` is null on the calling side.
  InterfaceEndpointClient(ScopedInterfaceEndpointHandle handle,
                          MessageReceiverWithResponderStatus* stub,
                          MessageValidatorFunction request_validator,
                          MessageValidatorFunction response_validator, const char* interface_name,
                          scoped_refptr<base::SequencedTaskRunner> runner);
  InterfaceEndpointClient(const InterfaceEndpointClient&) = delete;
  InterfaceEndpointClient& operator=(const InterfaceEndpointClient&) = delete;
  ~InterfaceEndpointClient();

  bool encountered_error() const { return encountered_error_; }
  const char* interface_name() const { return interface_name_; }
  void set_disconnect_handler(base::OnceClosure handler) {
    disconnect_handler_ = std::move(handler);
  }

  // Sends a call without reply, or a reply.
  bool SendMessage(Message message);
  // Sends a call with reply. For a sync call (the message has the sync flag)
  // this blocks the calling thread until the reply has been handled or the
  // connection broke; other sequences go on meanwhile.
  bool SendMessageWithResponder(Message message, std::unique_ptr<MessageReceiver> responder);

  // From the router.
  bool HandleIncomingMessage(Message* message);
  void NotifyError();

  // Closes the connection (all interfaces on its pipe).
  void RaiseError();
  // A handler found its caller misbehaving: nothing more is dispatched, and
  // the connection closes (now, or with the next message at the latest).
  void MarkBadAndClose();
  // Waits until the peer has seen every message sent so far.
  void FlushForTesting();
  // Handles now the messages already in the pipe (see MultiplexRouter).
  void DispatchReadableMessages();
  // Runs `handler` once no reply has been pending and nothing was sent for
  // `timeout`.
  void SetIdleHandler(base::TimeDelta timeout, base::RepeatingClosure handler);

  // Gives the endpoint back (to unbind); the client is unusable afterwards.
  ScopedInterfaceEndpointHandle PassHandle();

  base::WeakPtr<InterfaceEndpointClient> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }
  const scoped_refptr<base::SequencedTaskRunner>& task_runner() const { return runner_; }

  // The endpoint whose stub is handling a call on this thread, if any.
  static InterfaceEndpointClient* CurrentDispatch();

 private:
  void OnAssociated();
  bool WriteNow(Message message);
  void NoteActivity();
  void OnIdleCheck(uint64_t generation);

  ScopedInterfaceEndpointHandle handle_;
  std::shared_ptr<MultiplexRouter> router_;
  MessageReceiverWithResponderStatus* stub_;
  MessageValidatorFunction request_validator_;
  MessageValidatorFunction response_validator_;
  const char* interface_name_;
  scoped_refptr<base::SequencedTaskRunner> runner_;

  std::deque<Message> pending_outgoing_;  // until associated
  uint64_t next_request_id_ = 1;
  std::map<uint64_t, std::unique_ptr<MessageReceiver>> responders_;
  std::map<uint64_t, bool> sync_replies_;  // request id -> reply handled
  bool encountered_error_ = false;
  bool marked_bad_ = false;
  base::OnceClosure disconnect_handler_;

  base::TimeDelta idle_timeout_;
  base::RepeatingClosure idle_handler_;
  uint64_t activity_generation_ = 0;

  base::WeakPtrFactory<InterfaceEndpointClient> weak_factory_{this};
};

}  // namespace internal
}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_LIB_INTERFACE_ENDPOINT_CLIENT_H_
