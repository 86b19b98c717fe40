/*
 * Reports a model's bookmark count in two steps, a placeholder at once and the total after
 * loading.
 */
#include "components/bookmarks/browser/bookmark_counter.h"

#include "base/functional/bind.h"
#include "components/bookmarks/browser/bookmark_model.h"

namespace bookmarks {

BookmarkCounter::BookmarkCounter(BookmarkModel* model, ResultCallback callback)
    : model_(model), callback_(std::move(callback)) {}

BookmarkCounter::~BookmarkCounter() = default;

void BookmarkCounter::Restart() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  callback_.Run(Result{false, 0});
  // On a loaded model Count runs before Restart returns; the weak pointer drops it if the counter
  // is gone.
  model_->RunWhenLoaded(base::BindOnce(&BookmarkCounter::Count, weak_factory_.GetWeakPtr()));
}

void BookmarkCounter::Count() {
  callback_.Run(Result{true, static_cast<int64_t>(model_->GetUrlCount())});
}

}  // namespace bookmarks
