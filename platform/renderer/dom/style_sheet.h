// A style sheet of the document: rules of a selector list and a block of
// declarations. User sheets (the product's cosmetic rules) and author
// sheets (the page's <style> elements and constructed sheets) differ only
// in their origin, which the cascade weighs.
//
// Parsing follows CSS's error recovery: a rule whose selector does not
// parse is dropped; at-rules are skipped whole. InsertRule() takes exactly
// one rule, as CSSOM's insertRule does: text holding a second rule (the
// usual way to smuggle one in) is refused.
//
// Lives on its renderer's main thread; reference counted for the script
// wrappers that stand for constructed sheets.
#ifndef RENDERER_DOM_STYLE_SHEET_H_
#define RENDERER_DOM_STYLE_SHEET_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "renderer/dom/selector.h"
#include "renderer/dom/style_declarations.h"

namespace dom {

class Element;

struct StyleRule {
  std::string selector_text;
  SelectorList selectors;
  StyleDeclarations declarations;
  // The media query lists of the @media blocks the rule stands in (all
  // must match for it to apply); empty outside any.
  std::vector<std::string> media;

  // "selector { declarations }"
  std::string CssText() const;
};

// A sheet's rules by the key of their rightmost compound, so that an
// element tries only the rules that may match it.
struct RuleBuckets {
  std::unordered_map<std::string, std::vector<uint32_t>> by_id;
  std::unordered_map<std::string, std::vector<uint32_t>> by_class;
  // Attribute names in lower case.
  std::unordered_map<std::string, std::vector<uint32_t>> by_attribute;
  std::unordered_map<std::string, std::vector<uint32_t>> by_tag;
  std::vector<uint32_t> unindexed;
};

class StyleSheet : public base::RefCounted<StyleSheet> {
 public:
  enum class Origin { kUser, kAuthor };

  static scoped_refptr<StyleSheet> Parse(std::string_view text, Origin origin);

  Origin origin() const { return origin_; }
  const std::vector<StyleRule>& rules() const { return rules_; }
  // The sheet's @import rules, in order: the URL as written (to resolve
  // against the sheet's own) and the media list the import holds under.
  struct Import {
    std::string url;
    std::string media;
  };
  const std::vector<Import>& imports() const { return imports_; }
  // The sheet import `index` loaded (null until it has, or when it
  // failed). Its rules cascade before this sheet's, where the import's
  // media list matches.
  StyleSheet* imported_sheet(size_t index) const {
    return index < imported_sheets_.size() ? imported_sheets_[index].get() : nullptr;
  }
  void SetImportedSheet(size_t index, scoped_refptr<StyleSheet> sheet);
  // The declarations of the sheet's @font-face rules, as parsed.
  const std::vector<StyleDeclarations>& font_faces() const { return font_faces_; }
  // Changes with every change of the rules.
  uint64_t version() const { return version_; }

  // Inserts the one rule of `rule_text` at `index`; nothing when the text
  // is not exactly one style rule or the index is past the end.
  std::optional<size_t> InsertRule(std::string_view rule_text, size_t index);
  bool DeleteRule(size_t index);
  void ReplaceSync(std::string_view text);

  // Sheets a product script constructed (not the page): the cosmetic
  // filters' own sheet.
  bool made_by_isolated_world() const { return made_by_isolated_world_; }
  void set_made_by_isolated_world() { made_by_isolated_world_ = true; }

  // Indices of the rules whose rightmost compound may match `element`
  // (by its id, classes, attributes' names and tag, plus the rules indexed
  // by none of them), in rule order.
  void CollectCandidateRules(const Element& element, std::vector<uint32_t>& out) const;

 private:
  friend class base::RefCounted<StyleSheet>;
  explicit StyleSheet(Origin origin);
  ~StyleSheet();

  void Changed();
  void BuildIndex() const;

  const Origin origin_;
  std::vector<StyleRule> rules_;
  std::vector<StyleDeclarations> font_faces_;
  std::vector<Import> imports_;
  std::vector<scoped_refptr<StyleSheet>> imported_sheets_;
  uint64_t version_ = 0;
  bool made_by_isolated_world_ = false;

  // Built on first use after a change.
  mutable bool index_valid_ = false;
  mutable RuleBuckets buckets_;
};

// The rules of `text` (see StyleSheet). Exposed for the fuzzer and tests.
std::vector<StyleRule> ParseStyleRules(std::string_view text);

}  // namespace dom

#endif  // RENDERER_DOM_STYLE_SHEET_H_
