/*
 * Replaces a file through a temporary one and delays writes of the same file behind a timer. A
 * scheduled write keeps only a serializer pointer until DoScheduledWrite() asks it for data or for
 * a producer. Immediate and scheduled writes then meet in WriteNowWithBackgroundDataProducer(),
 * which posts ProduceAndWrite() with its own copies of the path and suffix, so the task never
 * touches the writer object. The timer, the serializer pointers and the callbacks belong to the
 * writer's own sequence.
 */
#include "base/files/important_file_writer.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/task/sequenced_task_runner.h"

namespace base {
namespace {

// Why an atomic write failed, for the failure histogram.
enum class TempFileFailure {
  // The histogram records these numbers, so existing values must keep their meaning. A new reason
  // takes the next number, and kMaxValue moves to it.
  kCreatingTemporaryFile = 0,
  kWriting = 1,
  kRenaming = 2,
  kMaxValue = kRenaming,
};

// The suffix "Prefs" gives "ImportantFile.TempFileFailures.Prefs"; an empty one gives the plain
// name without a trailing dot.
void RecordFailure(std::string_view histogram_suffix, TempFileFailure failure) {
  std::string name = "ImportantFile.TempFileFailures";
  if (!histogram_suffix.empty()) {
    name += ".";
    name += histogram_suffix;
  }
  UmaHistogramEnumeration(name, failure);
}

// The file must already exist, because open() gets no O_CREAT. True means that every byte was
// written and synced and that the close did not report an error.
bool WriteAndSync(const FilePath& path, std::string_view data) {
  int fd;
  do {
    fd = open(path.value().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  const char* next = data.data();
  size_t left = data.size();
  bool ok = true;
  while (left > 0) {
    // write() may take fewer bytes than asked. If it takes 4 of 10, next moves on by 4 and the
    // loop goes round again for the other 6.
    ssize_t written = write(fd, next, left);
    if (written < 0 && errno == EINTR) continue;
    // A result of 0 also counts as failure; left would not shrink and the loop might never end.
    if (written <= 0) {
      ok = false;
      break;
    }
    next += written;
    left -= static_cast<size_t>(written);
  }
  // The rename must not reach the disk before the data does.
  if (ok && fsync(fd) != 0) ok = false;
  // Runs after a failed write too, so the descriptor does not leak. EINTR is tolerated and not
  // retried: Linux has already released the descriptor, and a second close could hit one that
  // another thread just opened.
  if (close(fd) != 0 && errno != EINTR) ok = false;
  return ok;
}

// Runs on the background sequence.
void ProduceAndWrite(FilePath path, std::string histogram_suffix,
                     ImportantFileWriter::BackgroundDataProducerCallback producer,
                     OnceClosure before_write,
                     OnceCallback<void(bool)> after_write) {
  // Runs even if the producer then has nothing to write. In that case after_write still runs, with
  // false.
  if (before_write) std::move(before_write).Run();
  std::optional<std::string> data = std::move(producer).Run();
  bool success = false;
  if (data) {
    success = ImportantFileWriter::WriteFileAtomically(path, *data,
                                                       histogram_suffix);
  } else {
    LOG(WARNING) << "no data to write to " << path;
  }
  if (after_write) std::move(after_write).Run(success);
}

}  // namespace

bool ImportantFileWriter::WriteFileAtomically(
    const FilePath& path, std::string_view data,
    std::string_view histogram_suffix) {
  FilePath temp_file;
  // The temporary file shares the target's directory because a rename is atomic only within one
  // file system.
  if (!CreateTemporaryFileInDir(path.DirName(), &temp_file)) {
    LOG(WARNING) << "atomic write of " << path
                 << ": cannot create a temporary file";
    RecordFailure(histogram_suffix, TempFileFailure::kCreatingTemporaryFile);
    return false;
  }
  if (!WriteAndSync(temp_file, data)) {
    LOG(WARNING) << "atomic write of " << path << ": writing failed";
    RecordFailure(histogram_suffix, TempFileFailure::kWriting);
    (void)DeleteFile(temp_file);
    return false;
  }
  if (!ReplaceFile(temp_file, path)) {
    LOG(WARNING) << "atomic write of " << path << ": rename failed";
    RecordFailure(histogram_suffix, TempFileFailure::kRenaming);
    (void)DeleteFile(temp_file);
    return false;
  }
  return true;
}

ImportantFileWriter::ImportantFileWriter(
    const FilePath& path, scoped_refptr<SequencedTaskRunner> task_runner,
    std::string_view histogram_suffix)
    : ImportantFileWriter(path, std::move(task_runner), kDefaultCommitInterval,
                          histogram_suffix) {}

ImportantFileWriter::ImportantFileWriter(
    const FilePath& path, scoped_refptr<SequencedTaskRunner> task_runner,
    TimeDelta interval, std::string_view histogram_suffix)
    : path_(path),
      task_runner_(std::move(task_runner)),
      histogram_suffix_(histogram_suffix),
      commit_interval_(interval) {
  CHECK(task_runner_);
}

ImportantFileWriter::~ImportantFileWriter() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Owners flush before destruction; dropping the write would lose data.
  DCHECK(!HasPendingWrite()) << "pending write to " << path_;
}

bool ImportantFileWriter::HasPendingWrite() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Only a running timer counts as pending. A write already posted does not, so false does not
  // mean that the data is on disk.
  return timer_.IsRunning();
}

void ImportantFileWriter::WriteNow(std::string data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Wraps the finished string as a producer so that both kinds of write share one path; the moves
  // avoid copying the data.
  WriteNowWithBackgroundDataProducer(BindOnce(
      [](std::string data) { return std::optional<std::string>(std::move(data)); },
      std::move(data)));
}

void ImportantFileWriter::WriteNowWithBackgroundDataProducer(
    BackgroundDataProducerCallback producer) {
  ClearPendingWrite();
  // Moving the callbacks out leaves the members empty, which is what limits them to a single
  // write.
  OnceClosure task = BindOnce(&ProduceAndWrite, path_, histogram_suffix_,
                              std::move(producer), std::move(before_next_write_),
                              std::move(after_next_write_));
  // PostTask() consumes its closure even when it refuses it, so a second handle to the same task
  // is kept. Only one of the two may run.
  auto [posted, fallback] = SplitOnceCallback(std::move(task));
  if (!task_runner_->PostTask(FROM_HERE, std::move(posted))) {
    // The background sequence is gone (shutdown): write here rather than
    // lose the data.
    LOG(WARNING) << "writing " << path_ << " on the calling sequence";
    // This blocks the caller for the whole write, and both registered callbacks run before it
    // returns.
    std::move(fallback).Run();
  }
}

void ImportantFileWriter::ScheduleWrite(DataSerializer* serializer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CHECK(serializer);
  // The latest serializer wins and the other kind is cleared, so at most one of the two pointers
  // is set.
  serializer_ = serializer;
  background_serializer_ = nullptr;
  // A running timer is not restarted. With a 10 second interval, calls at 0 and 9 seconds lead to
  // one write at 10; restarting would let steady calls put it off forever.
  if (!timer_.IsRunning()) {
    timer_.Start(FROM_HERE, commit_interval_,
                 BindOnce(&ImportantFileWriter::DoScheduledWrite,
                          weak_factory_.GetWeakPtr()));
  }
}

void ImportantFileWriter::ScheduleWriteWithBackgroundDataSerializer(
    BackgroundDataSerializer* serializer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CHECK(serializer);
  background_serializer_ = serializer;
  serializer_ = nullptr;
  if (!timer_.IsRunning()) {
    timer_.Start(FROM_HERE, commit_interval_,
                 BindOnce(&ImportantFileWriter::DoScheduledWrite,
                          weak_factory_.GetWeakPtr()));
  }
}

void ImportantFileWriter::DoScheduledWrite() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (serializer_) {
    std::optional<std::string> data = serializer_->SerializeData();
    if (!data) {
      LOG(WARNING) << "failed to serialize data to be saved in " << path_;
      // The request is dropped, not retried. Registered callbacks stay in place for a later write,
      // unlike when a background producer returns nullopt, which uses them up.
      ClearPendingWrite();
      return;
    }
    WriteNow(std::move(*data));
  } else if (background_serializer_) {
    WriteNowWithBackgroundDataProducer(
        background_serializer_->GetSerializedDataProducerForBackgroundSequence());
  }
  ClearPendingWrite();
}

void ImportantFileWriter::RegisterOnNextWriteCallbacks(
    OnceClosure before_write, OnceCallback<void(bool success)> after_write) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A second registration before the write replaces both callbacks of the first, even with null
  // ones.
  before_next_write_ = std::move(before_write);
  after_next_write_ = std::move(after_write);
}

void ImportantFileWriter::ClearPendingWrite() {
  // The timer and both pointers are reset together, so no serializer pointer is kept once its
  // write is no longer pending.
  timer_.Stop();
  serializer_ = nullptr;
  background_serializer_ = nullptr;
}

}  // namespace base
