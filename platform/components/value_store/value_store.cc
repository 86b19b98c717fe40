/*
 * Keeps a whole JSON dictionary in memory and mirrors it to disk. Every public read or change
 * first goes through EnsureLoaded, which fills `values_` at most once; changes are then made in
 * memory and Write saves the full dictionary, so the cost of a change grows with the size of the
 * store.
 */
#include "components/value_store/value_store.h"

#include <utility>

#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"

namespace value_store {
namespace {

// A store larger than this is not read (it is treated as empty).
constexpr size_t kMaxStoreFileSize = 64u << 20;

}  // namespace

ValueStore::ValueStore(base::FilePath file_path, std::string client_name)
    : file_path_(std::move(file_path)), client_name_(std::move(client_name)) {
  // The checker binds to the sequence of the first checked call, so the store may be constructed
  // on another one, as ValueStoreFrontend does.
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

ValueStore::~ValueStore() = default;

ValueStore::ReadResult ValueStore::Get() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  EnsureLoaded();
  return {values_.Clone(), read_ok_};
}

std::optional<base::Value> ValueStore::Get(const std::string& key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  EnsureLoaded();
  if (const base::Value* value = values_.Find(key)) return value->Clone();
  return std::nullopt;
}

bool ValueStore::Set(const std::string& key, base::Value value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  EnsureLoaded();
  values_.Set(key, std::move(value));
  return Write();
}

bool ValueStore::Remove(const std::string& key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  EnsureLoaded();
  // An absent key counts as success and causes no write.
  return !values_.Remove(key) || Write();
}

void ValueStore::EnsureLoaded() {
  if (loaded_) return;
  // Set before reading, so a failed load is not retried and a later call cannot replace values
  // changed in memory.
  loaded_ = true;
  if (!base::PathExists(file_path_)) return;
  std::string contents;
  if (!base::ReadFileToStringWithMaxSize(file_path_, &contents, kMaxStoreFileSize)) {
    read_ok_ = false;
    LOG(ERROR) << client_name_ << ": unreadable value store " << file_path_.value();
    return;
  }
  std::optional<base::Value> parsed = base::JSONReader::Read(contents);
  if (parsed && parsed->is_dict()) {
    values_ = std::move(*parsed).TakeDict();
  } else {
    read_ok_ = false;
    LOG(ERROR) << client_name_ << ": unreadable value store " << file_path_.value();
  }
}

bool ValueStore::Write() {
  std::string json;
  if (!base::JSONWriter::Write(values_, &json)) return false;
  if (!base::CreateDirectory(file_path_.DirName()) ||
      !base::ImportantFileWriter::WriteFileAtomically(file_path_, json)) {
    LOG(ERROR) << client_name_ << ": writing the value store failed";
    return false;
  }
  // The file now matches memory, which ends an earlier read failure.
  read_ok_ = true;
  return true;
}

}  // namespace value_store
