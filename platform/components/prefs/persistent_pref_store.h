// A writeable store backed by a file.
#ifndef COMPONENTS_PREFS_PERSISTENT_PREF_STORE_H_
#define COMPONENTS_PREFS_PERSISTENT_PREF_STORE_H_

#include "base/functional/callback.h"
#include "components/prefs/pref_store.h"

class PersistentPrefStore : public WriteablePrefStore {
 public:
  enum PrefReadError {
    PREF_READ_ERROR_NONE = 0,
    PREF_READ_ERROR_JSON_PARSE = 1,
    PREF_READ_ERROR_JSON_TYPE = 2,
    PREF_READ_ERROR_ACCESS_DENIED = 3,
    PREF_READ_ERROR_FILE_OTHER = 4,
    PREF_READ_ERROR_FILE_LOCKED = 5,
    PREF_READ_ERROR_NO_FILE = 6,
    PREF_READ_ERROR_JSON_REPEAT = 7,
    PREF_READ_ERROR_FILE_NOT_SPECIFIED = 8,
    PREF_READ_ERROR_MAX_ENUM
  };

  // Reads the backing file. Errors are returned; the store is then usable
  // and empty.
  virtual PrefReadError ReadPrefs() = 0;
  virtual PrefReadError GetReadError() const = 0;
  virtual bool ReadOnly() const = 0;

  // Writes pending changes now; `done` runs once they are on disk.
  virtual void CommitPendingWrite(base::OnceClosure done = base::OnceClosure()) = 0;
};

#endif  // COMPONENTS_PREFS_PERSISTENT_PREF_STORE_H_
