// base::UnguessableToken: 128 random bits from the system's secure source,
// for naming things across contexts where guessing the name must not grant
// access. Copyable; comparison runs in constant time. The all-zero token
// is "empty" and never produced by Create().
#ifndef BASE_UNGUESSABLE_TOKEN_H_
#define BASE_UNGUESSABLE_TOKEN_H_

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace base {

class UnguessableToken {
 public:
  // A new random token.
  static UnguessableToken Create();
  // The empty token; also what a default-constructed one holds.
  static const UnguessableToken& Null();

  // Rebuilds a token from its two halves. nullopt for the all-zero pair,
  // which never names anything.
  static std::optional<UnguessableToken> Deserialize(uint64_t high,
                                                     uint64_t low);
  // Parses the 32 hex digits ToString() gives (either case).
  static std::optional<UnguessableToken> DeserializeFromString(
      std::string_view string_representation);

  UnguessableToken() = default;
  UnguessableToken(const UnguessableToken&) = default;
  UnguessableToken& operator=(const UnguessableToken&) = default;

  uint64_t GetHighForSerialization() const { return high_; }
  uint64_t GetLowForSerialization() const { return low_; }
  bool is_empty() const { return high_ == 0 && low_ == 0; }
  explicit operator bool() const { return !is_empty(); }

  // 32 upper-case hex digits.
  std::string ToString() const;

  friend bool operator==(const UnguessableToken& a, const UnguessableToken& b);
  friend bool operator!=(const UnguessableToken& a,
                         const UnguessableToken& b) {
    return !(a == b);
  }
  friend bool operator<(const UnguessableToken& a, const UnguessableToken& b) {
    return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
  }

 private:
  UnguessableToken(uint64_t high, uint64_t low) : high_(high), low_(low) {}

  uint64_t high_ = 0;
  uint64_t low_ = 0;
};

struct UnguessableTokenHash {
  size_t operator()(const UnguessableToken& token) const {
    return static_cast<size_t>(token.GetHighForSerialization() ^
                               (token.GetLowForSerialization() * 31));
  }
};

std::ostream& operator<<(std::ostream& out, const UnguessableToken& token);

}  // namespace base

template <>
struct std::hash<base::UnguessableToken> {
  size_t operator()(const base::UnguessableToken& token) const {
    return base::UnguessableTokenHash()(token);
  }
};

#endif  // BASE_UNGUESSABLE_TOKEN_H_
