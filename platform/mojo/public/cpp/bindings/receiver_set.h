// Many receivers of one interface, each with its own connection (and an
// optional context value), typically all on one implementation. During a
// call, current_receiver() and current_context() name the connection it
// came on. A receiver leaves the set when its connection closes.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_SET_H_
#define MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_SET_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "mojo/public/cpp/bindings/lib/binding_core.h"
#include "mojo/public/cpp/bindings/pending_associated_receiver.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace mojo {

using ReceiverId = uint64_t;

namespace internal {
struct NoContext {};
}  // namespace internal

template <typename Interface, typename ContextType = void, bool kAssociated = false>
class ReceiverSetBase {
 public:
  using Context = std::conditional_t<std::is_void_v<ContextType>, internal::NoContext, ContextType>;
  using PendingType = std::conditional_t<kAssociated, PendingAssociatedReceiver<Interface>,
                                         PendingReceiver<Interface>>;

  ReceiverSetBase() = default;
  ReceiverSetBase(const ReceiverSetBase&) = delete;
  ReceiverSetBase& operator=(const ReceiverSetBase&) = delete;
  ~ReceiverSetBase() = default;

  ReceiverId Add(Interface* impl, PendingType pending,
                 scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    return AddWithContext(impl, std::move(pending), Context(), std::move(runner));
  }
  template <typename C = ContextType, typename = std::enable_if_t<!std::is_void_v<C>>>
  ReceiverId Add(Interface* impl, PendingType pending, C context,
                 scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    return AddWithContext(impl, std::move(pending), std::move(context), std::move(runner));
  }

  bool Remove(ReceiverId id) { return entries_.erase(id) > 0; }
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }

  // Runs after a receiver left the set because its connection closed.
  void set_disconnect_handler(base::RepeatingClosure handler) {
    disconnect_handler_ = std::move(handler);
  }
  // For owners of the implementations: told the id of every receiver that
  // left the set because its connection closed, before the handler above.
  void set_removed_on_disconnect_callback(base::RepeatingCallback<void(ReceiverId)> callback) {
    removed_on_disconnect_ = std::move(callback);
  }

  ReceiverId current_receiver() const { return current_id_; }
  const Context& current_context() const { return current_context_ref(); }

  // Reports the peer of the call being handled and closes its connection.
  void ReportBadMessage(const std::string& error) {
    internal::ReportBadMessageText(error);
    auto it = entries_.find(current_id_);
    if (it != entries_.end() && it->second->core.client())
      it->second->core.client()->MarkBadAndClose();
  }

  void FlushForTesting() {
    for (auto& [id, entry] : entries_) {
      if (entry->core.client())
        entry->core.client()->FlushForTesting();
    }
  }

  // Handles now the calls already in the receivers' pipes, each pipe's in
  // its order: a peer that sent them before a message on another pipe
  // expects them handled first (pipes are not ordered with each other).
  // On the receivers' sequence; a call may remove receivers from the set.
  void DispatchReadableMessages() {
    std::vector<ReceiverId> ids;
    for (const auto& [id, entry] : entries_)
      ids.push_back(id);
    base::WeakPtr<ReceiverSetBase> alive = weak_factory_.GetWeakPtr();
    for (ReceiverId id : ids) {
      if (!alive)
        return;
      auto it = entries_.find(id);
      if (it != entries_.end() && it->second->core.client())
        it->second->core.client()->DispatchReadableMessages();
    }
  }

 private:
  struct Entry {
    Entry(Interface* impl, Context context) : core(impl), context(std::move(context)) {}
    internal::ReceiverCore<Interface> core;
    Context context;
  };

  ReceiverId AddWithContext(Interface* impl, PendingType pending, Context context,
                            scoped_refptr<base::SequencedTaskRunner> runner) {
    ReceiverId id = next_id_++;
    auto entry = std::make_unique<Entry>(impl, std::move(context));
    runner = internal::RunnerOrCurrent(std::move(runner));
    if constexpr (kAssociated) {
      entry->core.Bind(pending.PassHandle(), runner);
    } else {
      entry->core.Bind(internal::PrimaryEndpointOf(pending.PassPipe(), false, runner), runner);
    }
    entry->core.set_pre_dispatch(
        base::BindRepeating(&ReceiverSetBase::SetCurrent, weak_factory_.GetWeakPtr(), id));
    if (entry->core.client()) {
      entry->core.client()->set_disconnect_handler(
          base::BindOnce(&ReceiverSetBase::OnDisconnect, weak_factory_.GetWeakPtr(), id));
    }
    entries_.emplace(id, std::move(entry));
    return id;
  }

  void SetCurrent(ReceiverId id) { current_id_ = id; }

  void OnDisconnect(ReceiverId id) {
    entries_.erase(id);
    if (removed_on_disconnect_)
      removed_on_disconnect_.Run(id);
    if (disconnect_handler_)
      disconnect_handler_.Run();
  }

  const Context& current_context_ref() const {
    static const Context kEmpty{};
    auto it = entries_.find(current_id_);
    return it == entries_.end() ? kEmpty : it->second->context;
  }

  std::map<ReceiverId, std::unique_ptr<Entry>> entries_;
  ReceiverId next_id_ = 1;
  ReceiverId current_id_ = 0;
  base::RepeatingClosure disconnect_handler_;
  base::RepeatingCallback<void(ReceiverId)> removed_on_disconnect_;
  base::WeakPtrFactory<ReceiverSetBase> weak_factory_{this};
};

template <typename Interface, typename ContextType = void>
using ReceiverSet = ReceiverSetBase<Interface, ContextType, false>;
template <typename Interface, typename ContextType = void>
using AssociatedReceiverSet = ReceiverSetBase<Interface, ContextType, true>;

// A receiver set that owns its implementations: each is destroyed when its
// connection closes or its receiver is removed.
template <typename Interface, typename ContextType = void>
class UniqueReceiverSet {
 public:
  UniqueReceiverSet() {
    set_.set_removed_on_disconnect_callback(
        base::BindRepeating(&UniqueReceiverSet::Drop, base::Unretained(this)));
  }
  UniqueReceiverSet(const UniqueReceiverSet&) = delete;
  UniqueReceiverSet& operator=(const UniqueReceiverSet&) = delete;
  ~UniqueReceiverSet() { set_.Clear(); }

  template <typename Impl>
  ReceiverId Add(std::unique_ptr<Impl> impl, PendingReceiver<Interface> pending,
                 scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    Interface* raw = impl.get();
    ReceiverId id = set_.Add(raw, std::move(pending), std::move(runner));
    impls_.emplace(id, std::move(impl));
    return id;
  }
  bool Remove(ReceiverId id) {
    bool removed = set_.Remove(id);
    impls_.erase(id);
    return removed;
  }
  void Clear() {
    set_.Clear();
    impls_.clear();
  }
  bool empty() const { return set_.empty(); }
  size_t size() const { return set_.size(); }
  void set_disconnect_handler(base::RepeatingClosure handler) {
    set_.set_disconnect_handler(std::move(handler));
  }
  ReceiverId current_receiver() const { return set_.current_receiver(); }
  void ReportBadMessage(const std::string& error) { set_.ReportBadMessage(error); }
  void FlushForTesting() { set_.FlushForTesting(); }

 private:
  void Drop(ReceiverId id) { impls_.erase(id); }

  ReceiverSetBase<Interface, ContextType, false> set_;
  std::map<ReceiverId, std::unique_ptr<Interface>> impls_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_SET_H_
