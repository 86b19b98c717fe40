// The document's own fetch as the browser tells it: the moments are taken
// only in order and before the commit, a moment not told is the one before
// it, and anything else is taken as a fetch all at the commit.
#include "renderer/frame/document_timing.h"

#include "gtest/gtest.h"

namespace content {
namespace {

TEST(DocumentTimingTest, TheFetchsMomentsAreTakenOnlyInOrderAndBeforeTheCommit) {
  const base::TimeTicks now = base::TimeTicks() + base::Hours(5);
  const int64_t kNow = (now - base::TimeTicks()).InMicroseconds();
  const struct {
    const char* what;
    // Microseconds before `now` (0: not told) of the navigation's start,
    // fetch start, last redirect, response start and end.
    int64_t ago[5];
    // Microseconds before `now` expected of each (-1: null).
    int64_t expected[5];
  } kCases[] = {
      {"in order", {9000, 8000, 6000, 5000, 1000}, {9000, 8000, 6000, 5000, 1000}},
      {"no redirect", {9000, 8000, 0, 5000, 1000}, {9000, 8000, -1, 5000, 1000}},
      {"a moment not told is the one before", {9000, 0, 0, 0, 1000}, {9000, 9000, -1, 9000, 1000}},
      {"out of order", {9000, 8000, 0, 9500, 1000}, {0, 0, -1, 0, 0}},
      {"after the commit", {9000, 8000, 0, 5000, -5}, {0, 0, -1, 0, 0}},
      {"no start", {0, 8000, 0, 5000, 1000}, {0, 0, -1, 0, 0}},
      {"a start over an hour ago", {3601 * 1000000LL, 8000, 0, 5000, 1000}, {0, 0, -1, 0, 0}},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    mojom::CommitNavigationParams params;
    int64_t* fields[] = {&params.navigation_start_us, &params.fetch_start_us,
                         &params.redirect_end_us, &params.response_start_us,
                         &params.response_end_us};
    for (int i = 0; i < 5; ++i) {
      *fields[i] = test.ago[i] == 0 ? 0 : kNow - test.ago[i];
    }
    const DocumentTiming::Fetch fetch = DocumentTiming::FetchFrom(params, now);
    const base::TimeTicks got[] = {fetch.navigation_start, fetch.fetch_start, fetch.redirect_end,
                                   fetch.response_start, fetch.response_end};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(got[i], test.expected[i] < 0 ? base::TimeTicks()
                                             : now - base::Microseconds(test.expected[i]))
          << i;
    }
  }
}

}  // namespace
}  // namespace content
