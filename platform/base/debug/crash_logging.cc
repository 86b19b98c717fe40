/*
 * Holds named strings for crash reports in one process-wide registry, with a single mutex guarding
 * both of its maps. A key is allocated once for each name and then serves as a handle; setting it
 * stores a shortened copy of the value, and clearing it removes the entry. Readers get copies, so
 * they never hold the lock while using the data. The scoped class builds on the same functions to
 * put back the earlier value when it ends.
 */
#include "base/debug/crash_logging.h"

#include <memory>
#include <mutex>

#include "base/strings/string_util.h"

namespace base::debug {
namespace {

// A key stays in keys once allocated, while values has an entry only while the key is set. This
// keeps "set to an empty string" distinct from "not set".
struct Registry {
  std::mutex lock;
  std::map<std::string, std::unique_ptr<CrashKeyString>, std::less<>> keys;
  std::map<std::string, std::string, std::less<>> values;
};

Registry& GetRegistry() {
  // Never deleted, so keys and scoped objects still work while static objects are being destroyed
  // at exit.
  static Registry* registry = new Registry();
  return *registry;
}

// Cuts to at most |size| - 1 bytes without splitting a UTF-8 character.
std::string Truncate(std::string_view value, size_t size) {
  if (value.size() < size) return std::string(value);
  size_t end = size - 1;
  // Bytes of the form 10xxxxxx continue a character, so the cut moves back to the character's
  // first byte. With 30 letters plus a three-byte character and size 32, end goes from 31 to 30
  // and only the letters remain.
  while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) {
    --end;
  }
  return std::string(value.substr(0, end));
}

}  // namespace

CrashKeyString* AllocateCrashKeyString(const char name[],
                                       CrashKeySize value_length) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  auto it = registry.keys.find(std::string_view(name));
  // The first allocation fixes the size; a later call with another value_length gets the existing
  // key unchanged.
  if (it != registry.keys.end()) return it->second.get();
  // The key names itself with the registry's copy of the name, which lives
  // as long as the key.
  auto inserted = registry.keys.emplace(name, nullptr).first;
  inserted->second =
      std::make_unique<CrashKeyString>(inserted->first.c_str(), value_length);
  return inserted->second.get();
}

void SetCrashKeyString(CrashKeyString* crash_key, std::string_view value) {
  if (!crash_key) return;
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  registry.values[crash_key->name] =
      Truncate(value, static_cast<size_t>(crash_key->size));
}

void ClearCrashKeyString(CrashKeyString* crash_key) {
  if (!crash_key) return;
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  auto it = registry.values.find(std::string_view(crash_key->name));
  if (it != registry.values.end()) registry.values.erase(it);
}

std::map<std::string, std::string> GetCrashKeysSnapshot() {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  return std::map<std::string, std::string>(registry.values.begin(),
                                            registry.values.end());
}

std::string GetCrashKeyValue(const std::string& name) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  auto it = registry.values.find(name);
  return it == registry.values.end() ? std::string() : it->second;
}

ScopedCrashKeyString::ScopedCrashKeyString(CrashKeyString* crash_key,
                                           std::string_view value)
    : crash_key_(crash_key) {
  // The snapshot takes and releases the lock by itself. The mutex is not recursive, so it must not
  // be held across this call or the SetCrashKeyString below.
  std::map<std::string, std::string> snapshot = GetCrashKeysSnapshot();
  auto it = crash_key ? snapshot.find(crash_key->name) : snapshot.end();
  had_value_ = it != snapshot.end();
  if (had_value_) previous_value_ = it->second;
  SetCrashKeyString(crash_key_, value);
}

// Nested scopes on one key must end in reverse order, as block scoping ensures, for each to
// restore what it replaced. A null key passes through as a no-op.
ScopedCrashKeyString::~ScopedCrashKeyString() {
  if (had_value_) {
    SetCrashKeyString(crash_key_, previous_value_);
  } else {
    ClearCrashKeyString(crash_key_);
  }
}

}  // namespace base::debug
