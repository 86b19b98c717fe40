#include "renderer/dom/style_sheet.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/strings/string_util.h"
#include "renderer/dom/element.h"

namespace dom {
namespace {

// If `text[i]` starts an escape, a string or a comment, the index of its
// last character; otherwise `i`. npos for a comment that never ends.
size_t SkipEscapeStringOrComment(std::string_view text, size_t i) {
  const char c = text[i];
  if (c == '\\') {
    return i + 1;
  }
  if (c == '"' || c == '\'') {
    size_t j = i + 1;
    while (j < text.size() && text[j] != c && text[j] != '\n') {
      j += text[j] == '\\' ? 2 : 1;
    }
    return j;
  }
  if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
    size_t end = text.find("*/", i + 2);
    return end == std::string_view::npos ? std::string_view::npos : end + 1;
  }
  return i;
}

// Finds the end of a block starting at `open` (a '{'): the index of its
// '}', skipping strings, comments and nested blocks; npos when the text
// ends first.
size_t FindBlockEnd(std::string_view text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    const size_t skipped = SkipEscapeStringOrComment(text, i);
    if (skipped == std::string_view::npos) {
      return std::string_view::npos;
    }
    if (skipped != i) {
      i = skipped;
    } else if (text[i] == '{') {
      ++depth;
    } else if (text[i] == '}' && --depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

// The next '{' or ';' at the top level from `pos`, skipping strings,
// comments and brackets; npos when none.
size_t FindPreludeEnd(std::string_view text, size_t pos) {
  int brackets = 0;
  for (size_t i = pos; i < text.size(); ++i) {
    const size_t skipped = SkipEscapeStringOrComment(text, i);
    if (skipped == std::string_view::npos) {
      return std::string_view::npos;
    }
    const char c = text[i];
    if (skipped != i) {
      i = skipped;
    } else if (c == '(' || c == '[') {
      ++brackets;
    } else if ((c == ')' || c == ']') && brackets > 0) {
      --brackets;
    } else if ((c == '{' || c == ';') && brackets == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

size_t SkipWhitespaceAndComments(std::string_view text, size_t pos) {
  while (pos < text.size()) {
    if (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r' ||
        text[pos] == '\f') {
      ++pos;
    } else if (text.substr(pos, 2) == "/*") {
      size_t end = text.find("*/", pos + 2);
      pos = end == std::string_view::npos ? text.size() : end + 2;
    } else if (text.substr(pos, 4) == "<!--" || text.substr(pos, 3) == "-->") {
      pos += text[pos] == '<' ? 4 : 3;
    } else {
      break;
    }
  }
  return pos;
}

// White space around a selector, but not an escaped one at its end
// ("a\\\t" keeps its tab).
std::string_view TrimPrelude(std::string_view prelude) {
  std::string_view trimmed = base::TrimWhitespaceASCII(prelude, base::TRIM_LEADING);
  size_t end = trimmed.size();
  while (end > 0 && (trimmed[end - 1] == ' ' || trimmed[end - 1] == '\t' ||
                     trimmed[end - 1] == '\n' || trimmed[end - 1] == '\r' ||
                     trimmed[end - 1] == '\f')) {
    size_t backslashes = 0;
    while (backslashes < end - 1 && trimmed[end - 2 - backslashes] == '\\') {
      ++backslashes;
    }
    if (backslashes % 2 == 1) {
      break;
    }
    --end;
  }
  return trimmed.substr(0, end);
}

// Parses rules from `text`; `count` is set to the number of rules and
// at-rules seen (kept or dropped), `clean` to whether the text was only
// complete rules.
// Deeper @media nesting than this is dropped (a page cannot make the
// parser recurse without end).
constexpr int kMaxMediaNesting = 8;

// The URL of an @import prelude ("@import url(a.css) screen" or
// "@import 'a.css'"), and the media list after it; nothing when it names
// none.
std::optional<StyleSheet::Import> ParseImport(std::string_view prelude) {
  std::string_view rest = base::TrimWhitespaceASCII(prelude.substr(7), base::TRIM_ALL);
  std::string url;
  if (base::StartsWith(rest, "url(", base::CompareCase::INSENSITIVE_ASCII)) {
    const size_t close = rest.find(')');
    if (close == std::string_view::npos) {
      return std::nullopt;
    }
    url = std::string(base::TrimWhitespaceASCII(rest.substr(4, close - 4), base::TRIM_ALL));
    rest = rest.substr(close + 1);
    if (url.size() >= 2 && (url.front() == '"' || url.front() == '\'') && url.back() == url.front()) {
      url = url.substr(1, url.size() - 2);
    }
  } else if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
    const size_t close = rest.find(rest.front(), 1);
    if (close == std::string_view::npos) {
      return std::nullopt;
    }
    url = std::string(rest.substr(1, close - 1));
    rest = rest.substr(close + 1);
  } else {
    return std::nullopt;
  }
  if (url.empty()) {
    return std::nullopt;
  }
  return StyleSheet::Import{url, std::string(base::TrimWhitespaceASCII(rest, base::TRIM_ALL))};
}

std::vector<StyleRule> ParseRules(std::string_view text, size_t& count, bool& clean,
                                  std::vector<StyleDeclarations>* font_faces = nullptr,
                                  std::vector<StyleSheet::Import>* imports = nullptr,
                                  const std::vector<std::string>& media = {}) {
  std::vector<StyleRule> rules;
  count = 0;
  clean = true;
  size_t pos = 0;
  while ((pos = SkipWhitespaceAndComments(text, pos)) < text.size()) {
    ++count;
    size_t prelude_end = FindPreludeEnd(text, pos);
    if (prelude_end == std::string_view::npos) {
      clean = false;
      break;
    }
    if (text[pos] == '@') {
      const std::string_view at_prelude = TrimPrelude(text.substr(pos, prelude_end - pos));
      // @import counts only before any style rule.
      if (text[prelude_end] == ';') {
        if (imports && rules.empty() &&
            base::StartsWith(at_prelude, "@import", base::CompareCase::INSENSITIVE_ASCII)) {
          if (std::optional<StyleSheet::Import> import = ParseImport(at_prelude)) {
            imports->push_back(std::move(*import));
          }
        }
        pos = prelude_end + 1;
        continue;
      }
      size_t end = FindBlockEnd(text, prelude_end);
      if (end == std::string_view::npos) {
        clean = false;
        break;
      }
      // @media: its rules hold under its query list. Other at-rules
      // (keyframes, supports) are skipped whole.
      if (base::StartsWith(at_prelude, "@media", base::CompareCase::INSENSITIVE_ASCII) &&
          (at_prelude.size() == 6 || at_prelude[6] == ' ' || at_prelude[6] == '\t' ||
           at_prelude[6] == '\n' || at_prelude[6] == '(')) {
        if (media.size() < kMaxMediaNesting) {
          std::vector<std::string> inner_media = media;
          inner_media.emplace_back(base::TrimWhitespaceASCII(at_prelude.substr(6), base::TRIM_ALL));
          size_t inner_count = 0;
          bool inner_clean = true;
          std::vector<StyleRule> inner =
              ParseRules(text.substr(prelude_end + 1, end - prelude_end - 1), inner_count,
                         inner_clean, nullptr, nullptr, inner_media);
          for (StyleRule& rule : inner) {
            rules.push_back(std::move(rule));
          }
        }
        pos = end + 1;
        continue;
      }
      // Font faces are kept: their declarations name the faces' sources.
      if (font_faces && base::EqualsCaseInsensitiveASCII(
                            TrimPrelude(text.substr(pos, prelude_end - pos)), "@font-face")) {
        font_faces->push_back(
            StyleDeclarations::Parse(text.substr(prelude_end + 1, end - prelude_end - 1)));
      }
      pos = end + 1;
      continue;
    }
    if (text[prelude_end] == ';') {
      // Not a rule; CSS drops it up to the end of the next block.
      clean = false;
      pos = prelude_end + 1;
      continue;
    }
    size_t end = FindBlockEnd(text, prelude_end);
    std::string_view prelude = TrimPrelude(text.substr(pos, prelude_end - pos));
    std::string_view block = text.substr(
        prelude_end + 1,
        (end == std::string_view::npos ? text.size() : end) - prelude_end - 1);
    std::optional<SelectorList> selectors = SelectorList::Parse(prelude);
    if (selectors) {
      rules.push_back({std::string(prelude), std::move(*selectors),
                       StyleDeclarations::Parse(block), media});
    } else {
      clean = false;
    }
    if (end == std::string_view::npos) {
      // An unclosed block ends with the sheet.
      clean = false;
      break;
    }
    pos = end + 1;
  }
  return rules;
}

// Files a rule under the most telling simple selector of its rightmost
// compound: an id, else a class, else an attribute's name, else the tag;
// a compound with none of them is tried against every element.
void IndexRule(const ComplexSelector& complex, uint32_t index, RuleBuckets& buckets) {
  const Compound& subject = complex.compounds.back();
  const auto rank = [](SimpleSelector::Kind kind) {
    switch (kind) {
      case SimpleSelector::Kind::kId:
        return 4;
      case SimpleSelector::Kind::kClass:
        return 3;
      case SimpleSelector::Kind::kAttribute:
        return 2;
      case SimpleSelector::Kind::kType:
        return 1;
      default:
        return 0;
    }
  };
  const SimpleSelector* best = nullptr;
  for (const SimpleSelector& simple : subject.simples) {
    if (rank(simple.kind) > (best ? rank(best->kind) : 0)) {
      best = &simple;
    }
  }
  if (!best) {
    buckets.unindexed.push_back(index);
    return;
  }
  switch (best->kind) {
    case SimpleSelector::Kind::kId:
      buckets.by_id[best->name].push_back(index);
      return;
    case SimpleSelector::Kind::kClass:
      buckets.by_class[best->name].push_back(index);
      return;
    case SimpleSelector::Kind::kAttribute:
      buckets.by_attribute[base::ToLowerASCII(best->name)].push_back(index);
      return;
    default:
      buckets.by_tag[best->name].push_back(index);
      return;
  }
}

}  // namespace

std::string StyleRule::CssText() const {
  return selector_text + " { " + declarations.ToText() + " }";
}

std::vector<StyleRule> ParseStyleRules(std::string_view text) {
  size_t count = 0;
  bool clean = true;
  return ParseRules(text, count, clean);
}

// static
scoped_refptr<StyleSheet> StyleSheet::Parse(std::string_view text, Origin origin) {
  scoped_refptr<StyleSheet> sheet(new StyleSheet(origin));
  size_t count = 0;
  bool clean = true;
  sheet->rules_ = ParseRules(text, count, clean, &sheet->font_faces_, &sheet->imports_);
  return sheet;
}

StyleSheet::StyleSheet(Origin origin) : origin_(origin) {}
StyleSheet::~StyleSheet() = default;

std::optional<size_t> StyleSheet::InsertRule(std::string_view rule_text, size_t index) {
  if (index > rules_.size()) {
    return std::nullopt;
  }
  size_t count = 0;
  bool clean = true;
  std::vector<StyleRule> parsed = ParseRules(rule_text, count, clean);
  // Only a plain style rule: an @media block is refused as other at-rules are.
  if (count != 1 || !clean || parsed.size() != 1 || !parsed.front().media.empty()) {
    return std::nullopt;
  }
  rules_.insert(rules_.begin() + index, std::move(parsed.front()));
  Changed();
  return index;
}

bool StyleSheet::DeleteRule(size_t index) {
  if (index >= rules_.size()) {
    return false;
  }
  rules_.erase(rules_.begin() + index);
  Changed();
  return true;
}

void StyleSheet::SetImportedSheet(size_t index, scoped_refptr<StyleSheet> sheet) {
  if (index >= imports_.size()) {
    return;
  }
  imported_sheets_.resize(imports_.size());
  imported_sheets_[index] = std::move(sheet);
  Changed();
}

void StyleSheet::ReplaceSync(std::string_view text) {
  rules_ = ParseStyleRules(text);
  Changed();
}

void StyleSheet::Changed() {
  ++version_;
  index_valid_ = false;
}

void StyleSheet::BuildIndex() const {
  buckets_ = RuleBuckets();
  for (uint32_t i = 0; i < rules_.size(); ++i) {
    for (const ComplexSelector& complex : rules_[i].selectors.selectors()) {
      IndexRule(complex, i, buckets_);
    }
  }
  index_valid_ = true;
}

void StyleSheet::CollectCandidateRules(const Element& element,
                                       std::vector<uint32_t>& out) const {
  if (!index_valid_) {
    BuildIndex();
  }
  const size_t start = out.size();
  auto add = [&](const std::unordered_map<std::string, std::vector<uint32_t>>& map,
                 const std::string& key) {
    auto it = map.find(key);
    if (it != map.end()) {
      out.insert(out.end(), it->second.begin(), it->second.end());
    }
  };
  if (!element.id().empty()) {
    add(buckets_.by_id, element.id());
  }
  for (const std::string& name : element.classes()) {
    add(buckets_.by_class, name);
  }
  if (!buckets_.by_attribute.empty()) {
    for (const auto& [name, value] : element.attributes()) {
      add(buckets_.by_attribute, base::ToLowerASCII(name));
    }
  }
  add(buckets_.by_tag, element.tag_name());
  out.insert(out.end(), buckets_.unindexed.begin(), buckets_.unindexed.end());
  std::sort(out.begin() + start, out.end());
  out.erase(std::unique(out.begin() + start, out.end()), out.end());
}

}  // namespace dom
