// CSS selectors as filter lists and pages write them (Selectors Level 4):
// type, universal, id, class and attribute selectors (=, ~=, |=, ^=, $=,
// *=, with the i and s flags), the four combinators, the structural
// pseudo-classes (:root, :empty, :first-/last-/only-child and -of-type,
// :nth-child(An+B [of S]), :nth-last-child, :nth-of-type,
// :nth-last-of-type), the logical ones (:not, :is, :where, :has), the
// state and input ones as far as the tree tells them (:checked, :disabled,
// :required, :read-write, :placeholder-shown, :lang(), :dir()...; nothing
// is hovered, active, visited or a target here) and the pseudo-elements
// (::before, ::after, ::marker, ::placeholder..., the CSS2 ones also with
// one colon, and any ::-webkit-/::-moz- one, as browsers take them).
//
// Shadow trees: :host, :host(<compound>) and :host-context(<compound>)
// match the host of the shadow tree the selector is matched in, which
// there is featureless (nothing else matches it) and the parent of the
// tree's top elements; nothing above the host is seen. ::slotted(<compound>)
// matches, in a cascade that asks for it (MatchContext::slotted), an element
// assigned to the slot the rest of the selector matches; ::part(<ident>+),
// in a cascade that asks for it (MatchContext::part_names), an element of
// the shadow tree of the host the rest matches that the tree exposes by
// all of those names.
//
// A pseudo-element stands last in its selector and names no element: a
// selector with one parses (a style sheet keeps its rule) but matches
// nothing, as querySelector() and matches() have it.
//
// Parse() refuses, with no partial result, any text that is not a whole
// selector list of that grammar: an unknown pseudo-class or
// pseudo-element, a pseudo-element inside :is() and the like or before a
// combinator, a brace, a semicolon or an unterminated string or bracket
// all make it fail. So a selector that parses can be written into a style
// rule without ending it.
//
// A parsed list is immutable; Matches() is const and may be called from
// any thread that owns the tree it looks at.
//
// Cost. Pages and filter lists both write selectors, and the tree can be
// as deep as a script makes it, so matching is bounded by the selector's
// size and the element's depth, never by the number of ways to choose
// ancestors: a combinator's loop stops as soon as the compounds to its
// left have failed for every ancestor (or every earlier sibling). For a
// complex selector of n compounds joined by descendant and child
// combinators, matching one element of depth d tests at most n * d
// compounds: "div div ... div" (30 compounds) over 29 nested divs is one
// climb, not C(29, 30) attempts. Sibling combinators add, per compound,
// at most the siblings they pass. Recursion is one native frame per
// compound, never per tree level. The exceptions are the arguments that
// look elsewhere: :has() walks the subtree below its anchor (linear in
// that subtree per element tested), and :nth-*() counts siblings. The
// cosmetic filters' style sheets run on this same engine.
#ifndef RENDERER_DOM_SELECTOR_H_
#define RENDERER_DOM_SELECTOR_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dom {

class Element;
class Node;

// The work one query may do: each compound tested spends one unit. Once
// spent, every further test fails at once and `exhausted()` says so; the
// query's caller then refuses the query instead of answering it wrongly.
// Matching one element stays within n * d tests (see above), but a query
// over a whole tree multiplies that by the tree's size: "span div" over a
// chain 200,000 deep is 2 * 10^10 tests, and :has() over the same chain
// as many.
class MatchBudget {
 public:
  // Some tenths of a second of matching over a tree too large for the
  // caches; a hundred times what a query over a large real page (10,000
  // elements, a few compounds each) takes.
  static constexpr uint64_t kQueryCompoundTests = 4'000'000;

  explicit MatchBudget(uint64_t compound_tests) : remaining_(compound_tests) {}
  bool Spend() {
    if (remaining_ == 0) {
      exhausted_ = true;
      return false;
    }
    --remaining_;
    return true;
  }
  bool exhausted() const { return exhausted_; }

  // What :scope matches during this query (null: the document's root).
  const Element* scope() const { return scope_; }
  void set_scope(const Element* scope) { scope_ = scope; }

  // What a climb through an element's ancestors found for a descendant
  // combinator, by where it started: the tree does not change during a
  // query, so every element of a chain below the same ancestors climbs
  // once between them all rather than once each (a page's chain 50,000
  // deep would otherwise cost its depth per element, for every selector
  // with a descendant combinator). Keyed by the selector, the compound, the
  // start and the :has() anchor; values are MatchFrom's results.
  struct ClimbKey {
    const void* complex;
    size_t index;
    const Element* start;
    const Element* anchor;
    bool operator==(const ClimbKey&) const = default;
  };
  struct ClimbKeyHash {
    size_t operator()(const ClimbKey& key) const {
      size_t hash = std::hash<const void*>()(key.complex);
      for (size_t part : {key.index, reinterpret_cast<size_t>(key.start),
                          reinterpret_cast<size_t>(key.anchor)}) {
        hash = hash * 1000003u ^ part;
      }
      return hash;
    }
  };
  // Emptied when it reaches this size, so a query holds at most a few MB.
  static constexpr size_t kMaxClimbs = 1u << 16;
  std::unordered_map<ClimbKey, uint8_t, ClimbKeyHash>& climbs() { return climbs_; }

 private:
  uint64_t remaining_;
  bool exhausted_ = false;
  const Element* scope_ = nullptr;
  std::unordered_map<ClimbKey, uint8_t, ClimbKeyHash> climbs_;
};

// (ids, classes/attributes/pseudo-classes, types), compared in that order.
struct Specificity {
  uint32_t a = 0, b = 0, c = 0;
  auto operator<=>(const Specificity&) const = default;
  Specificity& operator+=(const Specificity& other);
};

struct ComplexSelector;

enum class Combinator : uint8_t { kDescendant, kChild, kNextSibling, kSubsequentSibling };

struct SimpleSelector {
  enum class Kind : uint8_t {
    kUniversal, kType, kId, kClass, kAttribute, kPseudoClass, kPseudoElement
  };
  enum class AttributeMatch : uint8_t {
    kExists, kEquals, kIncludes, kDashMatch, kPrefix, kSuffix, kSubstring
  };
  enum class Pseudo : uint8_t {
    kNone, kRoot, kEmpty, kFirstChild, kLastChild, kOnlyChild, kFirstOfType, kLastOfType,
    kOnlyOfType, kNthChild, kNthLastChild, kNthOfType, kNthLastOfType, kNot, kIs, kWhere, kHas,
    kChecked, kDefault, kDisabled, kEnabled, kAnyLink, kFocus, kFocusWithin, kModal,
    // Never true of an element here (hover, focus, visited, :host...).
    kNever,
    kRequired, kOptional, kReadOnly, kReadWrite, kPlaceholderShown, kDefined, kLang, kDir,
    kIndeterminate, kValid, kInvalid, kInRange, kOutOfRange, kOpen,
    // A custom element's custom state (its value: the state's name, as
    // its internals' states hold it).
    kState,
    // The element a query, matches() or closest() was called on (the root
    // where there is none, as in a style sheet).
    kScope,
    // The shadow tree's host (with its one-compound argument, if any), or
    // the host where it or a shadow-including ancestor matches it.
    kHost, kHostContext
  };

  SimpleSelector();
  SimpleSelector(SimpleSelector&&) noexcept;
  SimpleSelector& operator=(SimpleSelector&&) noexcept;
  ~SimpleSelector();

  Kind kind = Kind::kUniversal;
  // Type (lower case), id, class, attribute name (lower case), a
  // pseudo-element's name (lower case); :lang()'s ranges (comma-joined)
  // and :dir()'s direction in `value`.
  std::string name;
  // Attribute selectors.
  AttributeMatch match = AttributeMatch::kExists;
  std::string value;
  bool case_insensitive = false;
  // Pseudo-classes.
  Pseudo pseudo = Pseudo::kNone;
  int32_t step = 0, offset = 0;  // An+B
  // The argument list of :not, :is, :where, :has and nth-child's "of S";
  // the one compound of :host(), :host-context() and ::slotted().
  std::vector<ComplexSelector> arguments;
};

struct Compound {
  std::vector<SimpleSelector> simples;
};

struct ComplexSelector {
  // compounds[i] and compounds[i + 1] are joined by combinators[i].
  std::vector<Compound> compounds;
  std::vector<Combinator> combinators;
  // Relative selectors (inside :has) start with a combinator relating the
  // first compound to the element :has is tested on.
  Combinator leading = Combinator::kDescendant;
  Specificity specificity;
};

// Where a cascade matches a selector from (by default: the subject's own
// tree, its shadow root found on the way up when it is in one).
struct MatchContext {
  // The shadow root of the tree whose sheet holds the selector: its host
  // is what :host matches, and is featureless there.
  const Node* shadow_root = nullptr;
  // Set when the subject is a slot and the element assigned to it is the
  // one being styled: only selectors ending in ::slotted() match, their
  // argument tested on this element.
  const Element* slotted = nullptr;
  // Set when the subject is a host and an element of its shadow tree (or
  // of one nested in it) is the one being styled: only selectors ending in
  // ::part() match, each of their names among these (the names the
  // element goes by in the host's tree, its part attribute's as the hosts
  // between forward them).
  const std::vector<std::string>* part_names = nullptr;
};

class SelectorList {
 public:
  // Nothing when `text` is not a selector list (see the file comment).
  static std::optional<SelectorList> Parse(std::string_view text);

  SelectorList(SelectorList&&) noexcept;
  SelectorList& operator=(SelectorList&&) noexcept;
  ~SelectorList();

  // With a budget, false once it is spent (see MatchBudget).
  bool Matches(const Element& element, MatchBudget* budget = nullptr) const;
  // The highest specificity among the selectors that match, or nothing.
  std::optional<Specificity> MatchingSpecificity(const Element& element,
                                                 const MatchContext& context = {}) const;

  const std::vector<ComplexSelector>& selectors() const { return selectors_; }

 private:
  explicit SelectorList(std::vector<ComplexSelector> selectors);

  std::vector<ComplexSelector> selectors_;
};

// Whether `complex` matches `element`.
bool MatchesComplex(const ComplexSelector& complex, const Element& element,
                    MatchBudget* budget = nullptr);

}  // namespace dom

#endif  // RENDERER_DOM_SELECTOR_H_
