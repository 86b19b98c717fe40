// Counts a profile's bookmarks for the browsing-data side: each Restart
// delivers a fresh result to the callback, finished once the model has
// loaded (all bookmarks, whenever they were made).
//
// Lives on the UI thread.
#ifndef COMPONENTS_BOOKMARKS_BROWSER_BOOKMARK_COUNTER_H_
#define COMPONENTS_BOOKMARKS_BROWSER_BOOKMARK_COUNTER_H_

#include <cstdint>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"

namespace bookmarks {

class BookmarkModel;

class BookmarkCounter {
 public:
  struct Result {
    // False for a result that reports only that counting started.
    bool finished = false;
    int64_t count = 0;
  };
  using ResultCallback = base::RepeatingCallback<void(const Result&)>;

  // `model` must outlive the counter.
  BookmarkCounter(BookmarkModel* model, ResultCallback callback);
  BookmarkCounter(const BookmarkCounter&) = delete;
  BookmarkCounter& operator=(const BookmarkCounter&) = delete;
  ~BookmarkCounter();

  // Counts again: a not-finished result at once, the count when the model
  // is loaded.
  void Restart();

 private:
  void Count();

  SEQUENCE_CHECKER(sequence_checker_);
  BookmarkModel* const model_;
  ResultCallback callback_;
  base::WeakPtrFactory<BookmarkCounter> weak_factory_{this};
};

}  // namespace bookmarks

#endif  // COMPONENTS_BOOKMARKS_BROWSER_BOOKMARK_COUNTER_H_
