// The cookie database of a network context that keeps its cookies on disk:
// one JSON file of the persistent cookies (session and partitioned cookies
// are never written), each kept as the URL and Set-Cookie line that make it
// again, with its creation and expiry times. The file is written in the
// clear: a context asks for it only when it does not want its cookies
// encrypted.
//
// Reading refuses a file above kMaxFileBytes or one that does not parse
// (nothing is read; the next write replaces it); an entry that does not make
// a valid cookie, or has expired, is left out.
//
// Both functions block.
#ifndef SERVICES_NETWORK_COOKIE_DATABASE_FILE_H_
#define SERVICES_NETWORK_COOKIE_DATABASE_FILE_H_

#include <cstddef>
#include <vector>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "net/cookies/canonical_cookie.h"

namespace network {

inline constexpr size_t kMaxCookieDatabaseFileBytes = 4 * 1024 * 1024;

// The live cookies stored in `path` (none when it is missing or refused).
std::vector<net::CanonicalCookie> ReadCookieDatabaseFile(const base::FilePath& path,
                                                         base::Time now);

// Replaces `path` with `cookies`' persistent ones, atomically; false when
// the file could not be written (the old one stays).
[[nodiscard]] bool WriteCookieDatabaseFile(const base::FilePath& path,
                                           const std::vector<net::CanonicalCookie>& cookies,
                                           base::Time now);

}  // namespace network

#endif  // SERVICES_NETWORK_COOKIE_DATABASE_FILE_H_
