// Strict readers of contract return data in the ABI's tuple layout. Each
// reads one value of a known type at one element index of the top-level
// tuple, and refuses anything that is not a well-formed encoding: every
// length, count and offset must fit in 64 bits and point inside the data,
// every padding byte must be zero, sizes must be whole words.
//
// The readers never read outside the data and never log; pure functions,
// any thread. Return data is the answer of a chain node: outside input.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_ABI_DECODER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_ABI_DECODER_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/values.h"

namespace talvex_wallet {

// A span that starts with a length word, then the bytes and their zero
// padding (words after the padding are allowed).
std::optional<std::vector<uint8_t>> ExtractDynamicBytes(std::span<const uint8_t> data);
// A `bytes` element.
std::optional<std::vector<uint8_t>> ExtractBytesFromTuple(std::span<const uint8_t> data,
                                                          size_t index);
// A `string[]` element; the texts byte for byte.
std::optional<std::vector<std::string>> ExtractStringArrayFromTuple(
    std::span<const uint8_t> data, size_t index);
// A `(bool,bytes)[]` element; any non-zero flag word reads as true.
std::optional<std::vector<std::pair<bool, std::vector<uint8_t>>>>
ExtractBoolBytesArrayFromTuple(std::span<const uint8_t> data, size_t index);
// A bytesN element, 1 <= `width` <= 32; the bytes past the width must be
// zero.
std::optional<std::vector<uint8_t>> ExtractFixedBytesFromTuple(std::span<const uint8_t> data,
                                                               size_t width, size_t index);

// The per-call results of a batched call, `(bool,bytes)[]` in 0x-hex: the
// bytes of a call that succeeded as 0x-hex ("0x0" for none), nothing for
// one that failed.
std::optional<std::vector<std::optional<std::string>>> DecodeCallResultList(
    std::string_view hex);

// The record values of a "getMany(string[],uint256)" answer.
std::optional<std::vector<std::string>> ParseUnstoppableDomainsProxyReaderGetMany(
    const base::Value& response);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_ABI_DECODER_H_
