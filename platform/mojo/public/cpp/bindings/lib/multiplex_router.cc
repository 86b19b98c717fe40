/*
 * Shares one message pipe among many interface endpoints. A pipe signal posts OnSignal, which
 * reads messages and passes them through ProcessRaw to Dispatch, and so to the client attached
 * under the message's interface id; messages for an endpoint without a client are queued. Send
 * writes in the other direction and afterwards connects endpoints whose handles travelled in the
 * message. SyncWait reads the same pipe on a blocked thread, handling sync messages and deferring
 * the rest to OnSignal. A pipe error marks each endpoint closed and tells its client. Endpoint
 * state is used on the router's sequence; only the registry of sync waits is shared between
 * threads, under a lock.
 */
#include "mojo/public/cpp/bindings/lib/multiplex_router.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/threading/platform_thread.h"
#include "mojo/public/cpp/bindings/lib/interface_endpoint_client.h"
#include "mojo/public/cpp/bindings/sync_call_cancellation.h"

namespace mojo {
namespace internal {
namespace {

// Size of the close notice: the size itself is written at offset 0 and the id of the closed
// endpoint at offset 8.
constexpr uint32_t kControlPayloadSize = 16;

// Posted tasks hold the router weakly, so they do not prolong its life; the locked pointer keeps
// it alive for the length of the call. The cast requires that the weak pointer came from a
// MultiplexRouter.
void RunOnRouter(std::weak_ptr<AssociatedGroupController> weak,
                 void (MultiplexRouter::*method)()) {
  if (std::shared_ptr<AssociatedGroupController> router = weak.lock())
    (static_cast<MultiplexRouter*>(router.get())->*method)();
}

}  // namespace

// Start is a separate step because weak_from_this() yields an empty pointer until a shared_ptr
// owns the object, so the constructor could not set up the notifier.
std::shared_ptr<MultiplexRouter> MultiplexRouter::Create(
    ScopedMessagePipeHandle pipe, bool allocates_with_namespace_bit,
    scoped_refptr<base::SequencedTaskRunner> runner) {
  std::shared_ptr<MultiplexRouter> router(
      new MultiplexRouter(std::move(pipe), allocates_with_namespace_bit, std::move(runner)));
  router->Start();
  return router;
}

MultiplexRouter::MultiplexRouter(ScopedMessagePipeHandle pipe, bool allocates_with_namespace_bit,
                                 scoped_refptr<base::SequencedTaskRunner> runner)
    : pipe_(std::move(pipe)),
      allocates_with_namespace_bit_(allocates_with_namespace_bit),
      runner_(std::move(runner)) {}

MultiplexRouter::~MultiplexRouter() { pipe_.SetNotifier(nullptr); }

void MultiplexRouter::Start() {
  std::weak_ptr<AssociatedGroupController> weak = weak_from_this();
  scoped_refptr<base::SequencedTaskRunner> runner = runner_;
  // The notifier captures the runner and a weak pointer instead of this, and leaves all reading to
  // the posted task.
  pipe_.SetNotifier([weak, runner] {
    runner->PostTask(FROM_HERE, base::BindOnce(&RunOnRouter, weak, &MultiplexRouter::OnSignal));
  });
}

void MultiplexRouter::OnSignal() {
  // Handles everything readable. A handler that runs a nested run loop
  // re-enters here and handles the later messages, in order, as a nested
  // loop should.
  std::shared_ptr<AssociatedGroupController> keep = shared_from_this();
  while (!error_) {
    RawMessage raw;
    // Messages set aside by SyncWait were read earlier than whatever is still in the pipe, so they
    // go first to keep the order.
    if (!deferred_.empty()) {
      raw = std::move(deferred_.front());
      deferred_.pop_front();
    } else if (std::optional<RawMessage> next = pipe_.ReadMessage()) {
      raw = std::move(*next);
    } else {
      // Asks for closed and drained, so messages the peer wrote before closing are still delivered
      // ahead of the error.
      if (pipe_.IsPeerClosedAndDrained())
        OnPipeError();
      break;
    }
    ProcessRaw(std::move(raw));
  }
}

// The header is validated before any field is trusted to route the message. The invalid interface
// id marks a message for the router itself rather than for an endpoint.
void MultiplexRouter::ProcessRaw(RawMessage raw) {
  Message message = Message::FromRaw(std::move(raw));
  if (!message.ValidateHeader()) {
    RaiseError();
    return;
  }
  InterfaceId id = message.interface_id();
  if (id == kInvalidInterfaceId) {
    HandleControlMessage(message);
    return;
  }
  // The flag passed is the opposite of this side's own, since the two sides allocate ids with
  // different namespace bits.
  if (!message.DeserializeAssociatedEndpointHandles(this, !allocates_with_namespace_bit_)) {
    LOG(ERROR) << "Invalid message: " << ValidationErrorToString(VALIDATION_ERROR_ILLEGAL_INTERFACE_ID);
    message.NotifyBadMessage(
        FormatValidationFailure("message header", VALIDATION_ERROR_ILLEGAL_INTERFACE_ID, ""));
    RaiseError();
    return;
  }
  Dispatch(id, std::move(message));
}

// The handler may close or detach endpoints, so the iterator is not used after the client has been
// called.
void MultiplexRouter::Dispatch(InterfaceId id, Message message) {
  auto it = endpoints_.find(id);
  if (it == endpoints_.end() || it->second.handle_closed)
    return;  // Not open on this side (any more): dropped.
  if (!it->second.client) {
    it->second.queued.push_back(std::move(message));
    return;
  }
  if (!it->second.client->HandleIncomingMessage(&message))
    RaiseError();
}

// The peer's counterpart of SendPeerClosed. Anything but the one known message with a payload of
// exactly 16 bytes closes the pipe.
void MultiplexRouter::HandleControlMessage(Message& message) {
  ValidationContext context = message.MakeValidationContext("pipe control");
  if (message.name() != kRunOrClosePipeMessageId ||
      !context.ValidateStructHeaderExact(message.payload_offset(), kControlPayloadSize)) {
    if (context.ok())
      context.Fail(VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);
    RaiseError();
    return;
  }
  MarkPeerClosed(context.Get<uint32_t>(message.payload_offset() + 8));
}

void MultiplexRouter::SendPeerClosed(InterfaceId id) {
  if (error_)
    return;
  Message message(kRunOrClosePipeMessageId, 0);
  message.set_interface_id(kInvalidInterfaceId);
  size_t payload = message.encoder().Allocate(kControlPayloadSize);
  message.encoder().Put<uint32_t>(payload, kControlPayloadSize);
  message.encoder().Put<uint32_t>(payload + 8, id);
  pipe_.WriteMessage(message.TakeRaw());
}

// Unknown ids and repeated notices are ignored. The flag is set before the client is told, so that
// a handler which closes its handle does not send a notice back to a peer that has already closed.
void MultiplexRouter::MarkPeerClosed(InterfaceId id) {
  auto it = endpoints_.find(id);
  if (it == endpoints_.end() || it->second.peer_closed)
    return;
  it->second.peer_closed = true;
  if (InterfaceEndpointClient* client = it->second.client)
    client->NotifyError();
}

// Setting error_ first makes a nested call return at once and later sends fail.
void MultiplexRouter::OnPipeError() {
  if (error_)
    return;
  error_ = true;
  deferred_.clear();
  pipe_.SetNotifier(nullptr);
  pipe_.reset();
  // Disconnect handlers can add or remove endpoints, so the ids are copied first and
  // MarkPeerClosed looks each one up again.
  std::vector<InterfaceId> ids;
  for (auto& [id, endpoint] : endpoints_)
    ids.push_back(id);
  for (InterfaceId id : ids)
    MarkPeerClosed(id);
}

// A disconnect handler may release the last outside reference, so the router holds itself until
// the notifications are done.
void MultiplexRouter::RaiseError() {
  std::shared_ptr<AssociatedGroupController> keep = shared_from_this();
  OnPipeError();
}

// Gives the pipe back only if the primary endpoint is the sole one and no message is queued or
// deferred, because messages already read could not be put back. Clients are not notified; the
// error flag just makes later use fail.
ScopedMessagePipeHandle MultiplexRouter::TakePipe() {
  bool only_primary = endpoints_.size() == 1 && endpoints_.count(kPrimaryInterfaceId) &&
                      endpoints_[kPrimaryInterfaceId].queued.empty();
  if (error_ || !deferred_.empty() || !only_primary) {
    LOG(ERROR) << "MultiplexRouter::TakePipe: the pipe carries other endpoints";
    return ScopedMessagePipeHandle();
  }
  pipe_.SetNotifier(nullptr);
  error_ = true;  // inert from now on
  endpoints_.clear();
  return std::move(pipe_);
}

void MultiplexRouter::AttachClient(InterfaceId id, InterfaceEndpointClient* client) {
  Endpoint& endpoint = endpoints_[id];
  endpoint.client = client;
  // The error is posted because a client can attach from within its own constructor, before its
  // owner has been able to set a disconnect handler.
  if (endpoint.peer_closed || error_) {
    endpoint.peer_closed = true;
    runner_->PostTask(FROM_HERE,
                      base::BindOnce(&InterfaceEndpointClient::NotifyError, client->GetWeakPtr()));
  }
  if (!endpoint.queued.empty()) {
    std::weak_ptr<AssociatedGroupController> weak = weak_from_this();
    runner_->PostTask(FROM_HERE, base::BindOnce(
                                     [](std::weak_ptr<AssociatedGroupController> weak, InterfaceId id) {
                                       auto router = std::static_pointer_cast<MultiplexRouter>(
                                           weak.lock());
                                       if (!router)
                                         return;
                                       // Each message is taken off the queue before it is
                                       // dispatched and the entry is looked up anew each round,
                                       // since a handler may detach the client, close the endpoint
                                       // or break the pipe.
                                       while (!router->error_) {
                                         auto it = router->endpoints_.find(id);
                                         if (it == router->endpoints_.end() || !it->second.client ||
                                             it->second.queued.empty()) {
                                           return;
                                         }
                                         Message next = std::move(it->second.queued.front());
                                         it->second.queued.pop_front();
                                         router->Dispatch(id, std::move(next));
                                       }
                                     },
                                     weak, id));
  }
}

// Compares the pointer so that a late detach by an earlier client leaves its successor attached.
void MultiplexRouter::DetachClient(InterfaceId id, InterfaceEndpointClient* client) {
  auto it = endpoints_.find(id);
  if (it != endpoints_.end() && it->second.client == client)
    it->second.client = nullptr;
}

// The order matters: handles are serialized, the carrying message is written, and only then do
// local ends connect and close notices go out. The peer would drop or ignore messages for an id it
// has not received yet.
bool MultiplexRouter::Send(Message message) {
  if (error_)
    return false;
  std::vector<InterfaceId> closed_before;
  message.SerializeAssociatedEndpointHandles(this);
  for (auto& [id, endpoint] : endpoints_) {
    if (endpoint.handle_closed && !endpoint.peer_closed && !endpoint.client &&
        endpoint.queued.empty() && (id & kInterfaceIdNamespaceMask) ==
                                       (allocates_with_namespace_bit_ ? kInterfaceIdNamespaceMask : 0)) {
      // Allocated for a pair whose local end closed before it travelled:
      // tell the peer once the carrying message is on its way.
      closed_before.push_back(id);
    }
  }
  bool written = pipe_.WriteMessage(message.TakeRaw());
  std::vector<std::function<void()>> connect;
  // Swapped out first because a callback can flush a client's queued messages through Send, which
  // would otherwise walk and change the same list.
  connect.swap(after_send_);
  for (auto& callback : connect)
    callback();
  for (InterfaceId id : closed_before) {
    SendPeerClosed(id);
    endpoints_[id].peer_closed = true;
    MaybeRelease(id);
  }
  return written;
}

namespace {

// One thread's wait in SyncWait, while it lasts.
struct SyncWaiter {
  // The cancelling thread finds a wait by its thread id and wakes it through the pipe. The flag is
  // atomic because the waiting thread reads it without the lock.
  base::PlatformThreadId thread;
  const ScopedMessagePipeHandle* pipe;
  std::atomic<bool> cancelled{false};
};

// The waits now in progress and the threads whose calls are cancelled.
struct SyncWaitRegistry {
  // Guards both containers. The map counts live cancellations per thread, so that they can
  // overlap.
  std::mutex lock;
  std::set<SyncWaiter*> waiters;
  std::map<base::PlatformThreadId, int> cancelled_threads;
};

// Never deleted, so it remains usable while static objects are destroyed at exit.
SyncWaitRegistry& Registry() {
  static auto* registry = new SyncWaitRegistry();
  return *registry;
}

// Registers a wait for its scope; false from Start when the thread's calls
// are cancelled already.
class ScopedSyncWaiter {
 public:
  explicit ScopedSyncWaiter(const ScopedMessagePipeHandle* pipe)
      : waiter_{base::PlatformThread::CurrentId(), pipe} {}
  ScopedSyncWaiter(const ScopedSyncWaiter&) = delete;
  ScopedSyncWaiter& operator=(const ScopedSyncWaiter&) = delete;
  // Taking the lock here keeps the waiter alive while a cancellation is walking the set. Erasing
  // does nothing if Start refused the wait.
  ~ScopedSyncWaiter() {
    std::lock_guard<std::mutex> hold(Registry().lock);
    Registry().waiters.erase(&waiter_);
  }
  // Checking and registering under one lock leaves no gap: a cancellation either finds this waiter
  // in the set or is found here by its count.
  bool Start() {
    std::lock_guard<std::mutex> hold(Registry().lock);
    if (Registry().cancelled_threads.count(waiter_.thread))
      return false;
    Registry().waiters.insert(&waiter_);
    return true;
  }
  bool cancelled() const { return waiter_.cancelled.load(); }

 private:
  SyncWaiter waiter_;
};

}  // namespace

// Returns true once done() holds, which for a client includes its own error, and false when the
// wait is cancelled or the pipe breaks first. Handlers run from inside this loop, so the router
// keeps a reference to itself.
bool MultiplexRouter::SyncWait(const std::function<bool()>& done) {
  std::shared_ptr<AssociatedGroupController> keep = shared_from_this();
  ScopedSyncWaiter waiter(&pipe_);
  if (!waiter.Start())
    return false;
  while (!done()) {
    if (error_ || waiter.cancelled())
      return false;
    std::optional<RawMessage> raw = pipe_.ReadMessage();
    if (!raw) {
      if (pipe_.IsPeerClosedAndDrained()) {
        OnPipeError();
        return done();
      }
      pipe_.WaitForSignal([&waiter] { return waiter.cancelled(); });
      continue;
    }
    // Peeks at the flags in the raw bytes at offset 16. A message too short for a header counts as
    // having none; it is deferred, and ProcessRaw validates its header later.
    uint32_t flags = 0;
    if (raw->bytes.size() >= Message::kHeaderV0Size)
      std::memcpy(&flags, raw->bytes.data() + 16, sizeof(flags));
    if (flags & Message::kFlagIsSync)
      ProcessRaw(std::move(*raw));
    else
      deferred_.push_back(std::move(*raw));
  }
  // These messages have already left the pipe, so a task is posted instead of relying on another
  // pipe signal to announce them.
  if (!deferred_.empty()) {
    // Let the normal order pick up what waited.
    std::weak_ptr<AssociatedGroupController> weak = weak_from_this();
    runner_->PostTask(FROM_HERE,
                      base::BindOnce(&RunOnRouter, weak, &MultiplexRouter::OnSignal));
  }
  return true;
}

// Each side sets or clears the namespace bit in all ids it allocates, so both can allocate without
// asking and never collide. The loop passes over reserved ids and those still in use.
InterfaceId MultiplexRouter::AssociateInterface(ScopedInterfaceEndpointHandle handle) {
  InterfaceId id;
  do {
    id = (next_id_++ & ~kInterfaceIdNamespaceMask) |
         (allocates_with_namespace_bit_ ? kInterfaceIdNamespaceMask : 0);
  } while (id == kPrimaryInterfaceId || id == kInvalidInterfaceId || endpoints_.count(id));
  Endpoint& endpoint = endpoints_[id];
  // If the local end is already gone, the entry is marked closed, and Send tells the peer after
  // writing the carrying message.
  bool local_end_gone = handle.peer_closed();
  std::function<void()> on_associated =
      handle.AssociateForSending(id, std::static_pointer_cast<MultiplexRouter>(shared_from_this()));
  handle.ReleaseAfterSending();
  if (local_end_gone)
    endpoint.handle_closed = true;
  if (on_associated) {
    // Runs after the carrying message is written, so that the local end's
    // first messages follow it.
    after_send_.push_back(std::move(on_associated));
  }
  return id;
}

// Creating the entry makes Dispatch queue early messages until a client attaches, where it would
// drop those for an unknown id. The primary id is exempt from the duplicate check.
ScopedInterfaceEndpointHandle MultiplexRouter::CreateLocalEndpointHandle(InterfaceId id) {
  if (endpoints_.count(id) && id != kPrimaryInterfaceId)
    return ScopedInterfaceEndpointHandle();  // An id may arrive only once.
  endpoints_[id];
  return ScopedInterfaceEndpointHandle::CreateAssociated(
      id, std::static_pointer_cast<MultiplexRouter>(shared_from_this()));
}

// Off the router's sequence the call repeats itself as a task. That task holds a strong reference,
// so the close still happens if other owners let go of the router meanwhile.
void MultiplexRouter::CloseEndpointHandle(InterfaceId id) {
  if (!runner_->RunsTasksInCurrentSequence()) {
    std::shared_ptr<AssociatedGroupController> keep = shared_from_this();
    runner_->PostTask(FROM_HERE, base::BindOnce(
                                     [](std::shared_ptr<AssociatedGroupController> router,
                                        InterfaceId id) { router->CloseEndpointHandle(id); },
                                     std::move(keep), id));
    return;
  }
  auto it = endpoints_.find(id);
  if (it == endpoints_.end())
    return;
  it->second.handle_closed = true;
  it->second.queued.clear();
  if (!it->second.peer_closed)
    SendPeerClosed(id);
  MaybeRelease(id);
}

// Only marks the entry; a later Send finds it in its scan and sends the notice after its own
// write.
void MultiplexRouter::NotifyPeerClosedBeforeAssociation(InterfaceId id) {
  auto it = endpoints_.find(id);
  if (it != endpoints_.end())
    it->second.handle_closed = true;
}

// An entry is kept while a client is attached. DetachClient does not call this, so a client has to
// detach before its handle closes for the entry to go then.
void MultiplexRouter::MaybeRelease(InterfaceId id) {
  auto it = endpoints_.find(id);
  if (it != endpoints_.end() && it->second.handle_closed && !it->second.client)
    endpoints_.erase(it);
}

}  // namespace internal
}  // namespace mojo

namespace mojo {

// The count stops waits that start later, the flag those in progress. Waking them under the lock
// ensures that no waiter can leave the set and be destroyed meanwhile.
ScopedSyncCallCancellation::ScopedSyncCallCancellation(base::PlatformThreadId thread)
    : thread_(thread) {
  internal::SyncWaitRegistry& registry = internal::Registry();
  std::lock_guard<std::mutex> hold(registry.lock);
  ++registry.cancelled_threads[thread_];
  for (internal::SyncWaiter* waiter : registry.waiters) {
    if (waiter->thread == thread_) {
      waiter->cancelled.store(true);
      waiter->pipe->Wake();
    }
  }
}

// Two overlapping cancellations of one thread count 2; ending one leaves 1 and new sync calls
// still fail, ending the other removes the entry. A wait that was already cancelled stays
// cancelled.
ScopedSyncCallCancellation::~ScopedSyncCallCancellation() {
  internal::SyncWaitRegistry& registry = internal::Registry();
  std::lock_guard<std::mutex> hold(registry.lock);
  auto it = registry.cancelled_threads.find(thread_);
  if (it != registry.cancelled_threads.end() && --it->second == 0)
    registry.cancelled_threads.erase(it);
}

}  // namespace mojo
