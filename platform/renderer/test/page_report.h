// What a page under test sends to "/report?<text>" on its loopback server,
// kept for the test to wait on (the server answers on its own thread).
#ifndef RENDERER_TEST_PAGE_REPORT_H_
#define RENDERER_TEST_PAGE_REPORT_H_

#include <mutex>
#include <string>

#include "base/strings/escape.h"
#include "base/test/run_until.h"
#include "base/time/time.h"
#include "net/test/embedded_test_server/http_request.h"

namespace content {

class PageReport {
 public:
  // Keeps the report when `request` is one.
  void Take(const net::test_server::HttpRequest& request) {
    if (!request.relative_url.starts_with("/report?")) {
      return;
    }
    std::lock_guard<std::mutex> hold(lock_);
    text_ = base::UnescapeURLComponent(
        request.relative_url.substr(8),
        base::UnescapeRule::SPACES | base::UnescapeRule::PATH_SEPARATORS |
            base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS);
  }

  // The report, once one came; empty when none did in two minutes (a
  // deadline, not a measure: a page of many workers under the sanitizers
  // takes far longer than alone).
  std::string Wait() {
    const bool reported = base::test::RunUntil(
        [&] {
          std::lock_guard<std::mutex> hold(lock_);
          return !text_.empty();
        },
        base::Seconds(120));
    std::lock_guard<std::mutex> hold(lock_);
    return reported ? text_ : std::string();
  }

 private:
  std::mutex lock_;
  std::string text_;
};

}  // namespace content

#endif  // RENDERER_TEST_PAGE_REPORT_H_
