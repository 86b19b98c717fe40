/*
 * Builds one request for the system's text recognition from the bitmap and a fixed language list,
 * runs it on the calling thread and moves the observations out.
 */
#include "components/text_recognition/browser/text_recognition.h"

#include "base/logging.h"
#include "base/threading/scoped_blocking_call.h"
#include "mac/vision.h"

namespace text_recognition {

std::pair<bool, std::vector<std::string>> GetTextFromImage(const gfx::Bitmap& image) {
  // Tells the thread pool that this thread may stall, so it can make up for the lost worker.
  base::ScopedBlockingCall blocking(FROM_HERE, base::BlockingType::MAY_BLOCK);
  mac::TextRecognitionRequest request;
  request.accurate_level = true;
  request.uses_language_correction = true;
  request.recognition_languages.assign(std::begin(kRecognitionLanguages),
                                       std::end(kRecognitionLanguages));
  // Vision offers automatic language detection from macOS 13 on.
  request.automatically_detects_language = mac::MacOSMajorVersion() >= 13;
  mac::TextRecognitionResult result =
      mac::PerformTextRecognition(request, image.width(), image.height(), image.pixels());
  if (!result.succeeded) {
    LOG(ERROR) << "Text recognition failed: " << result.error_description;
  }
  return {true, std::move(result.observations)};
}

}  // namespace text_recognition
