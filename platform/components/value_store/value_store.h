// One key-value store of base::Values kept in one JSON file, used on one
// sequence (the store's backend sequence; file access blocks). The file is
// read on first use; a missing file reads as an empty store, and an
// unreadable one (too large, not a JSON dictionary) reads as empty with a
// failed status while its file is left untouched until the next write.
#ifndef COMPONENTS_VALUE_STORE_VALUE_STORE_H_
#define COMPONENTS_VALUE_STORE_VALUE_STORE_H_

#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/sequence_checker.h"
#include "base/values.h"

namespace value_store {

class ValueStore {
 public:
  struct ReadResult {
    base::Value::Dict settings;
    // False when the file exists but could not be read.
    bool ok = true;
  };

  // `client_name` names the store in diagnostics.
  ValueStore(base::FilePath file_path, std::string client_name);
  ValueStore(const ValueStore&) = delete;
  ValueStore& operator=(const ValueStore&) = delete;
  ~ValueStore();

  // Every key with its value.
  ReadResult Get();
  // The value under `key`, or none.
  std::optional<base::Value> Get(const std::string& key);
  // False when the file could not be written (the value stays in memory).
  bool Set(const std::string& key, base::Value value);
  bool Remove(const std::string& key);

  const base::FilePath& file_path() const { return file_path_; }

 private:
  void EnsureLoaded();
  bool Write();

  SEQUENCE_CHECKER(sequence_checker_);
  const base::FilePath file_path_;
  const std::string client_name_;
  bool loaded_ = false;
  bool read_ok_ = true;
  base::Value::Dict values_;
};

}  // namespace value_store

#endif  // COMPONENTS_VALUE_STORE_VALUE_STORE_H_
