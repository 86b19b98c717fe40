/*
 * Holds one appearance name for the process, unset at first; the object is never freed, so it
 * outlasts static destruction.
 */
#include "mac/app_appearance.h"

#include <utility>

namespace mac {
namespace {

std::optional<std::string>& Appearance() {
  static auto* appearance = new std::optional<std::string>();
  return *appearance;
}

}  // namespace

void SetApplicationAppearance(std::optional<std::string> appearance_name) {
  Appearance() = std::move(appearance_name);
}

std::optional<std::string> GetApplicationAppearance() {
  return Appearance();
}

}  // namespace mac
