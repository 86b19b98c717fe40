// Import of encrypted version-3 key files off the calling sequence: the
// key derivation a file asks for takes seconds, so it runs on the thread
// pool and the key comes back to the caller's sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_INTERNAL_HD_KEY_V3_UTC_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_INTERNAL_HD_KEY_V3_UTC_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/common/secure_byte_vector.h"

namespace talvex_wallet {

// Bounds on the cost a key file may ask for; the files wallets write stay
// within them (pbkdf2 262144 rounds; scrypt N 262144 with r 8, p 1 or r 1,
// p 8). A file beyond them is refused before any derivation starts.
inline constexpr int32_t kMaxV3Pbkdf2Iterations = 262144;
inline constexpr uint64_t kMaxV3ScryptWork = uint64_t{1} << 21;  // N * r * p
inline constexpr uint64_t kMaxV3ScryptMemory = uint64_t{256} << 20;  // 128 N r

using V3KeyFileCallback = base::OnceCallback<void(KeyFileResult)>;

// HDKey::GenerateFromV3UTC on the thread pool; `callback` runs on the
// calling sequence with the key or the reason it was refused.
void ImportV3KeyFile(SecureString password, std::string json,
                     V3KeyFileCallback callback);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_INTERNAL_HD_KEY_V3_UTC_H_
