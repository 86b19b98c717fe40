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
#include "components/talvex_shields/engine/seahash.h"
#include "components/talvex_shields/engine/serialization/engine_deserialize.h"

namespace talvex_shields {

namespace {

// Changed whenever list text is built into engines differently or image
// files are laid out differently: files of another version are never read.
constexpr std::string_view kBuilderVersion = "talvex-engine-image-builder 3\n";

// Larger files are never read: the images of the largest lists are a few
// tens of megabytes.
constexpr size_t kMaxImageFileSize = 256u << 20;

// Images kept per role before the older ones go.
constexpr int kKeptImagesPerRole = 4;

constexpr size_t kDigestSize = SHA256_DIGEST_LENGTH;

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

// static
uint64_t AdBlockEngineImageStore::ImageChecksum(const ListDigest& digest,
                                                std::span<const uint8_t> image) {
  // The engine's four-lane SeaHash, its first lane seeded by the digest,
  // about ten times faster than SHA-256. It only has to catch damage:
  // whoever can write the file could as well write a matching checksum, and
  // the loader checks the image on its own.
  uint64_t seed;
  std::memcpy(&seed, digest.data(), sizeof(seed));
  return adblock::seahash_seeded(image.data(), image.size(), seed, adblock::kSeaHashSeedB,
                                 adblock::kSeaHashSeedC, adblock::kSeaHashSeedD);
}

std::unique_ptr<adblock::FilterEngine> AdBlockEngineImageStore::Load(
    EngineRole role, const ListDigest& digest) const {
  const base::FilePath path = ImagePath(role, digest);
  if (!base::PathExists(path)) {
    return nullptr;
  }
  std::optional<base::AlignedFileBytes> file =
      base::ReadFileToAlignedBytes(path, kMaxImageFileSize);
  if (!file) {
    LOG(WARNING) << "Ad-block engine image unreadable or too large: " << path.value();
    return nullptr;
  }
  const std::span<const uint8_t> contents = file->bytes();
  if (contents.size() < kImageFileHeaderSize ||
      std::memcmp(contents.data(), digest.data(), kDigestSize) != 0) {
    LOG(WARNING) << "Ad-block engine image is for other lists: " << path.value();
    return nullptr;
  }
  const std::span<const uint8_t> image = contents.subspan(kImageFileHeaderSize);
  uint64_t checksum;
  std::memcpy(&checksum, contents.data() + kDigestSize, sizeof(checksum));
  if (checksum != ImageChecksum(digest, image)) {
    LOG(WARNING) << "Ad-block engine image damaged: " << path.value();
    return nullptr;
  }
  // The engine stands on the bytes just read (kept as long as it does)
  // instead of copying the tables out of them.
  std::shared_ptr<const uint64_t[]> owner(std::move(file->words));
  std::unique_ptr<adblock::FilterEngine> engine =
      adblock::engine_new(adblock::ListOptimization::kOn);
  if (std::optional<adblock::DatLoadError> error = adblock::engine_deserialize_adopting(
          engine.get(), std::shared_ptr<const void>(owner, owner.get()), image)) {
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
  const uint64_t checksum = ImageChecksum(digest, image);
  std::string contents;
  contents.reserve(kImageFileHeaderSize + image.size());
  contents.append(AsText(digest));
  contents.append(reinterpret_cast<const char*>(&checksum), sizeof(checksum));
  contents.append(reinterpret_cast<const char*>(image.data()), image.size());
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
