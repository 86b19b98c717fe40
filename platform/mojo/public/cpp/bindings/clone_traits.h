// Deep copies and value comparison of generated field types: records and
// unions compare and clone through their own Equals/Clone, containers element
// by element, types with a Clone() member (values) through it.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_CLONE_TRAITS_H_
#define MOJO_PUBLIC_CPP_BINDINGS_CLONE_TRAITS_H_

#include <map>
#include <optional>
#include <type_traits>
#include <vector>

namespace mojo {
namespace internal {

// Chooses at compile time how a value is copied or compared. The two detection structs ask whether
// a const T has its own Clone() or Equals(), and the general overloads call that member or fall
// back to copy construction and ==. The vector, optional and map overloads unwrap one layer and
// call Clone or Equals again on what is inside, so a map of vectors of records is handled down to
// the records.
template <typename T, typename = void>
struct HasCloneMethod : std::false_type {};
template <typename T>
struct HasCloneMethod<T, std::void_t<decltype(std::declval<const T&>().Clone())>>
    : std::true_type {};

template <typename T, typename = void>
struct HasEqualsMethod : std::false_type {};
template <typename T>
struct HasEqualsMethod<
    T, std::void_t<decltype(std::declval<const T&>().Equals(std::declval<const T&>()))>>
    : std::true_type {};

}  // namespace internal

// Every overload is declared first so that nested containers find each other.
template <typename T>
T Clone(const T& value);
template <typename T>
std::vector<T> Clone(const std::vector<T>& values);
template <typename T>
std::optional<T> Clone(const std::optional<T>& value);
template <typename K, typename V>
std::map<K, V> Clone(const std::map<K, V>& values);
template <typename T>
bool Equals(const T& a, const T& b);
template <typename T>
bool Equals(const std::vector<T>& a, const std::vector<T>& b);
template <typename T>
bool Equals(const std::optional<T>& a, const std::optional<T>& b);
template <typename K, typename V>
bool Equals(const std::map<K, V>& a, const std::map<K, V>& b);

template <typename T>
std::vector<T> Clone(const std::vector<T>& values) {
  std::vector<T> out;
  out.reserve(values.size());
  for (const auto& v : values)
    out.push_back(Clone(v));
  return out;
}

// A direct call with std::vector<bool> prefers this non-template overload, so the packed bits are
// copied whole and not through the element loop.
inline std::vector<bool> Clone(const std::vector<bool>& values) { return values; }

template <typename T>
std::optional<T> Clone(const std::optional<T>& value) {
  if (!value)
    return std::nullopt;
  return Clone(*value);
}

// Keys are copied by their copy constructor and only the mapped values go through Clone.
template <typename K, typename V>
std::map<K, V> Clone(const std::map<K, V>& values) {
  std::map<K, V> out;
  for (const auto& [k, v] : values)
    out.emplace(k, Clone(v));
  return out;
}

template <typename T>
T Clone(const T& value) {
  // The branch not taken is discarded for a given T, so a move-only type with Clone() still
  // compiles, as does a plain int without one.
  if constexpr (internal::HasCloneMethod<T>::value)
    return value.Clone();
  else
    return value;
}

template <typename T>
bool Equals(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size())
    return false;
  // The size check above keeps b[i] in range.
  for (size_t i = 0; i < a.size(); ++i) {
    if (!Equals(a[i], b[i]))
      return false;
  }
  return true;
}

inline bool Equals(const std::vector<bool>& a, const std::vector<bool>& b) { return a == b; }

template <typename T>
bool Equals(const std::optional<T>& a, const std::optional<T>& b) {
  // Two empty optionals are equal, one empty and one filled are not. Past this point both can be
  // dereferenced.
  if (!a || !b)
    return !a && !b;
  return Equals(*a, *b);
}

template <typename K, typename V>
bool Equals(const std::map<K, V>& a, const std::map<K, V>& b) {
  if (a.size() != b.size())
    return false;
  // Maps iterate in key order, so equal maps line up pair by pair. Equal sizes let j advance
  // without an end check of its own.
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (!(i->first == j->first) || !Equals(i->second, j->second))
      return false;
  }
  return true;
}

template <typename T>
bool Equals(const T& a, const T& b) {
  if constexpr (internal::HasEqualsMethod<T>::value)
    return a.Equals(b);
  else
    return a == b;
}

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_CLONE_TRAITS_H_
