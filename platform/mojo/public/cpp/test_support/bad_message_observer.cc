/*
 * Records reports under a lock through a handler installed for the observer's lifetime.
 */
#include "mojo/public/cpp/test_support/bad_message_observer.h"

#include <utility>

namespace mojo::test {

BadMessageObserver::BadMessageObserver() {
  previous_ = internal::SwapBadMessageHandler([this](const std::string& text) {
    std::lock_guard<std::mutex> hold(lock_);
    reports_.push_back(text);
  });
}

BadMessageObserver::~BadMessageObserver() {
  // Overlapping observers must be destroyed in reverse order of creation, or this reinstalls a
  // handler that points to a destroyed one.
  internal::SwapBadMessageHandler(std::move(previous_));
}

std::vector<std::string> BadMessageObserver::reports() const {
  std::lock_guard<std::mutex> hold(lock_);
  return reports_;
}

std::string BadMessageObserver::last_report() const {
  std::lock_guard<std::mutex> hold(lock_);
  return reports_.empty() ? std::string() : reports_.back();
}

}  // namespace mojo::test
