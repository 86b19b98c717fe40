// The running macOS version, as one number: major * 10000 + minor * 100 +
// patch (macOS 14.2.1 is 140201).
#ifndef BASE_MAC_MAC_UTIL_H_
#define BASE_MAC_MAC_UTIL_H_

namespace base::mac {

// The stand-in platform reports the macOS release it models unless a test
// has set another one.
int MacOSVersion();

// The major version alone (14 for 140201).
int MacOSMajorVersion();

// Makes MacOSVersion() answer `version` while it lives.
class ScopedMacOSVersionForTesting {
 public:
  explicit ScopedMacOSVersionForTesting(int version);
  ScopedMacOSVersionForTesting(const ScopedMacOSVersionForTesting&) = delete;
  ScopedMacOSVersionForTesting& operator=(const ScopedMacOSVersionForTesting&) = delete;
  ~ScopedMacOSVersionForTesting();

 private:
  int previous_;
};

}  // namespace base::mac

#endif  // BASE_MAC_MAC_UTIL_H_
