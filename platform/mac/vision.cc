/*
 * Turns an ARGB picture into lines of text. A call copies the installed recognizer under a lock
 * and runs it outside that lock; when none is installed, the call goes to Tesseract instead. That
 * path bounds the picture, looks up installed language data, flattens the pixels onto white, reads
 * them under a deadline and keeps the lines that are not blank. Its failures come back as a result
 * with `succeeded` false and a message.
 */
#include "mac/vision.h"

#include <tesseract/capi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <utility>

namespace mac {
namespace {

// Bounds of one reading: a page can hand the browser any picture, and the
// recognizer's time grows with its area.
constexpr int kMaxSide = 8192;
// Bounds the area separately from the sides: 6000 x 4001 is 24,006,000 pixels and is refused
// though both sides are below 8192, while 6000 x 4000 just passes. The RGB copy therefore stays
// within 72,000,000 bytes.
constexpr int64_t kMaxPixels = 24'000'000;
constexpr int kDeadlineMilliseconds = 20'000;

// The mutex is allocated on first use and never freed, so it stays usable while other statics are
// destroyed at exit.
std::mutex& RecognizerLock() {
  static std::mutex* lock = new std::mutex();
  return *lock;
}

TextRecognizer& Recognizer() {
  static TextRecognizer* recognizer = new TextRecognizer();
  return *recognizer;
}

// The system's language tags as the recognizer's data files name them.
std::string_view TrainedDataName(std::string_view language) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"en-US", "eng"}, {"zh-Hans", "chi_sim"}, {"zh-Hant", "chi_tra"}, {"pt-BR", "por"},
      {"fr-FR", "fra"}, {"it-IT", "ita"},       {"de-DE", "deu"},       {"es-ES", "spa"},
  };
  // Tags match whole and case-sensitively: "en-US" gives "eng", but "en" or "en-us" gives an empty
  // view, which InstalledLanguages skips. The returned views point at string literals, so they
  // outlive the call.
  for (const auto& [tag, name] : kNames) {
    if (tag == language) {
      return name;
    }
  }
  return {};
}

// Where the recognizer's language data lives: TESSDATA_PREFIX when set,
// else the distribution's directory.
std::filesystem::path DataDirectory() {
  // A variable set to nothing counts as unset. Any other value is returned unchecked; if it names
  // no real directory, InstalledLanguages finds no data there and the reading fails with a
  // message.
  if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix && *prefix) {
    return prefix;
  }
  std::error_code error;
  for (const char* candidate :
       {"/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata",
        "/usr/share/tessdata"}) {
    if (std::filesystem::is_directory(candidate, error)) {
      return candidate;
    }
  }
  return {};
}

// The requested languages whose data is installed, in the request's order,
// joined as the recognizer wants them ("eng+fra").
std::string InstalledLanguages(const std::filesystem::path& directory,
                               const std::vector<std::string>& requested) {
  std::string joined;
  std::error_code error;
  for (const std::string& language : requested) {
    const std::string_view name = TrainedDataName(language);
    // For {"en-US", "xx-XX", "fr-FR"} with both data files present the result is "eng+fra". The
    // error_code overload turns a failed lookup into a skipped language instead of an exception.
    if (name.empty() ||
        !std::filesystem::exists(directory / (std::string(name) + ".traineddata"), error)) {
      continue;
    }
    if (!joined.empty()) {
      joined += '+';
    }
    joined += name;
  }
  return joined;
}

// The system's own reading, on the open-source recognizer.
TextRecognitionResult RecognizeWithTesseract(const TextRecognitionRequest& request, int width,
                                             int height, const std::vector<uint32_t>& pixels) {
  // The sign test comes first because a negative side would become huge once cast to size_t. The
  // exact size match keeps the loop below, which runs over `pixels`, inside the RGB buffer.
  if (width < 1 || height < 1 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return {false, {}, "The image holds no pixels."};
  }
  if (width > kMaxSide || height > kMaxSide ||
      static_cast<int64_t>(width) * height > kMaxPixels) {
    return {false, {}, "The image is too large to read."};
  }
  const std::filesystem::path directory = DataDirectory();
  const std::string languages = InstalledLanguages(directory, request.recognition_languages);
  if (languages.empty()) {
    return {false, {}, "No text recognition language is installed."};
  }

  // Premultiplied ARGB over white, as the picture shows on a page.
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t argb = pixels[i];
    const unsigned alpha = argb >> 24;
    // The share of white that shows through. 0x80400000 has alpha 128, so `blank` is 127 and the
    // pixel becomes (191, 127, 127). The clamp matters when a channel exceeds its alpha:
    // 0x00FFFFFF would otherwise reach 510 and wrap.
    const unsigned blank = 255 - alpha;
    rgb[i * 3] = static_cast<unsigned char>(std::min(255u, ((argb >> 16) & 0xff) + blank));
    rgb[i * 3 + 1] = static_cast<unsigned char>(std::min(255u, ((argb >> 8) & 0xff) + blank));
    rgb[i * 3 + 2] = static_cast<unsigned char>(std::min(255u, (argb & 0xff) + blank));
  }

  TessBaseAPI* api = TessBaseAPICreate();
  if (!api) {
    return {false, {}, "The text recognizer could not start."};
  }
  // Its diagnostics are not the browser's log.
  TessBaseAPISetVariable(api, "debug_file", "/dev/null");
  if (TessBaseAPIInit2(api, directory.c_str(), languages.c_str(),
                       request.accurate_level ? tesseract::OEM_LSTM_ONLY : tesseract::OEM_DEFAULT) != 0) {
    TessBaseAPIDelete(api);
    return {false, {}, "The text recognizer could not load its languages."};
  }
  TessBaseAPISetVariable(api, "debug_file", "/dev/null");
  TessBaseAPISetPageSegMode(api, tesseract::PSM_AUTO);
  // Three bytes a pixel and rows without padding, matching how `rgb` was filled. The resolution
  // applies to the current image, so it is set after this call.
  TessBaseAPISetImage(api, rgb.data(), width, height, 3, width * 3);
  // Screen pictures: without a resolution it guesses one and says so.
  TessBaseAPISetSourceResolution(api, 96);
  ETEXT_DESC* monitor = TessMonitorCreate();
  // The deadline counts from this call, so time spent loading languages is not charged to the
  // reading.
  TessMonitorSetDeadlineMSecs(monitor, kDeadlineMilliseconds);
  TextRecognitionResult result;
  if (TessBaseAPIRecognize(api, monitor) != 0) {
    result.error_description = "The text recognizer could not read the image.";
  } else {
    result.succeeded = true;
    if (TessResultIterator* lines = TessBaseAPIGetIterator(api)) {
      do {
        char* text = TessResultIteratorGetUTF8Text(lines, tesseract::RIL_TEXTLINE);
        if (!text) {
          // In a do-while loop this jumps to the condition, so the iterator still advances.
          continue;
        }
        std::string line(text);
        // The text belongs to the caller and is freed as soon as `line` holds a copy.
        TessDeleteText(text);
        // "Total \n" becomes "Total", and a line of spaces shrinks to nothing and is dropped.
        while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) {
          line.pop_back();
        }
        if (!line.empty()) {
          result.observations.push_back(std::move(line));
        }
      } while (TessResultIteratorNext(lines, tesseract::RIL_TEXTLINE));
      // The iterator refers to the recognizer's results, so it is deleted before the recognizer is
      // ended.
      TessResultIteratorDelete(lines);
    }
  }
  TessMonitorDelete(monitor);
  TessBaseAPIEnd(api);
  TessBaseAPIDelete(api);
  return result;
}

}  // namespace

TextRecognitionResult PerformTextRecognition(const TextRecognitionRequest& request, int width,
                                             int height, const std::vector<uint32_t>& pixels) {
  TextRecognizer recognizer;
  {
    std::lock_guard<std::mutex> hold(RecognizerLock());
    // Copying lets the recognizer run without the lock: a slow reading does not hold up other
    // callers, and a replacement made meanwhile does not disturb this one.
    recognizer = Recognizer();
  }
  if (!recognizer) {
    return RecognizeWithTesseract(request, width, height, pixels);
  }
  return recognizer(request, width, height, pixels);
}

void SetTextRecognizerForTesting(TextRecognizer recognizer) {
  std::lock_guard<std::mutex> hold(RecognizerLock());
  Recognizer() = std::move(recognizer);
}

// A constant, not a query of the running system.
int MacOSMajorVersion() {
  return 14;
}

}  // namespace mac
