/*
 * Queues removals and works through them in order, one at a time. RunNextTask removes cookies and
 * storage for the front task, then passes it to the embedder delegate, or posts the completion
 * itself when there is nothing to delegate. OnEmbedderDataRemoved closes the cycle: it pops the
 * task, tells its observer and starts the next one. The task stays at the front of the queue until
 * then, because the filter it owns is lent out to the deletion predicates and the delegate.
 */
#include "content/browser/browsing_data/browsing_data_remover_impl.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/single_thread_task_runner.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/browsing_data_filter_builder.h"
#include "content/public/browser/cookie_manager.h"
#include "content/public/browser/local_storage_control.h"
#include "content/public/browser/storage_partition.h"
#include "net/cookies/canonical_cookie.h"

namespace content {
namespace {

// [begin, end), a null end meaning no end.
bool InRange(base::Time time, base::Time begin, base::Time end) {
  // The end is exclusive: for 10:00 to 11:00, an item stamped 10:00 goes and one stamped 11:00
  // stays.
  return time >= begin && (end.is_null() || time < end);
}

}  // namespace

// Defined here, where BrowsingDataFilterBuilder's header is included, because the unique_ptr
// member needs the complete type to delete it.
BrowsingDataRemoverImpl::RemovalTask::RemovalTask() = default;
BrowsingDataRemoverImpl::RemovalTask::RemovalTask(RemovalTask&&) = default;
BrowsingDataRemoverImpl::RemovalTask& BrowsingDataRemoverImpl::RemovalTask::operator=(
    RemovalTask&&) = default;
BrowsingDataRemoverImpl::RemovalTask::~RemovalTask() = default;

BrowsingDataRemoverImpl::BrowsingDataRemoverImpl(BrowserContext* browser_context)
    : browser_context_(browser_context) {}

BrowsingDataRemoverImpl::~BrowsingDataRemoverImpl() = default;

// The delegate is not owned. While it is null, only the content layer's own types are removed.
void BrowsingDataRemoverImpl::SetEmbedderDelegate(
    BrowsingDataRemoverDelegate* delegate) {
  embedder_delegate_ = delegate;
}

void BrowsingDataRemoverImpl::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Adding the same observer twice has no further effect, so one RemoveObserver call is enough to
  // undo it.
  if (!observers_.HasObserver(observer)) {
    observers_.AddObserver(observer);
  }
}

void BrowsingDataRemoverImpl::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

void BrowsingDataRemoverImpl::RemoveAndReply(base::Time delete_begin,
                                             base::Time delete_end,
                                             uint64_t remove_mask,
                                             uint64_t origin_type_mask,
                                             Observer* observer) {
  // A preserve filter with nothing listed spares no site, so this removes for all of them. A null
  // filter passed to RemoveWithFilterAndReply is replaced by the same one.
  RemoveWithFilterAndReply(
      delete_begin, delete_end, remove_mask, origin_type_mask,
      BrowsingDataFilterBuilder::Create(BrowsingDataFilterBuilder::Mode::kPreserve), observer);
}

void BrowsingDataRemoverImpl::RemoveWithFilterAndReply(
    base::Time delete_begin, base::Time delete_end, uint64_t remove_mask,
    uint64_t origin_type_mask, std::unique_ptr<BrowsingDataFilterBuilder> filter_builder,
    Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RemovalTask task;
  task.delete_begin = delete_begin;
  task.delete_end = delete_end;
  task.remove_mask = remove_mask;
  task.origin_type_mask = origin_type_mask;
  task.filter_builder =
      filter_builder ? std::move(filter_builder)
                     : BrowsingDataFilterBuilder::Create(BrowsingDataFilterBuilder::Mode::kPreserve);
  task.observer = observer;
  tasks_.push_back(std::move(task));
  // Only a request that finds the remover idle posts a task. running_ then stays true until
  // RunNextTask finds the queue empty, so later requests just wait in the queue and two removals
  // never overlap.
  if (!running_) {
    running_ = true;
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&BrowsingDataRemoverImpl::RunNextTask,
                                  weak_factory_.GetWeakPtr()));
  }
}

void BrowsingDataRemoverImpl::RunNextTask() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (tasks_.empty()) {
    running_ = false;
    return;
  }
  // A reference into the queue: requests pushed behind it leave it valid, but Notify moves the
  // task out and pops it. Nothing here may use it once the delegate has been called, since the
  // delegate may run its callback at once.
  const RemovalTask& task = tasks_.front();
  last_remove_mask_ = task.remove_mask;
  last_origin_type_mask_ = task.origin_type_mask;
  last_begin_ = task.delete_begin;
  RemoveContentData(task);
  if (embedder_delegate_ && task.remove_mask) {
    // The embedder hears the whole mask: it keeps data of its own beside
    // some of the content layer's types too (a cache, for one). The task
    // (and its filter) stays at the queue's front until it is done.
    embedder_delegate_->RemoveEmbedderData(
        task.delete_begin, task.delete_end, task.remove_mask, task.filter_builder.get(),
        task.origin_type_mask,
        base::BindOnce(&BrowsingDataRemoverImpl::OnEmbedderDataRemoved,
                       weak_factory_.GetWeakPtr()));
    return;
  }
  // With no delegate or an empty mask, completion is still posted, and reports no failed types.
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&BrowsingDataRemoverImpl::OnEmbedderDataRemoved,
                                weak_factory_.GetWeakPtr(), uint64_t{0}));
}

void BrowsingDataRemoverImpl::RemoveContentData(const RemovalTask& task) {
  const bool cookies = task.remove_mask & DATA_TYPE_COOKIES;
  const bool local_storage = task.remove_mask & DATA_TYPE_LOCAL_STORAGE;
  // Leaves before visiting any partition when the mask names neither type or the filter can match
  // no site.
  if ((!cookies && !local_storage) || task.filter_builder->MatchesNothing()) {
    return;
  }
  const BrowsingDataFilterBuilder* filter = task.filter_builder.get();
  for (StoragePartition* partition : browser_context_->GetLoadedStoragePartitions()) {
    if (cookies) {
      partition->GetCookieManager()->DeleteMatching(base::BindRepeating(
          [](const BrowsingDataFilterBuilder* filter, base::Time begin, base::Time end,
             const net::CanonicalCookie& cookie) {
            // A domain cookie's leading dot is dropped before matching: ".example.com" is tested
            // as "example.com", the same as a cookie set for that host alone.
            std::string_view host = cookie.Domain();
            if (!host.empty() && host.front() == '.') {
              host.remove_prefix(1);
            }
            return InRange(cookie.CreationDate(), begin, end) && filter->MatchesHost(host);
          },
          filter, task.delete_begin, task.delete_end));
    }
    if (local_storage) {
      partition->GetLocalStorageControl()->DeleteStorageMatching(base::BindRepeating(
          [](const BrowsingDataFilterBuilder* filter, base::Time begin, base::Time end,
             const StorageKey& key, const StorageArea& area) {
            // An area is judged as a whole by its last change. For 10:00 to 11:00, one changed at
            // 9:00 and 10:30 matches, while one changed again at 11:05 does not. Session storage
            // below follows the same rule.
            return InRange(area.last_modified(), begin, end) && filter->MatchesURL(GURL(key.origin));
          },
          filter, task.delete_begin, task.delete_end));
      // The tabs' session storage is the site's storage too.
      partition->DeleteSessionStorageMatching(base::BindRepeating(
          [](const BrowsingDataFilterBuilder* filter, base::Time begin, base::Time end,
             const url::Origin& origin, const StorageArea& area) {
            return InRange(area.last_modified(), begin, end) && filter->MatchesURL(origin.GetURL());
          },
          filter, task.delete_begin, task.delete_end));
    }
  }
}

void BrowsingDataRemoverImpl::OnEmbedderDataRemoved(uint64_t failed_data_types) {
  // Must come before RunNextTask: it pops the finished task, which would otherwise be run again.
  Notify(failed_data_types);
  RunNextTask();
}

void BrowsingDataRemoverImpl::Notify(uint64_t failed_data_types) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (tasks_.empty()) {
    return;
  }
  // Taken off the queue before the observer is called, so an observer may ask for another removal
  // from inside its callback. running_ is still true then, so the request is only queued, and the
  // RunNextTask call that follows picks it up.
  RemovalTask task = std::move(tasks_.front());
  tasks_.pop_front();
  // Only an observer that is still registered is told. One that was removed while its task waited
  // is compared by address here and not called.
  if (task.observer && observers_.HasObserver(task.observer)) {
    task.observer->OnBrowsingDataRemoverDone(failed_data_types);
  }
}

// This and the two getters below describe the removal started last, not the one queued last. They
// are set before any data is removed and keep their values after it is done.
uint64_t BrowsingDataRemoverImpl::GetLastUsedRemovalMaskForTesting() const {
  return last_remove_mask_;
}

uint64_t BrowsingDataRemoverImpl::GetLastUsedOriginTypeMaskForTesting() const {
  return last_origin_type_mask_;
}

base::Time BrowsingDataRemoverImpl::GetLastUsedBeginTimeForTesting() const {
  return last_begin_;
}

}  // namespace content
