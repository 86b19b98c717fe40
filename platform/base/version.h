// base::Version: a dotted version number such as "126.2.0.37". Components
// are unsigned 32-bit numbers; missing trailing components count as zero
// when comparing ("1.0" == "1"). Copyable.
#ifndef BASE_VERSION_H_
#define BASE_VERSION_H_

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class Version {
 public:
  // An invalid version.
  Version();
  // Parses "1.2.3". Invalid (IsValid() false) for an empty string, empty
  // components, anything but digits, a leading zero in the first component,
  // or a component above 2^32 - 1.
  explicit Version(std::string_view version_str);
  // A version of the given components (invalid when empty).
  explicit Version(std::vector<uint32_t> components);
  Version(const Version&);
  Version& operator=(const Version&);
  Version(Version&&) noexcept;
  Version& operator=(Version&&) noexcept;
  ~Version();

  bool IsValid() const { return !components_.empty(); }

  // A version that may end in ".*" ("1.2.*").
  static bool IsValidWildcardString(std::string_view wildcard_string);

  // -1, 0 or 1. Both versions must be valid (checked).
  int CompareTo(const Version& other) const;
  // Compares with a wildcard string: "1.2.*" matches every 1.2.x (0), is
  // greater than 1.1.9 and less than 1.3. The string must be valid.
  int CompareToWildcardString(std::string_view wildcard_string) const;

  // "1.2.3" (the components as parsed, without leading zeros); "invalid"
  // for an invalid version.
  std::string GetString() const;

  const std::vector<uint32_t>& components() const { return components_; }

  friend bool operator==(const Version& a, const Version& b);
  friend bool operator!=(const Version& a, const Version& b) {
    return !(a == b);
  }
  friend bool operator<(const Version& a, const Version& b);
  friend bool operator<=(const Version& a, const Version& b);
  friend bool operator>(const Version& a, const Version& b);
  friend bool operator>=(const Version& a, const Version& b);

 private:
  std::vector<uint32_t> components_;
};

std::ostream& operator<<(std::ostream& stream, const Version& version);

}  // namespace base

#endif  // BASE_VERSION_H_
