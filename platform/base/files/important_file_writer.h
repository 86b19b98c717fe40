// Writes files that must never be seen half-written (settings, keys, lists).
// The data goes to a temporary file in the same directory, is flushed to
// disk, and then renamed over the target, so readers see either the old or
// the new contents, also after a crash.
//
// An ImportantFileWriter object batches writes of one file: ScheduleWrite()
// asks its serializer for the data once the commit interval has passed, and
// the write itself runs on |task_runner| (a sequence that may block). It
// lives on the sequence that made it. Owners call DoScheduledWrite() before
// they go away if HasPendingWrite(): the serializer is usually the owner,
// and it must not be called while it is being destroyed.
#ifndef BASE_FILES_IMPORTANT_FILE_WRITER_H_
#define BASE_FILES_IMPORTANT_FILE_WRITER_H_

#include <optional>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"

namespace base {

class SequencedTaskRunner;

class ImportantFileWriter {
 public:
  // Makes the data on the writer's sequence when the write is due. nullopt
  // means "nothing to write" (the old file stays).
  class DataSerializer {
   public:
    virtual std::optional<std::string> SerializeData() = 0;

   protected:
    virtual ~DataSerializer() = default;
  };

  // Produces the data on the background sequence instead.
  using BackgroundDataProducerCallback =
      OnceCallback<std::optional<std::string>()>;
  class BackgroundDataSerializer {
   public:
    // Called on the writer's sequence; the callback runs in the background.
    virtual BackgroundDataProducerCallback
    GetSerializedDataProducerForBackgroundSequence() = 0;

   protected:
    virtual ~BackgroundDataSerializer() = default;
  };

  static constexpr TimeDelta kDefaultCommitInterval = Seconds(10);

  // Blocks. Returns false (and leaves the old file untouched, with no
  // temporary file left behind) when any step fails. |histogram_suffix|
  // names the caller in the failure histogram.
  [[nodiscard]] static bool WriteFileAtomically(
      const FilePath& path, std::string_view data,
      std::string_view histogram_suffix = std::string_view());

  ImportantFileWriter(const FilePath& path,
                      scoped_refptr<SequencedTaskRunner> task_runner,
                      std::string_view histogram_suffix = std::string_view());
  ImportantFileWriter(const FilePath& path,
                      scoped_refptr<SequencedTaskRunner> task_runner,
                      TimeDelta interval,
                      std::string_view histogram_suffix = std::string_view());
  ImportantFileWriter(const ImportantFileWriter&) = delete;
  ImportantFileWriter& operator=(const ImportantFileWriter&) = delete;
  // A pending write must have been done (checked).
  ~ImportantFileWriter();

  const FilePath& path() const { return path_; }
  bool HasPendingWrite() const;

  // Writes |data| on the background sequence now; a pending scheduled
  // write is dropped (this data replaces it).
  void WriteNow(std::string data);

  // Writes whatever |serializer| gives once the commit interval has passed;
  // more calls before then are folded into the one write. |serializer|
  // must live until the write (or DoScheduledWrite()).
  void ScheduleWrite(DataSerializer* serializer);
  void ScheduleWriteWithBackgroundDataSerializer(
      BackgroundDataSerializer* serializer);

  // Does the pending write now.
  void DoScheduledWrite();

  // For the next write only: |before_write| runs on the background
  // sequence before the data is written, |after_write| there with whether
  // the write succeeded.
  void RegisterOnNextWriteCallbacks(OnceClosure before_write,
                                    OnceCallback<void(bool success)> after_write);

  TimeDelta commit_interval() const { return commit_interval_; }
  void set_commit_interval(TimeDelta interval) { commit_interval_ = interval; }

 private:
  void WriteNowWithBackgroundDataProducer(
      BackgroundDataProducerCallback producer);
  void ClearPendingWrite();

  const FilePath path_;
  const scoped_refptr<SequencedTaskRunner> task_runner_;
  const std::string histogram_suffix_;
  TimeDelta commit_interval_;

  OneShotTimer timer_;
  DataSerializer* serializer_ = nullptr;
  BackgroundDataSerializer* background_serializer_ = nullptr;
  OnceClosure before_next_write_;
  OnceCallback<void(bool)> after_next_write_;

  SEQUENCE_CHECKER(sequence_checker_);
  WeakPtrFactory<ImportantFileWriter> weak_factory_{this};
};

}  // namespace base

#endif  // BASE_FILES_IMPORTANT_FILE_WRITER_H_
