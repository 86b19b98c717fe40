/*
 * Builds the record of a decision, with two ways to give the embedding origin.
 */
#include "components/permissions/permission_origins_record.h"

namespace permissions {

PermissionOrigins::PermissionOrigins(const GURL& requesting_origin,
                                     const GURL& embedding_origin,
                                     ContentSetting content_setting)
    : requesting_origin_(requesting_origin), content_setting_(content_setting) {
  // Left unset when equal or empty, so the records for (a, a) and (a, empty) compare equal.
  if (!embedding_origin.is_empty() && embedding_origin != requesting_origin) {
    embedding_origin_ = embedding_origin;
  }
}

// Keeps the optional as given. Pass nullopt when both origins are the same, or the record will not
// equal one made by the constructor above.
PermissionOrigins::PermissionOrigins(const GURL& requesting_origin,
                                     std::optional<GURL> embedding_origin,
                                     ContentSetting content_setting)
    : requesting_origin_(requesting_origin),
      embedding_origin_(std::move(embedding_origin)),
      content_setting_(content_setting) {}

PermissionOrigins::PermissionOrigins(const PermissionOrigins&) = default;
PermissionOrigins& PermissionOrigins::operator=(const PermissionOrigins&) = default;
PermissionOrigins::~PermissionOrigins() = default;

}  // namespace permissions
