/*
 * Runs one end of an interface. Outgoing messages are stamped with the endpoint's id and handed to
 * the router; incoming ones arrive through HandleIncomingMessage, which splits them into replies,
 * flush requests and calls for the stub. Until the handle is associated there is no router, and
 * messages wait in a queue that OnAssociated empties. Replies are matched to calls by request id,
 * and sync calls block in the router's SyncWait. With a router, RaiseError closes the whole pipe
 * and the router then calls NotifyError back. The state belongs to one sequence, which posted
 * tasks reach through weak pointers.
 */
#include "mojo/public/cpp/bindings/lib/interface_endpoint_client.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/run_loop.h"
#include "mojo/public/cpp/bindings/lib/multiplex_router.h"

namespace mojo {
namespace internal {
namespace {

// The reply path of one call. Destroyed without a reply, it raises an error
// on the connection the call came from.
class Responder : public MessageReceiverWithStatus {
 public:
  Responder(base::WeakPtr<InterfaceEndpointClient> client,
            scoped_refptr<base::SequencedTaskRunner> runner, uint64_t request_id, bool is_sync)
      : client_(std::move(client)),
        runner_(std::move(runner)),
        request_id_(request_id),
        is_sync_(is_sync) {}

  // Posts the error because a responder can be dropped on another sequence or while the stub is
  // still running. If the endpoint is gone by then, the weak pointer turns the task into a no-op.
  ~Responder() override {
    if (answered_)
      return;
    // An unanswered call: the caller would wait forever.
    runner_->PostTask(FROM_HERE, base::BindOnce(&InterfaceEndpointClient::RaiseError, client_));
  }

  bool Accept(Message* message) override {
    // Set before sending, so that the destructor does not report a failed send as an unanswered
    // call.
    answered_ = true;
    // The reply has to repeat the sync flag: a caller blocked in MultiplexRouter::SyncWait handles
    // only messages that carry it and defers the rest, so it would not see this reply.
    message->set_flags(Message::kFlagIsResponse | (is_sync_ ? Message::kFlagIsSync : 0));
    message->set_request_id(request_id_);
    // A weak pointer may be dereferenced only on its own sequence, so a reply given elsewhere
    // travels there as a task.
    if (runner_->RunsTasksInCurrentSequence()) {
      if (InterfaceEndpointClient* client = client_.get())
        return client->SendMessage(std::move(*message));
      return false;
    }
    runner_->PostTask(FROM_HERE, base::BindOnce(
                                     [](base::WeakPtr<InterfaceEndpointClient> client,
                                        Message message) {
                                       if (client)
                                         client->SendMessage(std::move(message));
                                     },
                                     client_, std::move(*message)));
    // True means only that the reply was handed over; if the client is gone when the task runs,
    // the reply is dropped.
    return true;
  }

  bool IsConnected() override {
    InterfaceEndpointClient* client = client_.get();
    return client && !client->encountered_error();
  }

 private:
  base::WeakPtr<InterfaceEndpointClient> client_;
  scoped_refptr<base::SequencedTaskRunner> runner_;
  uint64_t request_id_;
  bool is_sync_;
  bool answered_ = false;
};

thread_local InterfaceEndpointClient* g_current_dispatch = nullptr;

// Marks the endpoint whose stub runs, for ReportBadMessage().
class ScopedDispatch {
 public:
  // Dispatches nest when a stub runs a nested loop: with A running and B dispatched inside it, the
  // pointer goes null, A, B, then back to A and null. The destructor restores the saved value
  // without touching the client, which its stub may have destroyed.
  explicit ScopedDispatch(InterfaceEndpointClient* client) : previous_(g_current_dispatch) {
    g_current_dispatch = client;
  }
  ScopedDispatch(const ScopedDispatch&) = delete;
  ScopedDispatch& operator=(const ScopedDispatch&) = delete;
  ~ScopedDispatch() { g_current_dispatch = previous_; }

 private:
  InterfaceEndpointClient* previous_;
};

}  // namespace

InterfaceEndpointClient* InterfaceEndpointClient::CurrentDispatch() {
  return g_current_dispatch;
}

InterfaceEndpointClient::InterfaceEndpointClient(ScopedInterfaceEndpointHandle handle,
                                                 MessageReceiverWithResponderStatus* stub,
                                                 MessageValidatorFunction request_validator,
                                                 MessageValidatorFunction response_validator,
                                                 const char* interface_name,
                                                 scoped_refptr<base::SequencedTaskRunner> runner)
    : handle_(std::move(handle)),
      stub_(stub),
      request_validator_(request_validator),
      response_validator_(response_validator),
      interface_name_(interface_name),
      runner_(std::move(runner)) {
  if (handle_.pending_association()) {
    base::WeakPtr<InterfaceEndpointClient> weak = GetWeakPtr();
    scoped_refptr<base::SequencedTaskRunner> runner_copy = runner_;
    // The callback may run on another thread, so the sequence is tested before the weak pointer is
    // looked at.
    handle_.SetAssociationCallback([weak, runner_copy] {
      // Associated by the router right after the carrying message went out:
      // connect now, so that later calls follow the carrier's in order. A
      // peer that closed before association is noticed from a task.
      if (runner_copy->RunsTasksInCurrentSequence() && weak &&
          weak->handle_.group_controller()) {
        weak->OnAssociated();
        return;
      }
      runner_copy->PostTask(FROM_HERE,
                            base::BindOnce(&InterfaceEndpointClient::OnAssociated, weak));
    });
  } else {
    OnAssociated();
  }
}

// The router keeps a raw pointer to this client, so the detach must happen here, while handle_
// still knows its id and before that member is destroyed.
InterfaceEndpointClient::~InterfaceEndpointClient() {
  if (router_)
    router_->DetachClient(handle_.id(), this);
  // Replies still pending are dropped unrun with their forwarders.
}

// Can be reached more than once, from the callback and from a task; a router already set makes the
// later call do nothing. Queued messages are written in the order they were sent.
void InterfaceEndpointClient::OnAssociated() {
  if (router_ || !handle_.is_valid())
    return;
  std::shared_ptr<AssociatedGroupController> controller = handle_.group_controller();
  if (!controller) {
    NotifyError();  // The peer end closed before it was ever sent.
    return;
  }
  router_ = std::static_pointer_cast<MultiplexRouter>(controller);
  router_->AttachClient(handle_.id(), this);
  while (!pending_outgoing_.empty()) {
    Message message = std::move(pending_outgoing_.front());
    pending_outgoing_.pop_front();
    WriteNow(std::move(message));
  }
}

// Needs router_ to be set. The interface id is filled in here because it is not known before
// association, when a message may already be queued.
bool InterfaceEndpointClient::WriteNow(Message message) {
  message.set_interface_id(handle_.id());
  return router_->Send(std::move(message));
}

bool InterfaceEndpointClient::SendMessage(Message message) {
  DCHECK(runner_->RunsTasksInCurrentSequence()) << interface_name_ << " used off its sequence";
  if (encountered_error_)
    return false;
  NoteActivity();
  if (!router_) {
    pending_outgoing_.push_back(std::move(message));
    return true;
  }
  return WriteNow(std::move(message));
}

// The responder is stored before the write, under an id taken from a counter that starts at 1. An
// async call on an unassociated endpoint is queued and reported as sent; a sync call fails at once
// there, since nothing could answer it while the thread blocks.
bool InterfaceEndpointClient::SendMessageWithResponder(Message message,
                                                       std::unique_ptr<MessageReceiver> responder) {
  DCHECK(runner_->RunsTasksInCurrentSequence()) << interface_name_ << " used off its sequence";
  if (encountered_error_)
    return false;
  uint64_t request_id = next_request_id_++;
  message.set_request_id(request_id);
  bool is_sync = message.has_flag(Message::kFlagIsSync);
  responders_[request_id] = std::move(responder);
  NoteActivity();
  if (!is_sync) {
    if (!router_) {
      pending_outgoing_.push_back(std::move(message));
      return true;
    }
    return WriteNow(std::move(message));
  }
  // A sync call needs a connected endpoint now.
  if (!router_ || !WriteNow(std::move(message))) {
    responders_.erase(request_id);
    return false;
  }
  sync_replies_[request_id] = false;
  base::WeakPtr<InterfaceEndpointClient> weak = GetWeakPtr();
  std::shared_ptr<MultiplexRouter> router = router_;
  // The wait also ends when the client is destroyed or hits an error, so its result alone does not
  // prove that a reply came. Messages handled meanwhile can destroy this client, hence the weak
  // pointer and the local reference to the router.
  bool ok = router->SyncWait([weak, request_id] {
    InterfaceEndpointClient* self = weak.get();
    return !self || self->encountered_error_ || self->sync_replies_[request_id];
  });
  if (!weak)
    return false;
  bool replied = sync_replies_[request_id];
  sync_replies_.erase(request_id);
  responders_.erase(request_id);
  return ok && replied;
}

// Returning false makes the router's Dispatch close the pipe with all its interfaces, so it is
// kept for messages that break the protocol.
bool InterfaceEndpointClient::HandleIncomingMessage(Message* message) {
  if (marked_bad_)
    return false;  // The router closes the connection.
  VLOG(3) << (message->has_flag(Message::kFlagIsResponse) ? "Receive mojo reply "
                                                          : "Receive mojo message ")
          << interface_name_ << "." << message->name();
  if (message->has_flag(Message::kFlagIsResponse)) {
    if (response_validator_ && !response_validator_(message))
      return false;
    // Each entry serves one reply. A second ordinary reply with the same id finds nothing and ends
    // the connection, while an unmatched control reply is ignored.
    auto it = responders_.find(message->request_id());
    if (it == responders_.end())
      return !IsControlMessage(*message) ? false : true;
    std::unique_ptr<MessageReceiver> responder = std::move(it->second);
    responders_.erase(it);
    // Only sync calls have an entry here. It is marked before Accept runs, because the reply
    // callback may destroy this client; nothing after Accept touches a member.
    auto sync = sync_replies_.find(message->request_id());
    if (sync != sync_replies_.end())
      sync->second = true;
    NoteActivity();
    return responder->Accept(message);
  }
  if (request_validator_ && !request_validator_(message))
    return false;
  if (IsControlMessage(*message)) {
    // A flush: answer at once.
    if (message->name() != kRunMessageId || !message->has_flag(Message::kFlagExpectsResponse))
      return false;
    Message reply(kRunMessageId, Message::kFlagIsResponse);
    reply.set_request_id(message->request_id());
    size_t payload = reply.encoder().Allocate(8);
    reply.encoder().Put<uint32_t>(payload, 8);
    SendMessage(std::move(reply));
    return true;
  }
  if (!stub_)
    return false;  // A call sent to the calling side.
  ScopedDispatch dispatch(this);
  if (message->has_flag(Message::kFlagExpectsResponse)) {
    auto responder = std::make_unique<Responder>(GetWeakPtr(), runner_, message->request_id(),
                                                 message->has_flag(Message::kFlagIsSync));
    return stub_->AcceptWithResponder(message, std::move(responder));
  }
  return stub_->Accept(message);
}

// Only the first call has an effect. The flag is set before any outside code runs, so sends made
// from callbacks fail.
void InterfaceEndpointClient::NotifyError() {
  if (encountered_error_)
    return;
  encountered_error_ = true;
  // Pending replies are dropped unrun.
  std::map<uint64_t, std::unique_ptr<MessageReceiver>> dropped;
  // Destroying reply forwarders can run code that re-enters or destroys this client. They are
  // therefore moved to a local map first, and the weak pointer is checked before the disconnect
  // handler is touched.
  dropped.swap(responders_);
  pending_outgoing_.clear();
  base::WeakPtr<InterfaceEndpointClient> weak = GetWeakPtr();
  dropped.clear();
  if (!weak)
    return;
  if (disconnect_handler_)
    std::move(disconnect_handler_).Run();  // May destroy this.
}

// The flag stops dispatch immediately, even for messages handled before the posted task gets its
// turn.
void InterfaceEndpointClient::MarkBadAndClose() {
  marked_bad_ = true;
  // From a task: the handler that found the fault may still be running.
  runner_->PostTask(FROM_HERE, base::BindOnce(&InterfaceEndpointClient::RaiseError, GetWeakPtr()));
}

// With a router, the pipe is closed and each endpoint on it gets its NotifyError, this one
// included. Without one, only this end is told.
void InterfaceEndpointClient::RaiseError() {
  if (router_)
    router_->RaiseError();
  else
    NotifyError();
}

namespace {

// Ends the flush whether the reply comes or the connection breaks and the responder is dropped.
// Running the closure in Accept empties it, so the destructor does not run it again.
class FlushResponder : public MessageReceiver {
 public:
  explicit FlushResponder(base::OnceClosure done) : done_(std::move(done)) {}
  ~FlushResponder() override {
    if (done_)
      std::move(done_).Run();
  }
  bool Accept(Message*) override {
    std::move(done_).Run();
    return true;
  }

 private:
  base::OnceClosure done_;
};

}  // namespace

void InterfaceEndpointClient::DispatchReadableMessages() {
  if (router_ && !encountered_error_)
    router_->DispatchReadable();
}

// The peer handles the request in its turn and answers at once, so the reply shows that earlier
// messages were reached. The call is not flagged sync: a run loop spins here and other tasks keep
// running.
void InterfaceEndpointClient::FlushForTesting() {
  if (encountered_error_)
    return;
  base::RunLoop run_loop;
  Message message(kRunMessageId, Message::kFlagExpectsResponse);
  size_t payload = message.encoder().Allocate(8);
  message.encoder().Put<uint32_t>(payload, 8);
  if (!SendMessageWithResponder(std::move(message),
                                std::make_unique<FlushResponder>(run_loop.QuitClosure()))) {
    return;
  }
  run_loop.Run();
}

void InterfaceEndpointClient::SetIdleHandler(base::TimeDelta timeout,
                                             base::RepeatingClosure handler) {
  idle_timeout_ = timeout;
  idle_handler_ = std::move(handler);
  NoteActivity();
}

// Earlier checks are not cancelled but outdated by the counter. With a 5 s timeout, activity at 0
// s and 3 s gives generations 1 and 2: the check at 5 s carries 1 and does nothing, the one at 8 s
// carries 2 and may run the handler.
void InterfaceEndpointClient::NoteActivity() {
  ++activity_generation_;
  if (!idle_handler_)
    return;
  runner_->PostDelayedTask(FROM_HERE,
                           base::BindOnce(&InterfaceEndpointClient::OnIdleCheck, GetWeakPtr(),
                                          activity_generation_),
                           idle_timeout_);
}

void InterfaceEndpointClient::OnIdleCheck(uint64_t generation) {
  if (generation != activity_generation_ || !idle_handler_)
    return;  // Something happened since.
  if (!responders_.empty()) {
    NoteActivity();  // Still waiting for a reply: not idle; look again later.
    return;
  }
  // No new check is posted after this, so the handler runs again only after further activity.
  idle_handler_.Run();  // May destroy this.
}

// Detaches without closing the endpoint. Invalidating the weak pointers disarms tasks already
// posted and responders still held by the stub, which would otherwise use a client without a
// handle.
ScopedInterfaceEndpointHandle InterfaceEndpointClient::PassHandle() {
  if (router_)
    router_->DetachClient(handle_.id(), this);
  router_.reset();
  weak_factory_.InvalidateWeakPtrs();
  return std::move(handle_);
}

}  // namespace internal
}  // namespace mojo
