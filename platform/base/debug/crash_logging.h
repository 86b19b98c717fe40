// Crash keys: short named strings that a crash report or a dump without
// crashing carries along, e.g. the URL being loaded. Values longer than the
// key's size are cut. Thread-safe.
//
//   SCOPED_CRASH_KEY_STRING256("ApiRequest", "url", url.spec());
//   base::debug::DumpWithoutCrashing();
#ifndef BASE_DEBUG_CRASH_LOGGING_H_
#define BASE_DEBUG_CRASH_LOGGING_H_

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace base::debug {

enum class CrashKeySize { Size32 = 32, Size64 = 64, Size256 = 256, Size1024 = 1024 };

struct CrashKeyString {
  constexpr CrashKeyString(const char* name, CrashKeySize size)
      : name(name), size(size) {}
  const char* const name;
  const CrashKeySize size;
};

// The key of |name| (made on first use; keys live for the process).
CrashKeyString* AllocateCrashKeyString(const char name[],
                                       CrashKeySize value_length);
void SetCrashKeyString(CrashKeyString* crash_key, std::string_view value);
void ClearCrashKeyString(CrashKeyString* crash_key);

// Every set key and its value, as a dump would carry them.
std::map<std::string, std::string> GetCrashKeysSnapshot();
// One key's value, or "" when unset.
std::string GetCrashKeyValue(const std::string& name);

// Sets the key for its lifetime, then restores the previous value.
class ScopedCrashKeyString {
 public:
  ScopedCrashKeyString(CrashKeyString* crash_key, std::string_view value);
  ScopedCrashKeyString(const ScopedCrashKeyString&) = delete;
  ScopedCrashKeyString& operator=(const ScopedCrashKeyString&) = delete;
  ~ScopedCrashKeyString();

 private:
  CrashKeyString* const crash_key_;
  std::string previous_value_;
  bool had_value_;
};

}  // namespace base::debug

#define TALVEX_CRASH_KEY_CONCAT_INNER(a, b) a##b
#define TALVEX_CRASH_KEY_CONCAT(a, b) TALVEX_CRASH_KEY_CONCAT_INNER(a, b)

#define SCOPED_CRASH_KEY_STRING_INTERNAL(category, name, data, size)      \
  ::base::debug::ScopedCrashKeyString TALVEX_CRASH_KEY_CONCAT(           \
      scoped_crash_key_, __LINE__)(                                       \
      ::base::debug::AllocateCrashKeyString(category "-" name,            \
                                            ::base::debug::CrashKeySize:: \
                                                size),                    \
      (data))

#define SCOPED_CRASH_KEY_STRING32(category, name, data) \
  SCOPED_CRASH_KEY_STRING_INTERNAL(category, name, data, Size32)
#define SCOPED_CRASH_KEY_STRING64(category, name, data) \
  SCOPED_CRASH_KEY_STRING_INTERNAL(category, name, data, Size64)
#define SCOPED_CRASH_KEY_STRING256(category, name, data) \
  SCOPED_CRASH_KEY_STRING_INTERNAL(category, name, data, Size256)
#define SCOPED_CRASH_KEY_STRING1024(category, name, data) \
  SCOPED_CRASH_KEY_STRING_INTERNAL(category, name, data, Size1024)
#define SCOPED_CRASH_KEY_NUMBER(category, name, number) \
  SCOPED_CRASH_KEY_STRING32(category, name, std::to_string(number))
#define SCOPED_CRASH_KEY_BOOL(category, name, value) \
  SCOPED_CRASH_KEY_STRING32(category, name, (value) ? "true" : "false")

#endif  // BASE_DEBUG_CRASH_LOGGING_H_
