// The system's text recognition (the Vision framework's text request) as
// the browser uses it: an image's pixels in, the best candidate string of
// each recognised text observation out, in the order the system reports
// them. Here the system's recognizer is the open-source one (Tesseract) with
// the language data installed; tests may install a recognizer of their own.
//
// Blocks; call it where blocking is allowed. Thread-safe.
#ifndef MAC_VISION_H_
#define MAC_VISION_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mac {

struct TextRecognitionRequest {
  bool accurate_level = true;
  bool uses_language_correction = true;
  std::vector<std::string> recognition_languages;
  bool automatically_detects_language = false;
};

struct TextRecognitionResult {
  bool succeeded = false;
  std::vector<std::string> observations;
  // The error's localized description when it failed.
  std::string error_description;
};

// `pixels`: width x height ARGB values, row by row.
TextRecognitionResult PerformTextRecognition(const TextRecognitionRequest& request, int width,
                                             int height, const std::vector<uint32_t>& pixels);

using TextRecognizer = std::function<TextRecognitionResult(
    const TextRecognitionRequest&, int width, int height, const std::vector<uint32_t>& pixels)>;
// Installs a recognizer in place of the system's (an empty one gives the
// system's back).
void SetTextRecognizerForTesting(TextRecognizer recognizer);

// The system's major version (13 and later detect the language by
// themselves).
int MacOSMajorVersion();

}  // namespace mac

#endif  // MAC_VISION_H_
