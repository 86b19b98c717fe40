/*
 * Builds an extension object from an id and a parsed manifest, and answers permission questions
 * about it. Create is the checked way in: it validates the id, name and permission list before
 * anything is constructed. The permission set it collects is what both access queries read
 * afterwards.
 */
#include "extensions/common/extension.h"

#include <openssl/sha.h>

#include <utility>

#include "base/strings/string_number_conversions.h"
#include "extensions/common/permissions/permissions_info.h"

namespace extensions {

// static
bool Extension::IdIsValid(std::string_view id) {
  if (id.size() != 32) {
    return false;
  }
  for (char c : id) {
    // Sixteen letters are allowed, a to p; a capital, a digit or 'q' makes the id invalid.
    if (c < 'a' || c > 'p') {
      return false;
    }
  }
  return true;
}

// static
std::string Extension::HashedIdInHex(std::string_view id) {
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(id.data()), id.size(), digest);
  // The 20-byte digest becomes 40 hex characters.
  return base::HexEncode(digest, sizeof(digest));
}

// static
scoped_refptr<const Extension> Extension::Create(std::string_view id, Location location,
                                                 base::Value::Dict manifest,
                                                 std::string* error,
                                                 const base::FilePath& path) {
  // The caller may pass a null error pointer; the reason is then dropped. On success the error
  // string is left untouched.
  auto fail = [error](const char* reason) {
    if (error) {
      *error = reason;
    }
    return nullptr;
  };
  if (!IdIsValid(id)) {
    return fail("Invalid extension id");
  }
  const std::string* name = manifest.FindString("name");
  if (!name) {
    return fail("Manifest has no name");
  }
  std::set<std::string, std::less<>> permissions;
  // A manifest without this key gives an empty set, while one bad item rejects the whole manifest.
  // Repeated strings collapse into one, and names are not checked against the permission table
  // here.
  if (const base::Value* list = manifest.Find("permissions")) {
    if (!list->is_list()) {
      return fail("Manifest permissions are not a list");
    }
    for (const base::Value& item : list->GetList()) {
      if (!item.is_string()) {
        return fail("A manifest permission is not a string");
      }
      permissions.insert(item.GetString());
    }
  }
  // The name pointer refers into the manifest, which is moved in the next statement, so the string
  // is copied first.
  std::string extension_name = *name;
  return base::WrapRefCounted(new Extension(std::string(id), location, std::move(extension_name),
                                            std::move(manifest), std::move(permissions), path));
}

// The hash reads the member id_, since the parameter has already been moved from; id_ must
// therefore stay declared before hashed_id_.
Extension::Extension(std::string id, Location location, std::string name,
                     base::Value::Dict manifest, std::set<std::string, std::less<>> permissions,
                     base::FilePath path)
    : id_(std::move(id)),
      hashed_id_(HashedIdInHex(id_)),
      location_(location),
      name_(std::move(name)),
      manifest_(std::move(manifest)),
      permissions_(std::move(permissions)),
      path_(std::move(path)) {}

Extension::~Extension() = default;

bool Extension::HasAPIPermission(std::string_view permission) const {
  return permissions_.contains(permission);
}

bool Extension::HasAccessToAllHosts() const {
  if (permissions_.contains(kAllUrlsPermission)) {
    return true;
  }
  const PermissionsInfo* table = PermissionsInfo::GetInstance();
  for (const std::string& permission : permissions_) {
    const APIPermissionInfo* row = table->GetByName(permission);
    // A permission string with no row in the table is passed over and grants nothing here.
    if (row && (row->flags & kFlagImpliesFullURLAccess)) {
      return true;
    }
  }
  return false;
}

}  // namespace extensions
