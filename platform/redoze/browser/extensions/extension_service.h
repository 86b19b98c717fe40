// A profile's extension service: it adds the profile's component extensions
// (and is where the embedder changes how). The embedder may make its own
// subclass (SetFactory). Owned by the profile's extension system.
//
// UI thread.
#ifndef REDOZE_BROWSER_EXTENSIONS_EXTENSION_SERVICE_H_
#define REDOZE_BROWSER_EXTENSIONS_EXTENSION_SERVICE_H_

#include <memory>
#include <string>

#include "base/memory/scoped_refptr.h"
#include "extensions/common/extension.h"

class Profile;

namespace extensions {

class ExtensionService {
 public:
  using Factory = std::unique_ptr<ExtensionService> (*)(Profile* profile);
  // The embedder's class from now on (null: the platform's).
  static void SetFactory(Factory factory);
  static std::unique_ptr<ExtensionService> Create(Profile* profile);

  explicit ExtensionService(Profile* profile);
  ExtensionService(const ExtensionService&) = delete;
  ExtensionService& operator=(const ExtensionService&) = delete;
  virtual ~ExtensionService();

  // Installs and loads the component extension `extension`.
  virtual void AddComponentExtension(scoped_refptr<const Extension> extension);

  // Enables the installed extension `id` and records it so; false when the
  // profile holds no such extension.
  bool EnableExtension(const std::string& id);
  // Removes the installed extension `id` from the registry and the
  // preferences (its files stay until the next clean-up); false, with the
  // reason in `error` when given, when it is not installed or must stay.
  // `reason` says why, for the observers' records.
  bool UninstallExtension(const std::string& id, int reason, std::u16string* error);

 protected:
  Profile* profile() const { return profile_; }

 private:
  Profile* const profile_;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_EXTENSION_SERVICE_H_
