// Strings in Ethereum contract calls, in the ABI encoding written as hex
// text: a list of texts as a `string[]` argument, and one `string` read
// out of a call's result. Pure functions.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ABI_STRINGS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ABI_STRINGS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvex_wallet {

// "0x", the count word, one offset word per text (counted from the first
// offset word), then each text's length word and its bytes padded with
// zeros to a multiple of 32. None when a text is not valid UTF-8.
std::optional<std::string> EncodeAbiStringArray(const std::vector<std::string>& texts);

// The string whose 64-digit length word starts `offset` characters into
// `input` (its "0x" counted): 66 for a call that returns one string. None
// for a text too short for the length it states or digits that are not
// hex.
std::optional<std::string> DecodeAbiString(size_t offset, std::string_view input);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ABI_STRINGS_H_
