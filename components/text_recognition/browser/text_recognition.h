// Reads the text in a picture with the system's text recognition: the
// lines it finds, in the order the system gives them. Blocks: call it on a
// thread that may block.
#ifndef COMPONENTS_TEXT_RECOGNITION_BROWSER_TEXT_RECOGNITION_H_
#define COMPONENTS_TEXT_RECOGNITION_BROWSER_TEXT_RECOGNITION_H_

#include <string>
#include <utility>
#include <vector>

#include "ui/gfx/bitmap.h"

namespace text_recognition {

// The languages recognised, in the order the system tries them.
inline constexpr const char* kRecognitionLanguages[] = {"en-US", "zh-Hans", "zh-Hant", "pt-BR",
                                                        "fr-FR", "it-IT",   "de-DE",   "es-ES"};

// The flag is always true; a failure logs its error and gives the lines
// collected (none).
std::pair<bool, std::vector<std::string>> GetTextFromImage(const gfx::Bitmap& image);

}  // namespace text_recognition

#endif  // COMPONENTS_TEXT_RECOGNITION_BROWSER_TEXT_RECOGNITION_H_
