/*
 * Tests which events the trace log accepts and how it behaves when full. The log is a process-wide
 * singleton, so each test enables it, records through the macros and reads the result back, and
 * the fixture clears up afterwards.
 */
#include "base/trace_event/trace_event.h"

#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"

namespace base::trace_event {
namespace {

class TraceEventTest : public testing::Test {
 protected:
  // Stops recording before emptying the log, so that neither enabled categories nor leftover
  // events reach the next test.
  ~TraceEventTest() override {
    TraceLog::GetInstance()->SetDisabled();
    TraceLog::GetInstance()->TakeEvents();
  }
};

// Only enabled categories record; a slice's two ends carry its id, and the
// begin its argument.
TEST_F(TraceEventTest, EnabledCategoriesRecordTheirSlices) {
  TraceLog* log = TraceLog::GetInstance();
  int key = 0;
  // Nothing is enabled yet, so this event is lost for good and SetEnabled() does not bring it
  // back.
  TRACE_EVENT_NESTABLE_ASYNC_BEGIN0("safe_browsing", "Before", TRACE_ID_LOCAL(&key));
  log->SetEnabled({"safe_browsing"});
  TRACE_EVENT_NESTABLE_ASYNC_BEGIN1("safe_browsing", "Deferred", TRACE_ID_LOCAL(&key),
                                    "original_url", "https://a.test/");
  TRACE_EVENT_NESTABLE_ASYNC_BEGIN0("other", "Ignored", TRACE_ID_LOCAL(&key));
  { TRACE_EVENT0("safe_browsing", "Scoped"); }
  TRACE_EVENT_NESTABLE_ASYNC_END0("safe_browsing", "Deferred", TRACE_ID_LOCAL(&key));
  log->SetDisabled();
  TRACE_EVENT_NESTABLE_ASYNC_END0("safe_browsing", "After", TRACE_ID_LOCAL(&key));

  const std::vector<TraceEvent> events = log->TakeEvents();
  // Before, Ignored and After are left out, which leaves the begin, the scoped slice and the end.
  ASSERT_EQ(3u, events.size());
  EXPECT_EQ('b', events[0].phase);
  EXPECT_EQ("Deferred", events[0].name);
  EXPECT_EQ(TRACE_ID_LOCAL(&key), events[0].id);
  ASSERT_EQ(1u, events[0].args.size());
  EXPECT_EQ("original_url", events[0].args[0].first);
  EXPECT_EQ("https://a.test/", events[0].args[0].second);
  EXPECT_EQ('X', events[1].phase);
  EXPECT_EQ("Scoped", events[1].name);
  EXPECT_EQ('e', events[2].phase);
  EXPECT_EQ(events[0].id, events[2].id);
  // Less or equal, because two quick clock readings may be the same.
  EXPECT_LE(events[0].timestamp, events[2].timestamp);
  EXPECT_TRUE(log->TakeEvents().empty());
}

// The log is bounded, also with many threads writing at once.
TEST_F(TraceEventTest, TheLogKeepsAtMostItsBoundAndCountsTheRest) {
  TraceLog* log = TraceLog::GetInstance();
  log->SetEnabled({"*"});
  constexpr size_t kThreads = 4;
  // Half the bound per thread: 4 threads write 200000 events, of which 100000 fit and 100000 are
  // dropped.
  constexpr size_t kEach = TraceLog::kMaxEvents / 2;
  std::vector<std::thread> threads;
  for (size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([] {
      for (size_t i = 0; i < kEach; ++i) {
        TRACE_EVENT_NESTABLE_ASYNC_BEGIN0("any", "Slice", i);
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(TraceLog::kMaxEvents, log->TakeEvents().size());
  // Taking the events does not reset the count, so it can be checked after the log was emptied.
  EXPECT_EQ(kThreads * kEach - TraceLog::kMaxEvents, log->dropped_events());
  // Enabling again starts afresh.
  log->SetEnabled({"any"});
  EXPECT_EQ(0u, log->dropped_events());
}

}  // namespace
}  // namespace base::trace_event
