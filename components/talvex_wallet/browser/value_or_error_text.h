// The result form of the wallet's chain services: a value, or the error
// text (a localized wallet message) to show for it.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_VALUE_OR_ERROR_TEXT_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_VALUE_OR_ERROR_TEXT_H_

#include <string>

#include "base/types/expected.h"

namespace talvex_wallet {

template <typename T>
using ValueOrErrorText = base::expected<T, std::string>;

inline base::unexpected<std::string> ErrorText(std::string text) {
  return base::unexpected<std::string>(std::move(text));
}

// The error text of a failed result; null on success.
template <typename T>
const std::string* ErrorOf(const ValueOrErrorText<T>& result) {
  return result.has_value() ? nullptr : &result.error();
}

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_VALUE_OR_ERROR_TEXT_H_
