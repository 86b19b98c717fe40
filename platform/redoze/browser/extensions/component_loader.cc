/*
 * Builds extensions from manifest text and adds them to a profile as component extensions. Add
 * resolves the directory, has CreateExtensionFromManifestText parse the manifest and derive the
 * id, records that id and hands the extension to the profile's extension service. The recorded ids
 * decide what Remove may uninstall.
 */
#include "redoze/browser/extensions/component_loader.h"

#include <optional>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "components/crx_file/id_util.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/extensions/extension_system.h"
#include "redoze/browser/extensions/extension_system_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "ui/base/resource/resource_bundle.h"

namespace extensions {

scoped_refptr<const Extension> CreateExtensionFromManifestText(std::string_view manifest,
                                                               const base::FilePath& path,
                                                               Extension::Location location,
                                                               std::string* error) {
  // Callers may pass a null `error` when they do not need the reason.
  auto fail = [error](const char* reason) -> scoped_refptr<const Extension> {
    if (error) {
      *error = reason;
    }
    return nullptr;
  };
  // Checked before parsing, so an oversized text costs no parse; exactly 1048576 bytes still
  // passes.
  if (manifest.size() > kMaxManifestSize) {
    return fail("Manifest file is too large.");
  }
  std::optional<base::Value> parsed = base::JSONReader::Read(manifest);
  if (!parsed || !parsed->is_dict()) {
    return fail("Failed to parse extension manifest.");
  }
  std::string id;
  if (const std::string* key = parsed->GetDict().FindString("key")) {
    // The id comes from the decoded key bytes, so an extension with a key keeps its id wherever
    // its files lie.
    std::optional<std::vector<uint8_t>> der = base::Base64Decode(*key);
    if (!der || der->empty()) {
      return fail("Invalid value for 'key'.");
    }
    id = crx_file::id_util::GenerateId(
        std::string_view(reinterpret_cast<const char*>(der->data()), der->size()));
  } else {
    // Without a key the id depends on the path, so the same manifest in another directory becomes
    // a different extension.
    id = crx_file::id_util::GenerateId(path.value());
  }
  return Extension::Create(id, location, std::move(*parsed).TakeDict(), error, path);
}

ComponentLoader::ComponentLoader(Profile* profile) : profile_(profile) {}

ComponentLoader::~ComponentLoader() = default;

std::string ComponentLoader::Add(std::string_view manifest, const base::FilePath& root_directory) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Made absolute first because a manifest without a key takes its id from this path. The talk
  // services manifest has none, so its id follows from "hangout_services" below the resources
  // directory.
  const base::FilePath root =
      root_directory.IsAbsolute()
          ? root_directory
          : ui::ResourceBundle::GetResourcesDirectory().Append(root_directory);
  std::string error;
  scoped_refptr<const Extension> extension =
      CreateExtensionFromManifestText(manifest, root, Extension::Location::kComponent, &error);
  ExtensionSystem* system = ExtensionSystemFactory::GetForBrowserContext(profile_);
  ExtensionService* service = system ? system->extension_service() : nullptr;
  if (!extension || !service) {
    LOG(ERROR) << "Component extension in " << root << " not loaded: " << error;
    return std::string();
  }
  // Copied now because the extension is moved away two lines down.
  const ExtensionId id = extension->id();
  ids_.insert(id);
  service->AddComponentExtension(std::move(extension));
  return id;
}

void ComponentLoader::Remove(const ExtensionId& id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An id this loader did not add, or has already removed, is ignored, so extensions from other
  // sources are not uninstalled through here.
  if (!ids_.erase(id)) {
    return;
  }
  if (ExtensionRegistry* registry = ExtensionRegistryFactory::GetForBrowserContext(profile_)) {
    registry->Uninstall(id);
  }
}

void ComponentLoader::AddDefaultComponentExtensions(bool skip_session_components) {
  if (!skip_session_components) {
    // Called virtually, so a subclass can replace or drop this default without overriding the
    // whole list.
    AddHangoutServicesExtension();
  }
}

void ComponentLoader::AddHangoutServicesExtension() {
  // The returned id is not kept; a failure shows only in the log, and loading goes on.
  Add(kHangoutServicesManifest, base::FilePath(kHangoutServicesRootDirectory));
}

}  // namespace extensions
