#include "components/value_store/value_store_frontend.h"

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

// The file's contents in memory, loaded on the first request. Lives on the
// file sequence.
class ValueStoreFrontend::Backend {
 public:
  Backend(base::FilePath path, std::string client_name)
      : path_(std::move(path)), client_name_(std::move(client_name)) {}

  std::optional<base::Value> Get(const std::string& key) {
    EnsureLoaded();
    if (const base::Value* value = values_.Find(key)) return value->Clone();
    return std::nullopt;
  }

  void Set(const std::string& key, base::Value value) {
    EnsureLoaded();
    values_.Set(key, std::move(value));
    Write();
  }

  void Remove(const std::string& key) {
    EnsureLoaded();
    if (values_.Remove(key)) Write();
  }

 private:
  void EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    std::string contents;
    if (!base::ReadFileToStringWithMaxSize(path_, &contents, kMaxStoreFileSize)) return;
    std::optional<base::Value> parsed = base::JSONReader::Read(contents);
    if (parsed && parsed->is_dict()) {
      values_ = std::move(*parsed).TakeDict();
    } else {
      LOG(ERROR) << client_name_ << ": unreadable value store " << path_.value();
    }
  }

  void Write() {
    std::string json;
    if (!base::JSONWriter::Write(values_, &json)) return;
    if (!base::CreateDirectory(path_.DirName()) ||
        !base::ImportantFileWriter::WriteFileAtomically(path_, json)) {
      LOG(ERROR) << client_name_ << ": writing the value store failed";
    }
  }

  const base::FilePath path_;
  const std::string client_name_;
  bool loaded_ = false;
  base::Value::Dict values_;
};

ValueStoreFrontend::ValueStoreFrontend(scoped_refptr<ValueStoreFactory> factory,
                                       const std::string& store_name,
                                       const std::string& client_name,
                                       scoped_refptr<base::SequencedTaskRunner> file_task_runner)
    : file_path_(factory->base_path().AppendASCII(store_name).AppendASCII("store.json")),
      file_task_runner_(std::move(file_task_runner)),
      backend_(new Backend(file_path_, client_name)) {}

ValueStoreFrontend::~ValueStoreFrontend() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Queued after every pending request, so those still run.
  file_task_runner_->DeleteSoon(FROM_HERE, backend_);
}

void ValueStoreFrontend::Get(const std::string& key, ReadCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  file_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&Backend::Get, base::Unretained(backend_), key),
      std::move(callback));
}

void ValueStoreFrontend::Set(const std::string& key, base::Value value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  file_task_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&Backend::Set, base::Unretained(backend_), key, std::move(value)));
}

void ValueStoreFrontend::Remove(const std::string& key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  file_task_runner_->PostTask(FROM_HERE,
                              base::BindOnce(&Backend::Remove, base::Unretained(backend_), key));
}

}  // namespace value_store
