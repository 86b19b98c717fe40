/*
 * Create makes the ref-counted configuration and hands it out as the base type, so the updater
 * reaches the overrides below only through the platform's virtual methods.
 */
#include "browser/extensions/updater/zelko_update_client_config.h"

#include <utility>

namespace zelko_extensions {

// static
scoped_refptr<extensions::ExtensionUpdateClientConfig> ZelkoUpdateClientConfig::Create(
    content::BrowserContext* context, std::optional<GURL> update_url_override) {
  return base::MakeRefCounted<ZelkoUpdateClientConfig>(context, std::move(update_url_override));
}

ZelkoUpdateClientConfig::~ZelkoUpdateClientConfig() = default;

std::string ZelkoUpdateClientConfig::GetChannel() const {
  return "stable";
}

bool ZelkoUpdateClientConfig::ShouldSendCookies(const GURL& url) const {
  // The URL plays no part, so no host is an exception.
  return false;
}

}  // namespace zelko_extensions
