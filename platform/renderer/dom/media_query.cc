/*
 * Answers whether a media query list holds for a given view. The list is split at its commas and
 * holds as soon as one of its queries does; each query is read from left to right, a word or a
 * parenthesised feature at a time, until something in it fails. A feature is looked up by its
 * lower-cased name, in the tables below or in the MediaEnvironment, and the kind of value found
 * there decides how the query's own value is read and compared. Nothing is kept between calls.
 */
#include "renderer/dom/media_query.h"

#include <optional>
#include <string>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"

namespace dom {
namespace {

// The discrete features of the headless desktop view: each with the one
// value it has. A feature named alone holds when that value is not "none"
// (or, for the numbers below, not 0).
struct DiscreteFeature {
  std::string_view name;
  std::string_view value;
};
// Names and values are compared with lower-cased query text, so an entry must be in lower case to
// match. Features that depend on the environment are answered in DiscreteValueOf instead.
constexpr DiscreteFeature kDiscreteFeatures[] = {
    {"any-hover", "hover"},
    {"any-pointer", "fine"},
    {"color-gamut", "srgb"},
    {"display-mode", "browser"},
    {"dynamic-range", "standard"},
    {"forced-colors", "none"},
    {"hover", "hover"},
    {"inverted-colors", "none"},
    {"overflow-block", "scroll"},
    {"overflow-inline", "scroll"},
    {"pointer", "fine"},
    {"prefers-contrast", "no-preference"},
    {"prefers-reduced-data", "no-preference"},
    {"prefers-reduced-motion", "no-preference"},
    {"prefers-reduced-transparency", "no-preference"},
    {"scripting", "enabled"},
    {"update", "fast"},
    {"video-dynamic-range", "standard"},
};

// The range features that are plain numbers: bits per colour channel, no
// palette, not monochrome.
struct NumberFeature {
  std::string_view name;
  int value;
};
constexpr NumberFeature kNumberFeatures[] = {
    {"color", 8},
    {"color-index", 0},
    {"monochrome", 0},
};

std::optional<int> LengthFeature(std::string_view name, const MediaEnvironment& environment) {
  if (name == "width") {
    return environment.viewport_width;
  } else if (name == "height") {
    return environment.viewport_height;
  } else if (name == "device-width") {
    return environment.device_width;
  } else if (name == "device-height") {
    return environment.device_height;
  }
  return std::nullopt;
}

std::optional<int> NumberFeatureOf(std::string_view name) {
  for (const NumberFeature& feature : kNumberFeatures) {
    if (feature.name == name) {
      return feature.value;
    }
  }
  return std::nullopt;
}

// The views returned point at string literals, so they outlive `name`, which the caller builds as
// a local string.
std::optional<std::string_view> DiscreteValueOf(std::string_view name,
                                                const MediaEnvironment& environment) {
  if (name == "prefers-color-scheme") {
    return environment.prefers_dark ? "dark" : "light";
  }
  if (name == "orientation") {
    // A square view counts as portrait: 800 by 800 is portrait, 1280 by 720 landscape.
    return environment.viewport_height >= environment.viewport_width ? "portrait"
                                                                     : "landscape";
  }
  for (const DiscreteFeature& feature : kDiscreteFeatures) {
    if (feature.name == name) {
      return feature.value;
    }
  }
  return std::nullopt;
}

// One "(feature: value)" of a media query; an unknown feature or a value
// of the wrong kind does not hold.
bool EvaluateFeature(std::string_view feature, const MediaEnvironment& environment) {
  const size_t colon = feature.find(':');
  if (colon == std::string_view::npos) {
    // A feature alone holds when it has a value other than "none" or 0.
    const std::string name =
        base::ToLowerASCII(base::TrimWhitespaceASCII(feature, base::TRIM_ALL));
    if (std::optional<std::string_view> value = DiscreteValueOf(name, environment)) {
      return *value != "none";
    }
    if (std::optional<int> value = NumberFeatureOf(name)) {
      // (color) holds with its 8; (color-index) and (monochrome) do not with their 0.
      return *value != 0;
    }
    if (std::optional<int> value = LengthFeature(name, environment)) {
      return *value != 0;
    }
    return false;
  }
  std::string name = base::ToLowerASCII(base::TrimWhitespaceASCII(feature.substr(0, colon),
                                                                  base::TRIM_ALL));
  std::string_view value = base::TrimWhitespaceASCII(feature.substr(colon + 1), base::TRIM_ALL);
  // Looked up before min- and max- are taken off, so (min-hover: hover) is false: no discrete
  // feature has that name, and what is left, hover, is neither a length nor a number.
  if (std::optional<std::string_view> actual = DiscreteValueOf(name, environment)) {
    return base::ToLowerASCII(value) == *actual;
  }
  int compare = 0;  // 0 exact, 1 min, -1 max
  if (name.starts_with("min-")) {
    compare = 1;
    name = name.substr(4);
  } else if (name.starts_with("max-")) {
    compare = -1;
    name = name.substr(4);
  }
  // Stays 0 for the bare value 0, which skips the parsing below.
  double number = 0;
  std::optional<int> actual = LengthFeature(name, environment);
  if (actual) {
    // Lengths in px (0 alone needs no unit).
    if (value != "0" && (!value.ends_with("px") ||
                         !base::StringToDouble(value.substr(0, value.size() - 2), &number))) {
      // A bare 600 and 50em both end here; 600px loses its last two characters and is parsed as
      // 600.
      return false;
    }
  } else if ((actual = NumberFeatureOf(name))) {
    int integer = 0;
    // A negative number is refused before any comparison: (min-color: -1) is false although 8 is
    // greater.
    if (!base::StringToInt(value, &integer) || integer < 0) {
      return false;
    }
    number = integer;
  } else {
    return false;
  }
  // Both bounds include equality. In a viewport 800 wide, (min-width: 600px) asks 800 >= 600 and
  // holds; (max-width: 600px) asks 800 <= 600 and does not.
  return compare == 0 ? *actual == number : compare > 0 ? *actual >= number : *actual <= number;
}

// `holds` ends the loop once something fails, and the negation is applied once, at the end: in
// "not print" the first word sets `negated`, print clears `holds`, and the result is true.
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
        // Returned directly, past the negation, so a leading "not" does not turn an unclosed
        // feature into a match.
        return false;
      }
      holds = EvaluateFeature(rest.substr(1, close - 1), environment);
      rest = rest.substr(close + 1);
    } else {
      // An opening parenthesis ends a word too, so "and(hover)" reads as "and" and a feature.
      // `rest` starts with neither white space nor a parenthesis here, so the word has at least
      // one character and the loop moves on.
      const size_t end = rest.find_first_of(" \t\n(");
      const std::string word = base::ToLowerASCII(rest.substr(0, end));
      // Only the first word can be a modifier: the "not" of "screen not" falls to the next branch
      // and makes the query false.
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
