#include "mac/vision.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace mac {
namespace {

TextRecognitionRequest EnglishFirst() {
  TextRecognitionRequest request;
  request.recognition_languages = {"en-US", "zh-Hans", "fr-FR"};
  return request;
}

// Pictures the system's recognizer refuses before reading: a page chooses the
// picture, so its size is bounded, and a mismatched buffer is never read.
TEST(SystemTextRecognitionTest, PicturesItCannotReadAreRefusedWithAReason) {
  // Each case trips one check: no area, a buffer one pixel short of 4 x 4, a side one past 8192
  // with a tiny area, and 24,006,000 pixels with both sides in range.
  const struct {
    int width;
    int height;
    size_t pixels;
    const char* error;
  } cases[] = {
      {0, 0, 0, "The image holds no pixels."},
      {4, 4, 15, "The image holds no pixels."},
      {8193, 1, 8193, "The image is too large to read."},
      {6000, 4001, 6000u * 4001u, "The image is too large to read."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    TextRecognitionResult result =
        PerformTextRecognition(EnglishFirst(), c.width, c.height,
                               std::vector<uint32_t>(c.pixels, 0xFFFFFFFF));
    EXPECT_FALSE(result.succeeded);
    EXPECT_TRUE(result.observations.empty());
    EXPECT_EQ(c.error, result.error_description);
  }
}

TEST(SystemTextRecognitionTest, ABlankPictureHasNoTextAndMissingLanguagesFail) {
  const std::vector<uint32_t> blank(64 * 32, 0xFFFFFFFF);
  TextRecognitionResult result = PerformTextRecognition(EnglishFirst(), 64, 32, blank);
  EXPECT_TRUE(result.succeeded) << result.error_description;
  EXPECT_TRUE(result.observations.empty());

  // Languages the machine has no data for are skipped; none left fails.
  TextRecognitionRequest unknown;
  unknown.recognition_languages = {"xx-XX"};
  EXPECT_EQ("No text recognition language is installed.",
            PerformTextRecognition(unknown, 64, 32, blank).error_description);
  base::ScopedTempDir empty;
  ASSERT_TRUE(empty.CreateUniqueTempDir());
  const char* before = std::getenv("TESSDATA_PREFIX");
  // Copied before setenv, which may invalidate the pointer getenv returned. Afterwards `before`
  // only tells whether the variable was set.
  const std::string saved = before ? before : "";
  setenv("TESSDATA_PREFIX", empty.GetPath().value().c_str(), 1);
  // The data directory is looked up on every call, so the changed variable takes effect at once.
  result = PerformTextRecognition(EnglishFirst(), 64, 32, blank);
  if (before) {
    setenv("TESSDATA_PREFIX", saved.c_str(), 1);
  } else {
    unsetenv("TESSDATA_PREFIX");
  }
  EXPECT_FALSE(result.succeeded);
  EXPECT_EQ("No text recognition language is installed.", result.error_description);
}

// A recognizer a test installs stands in for the system's until removed.
TEST(SystemTextRecognitionTest, AnInstalledRecognizerStandsInForTheSystems) {
  SetTextRecognizerForTesting([](const TextRecognitionRequest&, int, int,
                                 const std::vector<uint32_t>&) {
    return TextRecognitionResult{true, {"installed"}, ""};
  });
  EXPECT_EQ(std::vector<std::string>{"installed"},
            PerformTextRecognition(EnglishFirst(), 1, 1, {0}).observations);
  // A null function makes an empty recognizer, which sends later calls back to Tesseract.
  SetTextRecognizerForTesting(nullptr);
  // Holds with or without language data, since a failed reading has no observations either.
  EXPECT_TRUE(PerformTextRecognition(EnglishFirst(), 1, 1, {0xFFFFFFFF}).observations.empty());
}

}  // namespace
}  // namespace mac
