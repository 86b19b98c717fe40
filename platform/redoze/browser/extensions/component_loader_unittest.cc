// Extensions made from manifest texts, and component extensions loaded
// into a real profile's registry.
#include "redoze/browser/extensions/component_loader.h"

#include <string>

#include "base/base64.h"
#include "base/test/task_environment.h"
#include "components/crx_file/id_util.h"
#include "gtest/gtest.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace extensions {
namespace {

// Checks how an extension gets its identifier from a manifest text, and how component extensions
// enter and leave a profile's registry. The first test hands texts straight to
// CreateExtensionFromManifestText and needs no profile. The second drives a ComponentLoader over a
// testing profile and reads the outcome from that profile's ExtensionRegistry, so loader and
// registry must agree after each step. Its steps build on one another: the identifier read back
// after loading is the one later removed.
TEST(ManifestTextTest, TheIdentifierComesFromTheKeyElseFromThePath) {
  const std::string der = "not really a key, but bytes";
  const std::string key = base::Base64Encode(der);
  const base::FilePath path("/opt/browser/resources/x");
  scoped_refptr<const Extension> keyed = CreateExtensionFromManifestText(
      R"({"name": "k", "key": ")" + key + R"("})", path, Extension::Location::kComponent,
      nullptr);
  ASSERT_TRUE(keyed);
  EXPECT_EQ(crx_file::id_util::GenerateId(der), keyed->id());
  EXPECT_EQ(path, keyed->path());
  scoped_refptr<const Extension> unkeyed = CreateExtensionFromManifestText(
      R"({"name": "p"})", path, Extension::Location::kUnpacked, nullptr);
  ASSERT_TRUE(unkeyed);
  EXPECT_EQ(crx_file::id_util::GenerateId(path.value()), unkeyed->id());
  EXPECT_EQ(Extension::Location::kUnpacked, unkeyed->location());

  // "[1]" is valid JSON but not a dictionary, so it shares the parse error. In the last row the
  // padding alone is kMaxManifestSize characters, so the text around it takes the whole over the
  // limit whatever that constant is.
  const struct {
    std::string manifest;
    const char* error;
  } bad[] = {
      {"not json", "Failed to parse extension manifest."},
      {"[1]", "Failed to parse extension manifest."},
      {R"({"name": "x", "key": "***"})", "Invalid value for 'key'."},
      {R"({"version": "1"})", "Manifest has no name"},
      {R"({"name": "x", "padding": ")" + std::string(kMaxManifestSize, 'a') + R"("})",
       "Manifest file is too large."},
  };
  for (const auto& c : bad) {
    std::string error;
    EXPECT_FALSE(CreateExtensionFromManifestText(c.manifest, path,
                                                 Extension::Location::kComponent, &error));
    EXPECT_EQ(c.error, error);
  }
}

TEST(ComponentLoaderTest, DefaultsLoadIntoTheProfileAndGoWhenRemoved) {
  // Declared first so that it is destroyed last, after the profile and the loader that rely on it.
  base::test::TaskEnvironment task_environment;
  TestingProfile profile;
  ComponentLoader loader(&profile);
  ExtensionRegistry* registry = ExtensionRegistryFactory::GetForBrowserContext(&profile);
  ASSERT_TRUE(registry);
  loader.AddDefaultComponentExtensions(/*skip_session_components=*/true);
  // Nothing is enabled yet, so the single extension found after the next call has to be a session
  // component.
  EXPECT_TRUE(registry->enabled_extensions().empty());
  loader.AddDefaultComponentExtensions(/*skip_session_components=*/false);
  ASSERT_EQ(1u, registry->enabled_extensions().size());
  // A copy, because Remove() below changes the set this iterator points into.
  const std::string id = *registry->enabled_extensions().begin();
  const Extension* talk = registry->GetInstalledExtension(id);
  ASSERT_TRUE(talk);
  EXPECT_EQ("Talk Services", talk->name());
  EXPECT_TRUE(talk->is_component());
  EXPECT_TRUE(loader.Exists(id));
  // A manifest without a name is refused as in the table above; the loader reports that with an
  // empty identifier.
  EXPECT_TRUE(loader.Add("{}", base::FilePath("broken")).empty());
  loader.Remove(id);
  EXPECT_FALSE(registry->GetInstalledExtension(id));
  EXPECT_FALSE(loader.Exists(id));
}

}  // namespace
}  // namespace extensions
