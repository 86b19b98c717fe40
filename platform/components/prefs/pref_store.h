// A source of preference values keyed by dotted path. Stores are layered by
// the PrefService: managed values over user values over registered defaults.
#ifndef COMPONENTS_PREFS_PREF_STORE_H_
#define COMPONENTS_PREFS_PREF_STORE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/values.h"

class PrefStore {
 public:
  class Observer {
   public:
    virtual void OnPrefValueChanged(std::string_view key) = 0;
    virtual void OnInitializationCompleted(bool succeeded) {}

   protected:
    virtual ~Observer() = default;
  };

  virtual ~PrefStore() = default;

  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;

  // The value at `key`, or null when this store has none.
  virtual const base::Value* GetValue(std::string_view key) const = 0;

  // Every value of the store, nested by path components.
  virtual base::Value::Dict GetValues() const = 0;

  virtual bool IsInitializationComplete() const { return true; }
};

// A store the user's changes go to.
class WriteablePrefStore : public PrefStore {
 public:
  // Sets `key` to `value` and notifies observers when it changed.
  virtual void SetValue(std::string_view key, base::Value value,
                        uint32_t flags) = 0;
  // Removes `key`, notifying observers when it was present.
  virtual void RemoveValue(std::string_view key, uint32_t flags) = 0;
  // Sets without telling observers; the caller reports the change later.
  virtual void SetValueSilently(std::string_view key, base::Value value,
                                uint32_t flags) = 0;
  // Hands out the stored value for change in place; the caller then calls
  // ReportValueChanged. Null when absent.
  virtual base::Value* GetMutableValue(std::string_view key) = 0;
  virtual void ReportValueChanged(std::string_view key, uint32_t flags) = 0;
};

#endif  // COMPONENTS_PREFS_PREF_STORE_H_
