/*
 * Writes a small data pack to a temporary directory, loads it into the shared resource bundle and
 * checks what the two resource readers give for compressed, plain, missing and real image data.
 * The fixture owns the bundle's lifetime, since the bundle is shared by the whole process. The
 * test depends on its order: the reads without a bundle have to come before UseResources creates
 * one.
 */
#include "renderer/wallet_script_helpers.h"

#include <map>
#include <string>

#include "base/base64.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "renderer/resources/wallet_renderer_resources.h"
#include "ui/base/resource/data_pack.h"
#include "ui/base/resource/resource_bundle.h"
#include "ui/gfx/codec/png_codec.h"

namespace wallet_renderer {
namespace {

// Python's gzip.compress(b"data:image/png;base64,QUJD", mtime=0).
constexpr char kGzippedDataUrl[] =
    "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x4b\x49\x2c\x49\xb4\xca\xcc\x4d\x4c\x4f\xd5\x2f"
    "\xc8\x4b\xb7\x4e\x4a\x2c\x4e\x35\x33\xd1\x09\x0c\xf5\x72\x01\x00\x5f\x12\xef\x62\x1a\x00"
    "\x00\x00";

class WalletResourceReadTest : public testing::Test {
 protected:
  void SetUp() override {
    // A bundle left over from another test would make the reads that expect none meaningless.
    ASSERT_FALSE(ui::ResourceBundle::HasSharedInstance());
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    ASSERT_TRUE(base::ReadFileToString(
        base::FilePath(TALVEX_WALLET_RESOURCES_DIR).Append("wallet_icon.png"), &icon_));
  }
  // Undoes UseResources, so that the check in the next SetUp holds.
  void TearDown() override { ui::ResourceBundle::CleanupSharedInstance(); }

  // The pack file lies in dir_, which is destroyed only after TearDown has dropped the bundle that
  // was loaded from it.
  void UseResources(const std::map<uint16_t, std::string>& resources) {
    ui::ResourceBundle::InitSharedInstanceForTesting();
    const base::FilePath pack = dir_.GetPath().Append("wallet.pak");
    ASSERT_TRUE(ui::DataPack::WritePack(pack, resources));
    ASSERT_TRUE(
        ui::ResourceBundle::GetSharedInstance().AddDataPackFromPath(pack, ui::kScaleFactorNone));
  }

  base::ScopedTempDir dir_;
  std::string icon_;
};

TEST_F(WalletResourceReadTest, TextAndImageResourcesAsTheProvidersUseThem) {
  // Without a bundle (a process that shows no resources) nothing is read.
  EXPECT_EQ("", ReadResourceText(IDR_WALLET_STANDARD_JS));
  EXPECT_EQ(std::nullopt, ReadImageResourceDataUrl(IDR_WALLET_ICON_PNG));

  // The length is given because the data holds zero bytes, at which a plain C string would end;
  // the 1 taken off is the literal's own terminator.
  const std::string gzipped(kGzippedDataUrl, sizeof(kGzippedDataUrl) - 1);
  UseResources({{1, gzipped},
                {2, "data:image/png;base64,QUJD"},
                {3, "not a picture"},
                {IDR_WALLET_ICON_PNG, icon_}});
  // Ids 1 to 3 are entries of the pack above; 4 is in no entry and so covers the missing resource.
  struct Case {
    int id;
    std::string text;
    std::optional<std::string> data_url;
  } cases[] = {
      // Stored compressed: text and "image" both the decompressed text.
      {1, "data:image/png;base64,QUJD", "data:image/png;base64,QUJD"},
      // Stored plain: the text as it is, but no picture.
      {2, "data:image/png;base64,QUJD", std::nullopt},
      {3, "not a picture", std::nullopt},
      {4, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.text, ReadResourceText(c.id));
    EXPECT_EQ(c.data_url, ReadImageResourceDataUrl(c.id));
  }

  // The icon: a PNG data URL whose payload is a PNG of the icon's pixels.
  std::optional<std::string> url = ReadImageResourceDataUrl(IDR_WALLET_ICON_PNG);
  ASSERT_TRUE(url);
  constexpr std::string_view kPrefix = "data:image/png;base64,";
  ASSERT_EQ(kPrefix, url->substr(0, kPrefix.size()));
  std::string png;
  ASSERT_TRUE(base::Base64Decode(url->substr(kPrefix.size()), &png));
  // Pixels are compared rather than file bytes, so a PNG encoded anew with the same picture passes
  // too.
  std::optional<gfx::Bitmap> shown = gfx::PNGCodec::Decode(png, 64);
  std::optional<gfx::Bitmap> source = gfx::PNGCodec::Decode(icon_, 64);
  ASSERT_TRUE(shown && source);
  EXPECT_EQ(32, shown->width());
  EXPECT_EQ(source->pixels(), shown->pixels());
}

}  // namespace
}  // namespace wallet_renderer
