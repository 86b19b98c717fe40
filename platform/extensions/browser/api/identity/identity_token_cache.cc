/*
 * Holds tokens in a map with an absolute expiry time worked out when they are stored. No timer
 * runs: an expired entry stays until GetToken() meets it, it is overwritten or it is erased.
 */
#include "extensions/browser/api/identity/identity_token_cache.h"

#include <utility>

namespace extensions {

IdentityTokenCache::IdentityTokenCache() = default;
IdentityTokenCache::~IdentityTokenCache() = default;

void IdentityTokenCache::SetToken(const ExtensionTokenKey& key, std::string access_token,
                                  std::set<std::string> granted_scopes,
                                  base::TimeDelta lifetime) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  tokens_[key] = Token{std::move(access_token), std::move(granted_scopes),
                       base::Time::Now() + lifetime};
}

std::optional<IdentityTokenCache::Token> IdentityTokenCache::GetToken(
    const ExtensionTokenKey& key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = tokens_.find(key);
  if (it == tokens_.end()) {
    return std::nullopt;
  }
  // The bound is inclusive, so a token stored with a zero lifetime is expired even if the clock
  // has not moved since.
  if (it->second.expiration <= base::Time::Now()) {
    tokens_.erase(it);
    return std::nullopt;
  }
  return it->second;
}

// Leaves expired entries in place. The pointer is good until the entry is erased; a SetToken() for
// the same key changes what it points to.
const IdentityTokenCache::Token* IdentityTokenCache::PeekToken(
    const ExtensionTokenKey& key) const {
  auto it = tokens_.find(key);
  return it == tokens_.end() ? nullptr : &it->second;
}

void IdentityTokenCache::EraseToken(const ExtensionTokenKey& key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  tokens_.erase(key);
}

void IdentityTokenCache::EraseAllTokensForExtension(const ExtensionId& extension_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Walks the whole map, since one extension may have entries for several accounts and scope sets.
  std::erase_if(tokens_, [&](const auto& entry) { return entry.first.extension_id == extension_id; });
}

}  // namespace extensions
