#include "mac/process_translation.h"

namespace mac {
namespace {

std::optional<std::optional<bool>>& TestAnswer() {
  static std::optional<std::optional<bool>> answer;
  return answer;
}

}  // namespace

std::optional<bool> ProcessIsTranslated() {
  if (TestAnswer()) {
    return *TestAnswer();
  }
  // No such kernel query off macOS.
  return std::nullopt;
}

void SetProcessIsTranslatedForTesting(std::optional<std::optional<bool>> answer) {
  TestAnswer() = answer;
}

}  // namespace mac
