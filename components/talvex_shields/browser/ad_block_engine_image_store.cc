#include "components/talvex_shields/browser/ad_block_engine_image_store.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "components/talvex_shields/engine/bridge.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/serialization/engine_deserialize.h"

namespace talvex_shields {

namespace {

// Changed whenever list text is built into engines differently.
constexpr std::string_view kBuilderVersion = "talvex-engine-image-builder 1\n";

// Larger files are never read: the images of the largest lists are a few
// tens of megabytes.
constexpr size_t kMaxImageFileSize = 256u << 20;

// Images kept per role before the older ones go.
constexpr int kKeptImagesPerRole = 4;

constexpr size_t kDigestSize = SHA256_DIGEST_LENGTH;
constexpr size_t kHeaderSize = 2 * kDigestSize;

AdBlockEngineImageStore::ListDigest Sha256(std::span<const std::string_view> parts) {
  AdBlockEngineImageStore::ListDigest digest{};
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  unsigned int size = 0;
  bool ok = context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1;
  for (std::string_view part : parts) {
    ok = ok && EVP_DigestUpdate(context, part.data(), part.size()) == 1;
  }
  ok = ok && EVP_DigestFinal_ex(context, digest.data(), &size) == 1 && size == kDigestSize;
  EVP_MD_CTX_free(context);
  // A digest that could not be made keys nothing real: all zero never
  // matches a stored header made by a working digest.
  if (!ok) {
    digest.fill(0);
  }
  return digest;
}

std::string_view RoleName(EngineRole role) {
  return role == EngineRole::kDefault ? "default" : "additional";
}

std::string_view AsText(const AdBlockEngineImageStore::ListDigest& digest) {
  return std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size());
}

}  // namespace

AdBlockEngineImageStore::AdBlockEngineImageStore(base::FilePath dir) : dir_(std::move(dir)) {}
AdBlockEngineImageStore::AdBlockEngineImageStore(const AdBlockEngineImageStore&) = default;
AdBlockEngineImageStore& AdBlockEngineImageStore::operator=(const AdBlockEngineImageStore&) =
    default;
AdBlockEngineImageStore::~AdBlockEngineImageStore() = default;

// static
AdBlockEngineImageStore::ListDigest AdBlockEngineImageStore::DigestListText(
    std::string_view list_text) {
  const std::string_view parts[] = {kBuilderVersion, list_text};
  return Sha256(parts);
}

base::FilePath AdBlockEngineImageStore::ImagePath(EngineRole role,
                                                  const ListDigest& digest) const {
  return dir_.AppendASCII(std::string(RoleName(role)) + "-" +
                          base::HexEncode(std::span<const uint8_t>(digest)) + ".image");
}

std::unique_ptr<adblock::FilterEngine> AdBlockEngineImageStore::Load(
    EngineRole role, const ListDigest& digest) const {
  const base::FilePath path = ImagePath(role, digest);
  if (!base::PathExists(path)) {
    return nullptr;
  }
  std::string contents;
  if (!base::ReadFileToStringWithMaxSize(path, &contents, kMaxImageFileSize)) {
    LOG(WARNING) << "Ad-block engine image unreadable or too large: " << path.value();
    return nullptr;
  }
  if (contents.size() < kHeaderSize ||
      std::string_view(contents).substr(0, kDigestSize) != AsText(digest)) {
    LOG(WARNING) << "Ad-block engine image is for other lists: " << path.value();
    return nullptr;
  }
  const std::string_view image = std::string_view(contents).substr(kHeaderSize);
  const std::string_view image_parts[] = {image};
  if (std::string_view(contents).substr(kDigestSize, kDigestSize) !=
      AsText(Sha256(image_parts))) {
    LOG(WARNING) << "Ad-block engine image damaged: " << path.value();
    return nullptr;
  }
  std::unique_ptr<adblock::FilterEngine> engine =
      adblock::engine_new(adblock::ListOptimization::kOn);
  if (std::optional<adblock::DatLoadError> error = adblock::engine_deserialize(
          engine.get(), std::span<const uint8_t>(
                            reinterpret_cast<const uint8_t*>(image.data()), image.size()))) {
    LOG(WARNING) << "Ad-block engine image refused: " << path.value();
    adblock::ffi_engine_drop(std::move(engine));
    return nullptr;
  }
  return engine;
}

bool AdBlockEngineImageStore::Store(EngineRole role, const ListDigest& digest,
                                    const std::vector<uint8_t>& image) const {
  if (image.empty() || !base::CreateDirectory(dir_)) {
    return false;
  }
  const std::string_view image_text(reinterpret_cast<const char*>(image.data()), image.size());
  const std::string_view image_parts[] = {image_text};
  std::string contents;
  contents.reserve(kHeaderSize + image.size());
  contents.append(AsText(digest));
  contents.append(AsText(Sha256(image_parts)));
  contents.append(image_text);
  const base::FilePath path = ImagePath(role, digest);
  if (!base::ImportantFileWriter::WriteFileAtomically(path, contents, "AdBlockEngineImage")) {
    LOG(WARNING) << "Ad-block engine image not written: " << path.value();
    return false;
  }
  std::vector<base::FilePath> others;
  base::FileEnumerator files(dir_, /*recursive=*/false, base::FileEnumerator::FILES,
                             std::string(RoleName(role)) + "-*.image");
  for (base::FilePath file = files.Next(); !file.empty(); file = files.Next()) {
    if (file.BaseName().value() != path.BaseName().value()) {
      others.push_back(file);
    }
  }
  if (static_cast<int>(others.size()) >= kKeptImagesPerRole) {
    for (const base::FilePath& file : others) {
      (void)base::DeleteFile(file);
    }
  }
  return true;
}

}  // namespace talvex_shields
