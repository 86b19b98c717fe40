// The API permissions extensions may name in their manifests, each with its
// identifier and flags: the platform's rows first, then the rows the
// embedder appends at start. A permission flagged as implying full URL
// access gives its holder access to every host.
//
// Process-wide; filled on the main thread before extensions load, read
// afterwards.
#ifndef EXTENSIONS_COMMON_PERMISSIONS_PERMISSIONS_INFO_H_
#define EXTENSIONS_COMMON_PERMISSIONS_PERMISSIONS_INFO_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace extensions {

enum APIPermissionFlags : int {
  kFlagNone = 0,
  kFlagImpliesFullURLAccess = 1 << 0,
};

struct APIPermissionInfo {
  int id = 0;
  std::string name;
  int flags = kFlagNone;
};

// The permission naming every host.
inline constexpr char kAllUrlsPermission[] = "<all_urls>";

class PermissionsInfo {
 public:
  static PermissionsInfo* GetInstance();

  PermissionsInfo(const PermissionsInfo&) = delete;
  PermissionsInfo& operator=(const PermissionsInfo&) = delete;

  // Appends rows; a row whose name or identifier is taken is refused.
  // Answers how many were appended.
  size_t RegisterPermissions(std::span<const APIPermissionInfo> rows);
  const APIPermissionInfo* GetByName(std::string_view name) const;
  const APIPermissionInfo* GetById(int id) const;
  const std::vector<APIPermissionInfo>& rows() const { return rows_; }

 private:
  PermissionsInfo();
  std::vector<APIPermissionInfo> rows_;
};

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_PERMISSIONS_PERMISSIONS_INFO_H_
