/*
 * Writes small resource packs into a temporary directory that stands in for the framework bundle,
 * then reads them back through the shared ResourceBundle. The fixture redirects the bundle path
 * before a test runs; each test creates the shared bundle itself, and the fixture destroys it
 * afterwards. Byte literals and two helpers supply compressed data and a picture whose decoded
 * content is known beforehand, so results are compared byte by byte and pixel by pixel.
 */
#include "ui/base/resource/resource_bundle.h"

#include "base/apple/bundle_locations.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "ui/base/resource/data_pack.h"
#include "ui/gfx/codec/png_codec.h"

#include <zlib.h>

namespace ui {
namespace {

// The framework path, the supported scale factors and the shared bundle are process-wide, so
// TearDown restores or clears them; otherwise one test's state would reach the next.
class ResourceBundleTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    old_framework_ = base::apple::FrameworkBundlePath();
    // Has to come before GetResourcesDirectory(), whose path lies inside the framework bundle.
    base::apple::SetOverrideFrameworkBundlePath(dir_.GetPath());
    ASSERT_TRUE(base::CreateDirectory(
        ResourceBundle::GetResourcesDirectory().Append("locales")));
  }
  void TearDown() override {
    // InitSharedInstanceWithLocale checks that no bundle exists yet, so one left over here would
    // trip a later test.
    ResourceBundle::CleanupSharedInstance();
    SetSupportedResourceScaleFactors({k100Percent, k200Percent});
    base::apple::SetOverrideFrameworkBundlePath(old_framework_);
  }

  base::FilePath Pack(const std::string& name,
                      const std::map<uint16_t, std::string>& resources) {
    base::FilePath path = ResourceBundle::GetResourcesDirectory().Append(name);
    EXPECT_TRUE(DataPack::WritePack(path, resources));
    return path;
  }

  base::ScopedTempDir dir_;
  base::FilePath old_framework_;
};

TEST_F(ResourceBundleTest, LocaleFallsBackToEnglishAndStringsAreUtf8) {
  // Only en-US is written, so the request for fr has to fall back. The literal is split before the
  // e because a hex escape takes in every hex digit that follows it.
  ASSERT_TRUE(DataPack::WritePack(ResourceBundle::GetLocaleFilePath("en-US"),
                                  {{10, "Gr\xC3\xBC\xC3\x9F" "e"}}));
  EXPECT_EQ("en-US",
            ResourceBundle::InitSharedInstanceWithLocale(
                "fr", ResourceBundle::LOAD_COMMON_RESOURCES));
  EXPECT_EQ(u"Gr\u00fc\u00dfe",
            ResourceBundle::GetSharedInstance().GetLocalizedString(10));
  EXPECT_EQ(u"", ResourceBundle::GetSharedInstance().GetLocalizedString(11));
  EXPECT_EQ(u"", ResourceBundle::GetSharedInstance().GetLocalizedString(-1));
}

TEST_F(ResourceBundleTest, PacksAreSearchedInOrderAndMissingOnesSkipped) {
  ResourceBundle::InitSharedInstanceWithLocale(
      "en-US", ResourceBundle::LOAD_COMMON_RESOURCES);
  ResourceBundle& bundle = ResourceBundle::GetSharedInstance();
  EXPECT_TRUE(bundle.AddDataPackFromPath(Pack("first.pak", {{5, "first"}}),
                                         kScaleFactorNone));
  EXPECT_FALSE(bundle.AddDataPackFromPath(
      ResourceBundle::GetResourcesDirectory().Append("absent.pak"),
      kScaleFactorNone));
  base::FilePath garbage =
      ResourceBundle::GetResourcesDirectory().Append("garbage.pak");
  ASSERT_TRUE(base::WriteFile(garbage, "not a pack"));
  EXPECT_FALSE(bundle.AddDataPackFromPath(garbage, kScaleFactorNone));
  EXPECT_TRUE(bundle.AddDataPackFromPath(
      Pack("second.pak", {{5, "second"}, {6, "only second"}}), kScaleFactorNone));
  // Id 5 is in both packs and the one added first wins; id 6 shows that a miss in the first pack
  // moves on to the second.
  EXPECT_EQ("first", bundle.GetRawDataResource(5));
  EXPECT_EQ("only second", bundle.GetRawDataResource(6));
  EXPECT_EQ(2u, bundle.added_pack_paths().size());
}

TEST_F(ResourceBundleTest, UnsupportedScalePacksAreNotSearched) {
  SetSupportedResourceScaleFactors({k100Percent});
  ResourceBundle::InitSharedInstanceForTesting();
  ResourceBundle& bundle = ResourceBundle::GetSharedInstance();
  // Added first, this pack would win for id 1 if its scale factor were ignored.
  bundle.AddDataPackFromPath(Pack("200.pak", {{1, "big"}}), k200Percent);
  bundle.AddDataPackFromPath(Pack("100.pak", {{1, "small"}}), k100Percent);
  EXPECT_EQ("small", bundle.GetRawDataResource(1));
}

// Written by Python's gzip.compress(..., mtime=0): three lines of script
// with a two-byte UTF-8 letter.
constexpr char kPythonGzip[] =
    "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xd3\x48\x2b\xcd\x4b\x2e\xc9\xcc\xcf\xd3\xd0\xac"
    "\x56\x28\x4a\x2d\x29\x2d\xca\x53\x50\x4a\x4e\x4c\x3b\xbc\x52\xc9\x5a\xa1\x56\x53\x43\xd3"
    "\x9a\x4b\x83\x2a\x4a\x00\xc7\xcb\xc1\xc4\x69\x00\x00\x00";
constexpr char kPythonGzipText[] =
    "(function(){ return \"caf\xC3\xA9\"; })();\n"
    "(function(){ return \"caf\xC3\xA9\"; })();\n"
    "(function(){ return \"caf\xC3\xA9\"; })();\n";

// A 2x1 RGBA PNG written by Python's zlib and struct: opaque red, then blue
// at alpha 128.
constexpr char kPythonPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
    "\x00\x01\x08\x06\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63"
    "\xf8\xcf\xc0\x00\x42\x0d\x00\x0f\x7a\x03\x7e\x77\xe9\x7f\x97\x00\x00\x00\x00\x49\x45\x4e"
    "\x44\xae\x42\x60\x82";

// Literals such as kPythonGzip hold zero bytes, at which a plain const char* constructor would
// stop, so the length comes from sizeof. That counts the closing NUL, hence the minus one:
// kPythonGzipText is 106 by sizeof and 105 as a string.
std::string Bytes(const char* literal, size_t size_with_nul) {
  return std::string(literal, size_with_nul - 1);
}

// `text` gzip-compressed by zlib (for sizes no literal should hold).
std::string Gzip(const std::string& text) {
  z_stream stream = {};
  // Adding 16 to the window bits asks zlib for a gzip header and trailer instead of its own
  // wrapper.
  EXPECT_EQ(Z_OK, deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY));
  // deflateBound gives a worst-case size, so one deflate call with Z_FINISH can reach
  // Z_STREAM_END; the resize to total_out cuts off the unused tail.
  std::string out(deflateBound(&stream, text.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(Z_STREAM_END, deflate(&stream, Z_FINISH));
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

TEST_F(ResourceBundleTest, GzipResourcesReadBackDecompressedAndDamagedOnesEmpty) {
  const std::string gzip = Bytes(kPythonGzip, sizeof(kPythonGzip));
  const std::string text = Bytes(kPythonGzipText, sizeof(kPythonGzipText));
  // A gzip member ends in a four-byte CRC and a four-byte length. Dropping six bytes leaves the
  // deflate data whole but cuts into the CRC.
  std::string truncated = gzip.substr(0, gzip.size() - 6);
  std::string bad_crc = gzip;
  // The CRC occupies size minus 8 to size minus 5, so this changes its third byte.
  bad_crc[bad_crc.size() - 6] ^= 0x55;
  std::string bad_deflate = gzip;
  // The member header fills indexes 0 to 9, so this is the third byte of the deflate data.
  bad_deflate[12] = '\xff';
  const std::string at_limit(ResourceBundle::kMaxDecompressedSize, 'a');
  const std::string over_limit(ResourceBundle::kMaxDecompressedSize + 1, 'a');
  struct Case {
    const char* name;
    std::string stored;
    std::string expected;
  } cases[] = {
      {"python gzip", gzip, text},
      {"two members, as cat writes them", gzip + gzip, text + text},
      {"plain text", text, text},
      // Nine bytes of a header are not a header: kept as they are.
      {"short gzip magic", gzip.substr(0, 9), gzip.substr(0, 9)},
      {"cut short", truncated, ""},
      {"wrong checksum", bad_crc, ""},
      {"damaged deflate data", bad_deflate, ""},
      {"trailing garbage", gzip + "junk", ""},
      {"exactly the size limit", Gzip(at_limit), at_limit},
      {"one byte over the limit", Gzip(over_limit), ""},
  };
  std::map<uint16_t, std::string> resources;
  uint16_t id = 100;
  for (const Case& c : cases) {
    resources[id++] = c.stored;
  }
  ResourceBundle::InitSharedInstanceForTesting();
  ResourceBundle& bundle = ResourceBundle::GetSharedInstance();
  ASSERT_TRUE(bundle.AddDataPackFromPath(Pack("gzip.pak", resources), kScaleFactorNone));
  // Starts again at 100 and walks the cases in the same order, so each id meets its own
  // expectation. The ten cases take ids 100 to 109, which leaves 99 as a missing id.
  id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string read = bundle.LoadDataResourceString(id++);
    EXPECT_EQ(c.expected.size(), read.size());
    // Compared as a bool so that a mismatch in the 16 MiB case does not print both strings.
    EXPECT_TRUE(c.expected == read);
  }
  EXPECT_EQ("", bundle.LoadDataResourceString(99));
  EXPECT_EQ("", bundle.LoadDataResourceString(-5));
}

TEST_F(ResourceBundleTest, PngResourcesReadAsBitmapsThatEncodeBack) {
  const std::string png = Bytes(kPythonPng, sizeof(kPythonPng));
  ResourceBundle::InitSharedInstanceForTesting();
  ResourceBundle& bundle = ResourceBundle::GetSharedInstance();
  // Resource 3 keeps the 8-byte signature and the 25-byte header chunk but ends 7 bytes into the
  // next chunk, so the size is readable and the pixels are not.
  ASSERT_TRUE(bundle.AddDataPackFromPath(
      Pack("images.pak", {{1, png}, {2, "not a png"}, {3, png.substr(0, 40)}}), kScaleFactorNone));
  gfx::Bitmap bitmap = bundle.GetImageBitmap(1);
  ASSERT_EQ(2, bitmap.width());
  ASSERT_EQ(1, bitmap.height());
  EXPECT_EQ(0xffff0000u, bitmap.pixels()[0]);
  // Pixels are 32-bit ARGB words with colour not multiplied by alpha: blue stays 0xff at alpha
  // 0x80, where a premultiplied value would be about 0x80.
  EXPECT_EQ(0x80u, bitmap.pixels()[1] >> 24);
  EXPECT_EQ(0xffu, bitmap.pixels()[1] & 0xff);
  EXPECT_EQ(0u, (bitmap.pixels()[1] >> 8) & 0xffff);
  // Encoded again and read back: the same pixels.
  std::optional<std::string> encoded = gfx::PNGCodec::Encode(bitmap);
  ASSERT_TRUE(encoded);
  std::optional<gfx::Bitmap> again = gfx::PNGCodec::Decode(*encoded, 16);
  ASSERT_TRUE(again);
  EXPECT_EQ(bitmap.pixels(), again->pixels());
  // In turn: text that is no PNG, the cut-off PNG, an id no pack has, and a negative id.
  for (int missing : {2, 3, 4, -1}) {
    SCOPED_TRACE(missing);
    EXPECT_TRUE(bundle.GetImageBitmap(missing).empty());
  }
  // A picture wider than the decoder's limit is refused before decoding.
  EXPECT_FALSE(gfx::PNGCodec::Decode(png, 1));
  EXPECT_FALSE(gfx::PNGCodec::Encode(gfx::Bitmap()));
}

}  // namespace
}  // namespace ui
