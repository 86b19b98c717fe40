// The process's shared resource bundle: the locale pack of the user-interface
// language and the resource packs that start-up adds (the platform's, then the
// embedder's). Lookups search the packs in the order they were added; a
// resource of a scale-dependent pack is found only in packs of a supported
// scale factor.
//
// Created once per process that shows resources (InitSharedInstanceWithLocale)
// and used on the main thread.
#ifndef UI_BASE_RESOURCE_RESOURCE_BUNDLE_H_
#define UI_BASE_RESOURCE_RESOURCE_BUNDLE_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "ui/base/resource/resource_scale_factor.h"
#include "ui/gfx/bitmap.h"

namespace ui {

class DataPack;

class ResourceBundle {
 public:
  enum LoadResources { LOAD_COMMON_RESOURCES, DO_NOT_LOAD_COMMON_RESOURCES };

  ResourceBundle(const ResourceBundle&) = delete;
  ResourceBundle& operator=(const ResourceBundle&) = delete;
  ~ResourceBundle();

  // Makes the shared bundle and loads the locale pack of `pref_locale` (or of
  // the fallback "en-US" when that one is missing). Returns the locale that
  // was loaded, empty when no locale pack was found. Checks that no bundle
  // exists yet.
  static std::string InitSharedInstanceWithLocale(const std::string& pref_locale,
                                                  LoadResources load_resources);
  // Makes an empty shared bundle (tests, processes without a locale).
  static void InitSharedInstanceForTesting();
  static void CleanupSharedInstance();
  static bool HasSharedInstance();
  // Stops the process when there is no shared bundle.
  static ResourceBundle& GetSharedInstance();

  // The directory the packs are looked up in: the framework bundle's
  // "Resources".
  static base::FilePath GetResourcesDirectory();
  // The locale pack of `locale` ("Resources/locales/<locale>.pak").
  static base::FilePath GetLocaleFilePath(const std::string& locale);

  // Adds the pack at `path`. A missing or malformed file is logged and
  // skipped; returns whether the pack was added.
  bool AddDataPackFromPath(const base::FilePath& path,
                           ResourceScaleFactor scale_factor);

  // The localized string `message_id` (UTF-8 in the pack), or empty text
  // when no pack has it.
  std::u16string GetLocalizedString(int message_id) const;
  // A resource's bytes; empty when no pack has it.
  std::string_view GetRawDataResource(int resource_id) const;
  // A resource's text: a resource stored gzip-compressed comes back
  // decompressed, any other as its bytes. Empty when no pack has it, when
  // its compressed data is damaged, or when it would decompress to more
  // than kMaxDecompressedSize bytes.
  std::string LoadDataResourceString(int resource_id) const;
  // The picture of a PNG resource (at most kMaxImageSide pixels a side);
  // an empty bitmap when no pack has it or it is not a readable PNG.
  gfx::Bitmap GetImageBitmap(int resource_id) const;

  // Whether `data` begins with a complete gzip member header (its fixed ten
  // bytes: the magic, the deflate method and no reserved flags).
  static bool HasGzipHeader(std::string_view data);

  static constexpr size_t kMaxDecompressedSize = 16u << 20;
  static constexpr int kMaxImageSide = 1024;

  const std::string& loaded_locale() const { return loaded_locale_; }
  const std::vector<base::FilePath>& added_pack_paths() const {
    return added_pack_paths_;
  }

 private:
  ResourceBundle();
  std::string LoadLocaleResources(const std::string& pref_locale);

  std::string loaded_locale_;
  std::unique_ptr<DataPack> locale_pack_;
  std::vector<std::unique_ptr<DataPack>> packs_;
  std::vector<base::FilePath> added_pack_paths_;
};

}  // namespace ui

#endif  // UI_BASE_RESOURCE_RESOURCE_BUNDLE_H_
