// A pref service for tests: in-memory user and managed layers, and a simple
// registry the test registers into.
#ifndef COMPONENTS_PREFS_TESTING_PREF_SERVICE_H_
#define COMPONENTS_PREFS_TESTING_PREF_SERVICE_H_

#include <string_view>

#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

class TestingPrefServiceSimple : public PrefService {
 public:
  TestingPrefServiceSimple();
  // For registries of another kind (the syncable registry of profiles).
  explicit TestingPrefServiceSimple(scoped_refptr<PrefRegistrySimple> registry);
  ~TestingPrefServiceSimple() override;

  PrefRegistrySimple* registry();

  void SetUserPref(std::string_view path, base::Value value);
  void RemoveUserPref(std::string_view path);
  void SetManagedPref(std::string_view path, base::Value value);
  void RemoveManagedPref(std::string_view path);
};

#endif  // COMPONENTS_PREFS_TESTING_PREF_SERVICE_H_
