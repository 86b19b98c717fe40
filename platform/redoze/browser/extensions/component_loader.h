// The component extensions of a profile: extensions that are part of the
// browser, whose manifests come with it. Each is installed and loaded into
// the profile's registry with the component location. The platform's own
// defaults are the talk services extension; an embedder's subclass adds its
// own and may change which defaults load.
//
// Owned by the profile's extension loading; UI thread.
#ifndef REDOZE_BROWSER_EXTENSIONS_COMPONENT_LOADER_H_
#define REDOZE_BROWSER_EXTENSIONS_COMPONENT_LOADER_H_

#include <set>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "base/sequence_checker.h"
#include "extensions/common/extension.h"

class Profile;

namespace extensions {

// The platform's talk services extension.
inline constexpr char kHangoutServicesManifest[] =
    R"({"name": "Talk Services", "version": "1.0.0", "manifest_version": 2,)"
    R"( "description": "Media services for internal calling pages."})";
inline constexpr char kHangoutServicesRootDirectory[] = "hangout_services";

// A manifest larger than this is not read.
inline constexpr size_t kMaxManifestSize = 1 << 20;

// An extension of `location` from the text of its manifest, with its files
// in `path`: its identifier is its "key"'s (the public key, base64 DER),
// else the path's. Null (with the reason in `error`) when the text is too
// long, no JSON dictionary, its key is no base64 text, or it is no
// extension manifest.
scoped_refptr<const Extension> CreateExtensionFromManifestText(std::string_view manifest,
                                                               const base::FilePath& path,
                                                               Extension::Location location,
                                                               std::string* error);

class ComponentLoader {
 public:
  explicit ComponentLoader(Profile* profile);
  ComponentLoader(const ComponentLoader&) = delete;
  ComponentLoader& operator=(const ComponentLoader&) = delete;
  virtual ~ComponentLoader();

  // Installs and loads the component extension of `manifest`; a relative
  // `root_directory` lies in the browser's resources directory. Answers its
  // identifier, empty when the manifest is not one.
  std::string Add(std::string_view manifest, const base::FilePath& root_directory);
  // Unloads and uninstalls a component extension this loader added.
  void Remove(const ExtensionId& id);
  bool Exists(const ExtensionId& id) const { return ids_.contains(id); }

  // The platform's default component extensions. `skip_session_components`
  // leaves out those that serve a user session (the talk services).
  virtual void AddDefaultComponentExtensions(bool skip_session_components);

 protected:
  // The talk services extension.
  virtual void AddHangoutServicesExtension();

  Profile* profile() const { return profile_; }

 private:
  Profile* const profile_;
  std::set<ExtensionId> ids_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_COMPONENT_LOADER_H_
