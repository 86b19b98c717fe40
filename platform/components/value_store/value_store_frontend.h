// A small key-value store of base::Values kept in one JSON file
// ("<base dir>/<store name>/store.json"). The frontend is used on one
// sequence; every read and write runs in call order on the backend's
// sequenced runner, and read replies come back on the frontend's sequence.
// A missing or unreadable file reads as an empty store.
#ifndef COMPONENTS_VALUE_STORE_VALUE_STORE_FRONTEND_H_
#define COMPONENTS_VALUE_STORE_VALUE_STORE_FRONTEND_H_

#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/values.h"

namespace value_store {

// Where the stores of one client live: stores are directories below
// `base_path`.
class ValueStoreFactory : public base::RefCountedThreadSafe<ValueStoreFactory> {
 public:
  explicit ValueStoreFactory(base::FilePath base_path) : base_path_(std::move(base_path)) {}
  const base::FilePath& base_path() const { return base_path_; }

 private:
  friend class base::RefCountedThreadSafe<ValueStoreFactory>;
  ~ValueStoreFactory() = default;
  base::FilePath base_path_;
};

class ValueStoreFrontend {
 public:
  using ReadCallback = base::OnceCallback<void(std::optional<base::Value>)>;

  // `file_task_runner` does the file work; the file is read on first use.
  // `client_name` names the store in diagnostics.
  ValueStoreFrontend(scoped_refptr<ValueStoreFactory> factory, const std::string& store_name,
                     const std::string& client_name,
                     scoped_refptr<base::SequencedTaskRunner> file_task_runner);
  ValueStoreFrontend(const ValueStoreFrontend&) = delete;
  ValueStoreFrontend& operator=(const ValueStoreFrontend&) = delete;
  ~ValueStoreFrontend();

  // Answers the value under `key`, or none.
  void Get(const std::string& key, ReadCallback callback);
  void Set(const std::string& key, base::Value value);
  void Remove(const std::string& key);

  const base::FilePath& file_path() const { return file_path_; }

 private:
  class Backend;

  SEQUENCE_CHECKER(sequence_checker_);
  base::FilePath file_path_;
  scoped_refptr<base::SequencedTaskRunner> file_task_runner_;
  // Lives on `file_task_runner_`; deleted there.
  Backend* backend_;
};

}  // namespace value_store

#endif  // COMPONENTS_VALUE_STORE_VALUE_STORE_FRONTEND_H_
