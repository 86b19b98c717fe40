/*
 * Builds a PrefService on two separate in-memory stores, so nothing outlives the object. The
 * setters and removers write straight to one store or the other, and the store itself tells its
 * observers. Because managed values lie over user values, a test can set both and then remove the
 * managed one to uncover the user's.
 */
#include "components/prefs/testing_pref_service.h"

#include "base/memory/scoped_refptr.h"
#include "components/prefs/value_map_pref_store.h"

TestingPrefServiceSimple::TestingPrefServiceSimple()
    : TestingPrefServiceSimple(base::MakeRefCounted<PrefRegistrySimple>()) {}

TestingPrefServiceSimple::TestingPrefServiceSimple(
    scoped_refptr<PrefRegistrySimple> registry)
    : PrefService(std::move(registry), std::make_unique<ValueMapPrefStore>(),
                  std::make_unique<ValueMapPrefStore>()) {}

TestingPrefServiceSimple::~TestingPrefServiceSimple() = default;

PrefRegistrySimple* TestingPrefServiceSimple::registry() {
  // The cast holds because both constructors hand the base class a PrefRegistrySimple or something
  // derived from it.
  return static_cast<PrefRegistrySimple*>(PrefService::registry());
}

void TestingPrefServiceSimple::SetUserPref(std::string_view path,
                                           base::Value value) {
  // Goes to the user store directly, not through the setters of PrefService.
  user_pref_store()->SetValue(path, std::move(value), 0);
}

void TestingPrefServiceSimple::RemoveUserPref(std::string_view path) {
  user_pref_store()->RemoveValue(path, 0);
}

void TestingPrefServiceSimple::SetManagedPref(std::string_view path,
                                              base::Value value) {
  managed_store_for_testing()->SetValue(path, std::move(value), 0);
}

void TestingPrefServiceSimple::RemoveManagedPref(std::string_view path) {
  managed_store_for_testing()->RemoveValue(path, 0);
}
