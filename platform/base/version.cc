/*
 * Parses dotted version strings into 32-bit components and orders them numerically. A version is
 * valid exactly when its component vector is non-empty, so a failed parse just leaves the vector
 * empty. The relational operators go through CompareTo and from there to CompareComponents, while
 * wildcard strings are first stripped of their ".*" and compared over the prefix alone.
 */
#include "base/version.h"

#include <algorithm>
#include <ostream>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"

namespace base {
namespace {

// Parses the dotted components; false for anything malformed.
bool ParseVersionNumbers(std::string_view version_str,
                         std::vector<uint32_t>* parsed) {
  // On failure `parsed` may keep the pieces read so far: "1.x" leaves {1}. Callers must use it
  // only when the result is true.
  parsed->clear();
  if (version_str.empty()) return false;
  // Empty pieces and whitespace are kept so that the loop can reject them: "1..2" splits into "1",
  // "" and "2", and fails on the second.
  std::vector<std::string_view> pieces =
      SplitStringPiece(version_str, ".", KEEP_WHITESPACE, SPLIT_WANT_ALL);
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string_view piece = pieces[i];
    if (piece.empty() || !ContainsOnlyChars(piece, "0123456789")) {
      return false;
    }
    unsigned number;
    // Digits alone can still overflow: 4294967295 fits, 4294967296 fails here.
    if (!StringToUint(piece, &number)) return false;
    // "01.2" is refused; later components may have leading zeros.
    if (i == 0 && piece.size() > 1 && piece[0] == '0') return false;
    parsed->push_back(number);
  }
  return true;
}

// Compares as numbers, so {1, 2} sorts before {1, 10}. For {1} against {1, 0, 1} the common part
// ties, and the last loop returns -1 at the final 1. At most one of the two trailing loops has
// work to do.
int CompareComponents(const std::vector<uint32_t>& a,
                      const std::vector<uint32_t>& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  // Extra components decide only when one of them is not zero.
  for (size_t i = common; i < a.size(); ++i) {
    if (a[i] > 0) return 1;
  }
  for (size_t i = common; i < b.size(); ++i) {
    if (b[i] > 0) return -1;
  }
  return 0;
}

}  // namespace

Version::Version() = default;

Version::Version(std::string_view version_str) {
  std::vector<uint32_t> parsed;
  // Parsing into a local keeps a partial result out of components_.
  if (ParseVersionNumbers(version_str, &parsed)) components_ = std::move(parsed);
}

Version::Version(std::vector<uint32_t> components)
    : components_(std::move(components)) {}

Version::Version(const Version&) = default;
Version& Version::operator=(const Version&) = default;
Version::Version(Version&&) noexcept = default;
Version& Version::operator=(Version&&) noexcept = default;
Version::~Version() = default;

bool Version::IsValidWildcardString(std::string_view wildcard_string) {
  std::string_view version = wildcard_string;
  // "1.2.*" is checked as "1.2". A bare "*" has no ".*" to strip and fails in the parser, as does
  // the empty string left over from ".*".
  if (EndsWith(version, ".*")) version.remove_suffix(2);
  return Version(version).IsValid();
}

int Version::CompareTo(const Version& other) const {
  CHECK(IsValid());
  CHECK(other.IsValid());
  return CompareComponents(components_, other.components_);
}

int Version::CompareToWildcardString(std::string_view wildcard_string) const {
  CHECK(IsValid());
  CHECK(IsValidWildcardString(wildcard_string));
  if (!EndsWith(wildcard_string, ".*")) {
    return CompareTo(Version(wildcard_string));
  }
  Version prefix(wildcard_string.substr(0, wildcard_string.size() - 2));
  const std::vector<uint32_t>& wanted = prefix.components();
  // Compare only as many components as the prefix has.
  for (size_t i = 0; i < wanted.size(); ++i) {
    // A component this version lacks counts as zero: 1 against "1.2.*" compares 0 with 2 and gives
    // -1, while 1 against "1.0.*" gives 0.
    uint32_t mine = i < components_.size() ? components_[i] : 0;
    if (mine != wanted[i]) return mine < wanted[i] ? -1 : 1;
  }
  return 0;
}

std::string Version::GetString() const {
  if (!IsValid()) return "invalid";
  std::string result;
  for (size_t i = 0; i < components_.size(); ++i) {
    if (i) result.push_back('.');
    result += NumberToString(components_[i]);
  }
  return result;
}

// Invalid versions equal each other and differ from valid ones. This is settled before CompareTo,
// whose CHECKs would fail on them.
bool operator==(const Version& a, const Version& b) {
  if (!a.IsValid() || !b.IsValid()) return a.IsValid() == b.IsValid();
  return a.CompareTo(b) == 0;
}
// Unlike ==, the ordering operators have no answer for invalid versions and end in a CHECK
// failure.
bool operator<(const Version& a, const Version& b) {
  return a.CompareTo(b) < 0;
}
bool operator<=(const Version& a, const Version& b) {
  return a.CompareTo(b) <= 0;
}
bool operator>(const Version& a, const Version& b) {
  return a.CompareTo(b) > 0;
}
bool operator>=(const Version& a, const Version& b) {
  return a.CompareTo(b) >= 0;
}

std::ostream& operator<<(std::ostream& stream, const Version& version) {
  return stream << version.GetString();
}

}  // namespace base
