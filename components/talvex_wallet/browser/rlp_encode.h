// Recursive Length Prefix encoding of a value tree (byte strings, texts,
// integers and lists), as Ethereum transactions are encoded. Pure; any
// thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_RLP_ENCODE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_RLP_ENCODE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/common/uint256.h"

namespace talvex_wallet {

// Blobs and texts are byte strings; an integer is sign-extended to 256 bits
// and encoded as its minimal big-endian bytes; lists nest. Other kinds (none,
// booleans, doubles, dictionaries) encode as nothing.
std::vector<uint8_t> RlpEncode(const base::Value& value);

// Big-endian bytes without leading zeros; no bytes for zero.
std::vector<uint8_t> Uint256ToRlpBytes(const Uint256& value);

// The prefix of a payload of `length` bytes; `offset` is 0x80 for strings,
// 0xc0 for lists.
std::vector<uint8_t> RlpLengthPrefix(size_t length, uint8_t offset);

// Big-endian bytes of a length without leading zeros; none for zero.
std::vector<uint8_t> BigEndianMinimalBytes(size_t length);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_RLP_ENCODE_H_
