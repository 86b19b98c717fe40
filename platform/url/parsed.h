// Positions of the components of a canonical URL spec.
#ifndef URL_PARSED_H_
#define URL_PARSED_H_

#include <string_view>

namespace url {

// A range of a spec: `begin` is the offset of the first byte, `len` is -1 when
// the component is absent (an empty but present component has length 0).
struct Component {
  constexpr Component() = default;
  constexpr Component(int b, int l) : begin(b), len(l) {}

  constexpr int end() const { return begin + len; }
  constexpr bool is_valid() const { return len >= 0; }
  constexpr bool is_nonempty() const { return len > 0; }
  constexpr void reset() {
    begin = 0;
    len = -1;
  }
  std::string_view AsStringView(std::string_view spec) const {
    return is_valid() ? spec.substr(static_cast<size_t>(begin),
                                    static_cast<size_t>(len))
                      : std::string_view();
  }
  friend constexpr bool operator==(const Component&,
                                   const Component&) = default;

  int begin = 0;
  int len = -1;
};

// Where each component of a spec lies. Delimiters (":", "//", "@", "?", "#")
// are not part of any component.
struct Parsed {
  Component scheme;
  Component username;
  Component password;
  Component host;
  Component port;
  Component path;
  Component query;
  Component ref;
};

}  // namespace url

#endif  // URL_PARSED_H_
