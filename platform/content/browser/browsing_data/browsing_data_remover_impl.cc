#include "content/browser/browsing_data/browsing_data_remover_impl.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/single_thread_task_runner.h"

namespace content {

BrowsingDataRemoverImpl::BrowsingDataRemoverImpl(BrowserContext* browser_context)
    : browser_context_(browser_context) {}

BrowsingDataRemoverImpl::~BrowsingDataRemoverImpl() = default;

void BrowsingDataRemoverImpl::SetEmbedderDelegate(
    BrowsingDataRemoverDelegate* delegate) {
  embedder_delegate_ = delegate;
}

void BrowsingDataRemoverImpl::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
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
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  tasks_.push_back(RemovalTask{delete_begin, delete_end, remove_mask,
                               origin_type_mask, observer});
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
  const RemovalTask& task = tasks_.front();
  last_remove_mask_ = task.remove_mask;
  last_origin_type_mask_ = task.origin_type_mask;
  last_begin_ = task.delete_begin;
  // The content layer's own types have nothing stored to remove here.
  const uint64_t embedder_mask =
      task.remove_mask & ~(DATA_TYPE_CONTENT_END - 1);
  if (embedder_delegate_ && embedder_mask) {
    embedder_delegate_->RemoveEmbedderData(
        task.delete_begin, task.delete_end, embedder_mask,
        task.origin_type_mask,
        base::BindOnce(&BrowsingDataRemoverImpl::OnEmbedderDataRemoved,
                       weak_factory_.GetWeakPtr()));
    return;
  }
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&BrowsingDataRemoverImpl::OnEmbedderDataRemoved,
                                weak_factory_.GetWeakPtr(), uint64_t{0}));
}

void BrowsingDataRemoverImpl::OnEmbedderDataRemoved(uint64_t failed_data_types) {
  Notify(failed_data_types);
  RunNextTask();
}

void BrowsingDataRemoverImpl::Notify(uint64_t failed_data_types) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (tasks_.empty()) {
    return;
  }
  RemovalTask task = tasks_.front();
  tasks_.pop_front();
  if (task.observer && observers_.HasObserver(task.observer)) {
    task.observer->OnBrowsingDataRemoverDone(failed_data_types);
  }
}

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
