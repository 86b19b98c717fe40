#include "renderer/dom/media_query.h"

#include <string>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"

namespace dom {
namespace {

// One "(feature: value)" of a media query.
bool EvaluateFeature(std::string_view feature, const MediaEnvironment& environment) {
  const size_t colon = feature.find(':');
  if (colon == std::string_view::npos) {
    // A feature alone holds when it has a value other than "none" or 0.
    const std::string name =
        base::ToLowerASCII(base::TrimWhitespaceASCII(feature, base::TRIM_ALL));
    return name == "prefers-color-scheme" || name == "width" || name == "height";
  }
  std::string name = base::ToLowerASCII(base::TrimWhitespaceASCII(feature.substr(0, colon),
                                                                  base::TRIM_ALL));
  std::string_view value = base::TrimWhitespaceASCII(feature.substr(colon + 1), base::TRIM_ALL);
  if (name == "prefers-color-scheme") {
    const std::string scheme = base::ToLowerASCII(value);
    return scheme == (environment.prefers_dark ? "dark" : "light");
  }
  double number = 0;
  if (value == "0") {
    number = 0;
  } else if (!value.ends_with("px") ||
             !base::StringToDouble(value.substr(0, value.size() - 2), &number)) {
    return false;
  }
  int compare = 0;  // 0 exact, 1 min, -1 max
  if (name.starts_with("min-")) {
    compare = 1;
    name = name.substr(4);
  } else if (name.starts_with("max-")) {
    compare = -1;
    name = name.substr(4);
  }
  int actual = 0;
  if (name == "width") {
    actual = environment.viewport_width;
  } else if (name == "height") {
    actual = environment.viewport_height;
  } else if (name == "device-width") {
    actual = environment.device_width;
  } else if (name == "device-height") {
    actual = environment.device_height;
  } else {
    return false;
  }
  return compare == 0 ? actual == number : compare > 0 ? actual >= number : actual <= number;
}

bool MatchesOneQuery(std::string_view query, const MediaEnvironment& environment) {
  bool negated = false;
  bool holds = true;
  bool first_word = true;
  std::string_view rest = query;
  while (holds && !rest.empty()) {
    rest = base::TrimWhitespaceASCII(rest, base::TRIM_LEADING);
    if (rest.empty()) {
      break;
    }
    if (rest.starts_with("(")) {
      const size_t close = rest.find(')');
      if (close == std::string_view::npos) {
        return false;
      }
      holds = EvaluateFeature(rest.substr(1, close - 1), environment);
      rest = rest.substr(close + 1);
    } else {
      const size_t end = rest.find_first_of(" \t\n(");
      const std::string word = base::ToLowerASCII(rest.substr(0, end));
      if (first_word && (word == "not" || word == "only")) {
        negated = word == "not";
      } else if (word != "all" && word != "screen" && word != "and") {
        holds = false;
      }
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    first_word = false;
  }
  return negated ? !holds : holds;
}

}  // namespace

bool MatchesMediaQueryList(std::string_view list, const MediaEnvironment& environment) {
  // An empty list is "all".
  if (base::TrimWhitespaceASCII(list, base::TRIM_ALL).empty()) {
    return true;
  }
  for (const std::string& one :
       base::SplitString(list, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    if (MatchesOneQuery(one, environment)) {
      return true;
    }
  }
  return false;
}

}  // namespace dom
