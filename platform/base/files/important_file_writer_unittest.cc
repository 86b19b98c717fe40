/*
 * Drives ImportantFileWriter under mock time, so commit intervals pass without real waiting. Most
 * tests hand the writer their own sequence as its "background" runner: a posted write then stays
 * queued until the test pumps the task environment, which makes the moment of each write visible.
 * The other runners are one that refuses every task, to force the inline fallback, and a thread
 * pool sequence.
 */
#include "base/files/important_file_writer.h"

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Returns a copy of the same data each time and counts the calls, so a test can tell one batched
// write from several and see that none came early.
class CountingSerializer : public ImportantFileWriter::DataSerializer {
 public:
  explicit CountingSerializer(std::optional<std::string> data)
      : data_(std::move(data)) {}
  std::optional<std::string> SerializeData() override {
    ++calls_;
    return data_;
  }
  void set_data(std::optional<std::string> data) { data_ = std::move(data); }
  int calls() const { return calls_; }

 private:
  std::optional<std::string> data_;
  int calls_ = 0;
};

// Hands out a producer that captures nothing, so running it on another sequence does not touch
// this object.
class BackgroundSerializer
    : public ImportantFileWriter::BackgroundDataSerializer {
 public:
  ImportantFileWriter::BackgroundDataProducerCallback
  GetSerializedDataProducerForBackgroundSequence() override {
    return BindOnce([] { return std::optional<std::string>("from background"); });
  }
};

// A runner whose sequence has shut down: every post fails.
class RefusingTaskRunner : public SequencedTaskRunner {
 public:
  // PostTask() goes through this method with no delay, so refusing here is enough to make the
  // writer fall back.
  bool PostDelayedTask(const Location&, OnceClosure, TimeDelta) override {
    return false;
  }
  bool PostNonNestableDelayedTask(const Location&, OnceClosure,
                                  TimeDelta) override {
    return false;
  }
  bool RunsTasksInCurrentSequence() const override { return false; }

 private:
  // The object is reference counted; a private destructor keeps code from deleting it directly or
  // putting it on the stack.
  ~RefusingTaskRunner() override = default;
};

class ImportantFileWriterTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    file_ = temp_dir_.GetPath().Append("prefs.json");
  }
  // The marker keeps a missing file distinct from an empty one in a failed comparison.
  std::string Contents() const {
    std::string contents;
    return ReadFileToString(file_, &contents) ? contents : "<missing>";
  }

  // Provides the current default task runner that the tests pass to the writer, and the clock its
  // timer follows. Declared first, it is destroyed after the other members.
  test::TaskEnvironment task_environment_{
      test::TaskEnvironment::TimeSource::MOCK_TIME};
  ScopedTempDir temp_dir_;
  FilePath file_;
};

TEST_F(ImportantFileWriterTest, WriteNowWritesOnTheBackgroundSequence) {
  ImportantFileWriter writer(file_, SequencedTaskRunner::GetCurrentDefault());
  writer.WriteNow("first");
  EXPECT_FALSE(PathExists(file_));  // Posted, not done inline.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(Contents(), "first");
  writer.WriteNow("second");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(Contents(), "second");
}

TEST_F(ImportantFileWriterTest, ScheduledWritesAreBatchedUntilTheInterval) {
  ImportantFileWriter writer(file_, SequencedTaskRunner::GetCurrentDefault(),
                             Seconds(10));
  CountingSerializer serializer("batched");
  writer.ScheduleWrite(&serializer);
  writer.ScheduleWrite(&serializer);
  EXPECT_TRUE(writer.HasPendingWrite());
  // One second short of the interval: the serializer must not have been asked yet.
  task_environment_.FastForwardBy(Seconds(9));
  EXPECT_EQ(serializer.calls(), 0);
  EXPECT_FALSE(PathExists(file_));
  // Reaches exactly 10 seconds. The timer fires and the write it posts to this same sequence runs
  // as well, so the file can be checked without another pump.
  task_environment_.FastForwardBy(Seconds(1));
  EXPECT_EQ(serializer.calls(), 1);
  EXPECT_FALSE(writer.HasPendingWrite());
  EXPECT_EQ(Contents(), "batched");
}

TEST_F(ImportantFileWriterTest, DoScheduledWriteFlushesNow) {
  ImportantFileWriter writer(file_, SequencedTaskRunner::GetCurrentDefault());
  CountingSerializer serializer("flushed");
  writer.ScheduleWrite(&serializer);
  // The serializer is asked at once, inside this call; only the file write is posted and needs the
  // pump below.
  writer.DoScheduledWrite();
  EXPECT_FALSE(writer.HasPendingWrite());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(Contents(), "flushed");
  // Nothing more happens when the interval would have passed.
  task_environment_.FastForwardBy(ImportantFileWriter::kDefaultCommitInterval);
  EXPECT_EQ(serializer.calls(), 1);
}

TEST_F(ImportantFileWriterTest, FailedSerializationKeepsTheOldFile) {
  ASSERT_TRUE(WriteFile(file_, "old"));
  ImportantFileWriter writer(file_, SequencedTaskRunner::GetCurrentDefault());
  CountingSerializer serializer(std::nullopt);
  writer.ScheduleWrite(&serializer);
  writer.DoScheduledWrite();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(Contents(), "old");
  // A serializer without data ends the request; it does not stay pending for another try.
  EXPECT_FALSE(writer.HasPendingWrite());
}

TEST_F(ImportantFileWriterTest, NextWriteCallbacksRunAroundTheWrite) {
  ImportantFileWriter writer(file_, SequencedTaskRunner::GetCurrentDefault());
  // The callbacks hold a plain pointer to this vector, so it has to outlive the pumped tasks. No
  // lock is needed because the runner is this very sequence.
  std::vector<std::string> events;
  writer.RegisterOnNextWriteCallbacks(
      BindOnce([](std::vector<std::string>* events) {
        events->push_back("before");
      }, &events),
      BindOnce([](std::vector<std::string>* events, bool success) {
        events->push_back(success ? "after:ok" : "after:failed");
      }, &events));
  writer.WriteNow("x");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(events, (std::vector<std::string>{"before", "after:ok"}));
  // Only the next write.
  writer.WriteNow("y");
  task_environment_.RunUntilIdle();
  // Still the two entries of the first write; the second ran without callbacks.
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(ImportantFileWriterTest, FailedWriteIsReportedAndCounted) {
  HistogramTester histograms;
  // The parent directory does not exist, so the write fails at its first step, creating the
  // temporary file.
  FilePath in_missing_dir = temp_dir_.GetPath().Append("missing").Append("f");
  ImportantFileWriter writer(in_missing_dir,
                             SequencedTaskRunner::GetCurrentDefault(), "Prefs");
  // Starts as true so that a false at the end proves that the callback ran.
  bool result = true;
  writer.RegisterOnNextWriteCallbacks(
      OnceClosure(),
      BindOnce([](bool* result, bool success) { *result = success; }, &result));
  writer.WriteNow("data");
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(result);
  // Bucket 0 is kCreatingTemporaryFile, expected exactly once and under the name with the writer's
  // "Prefs" suffix.
  histograms.ExpectUniqueSample("ImportantFile.TempFileFailures.Prefs", 0, 1);
}

TEST_F(ImportantFileWriterTest, WriteHappensHereWhenTheRunnerRefusesIt) {
  ImportantFileWriter writer(file_, MakeRefCounted<RefusingTaskRunner>());
  writer.WriteNow("kept");
  // No pump is needed: the refused task has already run inside WriteNow().
  EXPECT_EQ(Contents(), "kept");
}

TEST_F(ImportantFileWriterTest, BackgroundSerializerRunsOnTheTaskRunner) {
  ImportantFileWriter writer(
      file_, ThreadPool::CreateSequencedTaskRunner({MayBlock()}));
  BackgroundSerializer serializer;
  writer.ScheduleWriteWithBackgroundDataSerializer(&serializer);
  // The timer fires on this sequence, where the serializer is asked for its producer; the producer
  // and the write then run on the pool.
  task_environment_.FastForwardBy(ImportantFileWriter::kDefaultCommitInterval);
  // Waits for the pool's work to finish before the file is read.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(Contents(), "from background");
  // No temporary files are left next to the target.
  FileEnumerator files(temp_dir_.GetPath(), false, FileEnumerator::FILES);
  EXPECT_EQ(files.Next(), file_);
  EXPECT_TRUE(files.Next().empty());
}

}  // namespace
}  // namespace base
