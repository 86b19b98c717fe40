#include "browser/extensions/talvex_built_in_extensions.h"

#include <utility>
#include <vector>

#include "base/apple/bundle_locations.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "redoze/browser/extensions/extension_installer.h"
#include "redoze/browser/extensions/extension_prefs.h"
#include "redoze/browser/extensions/extension_prefs_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko_extensions {

std::map<std::string, std::string>& BuiltInExtensionTable() {
  static auto* const table = new std::map<std::string, std::string>{
      {kSponsorBlockExtensionId, kSponsorBlockCrxFileName}};
  return *table;
}

bool IsProductExtensionId(const std::string& id) {
  return BuiltInExtensionTable().contains(id);
}

base::FilePath GetBuiltInExtensionsDirectory() {
  return base::apple::FrameworkBundlePath().Append("Extensions");
}

bool BuiltInExtensionPolicyProvider::MustRemainInstalled(const std::string& extension_id) const {
  return IsProductExtensionId(extension_id);
}

BuiltInExtensionInstaller::BuiltInExtensionInstaller(Profile* profile)
    : profile_(profile), directory_(GetBuiltInExtensionsDirectory()) {
  // Component extensions are never recorded as installed.
  if (extensions::ExtensionPrefs* prefs =
          extensions::ExtensionPrefsFactory::GetForBrowserContext(profile_)) {
    for (std::string& id : prefs->GetExtensionIdsWithPref(extensions::kInstalledPathPref)) {
      installed_ids_.insert(std::move(id));
    }
  }
}

BuiltInExtensionInstaller::~BuiltInExtensionInstaller() = default;

void BuiltInExtensionInstaller::InstallBuiltInExtension(const std::string& id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (installed_ids_.contains(id)) {
    return;
  }
  // A look-up only: an identifier not in the table must not join it (it
  // would then count as one of the product's own).
  const auto entry = BuiltInExtensionTable().find(id);
  if (entry == BuiltInExtensionTable().end() || entry->second.empty()) {
    return;  // No package ships for it.
  }
  // Silent, keyed to `id`, marked as installed by the product, and refused
  // when it needs what this browser cannot offer.
  extensions::CrxInstallOptions options;
  options.expected_id = id;
  options.location = extensions::Extension::Location::kInternal;
  options.creation_flags =
      extensions::kCreationFlagRequireKey | extensions::kCreationFlagWasInstalledByDefault;
  options.fail_on_unsupported_requirements = true;
  extensions::InstallCrxFile(
      profile_, directory_.Append(entry->second), options,
      base::BindOnce(
          [](std::string id, scoped_refptr<const extensions::Extension> extension,
             const std::string& error) {
            if (!extension) {
              LOG(WARNING) << "Built-in extension " << id << " not installed: " << error;
            }
          },
          id));
}

}  // namespace zelko_extensions
