/*
 * Parses sheet text into a tree of CssRule objects, applies scripted edits to it, and derives from
 * it what the cascade reads. ParseRules and ParseAtRule call each other to build nested rules, and
 * StyleSheet keeps the result in top_. Parsing and rule edits finish in Changed(), which derives
 * the id map, the flat rule list, the font faces and the import list again, because these point
 * into the tree or copy parts of it. The selector buckets wait until CollectCandidateRules needs
 * them. Loaded imports are kept by rule id, so they survive edits around their rule.
 */
#include "renderer/dom/style_sheet.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <utility>

#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "renderer/dom/css_supports.h"
#include "renderer/dom/element.h"

namespace dom {
namespace {

// If `text[i]` starts an escape, a string or a comment, the index of its
// last character; otherwise `i`. npos for a comment that never ends.
size_t SkipEscapeStringOrComment(std::string_view text, size_t i) {
  // Callers go on at the result plus one. A string ends at its quote or at an unescaped newline;
  // an unterminated string or a final backslash can give an index at or past the end of the text,
  // which stops the callers' loops.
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
  // The brace at `open` brings the depth to 1, so the match is the brace that returns it to 0: for
  // "{a{b}c}" from 0 the answer is 6, not 4.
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
      // Round and square brackets share one count, so the ';' in "a[b;c]" is passed over. A
      // closing bracket with nothing open is ignored, or the count would go below zero and hide
      // the '{' that follows.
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
      // A comment that never ends takes the rest of the text, which ends the loop in ParseRules
      // without counting another rule.
      pos = end == std::string_view::npos ? text.size() : end + 2;
    } else if (text.substr(pos, 4) == "<!--" || text.substr(pos, 3) == "-->") {
      // The HTML comment marks are skipped as marks alone: what stands between "<!--" and "-->" is
      // still parsed as rules.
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

// Deeper nesting of grouping rules than this is dropped (a page cannot
// make the parser recurse without end).
constexpr int kMaxGroupNesting = 8;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view Trim(std::string_view text) {
  return base::TrimWhitespaceASCII(text, base::TRIM_ALL);
}

// A URL as @import and @namespace write it: url(...), url("...") or a
// string; the rest of the text after it in `rest`.
std::optional<std::string> ParseUrlToken(std::string_view text, std::string_view& rest) {
  // `rest` is written only where a URL was found, so callers check the result before they read it.
  // The text `url("a.css") print` gives a.css and leaves " print".
  text = Trim(text);
  std::string url;
  if (base::StartsWith(text, "url(", base::CompareCase::INSENSITIVE_ASCII)) {
    const size_t close = text.find(')');
    if (close == std::string_view::npos) {
      return std::nullopt;
    }
    url = std::string(Trim(text.substr(4, close - 4)));
    rest = text.substr(close + 1);
    // The quotes come off only as a matching pair; the length test keeps a single quote character
    // from counting as both ends.
    if (url.size() >= 2 && (url.front() == '"' || url.front() == '\'') && url.back() == url.front()) {
      url = url.substr(1, url.size() - 2);
    }
  } else if (!text.empty() && (text.front() == '"' || text.front() == '\'')) {
    const size_t close = text.find(text.front(), 1);
    if (close == std::string_view::npos) {
      return std::nullopt;
    }
    url = std::string(text.substr(1, close - 1));
    rest = text.substr(close + 1);
  } else {
    return std::nullopt;
  }
  return url;
}

// url("...") with the quote and backslash escaped.
std::string SerializeUrl(std::string_view url) {
  std::string out = "url(\"";
  for (char c : url) {
    if (c == '"' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  return out + "\")";
}

// Layer names ("a, b.c"), comma-joined as CSSOM writes them; nothing when
// one is not a name (an empty list is the anonymous layer's, where
// `allow_empty`).
std::optional<std::string> ParseLayerNames(std::string_view text, bool allow_empty) {
  text = Trim(text);
  if (text.empty()) {
    return allow_empty ? std::optional<std::string>(std::string()) : std::nullopt;
  }
  std::string out;
  for (std::string_view name :
       base::SplitStringPiece(text, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_ALL)) {
    // Empty pieces are kept by the split so that they can be refused here: "a,,b" and "a," are not
    // layer lists. A dot may stand inside a name, as in "a.b", but not at its ends.
    if (name.empty() || name.front() == '.' || name.back() == '.' ||
        (name.front() >= '0' && name.front() <= '9')) {
      return std::nullopt;
    }
    for (char c : name) {
      // Bytes from 0x80 up belong to non-ASCII characters and are allowed in names. The cast is
      // needed because a plain char may be signed, and such bytes would then compare as negative.
      if (!(base::IsAsciiAlpha(c) || base::IsAsciiDigit(c) || c == '-' || c == '_' || c == '.' ||
            static_cast<unsigned char>(c) >= 0x80)) {
        return std::nullopt;
      }
    }
    if (!out.empty()) {
      out += ", ";
    }
    out += name;
  }
  return out;
}

// Where a rule is parsed: a sheet's top level, a grouping rule's block, a
// @keyframes block. `any_placement` parses a rule wherever it would stand
// (insertRule checks the placement itself, and says why it refuses).
struct ParseContext {
  enum class Where { kTop, kGroup, kKeyframes } where = Where::kTop;
  int depth = 0;
  bool any_placement = false;
};

// Parsing a sheet or a nested block reads just `rules`. The other two fields serve ParseOneRule,
// which has to tell one whole rule from text in which something was dropped.
struct ParsedRules {
  std::vector<std::unique_ptr<CssRule>> rules;
  // Rules and at-rules seen, kept or dropped.
  size_t count = 0;
  // Whether the text was only complete rules.
  bool clean = true;
};

// Declared ahead because ParseAtRule parses the blocks of grouping and @keyframes rules with it,
// while it calls ParseAtRule in turn.
ParsedRules ParseRules(std::string_view text, ParseContext context);

// The rule of an at-rule's prelude ("@media print", without the block)
// and block (null for a statement); null when dropped.
std::unique_ptr<CssRule> ParseAtRule(std::string_view at_prelude,
                                     const std::string_view* block, ParseContext context) {
  size_t name_end = 1;
  while (name_end < at_prelude.size() &&
         (base::IsAsciiAlpha(at_prelude[name_end]) || base::IsAsciiDigit(at_prelude[name_end]) ||
          at_prelude[name_end] == '-')) {
    ++name_end;
  }
  const std::string name = base::ToLowerASCII(at_prelude.substr(1, name_end - 1));
  const std::string_view rest = Trim(at_prelude.substr(name_end));
  // The name must be followed by white space, a bracket or a quote, or end the prelude.
  // "@media(...)" is therefore read as a media rule, while "@media_x" is dropped instead of being
  // taken for "media" with a strange condition.
  if (name_end < at_prelude.size() && !IsSpace(at_prelude[name_end]) &&
      at_prelude[name_end] != '(' && at_prelude[name_end] != '"' &&
      at_prelude[name_end] != '\'') {
    return nullptr;
  }
  using Type = CssRule::Type;
  const bool in_keyframes = context.where == ParseContext::Where::kKeyframes;
  // A @keyframes block holds keyframes alone, so an at-rule of any name inside it is dropped.
  if (in_keyframes) {
    return nullptr;
  }
  // The statement forms end in this branch: "@media print;" gives null here, and "@import" with a
  // block gives null at the end of the function.
  if (!block) {
    if (name == "import") {
      std::string_view media;
      std::optional<std::string> url = ParseUrlToken(rest, media);
      if (!url) {
        return nullptr;
      }
      auto rule = std::make_unique<CssRule>(Type::kImport, std::move(*url));
      // Whatever follows the URL is kept as text, without a check of its syntax. The URL itself is
      // the prelude.
      rule->extra = std::string(Trim(media));
      return rule;
    }
    if (name == "namespace") {
      std::string_view prefix = rest;
      std::string_view after;
      size_t space = rest.find_first_of(" \t\n\r\f");
      std::optional<std::string> url = ParseUrlToken(rest, after);
      std::string prefix_text;
      // The text is first tried as a bare URL, the default namespace. When that fails, the first
      // word is the prefix and the remainder must be the URL: `svg "x"` gives the prefix "svg" and
      // the URL "x". The prefix becomes the prelude and the URL goes to `extra`, the other way
      // round from @import, and CssText reads them accordingly.
      if (!url && space != std::string_view::npos) {
        prefix = rest.substr(0, space);
        url = ParseUrlToken(rest.substr(space), after);
        prefix_text = std::string(prefix);
      }
      if (!url || !Trim(after).empty()) {
        return nullptr;
      }
      auto rule = std::make_unique<CssRule>(Type::kNamespace, std::move(prefix_text));
      rule->extra = std::move(*url);
      return rule;
    }
    if (name == "layer") {
      std::optional<std::string> names = ParseLayerNames(rest, false);
      return names ? std::make_unique<CssRule>(Type::kLayerStatement, std::move(*names))
                   : nullptr;
    }
    return nullptr;
  }
  const std::string_view body = *block;
  auto grouping = [&](Type type, std::string prelude) -> std::unique_ptr<CssRule> {
    // A group at the top level has depth 0 and its children are parsed at depth 1. Groups at
    // depths 0 to 7 are kept, which makes eight levels, and one at depth 8 is dropped with its
    // contents.
    if (context.depth >= kMaxGroupNesting) {
      return nullptr;
    }
    auto rule = std::make_unique<CssRule>(type, std::move(prelude));
    ParseContext inner = context;
    inner.where = ParseContext::Where::kGroup;
    inner.depth = context.depth + 1;
    // The caller's leave to place any rule covers the outermost rule only. An @import within an
    // inserted @media block is dropped as it would be when parsing a sheet.
    inner.any_placement = false;
    rule->children = ParseRules(body, inner).rules;
    return rule;
  };
  if (name == "media") {
    return grouping(Type::kMedia, std::string(rest));
  }
  if (name == "supports") {
    // A condition that does not parse drops the rule; one that is false
    // keeps it (scripts see it), applying nothing.
    return EvaluateSupportsCondition(rest) ? grouping(Type::kSupports, std::string(rest))
                                           : nullptr;
  }
  if (name == "container") {
    return rest.empty() ? nullptr : grouping(Type::kContainer, std::string(rest));
  }
  if (name == "layer") {
    std::optional<std::string> names = ParseLayerNames(rest, true);
    // A block opens one layer, so a comma in the joined names drops the rule. An empty name is let
    // through and stands for an anonymous layer.
    if (!names || names->find(',') != std::string::npos) {
      return nullptr;
    }
    return grouping(Type::kLayerBlock, std::move(*names));
  }
  if (name == "font-face") {
    if (!rest.empty()) {
      return nullptr;
    }
    auto rule = std::make_unique<CssRule>(Type::kFontFace, std::string());
    rule->declarations = StyleDeclarations::Parse(body);
    return rule;
  }
  if (name == "page") {
    auto rule = std::make_unique<CssRule>(Type::kPage, std::string(rest));
    rule->declarations = StyleDeclarations::Parse(body);
    return rule;
  }
  if (name == "keyframes" || name == "-webkit-keyframes") {
    std::string keyframes_name(rest);
    // A quoted name and a bare one give the same prelude, and the prefixed at-rule gives the same
    // type, so both are written back as plain "@keyframes".
    if (keyframes_name.size() >= 2 && (keyframes_name.front() == '"' || keyframes_name.front() == '\'') &&
        keyframes_name.back() == keyframes_name.front()) {
      keyframes_name = keyframes_name.substr(1, keyframes_name.size() - 2);
    }
    if (keyframes_name.empty() || keyframes_name.find_first_of(" \t\n\r\f,(") != std::string::npos) {
      return nullptr;
    }
    auto rule = std::make_unique<CssRule>(Type::kKeyframes, std::move(keyframes_name));
    // The depth is not raised here: at-rules inside a @keyframes block are refused, so the nesting
    // ends with it.
    ParseContext inner = context;
    inner.where = ParseContext::Where::kKeyframes;
    inner.any_placement = false;
    rule->children = ParseRules(body, inner).rules;
    return rule;
  }
  return nullptr;
}

// Whether `rule` may stand after the rules `before` of a sheet's top level
// (imports first, then namespaces, layer statements among them).
bool MayFollow(const std::vector<std::unique_ptr<CssRule>>& before, CssRule::Type type) {
  using Type = CssRule::Type;
  // After an @import and a layer statement, either an @import or a @namespace may follow. After a
  // @namespace an @import may not, and after a style rule neither may. Rules of other types pass
  // whatever stands before them.
  for (const std::unique_ptr<CssRule>& earlier : before) {
    const Type t = earlier->type;
    if (type == Type::kImport && t != Type::kImport && t != Type::kLayerStatement) {
      return false;
    }
    if (type == Type::kNamespace && t != Type::kImport && t != Type::kNamespace &&
        t != Type::kLayerStatement) {
      return false;
    }
  }
  return true;
}

ParsedRules ParseRules(std::string_view text, ParseContext context) {
  ParsedRules parsed;
  std::vector<std::unique_ptr<CssRule>>& rules = parsed.rules;
  size_t pos = 0;
  using Type = CssRule::Type;
  auto keep = [&](std::unique_ptr<CssRule> rule) {
    if (!rule) {
      return;
    }
    const bool top = context.where == ParseContext::Where::kTop;
    // A misplaced @import or @namespace is dropped without a word when parsing a sheet. With
    // any_placement set it is kept, so that InsertRuleInto can answer with a hierarchy error
    // instead of a syntax error.
    if (!context.any_placement &&
        (rule->type == Type::kImport || rule->type == Type::kNamespace) &&
        (!top || !MayFollow(rules, rule->type))) {
      return;
    }
    rules.push_back(std::move(rule));
  };
  while ((pos = SkipWhitespaceAndComments(text, pos)) < text.size()) {
    // Counted before anything is known about the rule, so a dropped rule still shows in the count.
    ++parsed.count;
    size_t prelude_end = FindPreludeEnd(text, pos);
    if (prelude_end == std::string_view::npos) {
      parsed.clean = false;
      break;
    }
    if (text[pos] == '@') {
      const std::string_view at_prelude = TrimPrelude(text.substr(pos, prelude_end - pos));
      if (text[prelude_end] == ';') {
        keep(ParseAtRule(at_prelude, nullptr, context));
        pos = prelude_end + 1;
        continue;
      }
      size_t end = FindBlockEnd(text, prelude_end);
      if (end == std::string_view::npos) {
        parsed.clean = false;
        break;
      }
      const std::string_view block = text.substr(prelude_end + 1, end - prelude_end - 1);
      keep(ParseAtRule(at_prelude, &block, context));
      pos = end + 1;
      continue;
    }
    if (text[prelude_end] == ';') {
      // Not a rule; CSS drops it up to the end of the next block.
      parsed.clean = false;
      pos = prelude_end + 1;
      continue;
    }
    // When the closing brace is missing, the block runs to the end of the text and the rule is
    // still kept. In a sheet "a { color: red" therefore styles, but the cleared `clean` flag makes
    // ParseOneRule refuse the same text.
    size_t end = FindBlockEnd(text, prelude_end);
    std::string_view prelude = TrimPrelude(text.substr(pos, prelude_end - pos));
    std::string_view block = text.substr(
        prelude_end + 1,
        (end == std::string_view::npos ? text.size() : end) - prelude_end - 1);
    if (context.where == ParseContext::Where::kKeyframes) {
      if (std::optional<std::string> key = ParseKeyframeSelector(prelude)) {
        auto rule = std::make_unique<CssRule>(Type::kKeyframe, std::move(*key));
        rule->declarations = StyleDeclarations::Parse(block);
        rules.push_back(std::move(rule));
      } else {
        parsed.clean = false;
      }
    } else if (std::optional<SelectorList> selectors = SelectorList::Parse(prelude)) {
      auto rule = std::make_unique<CssRule>(Type::kStyle, std::string(prelude));
      // A style rule keeps its declarations in `style` and leaves CssRule::declarations empty;
      // code that reads or writes a block has to choose by type. The selector text is held twice,
      // here and in the prelude. The media lists stay empty until Flatten fills them in.
      rule->style.emplace(StyleRule{std::string(prelude), std::move(*selectors),
                                    StyleDeclarations::Parse(block), {}});
      rules.push_back(std::move(rule));
    } else {
      parsed.clean = false;
    }
    if (end == std::string_view::npos) {
      // An unclosed block ends with the sheet.
      parsed.clean = false;
      break;
    }
    pos = end + 1;
  }
  return parsed;
}

// Exactly one rule of `text`, parsed wherever it would stand; null when
// the text is not one.
std::unique_ptr<CssRule> ParseOneRule(std::string_view text, ParseContext::Where where,
                                      int depth) {
  ParseContext context;
  context.where = where;
  context.depth = depth;
  context.any_placement = true;
  ParsedRules parsed = ParseRules(text, context);
  // The three tests catch different things. "a {} @foo {}" fails on the count although one rule
  // was kept, an unclosed block fails on `clean`, and a lone unknown at-rule leaves `clean` set
  // but gives no rule.
  if (parsed.count != 1 || !parsed.clean || parsed.rules.size() != 1) {
    return nullptr;
  }
  return std::move(parsed.rules.front());
}

// The style rules of a sheet's layers, by layer in the order the layers
// were first named, before the rules of no layer.
struct LayeredRules {
  std::vector<std::pair<std::string, std::vector<const StyleRule*>>> layers;
  // Asking for a layer also registers it, and the order of first asking is the layer order. The
  // reference returned stands only until another layer is added, since that can move the vector's
  // elements.
  std::vector<const StyleRule*>& Of(const std::string& layer) {
    for (auto& [name, rules] : layers) {
      if (name == layer) {
        return rules;
      }
    }
    layers.emplace_back(layer, std::vector<const StyleRule*>());
    return layers.back().second;
  }
};

// Walks the rule tree once and sorts its style rules into `flat` or a layer of `layered`. `media`
// works as a stack of the enclosing @media conditions, pushed before the children and popped after
// them. The pointers collected lead into the rules themselves, so the lists last no longer than
// the tree does unchanged.
void Flatten(std::vector<std::unique_ptr<CssRule>>& rules, std::vector<std::string>& media,
             const std::string& layer, std::vector<const StyleRule*>& flat,
             LayeredRules& layered, std::vector<StyleDeclarations>& font_faces,
             size_t& anonymous_layers) {
  using Type = CssRule::Type;
  const auto inner_layer = [&](std::string_view name) {
    // A nested layer is known by its full path: "b" inside "a" is "a.b", which is also the layer
    // that "@layer a.b" names at the top level, so their rules come together.
    return layer.empty() ? std::string(name) : layer + "." + std::string(name);
  };
  for (std::unique_ptr<CssRule>& rule : rules) {
    switch (rule->type) {
      case Type::kStyle:
        // The rule gets its own copy of the conditions around it, because the stack changes as the
        // walk goes on. The copy also replaces the lists left by an earlier walk.
        rule->style->media = media;
        (layer.empty() ? flat : layered.Of(layer)).push_back(&*rule->style);
        break;
      case Type::kMedia:
        media.push_back(rule->prelude);
        Flatten(rule->children, media, layer, flat, layered, font_faces, anonymous_layers);
        media.pop_back();
        break;
      case Type::kSupports:
        if (EvaluateSupportsCondition(rule->prelude).value_or(false)) {
          Flatten(rule->children, media, layer, flat, layered, font_faces, anonymous_layers);
        }
        break;
      case Type::kLayerBlock: {
        // An anonymous layer is a layer of its own ("\n" starts no name).
        const std::string name = rule->prelude.empty()
                                     ? "\n" + std::to_string(anonymous_layers++)
                                     : rule->prelude;
        const std::string path = inner_layer(name);
        // Registered before the children are read, so that even an empty block takes its place in
        // the layer order.
        layered.Of(path);
        Flatten(rule->children, media, path, flat, layered, font_faces, anonymous_layers);
        break;
      }
      case Type::kLayerStatement:
        for (std::string_view name : base::SplitStringPiece(
                 rule->prelude, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
          // No rules are filed here; the names only fix the order. After "@layer base, theme;" the
          // rules of "base" come before those of "theme", even when the sheet writes the "theme"
          // block first.
          layered.Of(inner_layer(name));
        }
        break;
      case Type::kFontFace:
        // Font faces are kept: their declarations name the faces' sources.
        font_faces.push_back(rule->declarations);
        break;
      default:
        break;
    }
  }
}

std::string GroupText(std::string head, const std::vector<std::unique_ptr<CssRule>>& children) {
  head += " {";
  for (const std::unique_ptr<CssRule>& child : children) {
    head += "\n  " + child->CssText();
  }
  return head + "\n}";
}

std::string BlockText(std::string head, const StyleDeclarations& declarations) {
  // A block without declarations is written "{ }", with a single space, and a filled one as "{
  // color: red; }".
  const std::string text = declarations.ToText();
  return head + (text.empty() ? "{ }" : "{ " + text + " }");
}

void IndexById(const std::vector<std::unique_ptr<CssRule>>& rules, int depth,
               std::unordered_map<uint64_t, PlacedRule>& out) {
  for (const std::unique_ptr<CssRule>& rule : rules) {
    // Rules at every level get an entry, with their depth: 0 at the top, 1 inside a top-level
    // group. InsertRuleInto adds one to the parent's depth to hold an inserted group to the same
    // nesting limit as a parsed one.
    out[rule->id] = {rule.get(), depth};
    IndexById(rule->children, depth + 1, out);
  }
}

// Ids start at 1 because 0 stands for the sheet itself where a parent id is taken. They are shared
// by the sheets of the process, and relaxed order is enough since only their being distinct
// matters.
std::atomic<uint64_t> g_next_rule_id{1};

// Files a rule under the most telling simple selector of its rightmost
// compound: an id, else a class, else an attribute's name, else the tag;
// a compound with none of them is tried against every element.
void IndexRule(const ComplexSelector& complex, uint32_t index, RuleBuckets& buckets) {
  // An element that matches the selector must match its rightmost compound, and so must carry
  // whichever key is chosen from it. Filing under one key therefore loses no match:
  // "div.note[title]" is filed under the class "note" alone.
  const Compound& subject = complex.compounds.back();
  // A pseudo-element's rule styles no element: no element tries it. But
  // ::slotted() styles the elements of a slot, found by the slot's keys,
  // and ::part() those of a host's tree, by the host's.
  for (const SimpleSelector& simple : subject.simples) {
    if (simple.kind == SimpleSelector::Kind::kPseudoElement && simple.name != "slotted" &&
        simple.name != "part") {
      return;
    }
  }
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
    // The strict comparison keeps the first of equals, so ".a.b" is filed under "a". Kinds of rank
    // 0 never win, which leaves a compound made of them alone without a key.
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
      // Folded in the same way as the element's attribute names are when CollectCandidateRules
      // looks them up; the two must agree or rules would be missed.
      buckets.by_attribute[base::ToLowerASCII(best->name)].push_back(index);
      return;
    default:
      buckets.by_tag[best->name].push_back(index);
      return;
  }
}

}  // namespace

std::string StyleRule::CssText() const {
  return BlockText(selector_text + " ", declarations);
}

CssRule::CssRule(Type type, std::string prelude)
    : type(type), id(g_next_rule_id.fetch_add(1, std::memory_order_relaxed)),
      prelude(std::move(prelude)) {}
CssRule::~CssRule() = default;

std::string CssRule::CssText() const {
  switch (type) {
    case Type::kStyle:
      return style->CssText();
    case Type::kImport:
      // For @import the URL is in `prelude` and the media text in `extra`; for @namespace, below,
      // the URL is in `extra`.
      return "@import " + SerializeUrl(prelude) + (extra.empty() ? "" : " " + extra) + ";";
    case Type::kMedia:
      return GroupText(prelude.empty() ? "@media" : "@media " + prelude, children);
    case Type::kSupports:
      return GroupText("@supports " + prelude, children);
    case Type::kContainer:
      return GroupText("@container " + prelude, children);
    case Type::kLayerBlock:
      return GroupText(prelude.empty() ? "@layer" : "@layer " + prelude, children);
    case Type::kLayerStatement:
      return "@layer " + prelude + ";";
    case Type::kFontFace:
      return BlockText("@font-face ", declarations);
    case Type::kPage:
      return BlockText(prelude.empty() ? "@page " : "@page " + prelude + " ", declarations);
    case Type::kKeyframes:
      return GroupText("@keyframes " + prelude, children);
    case Type::kKeyframe:
      return BlockText(prelude + " ", declarations);
    case Type::kNamespace:
      return "@namespace " + (prelude.empty() ? "" : prelude + " ") + SerializeUrl(extra) + ";";
  }
  return std::string();
}

std::optional<std::string> ParseKeyframeSelector(std::string_view text) {
  std::string out;
  for (std::string_view key :
       base::SplitStringPiece(text, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_ALL)) {
    std::string written;
    // The keywords become percentages so that keyframes can be compared as text: "from, 50%" is
    // stored as "0%, 50%", and a search for "0%" finds a keyframe written as "from".
    if (base::EqualsCaseInsensitiveASCII(key, "from")) {
      written = "0%";
    } else if (base::EqualsCaseInsensitiveASCII(key, "to")) {
      written = "100%";
    } else {
      // The length test refuses a "%" with no number, and it refuses the empty pieces that stray
      // commas leave.
      if (key.size() < 2 || key.back() != '%') {
        return std::nullopt;
      }
      const std::string_view number = key.substr(0, key.size() - 1);
      bool dot = false;
      for (char c : number) {
        if (c == '.' && !dot) {
          dot = true;
        } else if (!base::IsAsciiDigit(c)) {
          return std::nullopt;
        }
      }
      const double value = std::strtod(std::string(number).c_str(), nullptr);
      // Only digits and one dot get this far, so no sign or exponent reaches strtod. A dot alone
      // would read as 0 and is refused by name. An accepted key keeps its spelling: "50.0%" and
      // "50%" remain different texts.
      if (number == "." || value > 100) {
        return std::nullopt;
      }
      written = std::string(key);
    }
    if (!out.empty()) {
      out += ", ";
    }
    out += written;
  }
  if (out.empty()) {
    return std::nullopt;
  }
  return out;
}

std::vector<StyleRule> ParseStyleRules(std::string_view text) {
  std::vector<StyleRule> rules;
  // Just the style rules at the top level are taken; those inside grouping rules are left out.
  // Flatten is not run, so the rules returned have no media lists.
  for (std::unique_ptr<CssRule>& rule : ParseRules(text, ParseContext()).rules) {
    if (rule->type == CssRule::Type::kStyle) {
      rules.push_back(std::move(*rule->style));
    }
  }
  return rules;
}

// static
scoped_refptr<StyleSheet> StyleSheet::Parse(std::string_view text, Origin origin) {
  scoped_refptr<StyleSheet> sheet(new StyleSheet(origin));
  sheet->top_ = ParseRules(text, ParseContext()).rules;
  sheet->Changed();
  return sheet;
}

StyleSheet::StyleSheet(Origin origin) : origin_(origin) {}
StyleSheet::~StyleSheet() {
  // An imported sheet is reference-counted and may outlive this one, while its parent_sheet_ is a
  // plain pointer back here. It has to be cleared before this sheet goes.
  for (const auto& [rule_id, child] : imported_sheets_) {
    ReleaseImport(child.get());
  }
}

void StyleSheet::ReleaseImport(StyleSheet* child) {
  // A <style>'s new sheet may have taken the child over (AdoptImportsFrom).
  if (child && child->parent_sheet_ == this) {
    child->parent_sheet_ = nullptr;
    child->owner_rule_id_ = 0;
  }
}

void StyleSheet::TakeImport(uint64_t rule_id, StyleSheet* child) {
  if (child) {
    // The child's link is overwritten without asking the previous parent. That parent's later
    // ReleaseImport sees that the link no longer leads to it and leaves the child alone.
    child->parent_sheet_ = this;
    child->owner_rule_id_ = rule_id;
  }
}

StyleSheet* StyleSheet::ImportedSheetOfRule(uint64_t rule_id) const {
  auto it = imported_sheets_.find(rule_id);
  // Null has two meanings here: the rule has no entry, or its load was requested and no sheet has
  // been set yet.
  return it == imported_sheets_.end() ? nullptr : it->second.get();
}

const CssRule* StyleSheet::FindRule(uint64_t id) const {
  auto it = by_id_.find(id);
  // The pointer comes from the map that Changed() fills again, so it should not be held across an
  // edit: the rule may have been deleted by it.
  return it == by_id_.end() ? nullptr : it->second.rule;
}

CssRule* StyleSheet::FindMutableRule(uint64_t id) {
  auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : it->second.rule;
}

std::optional<size_t> StyleSheet::InsertRule(std::string_view rule_text, size_t index) {
  if (InsertRuleInto(0, rule_text, index) != RuleEditError::kNone) {
    return std::nullopt;
  }
  return index;
}

bool StyleSheet::DeleteRule(size_t index) {
  return DeleteRuleFrom(0, index) == RuleEditError::kNone;
}

// Inserts one rule into the sheet (parent id 0) or into a grouping or @keyframes rule. The order
// of the checks decides which error a script sees: the parent, the index, the syntax, then the
// placement. The tree is touched only after they have passed, so a refused rule leaves the sheet
// and its version as they were.
RuleEditError StyleSheet::InsertRuleInto(uint64_t parent_id, std::string_view rule_text,
                                         size_t index) {
  using Type = CssRule::Type;
  CssRule* parent = parent_id ? FindMutableRule(parent_id) : nullptr;
  if (parent_id && (!parent || (!parent->IsGrouping() && parent->type != Type::kKeyframes))) {
    return RuleEditError::kNotFound;
  }
  const bool keyframes = parent && parent->type == Type::kKeyframes;
  // The index is checked before the text is parsed, as CSSOM orders them.
  std::vector<std::unique_ptr<CssRule>>& list = parent ? parent->children : top_;
  // An index equal to the size is accepted and appends; DeleteRuleFrom refuses the same index.
  if (index > list.size()) {
    return RuleEditError::kIndexSize;
  }
  // The rule stands as deep as the parent's rules: grouping rules nest only
  // so deep, however they were inserted.
  std::unique_ptr<CssRule> rule = ParseOneRule(
      rule_text, keyframes ? ParseContext::Where::kKeyframes
                           : (parent ? ParseContext::Where::kGroup : ParseContext::Where::kTop),
      parent ? by_id_[parent_id].depth + 1 : 0);
  if (!rule) {
    return RuleEditError::kSyntax;
  }
  if (parent && !keyframes && (rule->type == Type::kImport || rule->type == Type::kNamespace)) {
    return RuleEditError::kHierarchy;
  }
  if (constructed_ && rule->type == Type::kImport) {
    return RuleEditError::kSyntax;
  }
  if (!parent) {
    // Imports come first, then namespaces; neither after another rule.
    const auto kind = [](Type type) {
      // The ranks follow the required order: imports 0, namespaces 1, the rest 2. Layer statements
      // are passed over by the loop below, on either side of the comparison.
      return type == Type::kImport ? 0 : type == Type::kNamespace ? 1 : 2;
    };
    for (size_t i = 0; i < list.size(); ++i) {
      const Type other = list[i]->type;
      if (other == Type::kLayerStatement || rule->type == Type::kLayerStatement) {
        continue;
      }
      // No rule before the new one may rank higher and none after it lower. With an import and a
      // style rule in the sheet, a namespace at index 2 meets the style rule (2 > 1) and fails,
      // and a style rule at index 0 fails on the import behind it (0 < 2).
      if ((i < index && kind(other) > kind(rule->type)) ||
          (i >= index && kind(other) < kind(rule->type))) {
        return RuleEditError::kHierarchy;
      }
    }
    if (rule->type == Type::kNamespace) {
      for (const std::unique_ptr<CssRule>& other : list) {
        // A namespace may be added only while the sheet holds nothing but imports and namespaces.
        // A layer statement, passed over above, counts against it here.
        if (other->type != Type::kImport && other->type != Type::kNamespace) {
          return RuleEditError::kInvalidState;
        }
      }
    }
  }
  list.insert(list.begin() + index, std::move(rule));
  Changed();
  return RuleEditError::kNone;
}

RuleEditError StyleSheet::DeleteRuleFrom(uint64_t parent_id, size_t index) {
  CssRule* parent = parent_id ? FindMutableRule(parent_id) : nullptr;
  if (parent_id && !parent) {
    return RuleEditError::kNotFound;
  }
  std::vector<std::unique_ptr<CssRule>>& list = parent ? parent->children : top_;
  if (index >= list.size()) {
    return RuleEditError::kIndexSize;
  }
  // Deleting a namespace falls under the same condition as adding one, since either changes what
  // the prefixes in other rules mean.
  if (!parent && list[index]->type == CssRule::Type::kNamespace) {
    for (const std::unique_ptr<CssRule>& other : list) {
      if (other->type != CssRule::Type::kImport && other->type != CssRule::Type::kNamespace) {
        return RuleEditError::kInvalidState;
      }
    }
  }
  // The rule and its children are destroyed here, so the id map and the flat list hold dangling
  // pointers until Changed() has run. Nothing may read them in between.
  list.erase(list.begin() + index);
  Changed();
  return RuleEditError::kNone;
}

std::optional<size_t> StyleSheet::FindKeyframe(uint64_t keyframes_id, std::string_view key) const {
  const CssRule* keyframes = FindRule(keyframes_id);
  std::optional<std::string> key_text = ParseKeyframeSelector(key);
  if (!keyframes || keyframes->type != CssRule::Type::kKeyframes || !key_text) {
    return std::nullopt;
  }
  // The search runs from the end, so of several keyframes with the same key the last is found. The
  // whole key list is compared: "0%" does not find a keyframe written "0%, 50%".
  for (size_t i = keyframes->children.size(); i-- > 0;) {
    if (keyframes->children[i]->prelude == *key_text) {
      return i;
    }
  }
  return std::nullopt;
}

bool StyleSheet::DeleteKeyframe(uint64_t keyframes_id, std::string_view key) {
  std::optional<size_t> index = FindKeyframe(keyframes_id, key);
  return index && DeleteRuleFrom(keyframes_id, *index) == RuleEditError::kNone;
}

bool StyleSheet::SetRulePrelude(uint64_t id, std::string_view text) {
  CssRule* rule = FindMutableRule(id);
  if (!rule) {
    return false;
  }
  if (rule->type == CssRule::Type::kStyle) {
    const std::string_view trimmed = TrimPrelude(text);
    std::optional<SelectorList> selectors = SelectorList::Parse(trimmed);
    if (!selectors) {
      return false;
    }
    // The prelude, the selector text and the parsed selectors have to change together: the first
    // two are what is written out and the third is what is matched and indexed. They are set only
    // after the parse succeeded, so a bad selector leaves the rule as it was.
    rule->prelude = std::string(trimmed);
    rule->style->selector_text = rule->prelude;
    rule->style->selectors = std::move(*selectors);
  } else if (rule->type == CssRule::Type::kKeyframe) {
    std::optional<std::string> key = ParseKeyframeSelector(text);
    if (!key) {
      return false;
    }
    rule->prelude = std::move(*key);
  } else {
    return false;
  }
  Changed();
  return true;
}

const StyleDeclarations* StyleSheet::RuleDeclarations(uint64_t id) const {
  const CssRule* rule = FindRule(id);
  if (!rule) {
    return nullptr;
  }
  switch (rule->type) {
    case CssRule::Type::kStyle:
      return &rule->style->declarations;
    case CssRule::Type::kFontFace:
    case CssRule::Type::kPage:
    case CssRule::Type::kKeyframe:
      return &rule->declarations;
    default:
      return nullptr;
  }
}

bool StyleSheet::SetRuleDeclarations(uint64_t id, StyleDeclarations declarations) {
  // This settles both questions at once, whether the rule exists and whether its type has a block,
  // so the lookup after it cannot come back null.
  if (!RuleDeclarations(id)) {
    return false;
  }
  CssRule* rule = FindMutableRule(id);
  (rule->type == CssRule::Type::kStyle ? rule->style->declarations : rule->declarations) =
      std::move(declarations);
  // The font faces are copies of their rules' blocks: they are derived
  // again with the rest.
  Changed();
  return true;
}

bool StyleSheet::SetRuleMedia(uint64_t id, std::string_view text) {
  CssRule* rule = FindMutableRule(id);
  const std::string_view trimmed = Trim(text);
  // The text goes into the rule's head when it is written out. A brace or a top-level semicolon in
  // it would end that head early, so the check used for declaration values is applied here too.
  if (!rule || (rule->type != CssRule::Type::kMedia && rule->type != CssRule::Type::kImport) ||
      !StyleDeclarations::IsSafeValue(trimmed)) {
    return false;
  }
  (rule->type == CssRule::Type::kMedia ? rule->prelude : rule->extra) = std::string(trimmed);
  Changed();
  return true;
}

StyleSheet* StyleSheet::imported_sheet(size_t index) const {
  // `index` counts the sheet's @import rules in order, not its rules: with a layer statement first
  // and an @import second, that import is number 0.
  if (index >= imports_.size()) {
    return nullptr;
  }
  auto it = imported_sheets_.find(imports_[index].rule_id);
  return it == imported_sheets_.end() ? nullptr : it->second.get();
}

bool StyleSheet::MarkImportRequested(size_t index) {
  return index < imports_.size() &&
         imported_sheets_.try_emplace(imports_[index].rule_id, nullptr).second;
}

void StyleSheet::SetImportedSheet(uint64_t rule_id, scoped_refptr<StyleSheet> sheet) {
  auto it = imported_sheets_.find(rule_id);
  // The rule may have been deleted while its sheet was loading, and Changed() then dropped the
  // entry; the late sheet is ignored.
  if (it == imported_sheets_.end()) {
    return;
  }
  // The old child is released before the new one is linked. In the other order, setting the same
  // sheet again would clear the link just made.
  ReleaseImport(it->second.get());
  it->second = std::move(sheet);
  TakeImport(rule_id, it->second.get());
  // The rules of this sheet are unchanged, so the lists and buckets stay as they are; the version
  // alone tells readers that something is new.
  ++version_;
}

void StyleSheet::AdoptImportsFrom(const StyleSheet& earlier) {
  std::vector<bool> taken(earlier.imports_.size(), false);
  for (const Import& import : imports_) {
    for (size_t i = 0; i < earlier.imports_.size(); ++i) {
      const Import& old = earlier.imports_[i];
      StyleSheet* loaded = earlier.imported_sheet(i);
      // Both the URL and the media text must agree, and a loaded sheet is given out once: two
      // imports of the same URL take the first and the second loaded copy. Imports that had not
      // loaded are skipped and get no entry, so MarkImportRequested can still report them as new.
      if (!taken[i] && loaded && old.url == import.url && old.media == import.media) {
        taken[i] = true;
        imported_sheets_[import.rule_id] = loaded;
        TakeImport(import.rule_id, loaded);
        break;
      }
    }
  }
  ++version_;
}

void StyleSheet::ReplaceSync(std::string_view text) {
  // A constructed sheet imports nothing: its @import rules are dropped.
  std::vector<std::unique_ptr<CssRule>> rules = ParseRules(text, ParseContext()).rules;
  std::erase_if(rules, [](const std::unique_ptr<CssRule>& rule) {
    return rule->type == CssRule::Type::kImport;
  });
  top_ = std::move(rules);
  Changed();
}

// Derives everything that depends on the rule tree again, and has to run after each change to it.
// It starts from the tree alone, so the old pointers are discarded without being followed. The
// order inside matters: the flat list is complete before the search for animations reads it, and
// the import list before the loaded sheets are checked against it.
void StyleSheet::Changed() {
  ++version_;
  index_valid_ = false;
  by_id_.clear();
  IndexById(top_, 0, by_id_);
  flat_.clear();
  font_faces_.clear();
  std::vector<std::string> media;
  std::vector<const StyleRule*> unlayered;
  LayeredRules layered;
  size_t anonymous_layers = 0;
  Flatten(top_, media, std::string(), unlayered, layered, font_faces_, anonymous_layers);
  // Layered rules go in first and unlayered ones last, whatever their order in the text: "b {}
  // @layer x { a {} }" gives the list a, b. A rule's place in this list is the number that the
  // index and CollectCandidateRules use.
  for (const auto& [name, rules] : layered.layers) {
    flat_.insert(flat_.end(), rules.begin(), rules.end());
  }
  flat_.insert(flat_.end(), unlayered.begin(), unlayered.end());
  declares_animations_ = std::any_of(top_.begin(), top_.end(), [](const auto& rule) {
    return rule->type == CssRule::Type::kKeyframes;
  }) || std::any_of(flat_.begin(), flat_.end(), [](const StyleRule* rule) {
    return DeclaresAnimationProperty(rule->declarations);
  });
  imports_.clear();
  for (const std::unique_ptr<CssRule>& rule : top_) {
    if (rule->type == CssRule::Type::kImport) {
      imports_.push_back({rule->id, rule->prelude, rule->extra});
    }
  }
  // What an import rule loaded stays with the rule while it is in the
  // sheet (a rule inserted before it moves no load to another).
  std::erase_if(imported_sheets_, [&](const auto& entry) {
    const bool gone = std::none_of(imports_.begin(), imports_.end(),
                                   [&](const Import& import) { return import.rule_id == entry.first; });
    if (gone) {
      // The child's link is cleared while the entry still holds its reference; once the entry is
      // erased, the child may be gone.
      ReleaseImport(entry.second.get());
    }
    return gone;
  });
}

void StyleSheet::BuildIndex() const {
  buckets_ = RuleBuckets();
  for (uint32_t i = 0; i < flat_.size(); ++i) {
    // A rule is filed once for each selector in its list: "p, .x" goes under the tag "p" and the
    // class "x" with the same number. The numbers are places in flat_, which is why Changed()
    // marks the index as stale.
    for (const ComplexSelector& complex : flat_[i]->selectors.selectors()) {
      IndexRule(complex, i, buckets_);
    }
  }
  index_valid_ = true;
}

// Appends the numbers of the rules that might match `element`, found by its id, classes, attribute
// names and tag. Sharing a key is no proof of a match, so the caller still has to test the
// selectors.
void StyleSheet::CollectCandidateRules(const Element& element,
                                       std::vector<uint32_t>& out) const {
  // Built on the first lookup after a change, so a run of edits costs one build and not one each.
  if (!index_valid_) {
    BuildIndex();
  }
  // What the caller already had in `out` is left alone: the sorting and the removal of duplicates
  // below start from here.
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
  // Where no rule is filed by attribute, the element's attributes are not walked and their names
  // not folded.
  if (!buckets_.by_attribute.empty()) {
    for (const auto& [name, value] : element.attributes()) {
      add(buckets_.by_attribute, base::ToLowerASCII(name));
    }
  }
  add(buckets_.by_tag, element.tag_name());
  out.insert(out.end(), buckets_.unindexed.begin(), buckets_.unindexed.end());
  // The buckets were appended one after another, so sorting brings back the order of the flat
  // list, and it puts equal numbers side by side as unique() needs. For a "p" element with class
  // "x", the rule "p, .x" arrives twice and is kept once.
  std::sort(out.begin() + start, out.end());
  out.erase(std::unique(out.begin() + start, out.end()), out.end());
}

}  // namespace dom
