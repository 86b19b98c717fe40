// The reading rules every typed reply of the wallet's outside services
// follows. A record reads its members from a parsed dictionary in declared
// order and stops at the first failure; kinds are strict:
//   string, bool     only that kind
//   int              an integer only; a double is refused, never converted
//   double           a double, or an integer as the equal double
//   base::Value      any kind ("any" members), JSON null included
//   enum E           a text equal to one of E's declared values
//   record T         a dictionary that T::Populate accepts
//   std::vector<E>   a list whose every element reads as E (empty is fine)
// An optional member may be absent; present with the wrong kind it fails
// the record exactly like a required one. Keys match exactly. Nothing is
// logged: failure is only the false or empty result.
//
// Pure functions over their input, usable on any sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_REPLY_READER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_REPLY_READER_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/values.h"

namespace talvex_wallet::replies {

[[nodiscard]] bool ReadAs(const base::Value& value, std::string& out);
[[nodiscard]] bool ReadAs(const base::Value& value, bool& out);
[[nodiscard]] bool ReadAs(const base::Value& value, int& out);
[[nodiscard]] bool ReadAs(const base::Value& value, double& out);
[[nodiscard]] bool ReadAs(const base::Value& value, base::Value& out);

// An enumeration: a text equal (whole, case-sensitive) to one declared
// value. Each enumeration E has `E ParseReplyEnum(std::string_view, E)`
// found by argument-dependent lookup, giving E{} (none) for any other text.
template <typename T>
  requires std::is_enum_v<T>
[[nodiscard]] bool ReadAs(const base::Value& value, T& out) {
  if (!value.is_string()) {
    return false;
  }
  out = ParseReplyEnum(value.GetString(), T{});
  return out != T{};
}

// A nested record.
template <typename T>
  requires(!std::is_enum_v<T>)
[[nodiscard]] bool ReadAs(const base::Value& value, T& out) {
  return value.is_dict() && T::Populate(value.GetDict(), out);
}

// A list whose every element reads as E (empty is fine); the first bad
// element fails it.
template <typename E>
[[nodiscard]] bool ReadList(const base::Value::List& list, std::vector<E>& out);

template <typename E>
[[nodiscard]] bool ReadAs(const base::Value& value, std::vector<E>& out) {
  return value.is_list() && ReadList(value.GetList(), out);
}

template <typename E>
[[nodiscard]] bool ReadList(const base::Value::List& list, std::vector<E>& out) {
  out.clear();
  out.reserve(list.size());
  for (const base::Value& element : list) {
    E item{};
    if (!ReadAs(element, item)) {
      return false;
    }
    out.push_back(std::move(item));
  }
  return true;
}

// A required member: absent fails.
template <typename T>
[[nodiscard]] bool Required(const base::Value::Dict& dict, std::string_view key, T& out) {
  const base::Value* value = dict.Find(key);
  return value && ReadAs(*value, out);
}

// An optional member: absent leaves it empty.
template <typename T>
[[nodiscard]] bool Optional(const base::Value::Dict& dict,
                            std::string_view key,
                            std::optional<T>& out) {
  out.reset();
  const base::Value* value = dict.Find(key);
  if (!value) {
    return true;
  }
  out.emplace();
  if (!ReadAs(*value, *out)) {
    out.reset();
    return false;
  }
  return true;
}

// The value of `text` among an enumeration's declared texts (value 1
// first), or E{} (none): whole and case-sensitive.
template <typename E, size_t N>
E ParseDeclared(std::string_view text, const std::array<std::string_view, N>& declared) {
  for (size_t i = 0; i < N; ++i) {
    if (declared[i] == text) {
      return static_cast<E>(i + 1);
    }
  }
  return E{};
}

// A record read by `populate` (for records without a Populate of their own).
template <typename T, typename Populate>
std::optional<T> ReadWith(const base::Value::Dict& dict, Populate populate) {
  T record{};
  if (!populate(dict, record)) {
    return std::nullopt;
  }
  return record;
}

// The two FromValue forms of a record type with a Populate.
template <typename T>
std::optional<T> FromDict(const base::Value::Dict& dict) {
  T record{};
  if (!T::Populate(dict, record)) {
    return std::nullopt;
  }
  return record;
}

template <typename T>
std::optional<T> FromAnyValue(const base::Value& value) {
  if (!value.is_dict()) {
    return std::nullopt;
  }
  return FromDict<T>(value.GetDict());
}

}  // namespace talvex_wallet::replies

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_REPLY_READER_H_
