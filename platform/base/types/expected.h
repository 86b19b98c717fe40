// base::expected<T, E>: either a value of T or an error of E, for results
// that carry a reason when they fail.
//
//   base::expected<int, std::string> Parse(std::string_view text);
//   auto result = Parse("12");
//   if (!result.has_value()) LOG(ERROR) << result.error();
//   return base::unexpected("bad input");   // makes the error side
#ifndef BASE_TYPES_EXPECTED_H_
#define BASE_TYPES_EXPECTED_H_

#include <type_traits>
#include <utility>
#include <optional>
#include <variant>

#include "base/logging.h"

namespace base {

// Wraps an error so that it converts to the error side of an expected.
template <typename E>
class unexpected {
 public:
  template <typename Err = E>
  explicit unexpected(Err&& error) : error_(std::forward<Err>(error)) {}

  const E& error() const& { return error_; }
  E& error() & { return error_; }
  E&& error() && { return std::move(error_); }

 private:
  E error_;
};

template <typename E>
unexpected(E) -> unexpected<E>;
unexpected(const char*) -> unexpected<const char*>;

// The value side for expected<void, E>, and a tag to build a value in place.
struct ok_t {};
inline constexpr ok_t ok() { return {}; }

template <typename T, typename E>
class [[nodiscard]] expected {
 public:
  using value_type = T;
  using error_type = E;

  template <typename U = T,
            typename = std::enable_if_t<std::is_default_constructible_v<U>>>
  expected() : data_(std::in_place_index<0>) {}

  template <typename U = T,
            typename = std::enable_if_t<
                std::is_constructible_v<T, U&&> &&
                !std::is_same_v<std::remove_cvref_t<U>, expected> &&
                !std::is_same_v<std::remove_cvref_t<U>, std::in_place_t>>>
  expected(U&& value)  // NOLINT: implicit like a plain return value
      : data_(std::in_place_index<0>, std::forward<U>(value)) {}

  template <typename G>
  expected(const unexpected<G>& error)  // NOLINT
      : data_(std::in_place_index<1>, error.error()) {}
  template <typename G>
  expected(unexpected<G>&& error)  // NOLINT
      : data_(std::in_place_index<1>, std::move(error).error()) {}

  template <typename... Args>
  explicit expected(std::in_place_t, Args&&... args)
      : data_(std::in_place_index<0>, std::forward<Args>(args)...) {}

  expected(expected&&) = default;
  expected& operator=(expected&&) = default;
  expected(const expected&) = default;
  expected& operator=(const expected&) = default;

  bool has_value() const { return data_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  const T& value() const& {
    CHECK(has_value());
    return std::get<0>(data_);
  }
  T& value() & {
    CHECK(has_value());
    return std::get<0>(data_);
  }
  T&& value() && {
    CHECK(has_value());
    return std::move(std::get<0>(data_));
  }
  const E& error() const& {
    CHECK(!has_value());
    return std::get<1>(data_);
  }
  E& error() & {
    CHECK(!has_value());
    return std::get<1>(data_);
  }
  E&& error() && {
    CHECK(!has_value());
    return std::move(std::get<1>(data_));
  }

  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }

  template <typename U>
  T value_or(U&& fallback) const& {
    return has_value() ? value() : static_cast<T>(std::forward<U>(fallback));
  }
  template <typename U>
  T value_or(U&& fallback) && {
    return has_value() ? std::move(*this).value()
                       : static_cast<T>(std::forward<U>(fallback));
  }

 private:
  std::variant<T, E> data_;
};

// expected<void, E>: success carries nothing.
template <typename E>
class [[nodiscard]] expected<void, E> {
 public:
  using value_type = void;
  using error_type = E;

  expected() = default;
  expected(ok_t) {}  // NOLINT
  template <typename G>
  expected(const unexpected<G>& error)  // NOLINT
      : error_(std::in_place, error.error()) {}
  template <typename G>
  expected(unexpected<G>&& error)  // NOLINT
      : error_(std::in_place, std::move(error).error()) {}

  bool has_value() const { return !error_.has_value(); }
  explicit operator bool() const { return has_value(); }
  void value() const { CHECK(has_value()); }
  const E& error() const& {
    CHECK(!has_value());
    return *error_;
  }
  E&& error() && {
    CHECK(!has_value());
    return std::move(*error_);
  }

 private:
  std::optional<E> error_;
};

}  // namespace base

#endif  // BASE_TYPES_EXPECTED_H_
