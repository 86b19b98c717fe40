// The product's built-in extensions: extensions it ships as packages in
// the framework bundle's "Extensions" directory and installs, without
// asking, into every profile that has not got them (the sponsor-segment
// skipping extension). They must remain installed.
//
// The table is process-wide, filled at start; the installer and the policy
// provider live on the UI thread.
#ifndef BROWSER_EXTENSIONS_TALVEX_BUILT_IN_EXTENSIONS_H_
#define BROWSER_EXTENSIONS_TALVEX_BUILT_IN_EXTENSIONS_H_

#include <map>
#include <set>
#include <string>

#include "base/files/file_path.h"
#include "base/sequence_checker.h"
#include "redoze/browser/extensions/extension_registry.h"

class Profile;

namespace zelko_extensions {

// The sponsor-segment skipping extension (its key gives this identifier).
inline constexpr char kSponsorBlockExtensionId[] = "ohpaigelnbeejaflhlflicelchehglbm";
inline constexpr char kSponsorBlockCrxFileName[] = "sponsor_block.crx";

// Identifier to package file name.
std::map<std::string, std::string>& BuiltInExtensionTable();
// Whether `id` is one of the product's own extensions.
bool IsProductExtensionId(const std::string& id);
// The framework bundle's "Extensions" directory.
base::FilePath GetBuiltInExtensionsDirectory();

class BuiltInExtensionPolicyProvider : public extensions::ManagementPolicyProvider {
 public:
  bool MustRemainInstalled(const std::string& extension_id) const override;
};

class BuiltInExtensionInstaller {
 public:
  // Takes the profile's installed extensions from its extension
  // preferences, once.
  explicit BuiltInExtensionInstaller(Profile* profile);
  BuiltInExtensionInstaller(const BuiltInExtensionInstaller&) = delete;
  BuiltInExtensionInstaller& operator=(const BuiltInExtensionInstaller&) = delete;
  ~BuiltInExtensionInstaller();

  // Installs `id` from its package unless the profile has it; the
  // package's key must give `id`. Finishes later; a failure is logged and
  // the next start tries again.
  void InstallBuiltInExtension(const std::string& id);

 private:
  Profile* const profile_;
  const base::FilePath directory_;
  std::set<std::string> installed_ids_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace zelko_extensions

#endif  // BROWSER_EXTENSIONS_TALVEX_BUILT_IN_EXTENSIONS_H_
