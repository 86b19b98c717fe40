/*
 * Loads a dictionary of values from a JSON file and writes it back whole when values change.
 * ReadPrefs fills the inherited map or records why it could not, and may turn the store read-only.
 * After that OnValuesChanged is the gate for writes: it drops them, schedules them on the writer,
 * or performs them at once. Both write paths get their text from SerializeData.
 */
#include "components/prefs/json_pref_store.h"

#include <string>

#include "base/files/file_util.h"
#include "base/functional/callback_helpers.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/task/thread_pool/thread_pool_instance.h"

namespace {

// Preference files are small; anything far larger is not ours.
constexpr size_t kMaxPrefFileSize = 64 * 1024 * 1024;

}  // namespace

JsonPrefStore::JsonPrefStore(
    const base::FilePath& path,
    scoped_refptr<base::SequencedTaskRunner> file_task_runner)
    : path_(path) {
  // BLOCK_SHUTDOWN makes shutdown wait for a write that is already posted, so the last settings
  // are not lost.
  if (!file_task_runner && base::ThreadPoolInstance::Get()) {
    file_task_runner = base::ThreadPool::CreateSequencedTaskRunner(
        {base::MayBlock(), base::TaskShutdownBehavior::BLOCK_SHUTDOWN});
  }
  if (file_task_runner) {
    file_task_runner_ = file_task_runner;
    writer_ = std::make_unique<base::ImportantFileWriter>(
        path_, std::move(file_task_runner), kCommitInterval, "Preferences");
  }
}

JsonPrefStore::~JsonPrefStore() {
  // The writer calls back into SerializeData on this object, so a scheduled write must be started
  // before the members go away.
  if (HasPendingWrite()) {
    writer_->DoScheduledWrite();
  }
}

base::FilePath JsonPrefStore::GetBadFilePath(const base::FilePath& path) {
  return path.AddExtension("bad");
}

bool JsonPrefStore::HasPendingWrite() const {
  return writer_ && writer_->HasPendingWrite();
}

PersistentPrefStore::PrefReadError JsonPrefStore::ReadPrefs() {
  read_error_ = PREF_READ_ERROR_NONE;
  if (path_.empty()) {
    read_error_ = PREF_READ_ERROR_FILE_NOT_SPECIFIED;
  } else if (!base::PathExists(path_)) {
    read_error_ = PREF_READ_ERROR_NO_FILE;
  } else {
    std::string contents;
    // A file above 64 MiB also fails here, so it is treated as unreadable rather than corrupt and
    // is not moved.
    if (!base::ReadFileToStringWithMaxSize(path_, &contents,
                                           kMaxPrefFileSize)) {
      // Unreadable: keep it where it is and do not overwrite it.
      read_error_ = PREF_READ_ERROR_FILE_OTHER;
      read_only_ = true;
      LOG(ERROR) << "JsonPrefStore::ReadPrefs cannot read " << path_.value();
    } else {
      auto parsed = base::JSONReader::ReadAndReturnValueWithError(contents);
      if (!parsed.has_value()) {
        read_error_ = PREF_READ_ERROR_JSON_PARSE;
        LOG(ERROR) << "JsonPrefStore::ReadPrefs " << path_.value() << ": "
                   << parsed.error().message;
      } else if (!parsed->is_dict()) {
        read_error_ = PREF_READ_ERROR_JSON_TYPE;
        LOG(ERROR) << "JsonPrefStore::ReadPrefs " << path_.value()
                   << ": top level is not an object";
      } else {
        ReplaceValues(std::move(*parsed).TakeDict());
      }
      // Only parse and type errors get here. The file is moved now, before a later change can
      // write over it.
      if (read_error_ != PREF_READ_ERROR_NONE) {
        SetAsideCorruptFile();
      }
    }
  }
  // Success is recorded too, as 0. The last argument is an exclusive bound, one above the highest
  // error.
  base::UmaHistogramEnumeration("Settings.JsonDataReadErrors", read_error_,
                                PREF_READ_ERROR_MAX_ENUM);
  // Runs on the error paths as well, since a store that failed to read is still usable.
  NotifyInitializationCompleted(true);
  return read_error_;
}

void JsonPrefStore::SetAsideCorruptFile() {
  // For "Preferences" the first choice is "Preferences.bad", then "Preferences.bad.1",
  // "Preferences.bad.2" and so on.
  base::FilePath bad = GetBadFilePath(path_);
  // Never replace an earlier set-aside file: number the new one instead.
  for (int i = 1; base::PathExists(bad) && i < 100; ++i) {
    bad = path_.AddExtension("bad." + std::to_string(i));
  }
  // If the move fails the corrupt file is still at path_, and only read-only mode keeps the next
  // write from replacing it.
  if (!base::Move(path_, bad)) {
    LOG(ERROR) << "JsonPrefStore could not set aside " << path_.value();
    read_only_ = true;
  }
}

PersistentPrefStore::PrefReadError JsonPrefStore::GetReadError() const {
  return read_error_;
}

bool JsonPrefStore::ReadOnly() const {
  return read_only_;
}

// Without a result nothing is written, so the file on disk keeps its previous contents.
std::optional<std::string> JsonPrefStore::SerializeData() {
  std::string data;
  if (!base::JSONWriter::Write(values(), &data)) {
    LOG(ERROR) << "JsonPrefStore could not serialize " << path_.value();
    return std::nullopt;
  }
  return data;
}

void JsonPrefStore::OnValuesChanged(uint32_t flags) {
  // The change stays in memory and is lost when the store goes away.
  if (read_only_) {
    return;
  }
  if (writer_) {
    writer_->ScheduleWrite(this);
    return;
  }
  if (std::optional<std::string> data = SerializeData()) {
    if (!base::ImportantFileWriter::WriteFileAtomically(path_, *data,
                                                        "Preferences")) {
      LOG(ERROR) << "JsonPrefStore could not write " << path_.value();
    }
  }
}

void JsonPrefStore::CommitPendingWrite(base::OnceClosure done) {
  if (HasPendingWrite()) {
    writer_->DoScheduledWrite();
  }
  // Checked after the write was started: a null callback still commits.
  if (!done) {
    return;
  }
  if (file_task_runner_) {
    // The file sequence runs in order: the reply comes after the write.
    file_task_runner_->PostTaskAndReply(FROM_HERE, base::DoNothing(),
                                        std::move(done));
    return;
  }
  // No task runner means OnValuesChanged has already written each change, so there is nothing to
  // wait for.
  std::move(done).Run();
}
