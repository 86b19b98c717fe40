// A list of observers that is safe to change while it is being iterated.
//
//   base::ObserverList<Observer> observers_;
//   ...
//   for (Observer& observer : observers_) {
//     observer.OnListUpdated();
//   }
//
// Observers removed during an iteration are skipped; observers added during
// it are notified in it. An ObserverList lives on one sequence.
//
// When Observer derives from base::CheckedObserver, an observer destroyed
// while still in the list CHECK-fails at the next notification. Other
// observer types (ObserverList<T>::Unchecked) must remove themselves.
//
// `check_empty` makes destroying a non-empty list a DCHECK failure;
// `allow_reentrancy = false` forbids nested iterations.
#ifndef BASE_OBSERVER_LIST_H_
#define BASE_OBSERVER_LIST_H_

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <type_traits>
#include <vector>

#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list_types.h"

namespace base {

namespace internal {

template <class ObserverType, bool checked>
class ObserverEntry;

// Holds a bare pointer, with null as the mark for removal. Nothing here notices a destroyed
// observer: GetChecked() is the same as get().
template <class ObserverType>
class ObserverEntry<ObserverType, false> {
 public:
  explicit ObserverEntry(ObserverType* observer) : observer_(observer) {}
  ObserverType* get() const { return observer_; }
  bool IsMarkedForRemoval() const { return !observer_; }
  void MarkForRemoval() { observer_ = nullptr; }
  bool Is(const ObserverType* observer) const { return observer_ == observer; }
  ObserverType* GetChecked() const { return observer_; }

 private:
  ObserverType* observer_;
};

// Pairs the raw pointer with a weak one. The raw pointer answers questions of identity and
// removal, which do not touch the observer, so even a destroyed one can still be taken out of the
// list. The weak pointer tells whether it is alive.
template <class ObserverType>
class ObserverEntry<ObserverType, true> {
 public:
  explicit ObserverEntry(ObserverType* observer)
      : observer_(observer), weak_(observer->factory_.GetWeakPtr()) {}
  ObserverType* get() const { return observer_; }
  bool IsMarkedForRemoval() const { return !observer_; }
  void MarkForRemoval() {
    observer_ = nullptr;
    // Dropped at once and not left for Compact(), so that CheckedObserver::IsInObserverList()
    // stops counting an entry that is only waiting to be erased.
    weak_.reset();
  }
  bool Is(const ObserverType* observer) const { return observer_ == observer; }
  ObserverType* GetChecked() const {
    // An entry marked for removal would fail here too; EnsureValidIndex() steps over those first.
    CHECK(weak_) << "an observer was destroyed while still in an ObserverList";
    return observer_;
  }

 private:
  ObserverType* observer_;
  WeakPtr<CheckedObserver> weak_;
};

}  // namespace internal

template <class ObserverType,
          bool check_empty = false,
          bool allow_reentrancy = true>
class ObserverList {
  static constexpr bool kChecked = std::is_base_of_v<CheckedObserver, ObserverType>;
  using Entry = internal::ObserverEntry<ObserverType, kChecked>;

 public:
  // A list that does not require CheckedObserver.
  using Unchecked = ObserverList<ObserverType, check_empty, allow_reentrancy>;

  // Walks by index and not by vector iterator, because AddObserver() may reallocate the vector
  // during the walk. Each live Iter bound to a list adds one to iteration_depth_; while that is
  // above zero, entries are marked instead of erased, so indices keep their meaning.
  class Iter {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ObserverType;
    using difference_type = std::ptrdiff_t;
    using pointer = ObserverType*;
    using reference = ObserverType&;

    Iter() = default;
    explicit Iter(const ObserverList* list)
        : list_(const_cast<ObserverList*>(list)), index_(0) {
      DCHECK(allow_reentrancy || list_->iteration_depth_ == 0)
          << "this ObserverList does not allow nested iteration";
      ++list_->iteration_depth_;
      EnsureValidIndex();
    }
    Iter(const Iter& other) : list_(other.list_), index_(other.index_) {
      if (list_) {
        ++list_->iteration_depth_;
      }
    }
    // Taken by value: the swap leaves the old list in `other`, whose destructor gives back its
    // count.
    Iter& operator=(Iter other) {
      std::swap(list_, other.list_);
      std::swap(index_, other.index_);
      return *this;
    }
    ~Iter() {
      // Entries may move only when the count is back at zero: an inner loop that ends must not
      // shift the indices an outer loop still holds.
      if (list_ && --list_->iteration_depth_ == 0) {
        list_->Compact();
      }
    }

    bool operator==(const Iter& other) const {
      // All ends are equal, and is_end() reads the current size at each comparison. With 2
      // observers and one more added while index 1 is notified, index 2 is compared with size 3,
      // so the loop goes on.
      return (is_end() && other.is_end()) || (list_ == other.list_ && index_ == other.index_);
    }
    bool operator!=(const Iter& other) const { return !(*this == other); }

    Iter& operator++() {
      ++index_;
      EnsureValidIndex();
      return *this;
    }
    ObserverType* operator->() const { return list_->observers_[index_].GetChecked(); }
    ObserverType& operator*() const { return *operator->(); }

   private:
    bool is_end() const { return !list_ || index_ >= list_->observers_.size(); }
    void EnsureValidIndex() {
      while (index_ < list_->observers_.size() &&
             list_->observers_[index_].IsMarkedForRemoval()) {
        ++index_;
      }
    }

    ObserverList* list_ = nullptr;
    size_t index_ = 0;
  };

  using iterator = Iter;
  using const_iterator = Iter;
  using value_type = ObserverType;

  ObserverList() = default;
  ObserverList(const ObserverList&) = delete;
  ObserverList& operator=(const ObserverList&) = delete;
  ~ObserverList() {
    DCHECK_EQ(iteration_depth_, 0) << "ObserverList destroyed while being iterated";
    if constexpr (check_empty) {
      Compact();
      DCHECK(observers_.empty()) << "ObserverList destroyed with observers still in it";
    }
  }

  // Adding an observer twice is a bug.
  void AddObserver(ObserverType* observer) {
    DCHECK(observer);
    // An observer removed earlier in the same iteration passes, since its marked entry no longer
    // matches. It gets a new entry at the end and is visited there.
    DCHECK(!HasObserver(observer)) << "observer added twice";
    observers_.emplace_back(observer);
  }

  // Removing an observer that is not in the list does nothing.
  void RemoveObserver(const ObserverType* observer) {
    auto it = std::find_if(observers_.begin(), observers_.end(),
                           [observer](const Entry& e) { return e.Is(observer); });
    if (it == observers_.end()) {
      return;
    }
    if (iteration_depth_ > 0) {
      it->MarkForRemoval();
    } else {
      observers_.erase(it);
    }
  }

  bool HasObserver(const ObserverType* observer) const {
    // Without this, null would match an entry marked for removal, whose pointer is null.
    if (!observer) {
      return false;
    }
    return std::any_of(observers_.begin(), observers_.end(),
                       [observer](const Entry& e) { return e.Is(observer); });
  }

  void Clear() {
    if (iteration_depth_ > 0) {
      for (Entry& entry : observers_) {
        entry.MarkForRemoval();
      }
    } else {
      observers_.clear();
    }
  }

  // Marked entries count as absent, so during an iteration this can be true while observers_ still
  // has slots.
  bool empty() const {
    return std::all_of(observers_.begin(), observers_.end(),
                       [](const Entry& e) { return e.IsMarkedForRemoval(); });
  }

  Iter begin() const { return Iter(this); }
  // Bound to no list, so it adds nothing to iteration_depth_.
  Iter end() const { return Iter(); }

  template <typename Method, typename... Args>
  void Notify(Method method, Args&&... args) {
    // The arguments are passed on as lvalues and not forwarded; otherwise the first observer could
    // move from a value the second one needs.
    for (ObserverType& observer : *this) {
      (observer.*method)(args...);
    }
  }

 private:
  void Compact() {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const Entry& e) { return e.IsMarkedForRemoval(); }),
                     observers_.end());
  }

  std::vector<Entry> observers_;
  int iteration_depth_ = 0;
};

}  // namespace base

#endif  // BASE_OBSERVER_LIST_H_
