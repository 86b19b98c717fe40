// Changes a dictionary or list preference in place and notifies observers
// once, when the update object goes away:
//
//   ScopedDictPrefUpdate update(prefs, "zelko.shields.counts");
//   update->Set("ads", 3);
#ifndef COMPONENTS_PREFS_SCOPED_USER_PREF_UPDATE_H_
#define COMPONENTS_PREFS_SCOPED_USER_PREF_UPDATE_H_

#include <string>
#include <string_view>

#include "base/values.h"

class PrefService;

class ScopedDictPrefUpdate {
 public:
  ScopedDictPrefUpdate(PrefService* service, std::string_view path);
  ScopedDictPrefUpdate(const ScopedDictPrefUpdate&) = delete;
  ScopedDictPrefUpdate& operator=(const ScopedDictPrefUpdate&) = delete;
  ~ScopedDictPrefUpdate();

  // The user's value, created from the effective value on first access.
  base::Value::Dict& Get();
  base::Value::Dict& operator*() { return Get(); }
  base::Value::Dict* operator->() { return &Get(); }

 private:
  PrefService* service_;
  std::string path_;
  base::Value::Dict* dict_ = nullptr;
};

class ScopedListPrefUpdate {
 public:
  ScopedListPrefUpdate(PrefService* service, std::string_view path);
  ScopedListPrefUpdate(const ScopedListPrefUpdate&) = delete;
  ScopedListPrefUpdate& operator=(const ScopedListPrefUpdate&) = delete;
  ~ScopedListPrefUpdate();

  base::Value::List& Get();
  base::Value::List& operator*() { return Get(); }
  base::Value::List* operator->() { return &Get(); }

 private:
  PrefService* service_;
  std::string path_;
  base::Value::List* list_ = nullptr;
};

#endif  // COMPONENTS_PREFS_SCOPED_USER_PREF_UPDATE_H_
