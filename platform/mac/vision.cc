#include "mac/vision.h"

#include <mutex>

namespace mac {
namespace {

std::mutex& RecognizerLock() {
  static std::mutex* lock = new std::mutex();
  return *lock;
}

TextRecognizer& Recognizer() {
  static TextRecognizer* recognizer = new TextRecognizer();
  return *recognizer;
}

}  // namespace

TextRecognitionResult PerformTextRecognition(const TextRecognitionRequest& request, int width,
                                             int height, const std::vector<uint32_t>& pixels) {
  TextRecognizer recognizer;
  {
    std::lock_guard<std::mutex> hold(RecognizerLock());
    recognizer = Recognizer();
  }
  if (!recognizer) {
    return {false, {}, "Text recognition is not available on this system."};
  }
  return recognizer(request, width, height, pixels);
}

void SetTextRecognizerForTesting(TextRecognizer recognizer) {
  std::lock_guard<std::mutex> hold(RecognizerLock());
  Recognizer() = std::move(recognizer);
}

int MacOSMajorVersion() {
  return 14;
}

}  // namespace mac
