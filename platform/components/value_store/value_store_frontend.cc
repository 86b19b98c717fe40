/*
 * Passes each request from the frontend's sequence to a Backend on the file runner, which wraps
 * one ValueStore. Because the runner is sequenced, a Get posted after a Set sees its value. The
 * Backend is a raw pointer, released by a deletion task posted to the same runner.
 */
#include "components/value_store/value_store_frontend.h"

#include <utility>

#include "components/value_store/value_store.h"

namespace value_store {

// The store itself, made and used on the file sequence.
class ValueStoreFrontend::Backend {
 public:
  Backend(base::FilePath path, std::string client_name)
      : store_(std::move(path), std::move(client_name)) {}

  std::optional<base::Value> Get(const std::string& key) { return store_.Get(key); }
  // The result is dropped here, so a caller of the frontend learns nothing of a failed write;
  // ValueStore only logs it.
  void Set(const std::string& key, base::Value value) { store_.Set(key, std::move(value)); }
  void Remove(const std::string& key) { store_.Remove(key); }

 private:
  ValueStore store_;
};

// Constructing the Backend reads no file. `file_path_` is declared before `backend_`, so it is
// already set when passed on.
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
  // Unretained holds because the destructor queues the deletion behind this task. The callback is
  // not tied to the frontend, so a reply can arrive after it is destroyed.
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
