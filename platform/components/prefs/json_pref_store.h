// A preference store kept in one JSON file (local state, each profile's
// preferences). Reads once at start-up; writes the whole file atomically
// (temporary file, then rename) a short while after the last change, and at
// once on CommitPendingWrite or destruction. Writes run on a blocking-allowed
// sequence of the thread pool (or `file_task_runner`); without a thread pool
// (early start-up, small tools) they are done on the calling sequence.
//
// A file that cannot be parsed, or whose top level is not an object, is set
// aside as "<name>.bad" (never deleted) and the store starts empty, so a
// corrupt file costs the user their settings but not the evidence.
//
// Lives on the UI sequence.
#ifndef COMPONENTS_PREFS_JSON_PREF_STORE_H_
#define COMPONENTS_PREFS_JSON_PREF_STORE_H_

#include <memory>

#include "base/files/file_path.h"
#include "base/files/important_file_writer.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "components/prefs/value_map_pref_store.h"

namespace base {
class SequencedTaskRunner;
}  // namespace base

class JsonPrefStore : public ValueMapPrefStore,
                      public base::ImportantFileWriter::DataSerializer {
 public:
  // How long after a change the file is written.
  static constexpr base::TimeDelta kCommitInterval = base::Seconds(10);

  explicit JsonPrefStore(
      const base::FilePath& path,
      scoped_refptr<base::SequencedTaskRunner> file_task_runner = nullptr);
  ~JsonPrefStore() override;

  // PersistentPrefStore:
  PrefReadError ReadPrefs() override;
  PrefReadError GetReadError() const override;
  bool ReadOnly() const override;
  void CommitPendingWrite(base::OnceClosure done) override;

  const base::FilePath& path() const { return path_; }
  bool HasPendingWrite() const;

  // The path a corrupt file is moved to.
  static base::FilePath GetBadFilePath(const base::FilePath& path);

 private:
  // ValueMapPrefStore:
  void OnValuesChanged(uint32_t flags) override;
  // base::ImportantFileWriter::DataSerializer:
  std::optional<std::string> SerializeData() override;

  void SetAsideCorruptFile();

  const base::FilePath path_;
  PrefReadError read_error_ = PREF_READ_ERROR_NONE;
  bool read_only_ = false;
  // Both null without a thread pool: writes are then synchronous.
  scoped_refptr<base::SequencedTaskRunner> file_task_runner_;
  std::unique_ptr<base::ImportantFileWriter> writer_;
};

#endif  // COMPONENTS_PREFS_JSON_PREF_STORE_H_
