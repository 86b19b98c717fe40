// Test helper: puts the product's shipped en-US texts (the listing the
// framework's locale pack is built from), the shields pages' images and the
// IPFS mark into the shared resource bundle, as the launcher's packs give
// them to the running browser. Makes the bundle when there is none and
// removes it again when it made it. The window tests' fixtures hold one, so
// every window takes its texts as the running browser does.
#ifndef BROWSER_TEST_PRODUCT_RESOURCES_FOR_TESTING_H_
#define BROWSER_TEST_PRODUCT_RESOURCES_FOR_TESTING_H_

#include <cstdint>
#include <map>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "base/test/test_data_util.h"
#include "browser/resources/ipfs/ipfs_resources.h"
#include "browser/resources/shields/cookie_list_opt_in_resources.h"
#include "browser/resources/shields/shields_panel_resources.h"
#include "ui/base/resource/data_pack.h"
#include "ui/base/resource/resource_bundle.h"

class ScopedProductResourcesForTesting {
 public:
  // The listing's texts; empty when it cannot be read or parsed.
  static std::map<uint16_t, std::string> ShippedTexts() {
    std::map<uint16_t, std::string> texts;
    std::string listing;
    if (!base::ReadFileToString(
            base::FilePath(base::test::SourceRoot()).Append("framework/resources/en-US.txt"),
            &listing) ||
        ui::DataPack::ParseListing(listing, &texts) != 0) {
      texts.clear();
    }
    return texts;
  }

  // The pack is written into a directory of its own, deleted with this.
  ScopedProductResourcesForTesting() : ScopedProductResourcesForTesting(MakeDir()) {}
  // `dir` takes the pack written from them.
  explicit ScopedProductResourcesForTesting(const base::FilePath& dir) { Load(dir); }
  ScopedProductResourcesForTesting(const ScopedProductResourcesForTesting&) = delete;
  ScopedProductResourcesForTesting& operator=(const ScopedProductResourcesForTesting&) = delete;
  ~ScopedProductResourcesForTesting() {
    if (made_bundle_) {
      ui::ResourceBundle::CleanupSharedInstance();
    }
  }

  bool loaded() const { return loaded_; }

 private:
  static base::ScopedTempDir MakeDir() {
    base::ScopedTempDir dir;
    CHECK(dir.CreateUniqueTempDir());
    return dir;
  }
  explicit ScopedProductResourcesForTesting(base::ScopedTempDir dir) : own_dir_(std::move(dir)) {
    Load(own_dir_.GetPath());
  }

  void Load(const base::FilePath& dir) {
    std::map<uint16_t, std::string> resources = ShippedTexts();
    const base::FilePath shields = base::FilePath(base::test::SourceRoot()).Append("browser/resources/shields");
    AddImages(shields.Append("cookie_list_opt_in"), talvex_shields_resources::kCookieListOptInImages,
              resources);
    AddImages(shields.Append("shields_panel"), talvex_shields_resources::kShieldsPanelImages,
              resources);
    struct Image {
      const char* path;
      int resource_id;
    };
    const Image ipfs_images[] = {{kIpfsIconFileName, IDR_ZELKO_IPFS_ICON_PNG}};
    AddImages(base::FilePath(base::test::SourceRoot()).Append("browser/resources/ipfs"),
              ipfs_images, resources);
    if (!ui::ResourceBundle::HasSharedInstance()) {
      ui::ResourceBundle::InitSharedInstanceForTesting();
      made_bundle_ = true;
    }
    const base::FilePath pack = dir.Append("product_resources_for_testing.pak");
    loaded_ = !resources.empty() && ui::DataPack::WritePack(pack, resources) &&
              ui::ResourceBundle::GetSharedInstance().AddDataPackFromPath(pack,
                                                                          ui::kScaleFactorNone);
  }

  // Each image of `images` read from `dir`, under its resource id.
  template <typename Images>
  static void AddImages(const base::FilePath& dir, const Images& images,
                        std::map<uint16_t, std::string>& resources) {
    for (const auto& image : images) {
      std::string bytes;
      if (base::ReadFileToString(dir.Append(image.path), &bytes)) {
        resources[static_cast<uint16_t>(image.resource_id)] = bytes;
      }
    }
  }

  base::ScopedTempDir own_dir_;
  bool made_bundle_ = false;
  bool loaded_ = false;
};

#endif  // BROWSER_TEST_PRODUCT_RESOURCES_FOR_TESTING_H_
