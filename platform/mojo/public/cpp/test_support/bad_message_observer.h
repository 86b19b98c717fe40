// Collects the bad-message reports raised while it is alive (from any
// thread), for tests.
#ifndef MOJO_PUBLIC_CPP_TEST_SUPPORT_BAD_MESSAGE_OBSERVER_H_
#define MOJO_PUBLIC_CPP_TEST_SUPPORT_BAD_MESSAGE_OBSERVER_H_

#include <mutex>
#include <string>
#include <vector>

#include "mojo/public/cpp/bindings/lib/validation_errors.h"

namespace mojo::test {

class BadMessageObserver {
 public:
  BadMessageObserver();
  BadMessageObserver(const BadMessageObserver&) = delete;
  BadMessageObserver& operator=(const BadMessageObserver&) = delete;
  ~BadMessageObserver();

  std::vector<std::string> reports() const;
  // The last report, or empty.
  std::string last_report() const;

 private:
  mutable std::mutex lock_;
  std::vector<std::string> reports_;
  internal::BadMessageHandler previous_;
};

}  // namespace mojo::test

#endif  // MOJO_PUBLIC_CPP_TEST_SUPPORT_BAD_MESSAGE_OBSERVER_H_
