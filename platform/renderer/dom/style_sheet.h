// A style sheet of the document: a tree of rules as the CSSOM has it
// (style rules; @media, @supports, @container and @layer blocks holding
// rules of their own; @import, @namespace, @font-face, @keyframes with
// their keyframes, @page and @layer statements). User sheets (the
// product's cosmetic rules) and author sheets (the page's <style>
// elements and constructed sheets) differ only in their origin, which the
// cascade weighs.
//
// Parsing follows CSS's error recovery: a rule whose selector does not
// parse is dropped, as is an at-rule this sheet does not know or one
// where it may not stand. InsertRule() takes exactly one rule, as CSSOM's
// insertRule does: text holding a second rule (the usual way to smuggle
// one in) is refused.
//
// For the cascade the tree is also kept flat: its style rules in order,
// each with the media query lists of the @media blocks it stands in.
// @supports blocks apply where their conditions hold, as css_supports.h
// tests them (one whose condition does not parse is dropped); @container
// blocks never apply (no element is laid out as a container here). The rules of @layer blocks come before
// the sheet's other rules, layer by layer in the order the layers were
// first named, so that at equal specificity a rule of no layer wins (a
// layer does not outrank specificity here).
//
// Lives on its renderer's main thread; reference counted for the script
// wrappers that stand for constructed sheets.
#ifndef RENDERER_DOM_STYLE_SHEET_H_
#define RENDERER_DOM_STYLE_SHEET_H_

#include <cstdint>
#include <memory>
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

// One rule of the tree.
struct CssRule {
  enum class Type : uint8_t {
    kStyle, kImport, kMedia, kFontFace, kPage, kKeyframes, kKeyframe, kNamespace, kSupports,
    kContainer, kLayerBlock, kLayerStatement
  };

  CssRule(Type type, std::string prelude);
  ~CssRule();

  // Whether rules of its own stand in it (cssRules, insertRule).
  bool IsGrouping() const {
    return type == Type::kMedia || type == Type::kSupports || type == Type::kContainer ||
           type == Type::kLayerBlock;
  }
  // As CSSOM serialises the rule.
  std::string CssText() const;

  const Type type;
  // Unique among the renderer's rules while it lives: scripts tell rules
  // apart by it.
  const uint64_t id;
  // What stands before the block: a style rule's selector text, the
  // condition of @media, @supports and @container, the URL of @import, the
  // name of @keyframes, a keyframe's selector (as keyText writes it),
  // @page's selector, @namespace's prefix, the layer names (comma-joined).
  std::string prelude;
  // @import's media list, @namespace's URL.
  std::string extra;
  // A style rule's selectors, declarations and (while in the flat list)
  // media.
  std::optional<StyleRule> style;
  // The block of @font-face, @page and a keyframe.
  StyleDeclarations declarations;
  std::vector<std::unique_ptr<CssRule>> children;
};

// A rule of a sheet's tree, with the number of grouping rules around it.
struct PlacedRule {
  CssRule* rule = nullptr;
  int depth = 0;
};

// Why an edit of the rules was refused, as CSSOM names it.
enum class RuleEditError { kNone, kSyntax, kIndexSize, kHierarchy, kInvalidState, kNotFound };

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

  // The style rules in cascade order (those of applying blocks included).
  class FlatRules {
   public:
    explicit FlatRules(const std::vector<const StyleRule*>& rules) : rules_(rules) {}
    size_t size() const { return rules_.size(); }
    const StyleRule& operator[](size_t index) const { return *rules_[index]; }

   private:
    const std::vector<const StyleRule*>& rules_;
  };
  FlatRules rules() const { return FlatRules(flat_); }
  // The tree.
  const std::vector<std::unique_ptr<CssRule>>& top_rules() const { return top_; }
  // The rule with `id` in the tree, or null.
  const CssRule* FindRule(uint64_t id) const;
  // The sheet's @import rules, in order: the rule's id, the URL as
  // written (to resolve against the sheet's own) and the media list the
  // import holds under.
  struct Import {
    uint64_t rule_id = 0;
    std::string url;
    std::string media;
  };
  const std::vector<Import>& imports() const { return imports_; }
  // The sheet import `index` loaded (null until it has, or when it
  // failed). Its rules cascade before this sheet's, where the import's
  // media list matches.
  StyleSheet* imported_sheet(size_t index) const;
  // Marks import `index` as asked for: false when it already was (or it
  // is no import), so that each import is fetched once however often its
  // sheet is looked over.
  bool MarkImportRequested(size_t index);
  // The sheet the import rule `rule_id` loaded; dropped when the rule has
  // left the sheet since it was asked for (its load answers no other).
  void SetImportedSheet(uint64_t rule_id, scoped_refptr<StyleSheet> sheet);
  // The sheet whose @import rule `owner_rule_id()` loaded this one
  // (parentStyleSheet, ownerRule), or null. Set by that sheet as it takes
  // this one, and cleared as it lets go of it (the rule left) or is
  // destroyed, so a non-null parent is alive.
  StyleSheet* parent_sheet() const { return parent_sheet_; }
  uint64_t owner_rule_id() const { return owner_rule_id_; }
  // The sheet the import rule `rule_id` loaded, or null.
  StyleSheet* ImportedSheetOfRule(uint64_t rule_id) const;
  // What a <style> element's earlier sheet had loaded, taken over by the
  // sheet its new text made, for each import of the same URL and media:
  // a text that changes does not fetch its imports again.
  void AdoptImportsFrom(const StyleSheet& earlier);
  // Where the sheet came from, to resolve its imports against: its URL
  // (empty for a <style> element's, which resolves against the document's
  // base URL) and how deep in a chain of imports it stands (0 for the
  // page's own sheets).
  const std::string& location() const { return location_; }
  int import_depth() const { return import_depth_; }
  void set_location(std::string url, int import_depth) {
    location_ = std::move(url);
    import_depth_ = import_depth;
  }
  // A sheet made by `new CSSStyleSheet()`: it takes no @import rule. Only
  // such a sheet is adopted, and only by the document it was made for
  // (by Document::serial()) and that document's shadow trees.
  bool constructed() const { return constructed_; }
  uint64_t constructor_document() const { return constructor_document_; }
  void set_constructed(uint64_t document_serial) {
    constructed_ = true;
    constructor_document_ = document_serial;
  }
  // The declarations of the sheet's @font-face rules, as parsed.
  const std::vector<StyleDeclarations>& font_faces() const { return font_faces_; }
  // Changes with every change of the rules.
  uint64_t version() const { return version_; }
  // Whether a style rule declares a transition or an animation property,
  // or the sheet holds @keyframes (what transitions and CSS animations
  // need followed; see Document::DeclaresTransitionsOrAnimations).
  bool declares_animations() const { return declares_animations_; }

  // Inserts the one rule of `rule_text` at `index` of the sheet; nothing
  // when the text is not exactly one rule, the index is past the end or
  // the rule may not stand there.
  std::optional<size_t> InsertRule(std::string_view rule_text, size_t index);
  bool DeleteRule(size_t index);
  // The same in the rules of the grouping rule `parent_id` (0: the sheet),
  // or of the @keyframes rule `parent_id` (a keyframe's text).
  RuleEditError InsertRuleInto(uint64_t parent_id, std::string_view rule_text, size_t index);
  RuleEditError DeleteRuleFrom(uint64_t parent_id, size_t index);
  // @keyframes: the index of the last keyframe whose key text is `key`
  // (nothing when none is, or `keyframes_id` is no @keyframes rule), and
  // deleting that keyframe.
  std::optional<size_t> FindKeyframe(uint64_t keyframes_id, std::string_view key) const;
  bool DeleteKeyframe(uint64_t keyframes_id, std::string_view key);
  // Sets a style rule's selector (false when it does not parse) or a
  // keyframe's key text.
  bool SetRulePrelude(uint64_t id, std::string_view text);
  // The declaration block of the rule `id` where it has one (a style
  // rule, @font-face, @page, a keyframe); null for another rule or one
  // not in the sheet.
  const StyleDeclarations* RuleDeclarations(uint64_t id) const;
  // Replaces that block (what CSSStyleRule.style writes); false when the
  // rule has none.
  bool SetRuleDeclarations(uint64_t id, StyleDeclarations declarations);
  // Sets the media list of @media or @import `id` (MediaList.mediaText);
  // false for another rule, or a text that could end the rule it stands
  // in.
  bool SetRuleMedia(uint64_t id, std::string_view text);
  void ReplaceSync(std::string_view text);

  // Sheets a product script constructed (not the page): the cosmetic
  // filters' own sheet.
  bool made_by_isolated_world() const { return made_by_isolated_world_; }
  void set_made_by_isolated_world() { made_by_isolated_world_ = true; }

  // The <style> or <link> element holding the sheet, or null. Set and
  // cleared by that element alone (when it takes the sheet and when it
  // lets go of it or is destroyed), so a non-null owner is alive. Whether
  // the sheet is its document's (the element is in the tree and still
  // gives this sheet) is Document::OwnerOfSheet's to say.
  Element* owner_node() const { return owner_node_; }
  void set_owner_node(Element* owner) { owner_node_ = owner; }

  // A constructed sheet's media list (CSSStyleSheetInit.media, MediaList);
  // an element's sheet has its element's media attribute instead.
  const std::string& media() const { return media_; }
  void set_media(std::string media) { media_ = std::move(media); }

  // A disabled sheet (StyleSheet.disabled) takes no part in the cascade,
  // nor do the sheets it imports; its rules stay as they are.
  bool disabled() const { return disabled_; }
  void set_disabled(bool disabled) { disabled_ = disabled; }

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
  // `child` (imported) is this sheet's no longer.
  void ReleaseImport(StyleSheet* child);
  void TakeImport(uint64_t rule_id, StyleSheet* child);
  CssRule* FindMutableRule(uint64_t id);

  const Origin origin_;
  std::vector<std::unique_ptr<CssRule>> top_;
  // Every rule of the tree by id; derived from top_ by Changed().
  std::unordered_map<uint64_t, PlacedRule> by_id_;
  // Derived from top_ by Changed().
  std::vector<const StyleRule*> flat_;
  std::vector<StyleDeclarations> font_faces_;
  std::vector<Import> imports_;
  // By import rule id: what each import loaded, once asked for (null
  // while it loads, or when it failed).
  std::unordered_map<uint64_t, scoped_refptr<StyleSheet>> imported_sheets_;
  std::string location_;
  int import_depth_ = 0;
  bool constructed_ = false;
  uint64_t constructor_document_ = 0;
  uint64_t version_ = 0;
  bool declares_animations_ = false;
  bool made_by_isolated_world_ = false;
  bool disabled_ = false;
  std::string media_;
  Element* owner_node_ = nullptr;
  StyleSheet* parent_sheet_ = nullptr;
  uint64_t owner_rule_id_ = 0;

  // Built on first use after a change.
  mutable bool index_valid_ = false;
  mutable RuleBuckets buckets_;
};

// The style rules of `text` (see StyleSheet), those of blocks left out.
// Exposed for the fuzzer and tests.
std::vector<StyleRule> ParseStyleRules(std::string_view text);

// The key text of a keyframe selector list ("from, 50%" -> "0%, 50%"), or
// nothing when it is not one.
std::optional<std::string> ParseKeyframeSelector(std::string_view text);

}  // namespace dom

#endif  // RENDERER_DOM_STYLE_SHEET_H_
