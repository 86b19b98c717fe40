#include "components/permissions/permission_origins.h"

#include "url/gurl.h"
#include "url/origin.h"

namespace permissions {

bool GetConcatOriginFromWalletAddresses(const url::Origin& origin,
                                        const std::vector<std::string>& addresses,
                                        url::Origin* new_origin) {
  // 1. Nothing to name.
  if (origin.opaque() || addresses.empty()) return false;
  // 2. "{addr=A&addr=B}".
  std::string suffix = "{";
  for (size_t i = 0; i < addresses.size(); ++i) {
    if (i) suffix += "&";
    suffix += "addr=" + addresses[i];
  }
  suffix += "}";
  // 3.
  return MakeOriginWithHostSuffix(origin, suffix, new_origin);
}

bool MakeOriginWithHostSuffix(const url::Origin& origin, std::string_view suffix,
                              url::Origin* new_origin) {
  // 1.
  if (origin.opaque() || !new_origin || suffix.empty()) return false;
  // 2.-3. The origin's URL with the longer host.
  const std::string new_host = origin.host() + std::string(suffix);
  GURL::Replacements replacements;
  replacements.SetHostStr(new_host);
  *new_origin = url::Origin::Create(origin.GetURL().ReplaceComponents(replacements));
  // 4.
  return !new_origin->host().empty();
}

}  // namespace permissions
