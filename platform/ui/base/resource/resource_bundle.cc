/*
 * Finds strings, raw data and images by resource id in a set of loaded packs, through one shared
 * instance. The instance must be created before GetSharedInstance is called. Localized strings
 * come from the locale pack first and then from the added packs that have no scale; raw data comes
 * from the added packs only, in the order they were added. LoadDataResourceString and
 * GetImageBitmap both build on GetRawDataResource, unpacking gzip or decoding PNG on top of it.
 */
#include "ui/base/resource/resource_bundle.h"

#include <zlib.h>

#include <optional>

#include "base/apple/bundle_locations.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "ui/base/resource/data_pack.h"
#include "ui/gfx/codec/png_codec.h"

namespace ui {
namespace {

constexpr char kFallbackLocale[] = "en-US";

ResourceBundle* g_shared_instance = nullptr;

// Must run before the cast to uint16_t, which would otherwise turn 65537 into 1 and return another
// resource.
bool InRange(int resource_id) {
  return resource_id >= 0 && resource_id <= 0xffff;
}

// The gzip data `compressed` inflated (every member, one after another);
// none when it is damaged, cut short or larger than `limit`.
std::optional<std::string> Gunzip(std::string_view compressed, size_t limit) {
  // Zeroing leaves the allocator fields null, which makes zlib use its own defaults.
  z_stream stream = {};
  // 16 + the largest window: gzip wrapping only.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
    return std::nullopt;
  }
  std::string out;
  // zlib's input pointer isn't const by default, but inflate only reads through it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  char buffer[16384];
  int status = Z_OK;
  while (true) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof(buffer);
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) {
      break;
    }
    const size_t produced = sizeof(buffer) - stream.avail_out;
    // Tested before appending, so `out` never grows past the limit; exactly `limit` bytes still
    // pass. Any status other than Z_STREAM_END makes the function return none at the end.
    if (out.size() + produced > limit) {
      status = Z_MEM_ERROR;
      break;
    }
    out.append(buffer, produced);
    if (status == Z_STREAM_END) {
      // A further member follows (gzip files may be concatenated).
      if (stream.avail_in == 0) {
        break;
      }
      // The reset keeps the input position, so the next member starts at the first unread byte.
      // Trailing bytes that aren't gzip therefore make the whole result fail.
      if (inflateReset(&stream) != Z_OK) {
        status = Z_DATA_ERROR;
        break;
      }
      status = Z_OK;
    } else if (stream.avail_in == 0 && produced == 0) {
      // Cut short: no input left and no end of stream.
      status = Z_BUF_ERROR;
      break;
    }
  }
  // Every way out of the loop is a break, so zlib's state is freed here on success and failure
  // alike.
  inflateEnd(&stream);
  if (status != Z_STREAM_END) {
    return std::nullopt;
  }
  return out;
}

}  // namespace

ResourceBundle::ResourceBundle() = default;
ResourceBundle::~ResourceBundle() = default;

std::string ResourceBundle::InitSharedInstanceWithLocale(
    const std::string& pref_locale, LoadResources load_resources) {
  CHECK(!g_shared_instance) << "the shared resource bundle exists already";
  g_shared_instance = new ResourceBundle();
  // The instance stays even when no locale pack loads and the returned name is empty.
  return g_shared_instance->LoadLocaleResources(pref_locale);
}

void ResourceBundle::InitSharedInstanceForTesting() {
  CHECK(!g_shared_instance) << "the shared resource bundle exists already";
  // No locale pack is loaded, so strings can come only from packs added later.
  g_shared_instance = new ResourceBundle();
}

// Views handed out by GetRawDataResource point into the packs and end with them. Without an
// instance this does nothing, and afterwards a new one may be created.
void ResourceBundle::CleanupSharedInstance() {
  delete g_shared_instance;
  g_shared_instance = nullptr;
}

bool ResourceBundle::HasSharedInstance() {
  return g_shared_instance != nullptr;
}

ResourceBundle& ResourceBundle::GetSharedInstance() {
  CHECK(g_shared_instance) << "there is no shared resource bundle";
  return *g_shared_instance;
}

base::FilePath ResourceBundle::GetResourcesDirectory() {
  return base::apple::FrameworkBundlePath().Append("Resources");
}

base::FilePath ResourceBundle::GetLocaleFilePath(const std::string& locale) {
  return GetResourcesDirectory().Append("locales").Append(locale + ".pak");
}

std::string ResourceBundle::LoadLocaleResources(const std::string& pref_locale) {
  // A missing or malformed pack leads on to the fallback, so the returned locale may differ from
  // the one asked for: "fr" without a usable pack gives "en-US".
  for (const std::string& locale : {pref_locale, std::string(kFallbackLocale)}) {
    if (locale.empty()) {
      continue;
    }
    base::FilePath path = GetLocaleFilePath(locale);
    if (!base::PathExists(path)) {
      continue;
    }
    locale_pack_ = DataPack::LoadFromPath(path, kScaleFactorNone);
    if (locale_pack_) {
      loaded_locale_ = locale;
      return loaded_locale_;
    }
  }
  LOG(ERROR) << "ResourceBundle: no usable locale pack for \"" << pref_locale
             << "\"";
  return std::string();
}

bool ResourceBundle::AddDataPackFromPath(const base::FilePath& path,
                                         ResourceScaleFactor scale_factor) {
  // A missing pack is only a verbose log line, while LoadFromPath reports a malformed one as an
  // error.
  if (!base::PathExists(path)) {
    VLOG(1) << "ResourceBundle: no pack at " << path.value();
    return false;
  }
  std::unique_ptr<DataPack> pack = DataPack::LoadFromPath(path, scale_factor);
  if (!pack) {
    return false;
  }
  // The position decides lookups: when two eligible packs hold the same id, the one added first
  // wins.
  packs_.push_back(std::move(pack));
  added_pack_paths_.push_back(path);
  VLOG(1) << "ResourceBundle: added " << path.value();
  return true;
}

std::u16string ResourceBundle::GetLocalizedString(int message_id) const {
  if (!InRange(message_id)) {
    return std::u16string();
  }
  const auto id = static_cast<uint16_t>(message_id);
  if (locale_pack_) {
    // An empty text in the locale pack still counts as found and stops the search.
    if (auto text = locale_pack_->GetStringPiece(id)) {
      return base::UTF8ToUTF16(*text);
    }
  }
  for (const auto& pack : packs_) {
    // Packs made for a particular scale are left out of string lookups.
    if (pack->scale_factor() != kScaleFactorNone) {
      continue;
    }
    if (auto text = pack->GetStringPiece(id)) {
      return base::UTF8ToUTF16(*text);
    }
  }
  return std::u16string();
}

std::string_view ResourceBundle::GetRawDataResource(int resource_id) const {
  if (!InRange(resource_id)) {
    return std::string_view();
  }
  const auto id = static_cast<uint16_t>(resource_id);
  for (const auto& pack : packs_) {
    // Packs without a scale always take part; the others only if their scale is supported.
    if (pack->scale_factor() != kScaleFactorNone &&
        !IsScaleFactorSupported(pack->scale_factor())) {
      continue;
    }
    if (auto data = pack->GetStringPiece(id)) {
      return *data;
    }
  }
  return std::string_view();
}

// static
bool ResourceBundle::HasGzipHeader(std::string_view data) {
  // A gzip header has 10 fixed bytes: two of magic, method 8 for deflate, then flags whose top
  // three bits are reserved and must be zero. Anything else is treated as plain data.
  return data.size() >= 10 && static_cast<unsigned char>(data[0]) == 0x1f &&
         static_cast<unsigned char>(data[1]) == 0x8b && data[2] == 8 &&
         (static_cast<unsigned char>(data[3]) & 0xe0) == 0;
}

std::string ResourceBundle::LoadDataResourceString(int resource_id) const {
  std::string_view raw = GetRawDataResource(resource_id);
  if (!HasGzipHeader(raw)) {
    return std::string(raw);
  }
  std::optional<std::string> text = Gunzip(raw, kMaxDecompressedSize);
  if (!text) {
    LOG(ERROR) << "ResourceBundle: resource " << resource_id
               << " is damaged gzip data or too large";
    // Callers get the same empty string as for a missing resource; only the log tells them apart.
    return std::string();
  }
  return std::move(*text);
}

gfx::Bitmap ResourceBundle::GetImageBitmap(int resource_id) const {
  // An image that can't be decoded becomes an empty bitmap, with nothing logged here.
  return gfx::PNGCodec::Decode(GetRawDataResource(resource_id), kMaxImageSide)
      .value_or(gfx::Bitmap());
}

}  // namespace ui
