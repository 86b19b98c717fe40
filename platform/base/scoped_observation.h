// Observes one source for its lifetime: removes itself from the source when
// destroyed or reset.
//
//   base::ScopedObservation<TabStripModel, TabStripModelObserver>
//       observation_{this};
//   observation_.Observe(tab_strip_model);
//
// The source's AddObserver()/RemoveObserver() are used unless
// ScopedObservationTraits is specialised for the pair.
#ifndef BASE_SCOPED_OBSERVATION_H_
#define BASE_SCOPED_OBSERVATION_H_

#include <algorithm>
#include <vector>

#include "base/logging.h"

namespace base {

// The one place through which both classes below add and remove observers. A specialisation, for a
// source whose methods have other names, must supply both functions with these signatures.
template <class Source, class Observer>
struct ScopedObservationTraits {
  static void AddObserver(Source* source, Observer* observer) { source->AddObserver(observer); }
  static void RemoveObserver(Source* source, Observer* observer) {
    source->RemoveObserver(observer);
  }
};

template <class Source, class Observer>
class ScopedObservation {
 public:
  explicit ScopedObservation(Observer* observer) : observer_(observer) {}
  ScopedObservation(const ScopedObservation&) = delete;
  ScopedObservation& operator=(const ScopedObservation&) = delete;
  // A source that is still observed must be alive here, as RemoveObserver() is called on it.
  ~ScopedObservation() { Reset(); }

  // Starts observing `source`; must not be observing already.
  void Observe(Source* source) {
    DCHECK(!source_) << "already observing a source";
    // Set before the call, so that an observer notified from within AddObserver() already sees
    // IsObserving() as true.
    source_ = source;
    ScopedObservationTraits<Source, Observer>::AddObserver(source_, observer_);
  }

  // Stops observing, if observing.
  void Reset() {
    if (source_) {
      // The member is cleared before the call: a Reset() made from within RemoveObserver() then
      // finds nothing to do, and the observer is not removed twice.
      Source* source = source_;
      source_ = nullptr;
      ScopedObservationTraits<Source, Observer>::RemoveObserver(source, observer_);
    }
  }

  bool IsObserving() const { return source_ != nullptr; }
  bool IsObservingSource(const Source* source) const {
    // Null would compare equal to the state of observing nothing, so it is refused.
    DCHECK(source);
    return source_ == source;
  }
  Source* GetSource() const { return source_; }

 private:
  Observer* const observer_;
  Source* source_ = nullptr;
};

// Observes any number of sources.
template <class Source, class Observer>
class ScopedMultiSourceObservation {
 public:
  explicit ScopedMultiSourceObservation(Observer* observer) : observer_(observer) {}
  ScopedMultiSourceObservation(const ScopedMultiSourceObservation&) = delete;
  ScopedMultiSourceObservation& operator=(const ScopedMultiSourceObservation&) = delete;
  ~ScopedMultiSourceObservation() { RemoveAllObservations(); }

  void AddObservation(Source* source) {
    DCHECK(!IsObservingSource(source)) << "already observing this source";
    sources_.push_back(source);
    ScopedObservationTraits<Source, Observer>::AddObserver(source, observer_);
  }

  // With DCHECKs off, an unknown source is ignored and RemoveObserver() is not called on it.
  void RemoveObservation(Source* source) {
    auto it = std::find(sources_.begin(), sources_.end(), source);
    DCHECK(it != sources_.end()) << "not observing this source";
    if (it == sources_.end()) {
      return;
    }
    sources_.erase(it);
    ScopedObservationTraits<Source, Observer>::RemoveObserver(source, observer_);
  }

  void RemoveAllObservations() {
    // Swapping the list out leaves `sources_` empty from the start, so a callback that comes back
    // into this object cannot invalidate the iterators of the loop.
    std::vector<Source*> sources;
    sources.swap(sources_);
    for (Source* source : sources) {
      ScopedObservationTraits<Source, Observer>::RemoveObserver(source, observer_);
    }
  }

  bool IsObservingAnySource() const { return !sources_.empty(); }
  bool IsObservingSource(Source* source) const {
    return std::find(sources_.begin(), sources_.end(), source) != sources_.end();
  }
  size_t GetSourcesCount() const { return sources_.size(); }

 private:
  Observer* const observer_;
  // Raw pointers in the order added; lookups walk the vector. Each source must stay alive until it
  // is removed or this object is destroyed.
  std::vector<Source*> sources_;
};

}  // namespace base

#endif  // BASE_SCOPED_OBSERVATION_H_
