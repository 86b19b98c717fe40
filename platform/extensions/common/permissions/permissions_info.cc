/*
 * Keeps the process's table of API permissions as a flat list searched from the front. The
 * constructor enters the platform's rows through the same RegisterPermissions that later callers
 * use, so one check guards both.
 */
#include "extensions/common/permissions/permissions_info.h"

namespace extensions {

// static
PermissionsInfo* PermissionsInfo::GetInstance() {
  // Created on first use and never deleted, so it stays usable during process exit.
  static PermissionsInfo* const instance = new PermissionsInfo();
  return instance;
}

PermissionsInfo::PermissionsInfo() {
  // The platform's own permissions.
  const APIPermissionInfo platform[] = {
      {1, "identity", kFlagNone},
      {2, "webRequest", kFlagNone},
      {3, "settingsPrivate", kFlagNone},
  };
  RegisterPermissions(platform);
}

size_t PermissionsInfo::RegisterPermissions(std::span<const APIPermissionInfo> rows) {
  size_t appended = 0;
  for (const APIPermissionInfo& row : rows) {
    // The first row wins, also within one call, because accepted rows are already in `rows_`. With
    // the platform's rows present, {3, "other"} is refused for its identifier and {9, "identity"}
    // for its name.
    if (row.name.empty() || GetByName(row.name) || GetById(row.id)) {
      continue;
    }
    rows_.push_back(row);
    ++appended;
  }
  return appended;
}

const APIPermissionInfo* PermissionsInfo::GetByName(std::string_view name) const {
  for (const APIPermissionInfo& row : rows_) {
    if (row.name == name) {
      // Points into `rows_`: a later append may move the rows, so don't hold the pointer across a
      // registration.
      return &row;
    }
  }
  return nullptr;
}

const APIPermissionInfo* PermissionsInfo::GetById(int id) const {
  for (const APIPermissionInfo& row : rows_) {
    if (row.id == id) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace extensions
