// One recorded permission decision that is to be undone later: the origin
// that asked, the top-level origin it asked under (when it differs), and the
// decision taken (allow or block).
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_ORIGINS_RECORD_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_ORIGINS_RECORD_H_

#include <optional>

#include "components/durezevi_content_settings/core/common/content_settings.h"
#include "url/gurl.h"

namespace permissions {

class PermissionOrigins {
 public:
  // An embedding origin equal to the requesting one (or empty) is not kept.
  PermissionOrigins(const GURL& requesting_origin, const GURL& embedding_origin,
                    ContentSetting content_setting);
  PermissionOrigins(const GURL& requesting_origin, std::optional<GURL> embedding_origin,
                    ContentSetting content_setting);
  PermissionOrigins(const PermissionOrigins&);
  PermissionOrigins& operator=(const PermissionOrigins&);
  ~PermissionOrigins();

  const GURL& requesting_origin() const { return requesting_origin_; }
  const std::optional<GURL>& embedding_origin() const { return embedding_origin_; }
  // The embedding origin, or the requesting one standing in for it.
  const GURL& embedding_or_requesting_origin() const {
    return embedding_origin_ ? *embedding_origin_ : requesting_origin_;
  }
  ContentSetting content_setting() const { return content_setting_; }

  friend bool operator==(const PermissionOrigins&, const PermissionOrigins&) = default;

 private:
  GURL requesting_origin_;
  std::optional<GURL> embedding_origin_;
  ContentSetting content_setting_;
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_ORIGINS_RECORD_H_
