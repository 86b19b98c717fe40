// One installed extension as the extension system sees it: its identifier
// (32 letters of a to p), where it came from, the directory its files are
// in, its manifest and the API permissions the manifest names.
//
// Immutable and reference-counted; any sequence.
#ifndef EXTENSIONS_COMMON_EXTENSION_H_
#define EXTENSIONS_COMMON_EXTENSION_H_

#include <set>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/memory/ref_counted.h"
#include "base/values.h"

namespace extensions {

using ExtensionId = std::string;

class Extension : public base::RefCountedThreadSafe<Extension> {
 public:
  enum class Location { kInternal, kComponent, kExternalComponent, kExternalPref, kUnpacked };
  enum class Type { kExtension, kHostedApp, kTheme };

  // None (with the reason in `error`) when `id` is not an identifier or
  // the manifest has no "name" text, or its "permissions" is not a list of
  // texts.
  static scoped_refptr<const Extension> Create(std::string_view id, Location location,
                                               base::Value::Dict manifest, std::string* error,
                                               const base::FilePath& path = base::FilePath());

  // Whether `id` has the form of an identifier.
  static bool IdIsValid(std::string_view id);
  // The upper-case hexadecimal SHA-1 of `id`: how allow-lists name it.
  static std::string HashedIdInHex(std::string_view id);

  const ExtensionId& id() const { return id_; }
  const std::string& hashed_id() const { return hashed_id_; }
  const std::string& name() const { return name_; }
  Location location() const { return location_; }
  Type type() const { return Type::kExtension; }
  bool is_component() const {
    return location_ == Location::kComponent || location_ == Location::kExternalComponent;
  }
  const base::Value::Dict& manifest() const { return manifest_; }
  // Empty for an extension that has no files of its own.
  const base::FilePath& path() const { return path_; }
  bool HasAPIPermission(std::string_view permission) const;
  // Whether it may reach every host: it names "<all_urls>", or a permission
  // the permission table flags as implying full URL access.
  bool HasAccessToAllHosts() const;

 private:
  friend class base::RefCountedThreadSafe<Extension>;
  Extension(std::string id, Location location, std::string name, base::Value::Dict manifest,
            std::set<std::string, std::less<>> permissions, base::FilePath path);
  ~Extension();

  const ExtensionId id_;
  const std::string hashed_id_;
  const Location location_;
  const std::string name_;
  const base::Value::Dict manifest_;
  const std::set<std::string, std::less<>> permissions_;
  const base::FilePath path_;
};

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_EXTENSION_H_
