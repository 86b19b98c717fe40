#include "components/prefs/json_pref_store.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/functional/callback_helpers.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "base/timer/timer.h"

namespace {

// Preference files are small; anything far larger is not ours.
constexpr size_t kMaxPrefFileSize = 64 * 1024 * 1024;

bool WriteToDisk(const base::FilePath& path, const std::string& data) {
  if (!base::ImportantFileWriter::WriteFileAtomically(path, data)) {
    LOG(ERROR) << "JsonPrefStore could not write " << path.value();
    return false;
  }
  return true;
}

}  // namespace

JsonPrefStore::JsonPrefStore(
    const base::FilePath& path,
    scoped_refptr<base::SequencedTaskRunner> file_task_runner)
    : path_(path), file_task_runner_(std::move(file_task_runner)) {}

JsonPrefStore::~JsonPrefStore() {
  if (pending_write_) {
    CommitPendingWrite(base::OnceClosure());
  }
}

base::FilePath JsonPrefStore::GetBadFilePath(const base::FilePath& path) {
  return path.AddExtension("bad");
}

PersistentPrefStore::PrefReadError JsonPrefStore::ReadPrefs() {
  read_error_ = PREF_READ_ERROR_NONE;
  if (path_.empty()) {
    read_error_ = PREF_READ_ERROR_FILE_NOT_SPECIFIED;
  } else if (!base::PathExists(path_)) {
    read_error_ = PREF_READ_ERROR_NO_FILE;
  } else {
    std::string contents;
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
      if (read_error_ != PREF_READ_ERROR_NONE) {
        SetAsideCorruptFile();
      }
    }
  }
  NotifyInitializationCompleted(true);
  return read_error_;
}

void JsonPrefStore::SetAsideCorruptFile() {
  base::FilePath bad = GetBadFilePath(path_);
  // Never replace an earlier set-aside file: number the new one instead.
  for (int i = 1; base::PathExists(bad) && i < 100; ++i) {
    bad = path_.AddExtension("bad." + std::to_string(i));
  }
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

void JsonPrefStore::OnValuesChanged(uint32_t flags) {
  if (read_only_) {
    return;
  }
  pending_write_ = true;
  if (!base::SequencedTaskRunner::HasCurrentDefault()) {
    CommitPendingWrite(base::OnceClosure());
    return;
  }
  if (!write_timer_) {
    write_timer_ = std::make_unique<base::OneShotTimer>();
  }
  if (!write_timer_->IsRunning()) {
    write_timer_->Start(
        FROM_HERE, kCommitInterval,
        base::BindOnce(&JsonPrefStore::CommitPendingWrite,
                       weak_factory_.GetWeakPtr(), base::OnceClosure()));
  }
}

void JsonPrefStore::CommitPendingWrite(base::OnceClosure done) {
  if (write_timer_) {
    write_timer_->Stop();
  }
  if (pending_write_ && !read_only_) {
    pending_write_ = false;
    std::string data;
    if (!base::JSONWriter::Write(values(), &data)) {
      LOG(ERROR) << "JsonPrefStore could not serialize " << path_.value();
    } else if (file_task_runner_) {
      file_task_runner_->PostTaskAndReply(
          FROM_HERE, base::BindOnce(base::IgnoreResult(&WriteToDisk), path_,
                                    std::move(data)),
          done ? std::move(done) : base::DoNothing());
      return;
    } else {
      WriteToDisk(path_, data);
    }
  }
  if (done) {
    std::move(done).Run();
  }
}
