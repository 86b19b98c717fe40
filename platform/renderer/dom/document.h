// The renderer's document: the root of the node tree of one frame's page,
// its ready state, its style sheets (user sheets, the page's <style>
// elements, adopted sheets) and the computed style that the cascade gives
// each element, the user's text selection, and the observers of its
// changes.
//
// Lives on its renderer's main thread.
#ifndef RENDERER_DOM_DOCUMENT_H_
#define RENDERER_DOM_DOCUMENT_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/observer_list.h"
#include "base/time/time.h"
#include "base/observer_list_types.h"
#include "renderer/dom/element.h"
#include "renderer/dom/live_range.h"
#include "renderer/dom/media_query.h"
#include "renderer/dom/node.h"
#include "renderer/dom/style_sheet.h"

namespace probe {
class ProbeSink;
}

namespace dom {

class HtmlDocumentParser;
struct ValidityFlags;

// One change of the tree, as mutation observers see it.
struct MutationRecord {
  enum class Type { kChildList, kAttributes, kCharacterData };
  Type type = Type::kChildList;
  Node* target = nullptr;
  Node* added = nullptr;
  Node* removed = nullptr;
  // Where a child list changed: the siblings around the added or removed
  // node.
  Node* previous_sibling = nullptr;
  Node* next_sibling = nullptr;
  std::string attribute_name;
  // The attribute's value or the text before the change (none for an
  // attribute that was absent, and for child lists).
  std::optional<std::string> old_value;
};

// What one tree edit did to a child list, as mutation observers are told
// of it: the nodes it added and removed, in tree order, and the siblings
// around them. (Document observers hear of each node that comes or goes,
// as MutationRecords of one node each; an edit such as inserting a
// fragment or replacing a child is one of these.)
struct TreeMutationRecord {
  Node* target = nullptr;
  std::span<const scoped_refptr<Node>> added;
  std::span<const scoped_refptr<Node>> removed;
  Node* previous_sibling = nullptr;
  Node* next_sibling = nullptr;
};

class DocumentObserver : public base::CheckedObserver {
 public:
  // A change in the document's tree; also one of the document's nodes
  // outside it (detached, or in a fragment of its own) for an observer
  // that asks for those (what the page's mutation observers may watch).
  virtual void OnMutation(const MutationRecord& record) {}
  // The record of a whole edit of a child list, whose target is in the
  // tree or (for those observers) not.
  virtual void OnTreeMutation(const TreeMutationRecord& record) {}
  virtual bool ObservesNodesOutsideTheTree() const { return false; }
  // A script element entered the document outside of parsing: it runs
  // now, in the page's own world.
  virtual void OnScriptElementConnected(Element* script) {}
  // An attribute of `element` changed, in the document or not (what an
  // element loads may follow its attributes while detached).
  virtual void OnElementAttributeChanged(Element* element, std::string_view name) {}
  // A script gave one of the page's sheets an @import rule (through the
  // CSSOM; a <style> element's new text comes as a mutation).
  virtual void OnStyleSheetImportsChanged() {}
  // An element that is or may hold a <style> or <link> entered a shadow
  // tree whose host is in the document (what the tree links to loads as
  // the document's links do).
  virtual void OnShadowTreeElementInserted(Element* element) {}
  // The style of the document's elements may have changed: told once for
  // the first change after the document's changes were last taken or
  // cleared (Document::TakeStyleChangedElements).
  virtual void OnStyleMayHaveChanged() {}
};

class Document : public Node {
 public:
  enum class ReadyState { kLoading, kInteractive, kComplete };

  // Where a computed value came from.
  struct ComputedValue {
    std::string value;
    // The sheet whose rule decided, or null (inline style, the default).
    const StyleSheet* sheet = nullptr;
    bool from_inline_style = false;
    // The shorthand whose var()-holding value `value` is, where the
    // longhand comes from one (it is split once substituted).
    std::string pending_shorthand;
  };

  static scoped_refptr<Document> Create(std::string url);

  const std::string& url() const { return url_; }
  // Unique to this document among every document the process made: what a
  // constructed sheet remembers its document by (an address could be a
  // later document's).
  uint64_t serial() const { return serial_; }
  // A navigation within the document (to another fragment of its URL).
  void set_url(std::string url) { url_ = std::move(url); }
  // The referrer its load sent (empty: none; a document made apart has none).
  const std::string& referrer() const { return referrer_; }
  void set_referrer(std::string referrer) { referrer_ = std::move(referrer); }
  // The name of the encoding its bytes were decoded from ("UTF-8" for a
  // document made apart, or one the browser gave as text).
  const std::string& character_set() const { return character_set_; }
  void set_character_set(std::string name) { character_set_ = std::move(name); }
  ReadyState ready_state() const { return ready_state_; }
  void set_ready_state(ReadyState state) { ready_state_ = state; }
  // Whether the parser put the document in quirks mode (its markup had no
  // doctype, or an old one); a document made by script is not.
  bool quirks_mode() const { return quirks_mode_; }
  void set_quirks_mode(bool quirks) { quirks_mode_ = quirks; }
  // An XML document (one createDocument or an XML parse made) rather than
  // an HTML one: the DOM's rules differ for it (names keep their case,
  // CDATA sections, document.open).
  // The document its templates' contents belong to: one per document,
  // made on first use, of no frame, so nothing in it runs or loads; an
  // inert document's is itself. Its kind (HTML or XML) is this one's.
  Document* TemplateContentsOwner();
  bool is_xml() const { return is_xml_; }
  void set_is_xml(bool xml) { is_xml_ = xml; }
  // The MIME type it was served or made as.
  const std::string& content_type() const { return content_type_; }
  void set_content_type(std::string type) { content_type_ = std::move(type); }
  // When the document last changed, as its response's Last-Modified
  // header says (null when unknown).
  base::Time last_modified() const { return last_modified_; }
  void set_last_modified(base::Time time) { last_modified_ = time; }
  // Whether the tab showing the document is in the background.
  bool hidden() const { return hidden_; }
  void set_hidden(bool hidden) { hidden_ = hidden; }
  // document.open() after the load: the document empties and takes what
  // the page writes as its markup, parsed anew at each write, until
  // CloseWriting(). Writes past kMaxWrittenBytes are dropped; past
  // kMaxRewrittenBytes of parsing in all, the markup is parsed only at the
  // close (a page writing a byte at a time costs no more than that).
  static constexpr size_t kMaxWrittenBytes = 4u << 20;
  static constexpr size_t kMaxRewrittenBytes = 64u << 20;
  bool open_for_writing() const { return written_.has_value(); }
  void OpenForWriting();
  void WriteMarkup(std::string_view markup);
  void CloseWriting();
  // The doctype among its children, or null.
  DocumentType* Doctype() const;

  Element* DocumentElement() const;
  Element* Head() const;
  Element* Body() const;
  // The element that has the focus, where a script or the user gave it
  // (it may since have left the tree; null once it is gone or adopted).
  Element* focused_element() const { return focused_element_; }
  void set_focused_element(Element* element) { focused_element_ = element; }
  // The dialogs show() and showModal() opened and that are still open, in
  // the order they opened: each with whether it is modal and the element
  // that had the focus before it (given back when it closes). A dialog
  // that leaves the tree leaves the list; a node being destroyed is
  // forgotten as either.
  struct OpenDialog {
    Element* dialog = nullptr;
    Element* previously_focused = nullptr;
    bool modal = false;
  };
  const OpenDialog* FindOpenDialog(const Node* dialog) const;
  void AddOpenDialog(const OpenDialog& dialog);
  // The record of `dialog`, taken out of the list (none when it was not).
  std::optional<OpenDialog> TakeOpenDialog(const Node* dialog);
  // The last modal dialog opened that is still open: the rest of the
  // document is inert while there is one.
  Element* TopModalDialog() const;
  bool IsModalDialog(const Node* node) const;
  // Whether `node` is out of the top modal dialog's reach (no focus, no
  // clicks from the user).
  bool IsInert(const Node* node) const;
  void ForgetInOpenDialogs(const Node* node);
  void DropDisconnectedDialogs();
  bool has_open_dialogs() const { return !open_dialogs_.empty(); }

  // A control's validity as its script world reads it (a pattern is the
  // script engine's regular expression, a URL the URL parser's), for the
  // selectors :valid and :invalid; none while no script runs (a cascade
  // outside one takes the control's other constraints only).
  using ValiditySource = base::RepeatingCallback<std::optional<ValidityFlags>(const Element&)>;
  void set_validity_source(ValiditySource source) { validity_source_ = std::move(source); }
  const ValiditySource& validity_source() const { return validity_source_; }

  // The focused element where it is still in this document's tree (a
  // shadow tree's host counts), else null.
  Element* ConnectedFocusedElement() const;
  // Whether `node` is the focused element or holds it (through shadow
  // hosts): what :focus-within asks, answered from the chain worked out
  // once per change of the tree rather than once per element matched.
  bool HoldsFocus(const Node* node) const;
  // The first <title> element in tree order, or null.
  Element* TitleElement() const;
  // document.title: that element's text, its white space collapsed and
  // trimmed ("" without one).
  std::string Title() const;

  scoped_refptr<Element> CreateElement(std::string_view tag_name,
                                       Element::Namespace ns = Element::Namespace::kHtml);
  // An element of `name`'s namespace, prefix and local name, as given.
  scoped_refptr<Element> CreateElementNs(const QualifiedName& name);
  scoped_refptr<Node> CreateTextNode(std::string_view text);
  scoped_refptr<Node> CreateComment(std::string_view text);

  // The first element in tree order with that id.
  Element* GetElementById(std::string_view id) const;
  // Elements below `root` matching `selectors`, in tree order (at most
  // `limit`). Nothing when the query would take more than
  // MatchBudget::kQueryCompoundTests compound tests (see selector.h).
  std::optional<std::vector<Element*>> QuerySelectorAll(const Node& root,
                                                        const SelectorList& selectors,
                                                        size_t limit = SIZE_MAX) const;

  // Style. User sheets are never removed; adopted sheets are replaced as a
  // list.
  void AddUserStyleSheet(scoped_refptr<StyleSheet> sheet);
  const std::vector<scoped_refptr<StyleSheet>>& user_style_sheets() const {
    return user_sheets_;
  }
  const std::vector<scoped_refptr<StyleSheet>>& adopted_style_sheets() const {
    return adopted_sheets_;
  }
  void SetAdoptedStyleSheets(std::vector<scoped_refptr<StyleSheet>> sheets);
  // The sheets of the page's <style> elements and loaded <link
  // rel=stylesheet> elements in the tree, in tree order, with their
  // elements (document.styleSheets).
  std::vector<std::pair<Element*, StyleSheet*>> ElementStyleSheets() const;
  // The sheet `element` gives the document (a <style>'s, a loaded <link
  // rel=stylesheet>'s), or null, wherever the element stands.
  static StyleSheet* SheetOfElement(Element& element);
  // The element whose sheet `sheet` is among ElementStyleSheets(), or null
  // (a constructed sheet, one whose element left the tree or gives another
  // sheet now). Costs the owner alone (and the walk to its root where it
  // stands in a shadow tree), not a walk of the tree.
  Element* OwnerOfSheet(const StyleSheet& sheet) const;
  // A linked sheet arrived or went.
  void DidChangeStyleSheets() {
    style_elements_dirty_ = true;
    ++sheet_changes_;
  }
  // Changes with every change of the document's trees (shadow trees and
  // trees out of the document too) and of its elements' sheets.
  uint64_t StyleVersion() const { return mutation_count_ + sheet_changes_; }
  // The sheets that style the shadow tree of `shadow_root`, in cascade
  // order: its <style> and <link> elements' (and what they import), then
  // its adopted sheets, those whose media list matches. Document sheets
  // never style a shadow tree (only inheritance reaches into one).
  void ShadowTreeSheets(const Node& shadow_root, std::vector<const StyleSheet*>& out) const;
  // A script inserted an @import rule into a sheet (see DocumentObserver).
  void DidChangeStyleSheetImports();
  // The @font-face rules of the page's sheets, in sheet order.
  std::vector<const StyleDeclarations*> FontFaceRules() const;

  // The cascaded value of `property` for `element`: user, author and
  // inline declarations ranked by importance, origin, specificity and
  // order ("!important" in a user sheet beats everything), over the
  // element's default. A script animation's value (animated_style())
  // outranks the normal declarations, not the !important ones. Only "display" has defaults (by tag).
  // The author sheets are those of the element's tree (the document's, or
  // its shadow tree's), and for shadow trees also the :host rules of the
  // tree it hosts and the ::slotted() rules of the trees of the slots it is
  // assigned to. Between those trees, for normal declarations the outer
  // tree wins whatever the specificity (the element's own tree, then the
  // slots' trees outward in, then the hosted tree); for !important ones
  // the inner tree wins.
  // Rules under @media (and imports with a media list) count where their
  // query lists match the document's media environment.
  ComputedValue Compute(const Element& element, std::string_view property) const;
  // getComputedStyle's value of `property`: the cascaded value; where the
  // cascade gives none (or "inherit", "initial", "unset"), the parent's for
  // inherited properties (the parent in the flat tree: a slotted node's
  // slot, a shadow tree's host for its top elements) and the initial value
  // otherwise; colours
  // (currentcolor too) as "rgb(r, g, b)" or "rgba(r, g, b, a)". Properties
  // this renderer knows no initial value of give "" when nothing declares
  // them.
  // Lengths in em, rem and the absolute units (and a font size's
  // percentage and keywords) come back in px, as computed values are
  // absolute; ex, ch and math functions, which need the font or a layout,
  // come back as written. var() references are replaced by the custom
  // properties they name (css_variables.h; custom properties inherit), and
  // a value whose reference finds nothing is as if unset. A value that is
  // one keyword comes back in lower case; other text (url()s, names,
  // functions) as written.
  // A transform other than none comes back as the matrix its functions
  // make (css_transform.h), as written where it cannot be made one (a
  // percentage needs the box).
  std::string ResolvedValue(const Element& element, std::string_view property) const;
  // What animations interpolate: ResolvedValue's, but a transform as its
  // functions, so that they interpolate function by function.
  std::string AnimationValue(const Element& element, std::string_view property) const;
  // The computed font size of `element` in px: its cascaded font-size
  // against its parent's (em, %, keywords, smaller and larger) and the
  // root element's (rem), from the initial 16px; nothing where a value
  // on the way cannot be resolved here.
  std::optional<double> FontSizePx(const Element& element) const;

  // The view the document is shown in, as media queries see it.
  const MediaEnvironment& media_environment() const { return media_environment_; }
  void set_media_environment(const MediaEnvironment& environment) {
    media_environment_ = environment;
  }
  std::string ComputedDisplay(const Element& element) const {
    return Compute(element, "display").value;
  }
  // Whether `element` has no box: it is out of the document (a shadow tree
  // counts as its host's), it or an ancestor in the flat tree has display:
  // none, or it is a child of a shadow host assigned to no slot. Linear in
  // the element's depth.
  bool HasNoBox(const Element& element) const;

  // Style changes, as transitions and CSS animations follow them (no
  // style is kept between reads here: what changed is worked out from the
  // tree's and the sheets' changes).
  // Whether a sheet of the document (or one it imports, or an adopted one)
  // or an element's inline style has declared a transition or an animation
  // property; an inline one counts for the document's life. Costs a look
  // at each sheet's flag.
  bool DeclaresTransitionsOrAnimations() const;
  // The elements in the document (shadow trees included) whose computed
  // style may have changed since the last call, in tree order: all of them
  // after a change of the sheets or of the media environment (and at the
  // first call), else those under the parents of the edited nodes. Nothing
  // when nothing changed. The changes noted until the first call are only
  // whether there were any.
  std::optional<std::vector<Element*>> TakeStyleChangedElements();
  // Whether TakeStyleChangedElements() would find something.
  bool HasStyleChanges() const;
  // Whether a change was noted since the last take or clear (the
  // observers were told of it).
  bool style_change_pending() const { return style_change_pending_; }
  // Forgets the changes so far: the observers hear of the next one.
  void ClearStyleChanges();
  // The @keyframes rule named `name` that styles `element` (the last of
  // that name in the sheets of its tree), or null.
  const CssRule* FindKeyframesRule(const Element& element, std::string_view name) const;

  // The user's selection: a run of the text one node holds (its text nodes
  // in tree order, without the text of scripts and style sheets), `length`
  // bytes from `start`, both clamped to that text. It goes when the node
  // leaves the document. Only nodes of this document can be selected.
  void SetSelection(Node* node, size_t start, size_t length);
  // All of the node's text, as a drag over it or a triple click gives.
  void SelectNodeContents(Node* node) { SetSelection(node, 0, SIZE_MAX); }
  void ClearSelection();
  // Empty when nothing is selected.
  std::string SelectedText() const;
  // The node the selection lies in, or null.
  Node* selection_node() const;
  // Where the selected run starts in the node's text, and its length (as
  // set, before clamping).
  size_t selection_start() const { return selection_start_; }
  size_t selection_length() const { return selection_length_; }

  // Where the document's changes are reported (the frame's sink; null for a
  // document of no frame). Not owned: the frame outlives its documents.
  probe::ProbeSink* probe_sink() const { return probe_sink_; }
  void set_probe_sink(probe::ProbeSink* sink) { probe_sink_ = sink; }

  // While set, tree changes come from the parser: script elements do not
  // run on insertion.
  void set_parsing(bool parsing) { parsing_ = parsing; }

  // The parser still building the document, if any (document.write's).
  HtmlDocumentParser* active_parser() const { return active_parser_; }
  void set_active_parser(HtmlDocumentParser* parser) { active_parser_ = parser; }

  void AddObserver(DocumentObserver* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(DocumentObserver* observer) { observers_.RemoveObserver(observer); }

  // Counts the changes of every document's tree and attributes in the
  // process (from any thread): a live collection filled at one count holds
  // what the tree holds while the count stays.
  static uint64_t TreeVersion();
  // Counts the changes of this document's trees (its own and those of
  // nodes it owns out of it, and their going to another document),
  // attributes and text: what stays valid only while nothing in the
  // document changes (XPath's iterators) compares it.
  uint64_t mutation_count() const { return mutation_count_; }
  // A tree of nodes this document owned out of its own is another's now.
  void DidLoseNodesToAdoption() { ++mutation_count_; }
  // Counts a change of a tree no document owns (its document went first),
  // which a live node list must hear of as well.
  static void DidChangeUnownedTree();

  // The classic script element running now (document.currentScript), or
  // null: set by its runner for the span of the run.
  Element* current_script() const { return current_script_.get(); }
  class CurrentScriptScope {
   public:
    CurrentScriptScope(Document* document, Element* script);
    CurrentScriptScope(const CurrentScriptScope&) = delete;
    CurrentScriptScope& operator=(const CurrentScriptScope&) = delete;
    ~CurrentScriptScope();

   private:
    scoped_refptr<Document> document_;
    scoped_refptr<Element> previous_;
  };

  // From the nodes.
  void DidInsertNode(Node* parent, Node* child);
  // After an edit inserted `nodes`: the scripts among them that entered
  // the document run.
  void DidInsertNodes(std::span<const scoped_refptr<Node>> nodes);
  void QueueTreeMutationRecord(const TreeMutationRecord& record);
  // `previous` and `next`: the child's siblings before it left.
  void DidRemoveNode(Node* parent, Node* child, Node* previous, Node* next);
  void DidChangeAttribute(Element* element, std::string_view name,
                          const std::optional<std::string>& old_value);
  void DidChangeCharacterData(Node* node, std::string old_data);
  // Something in `node`'s tree changed that may change which sheets its
  // <style> and <link> elements give: the list of the document's, or of
  // the shadow tree's holding `node`, is made again at its next use (no
  // other tree's). Returns the host of that shadow tree, or null.
  Element* DidChangeStyleElementsOf(Node* node);

  // The live ranges whose points are in the document's nodes.
  LiveRangeList& live_ranges() { return live_ranges_; }

 private:
  explicit Document(std::string url);
  ~Document() override;

  // Declared first so that it goes last: a member whose release takes a
  // node with it still finds it (cleared as the document goes).
  Element* focused_element_ = nullptr;
  std::vector<OpenDialog> open_dialogs_;

  // The author sheets in cascade order: each sheet after the sheets it
  // imported (those whose import media matches).
  void AuthorSheets(std::vector<const StyleSheet*>& out) const;
  // Whether a sheet of this media list takes part in the cascade.
  bool SheetApplies(const StyleSheet& sheet, const std::string& media) const;
  // An element with the shadow root of its tree (null: the document's).
  struct ScopedElement {
    const Element* element = nullptr;
    const Node* scope = nullptr;
  };
  // What `node` inherits from: its slot, the host for a shadow tree's top
  // elements, else its parent element (none: {}).
  static ScopedElement InheritanceParent(ScopedElement node);
  ComputedValue ComputeIn(ScopedElement node, std::string_view property) const;
  enum class TransformForm { kMatrix, kFunctions };
  std::string ResolvedValueIn(ScopedElement node, std::string_view property,
                              TransformForm transform_form = TransformForm::kMatrix) const;
  std::optional<double> FontSizePxIn(ScopedElement node) const;
  // What one computed value's var() references have looked up so far.
  struct VariableResolution;
  // The computed value of custom property `name` on `node`: its cascaded
  // value (inherited where it has none, or inherit or unset) with its
  // references replaced on the element that declares it; nothing for the
  // guaranteed-invalid value (initial, none anywhere, a cycle, a reference
  // that finds nothing, the budget spent).
  std::optional<std::string> CustomPropertyIn(ScopedElement node, std::string_view name,
                                              VariableResolution& resolution) const;
  // `node`'s cascaded value of `property` with its var() references
  // replaced; nothing where it is invalid at computed-value time.
  std::optional<std::string> SubstitutedValueIn(ScopedElement node, std::string_view property,
                                                VariableResolution& resolution) const;
  void AppendWithImports(const StyleSheet* sheet, int depth,
                         std::vector<const StyleSheet*>& out) const;

  const uint64_t serial_;
  std::string url_;
  std::string referrer_;
  std::string character_set_ = "UTF-8";
  MediaEnvironment media_environment_{800, 600, 800, 600, false};
  ReadyState ready_state_ = ReadyState::kLoading;
  bool quirks_mode_ = false;
  bool is_xml_ = false;
  std::string content_type_ = "text/html";
  // Made by TemplateContentsOwner(); it holds nothing of this document.
  scoped_refptr<Document> template_contents_owner_;
  bool is_template_contents_owner_ = false;
  base::Time last_modified_;
  std::optional<std::string> written_;
  // Scripts of the written markup that ran: parsed again, they do not run
  // again.
  size_t written_scripts_started_ = 0;
  size_t rewritten_bytes_ = 0;
  bool rewriting_ = false;
  bool rewrite_pending_ = false;
  bool hidden_ = false;
  bool parsing_ = false;
  HtmlDocumentParser* active_parser_ = nullptr;
  probe::ProbeSink* probe_sink_ = nullptr;
  ValiditySource validity_source_;
  std::vector<scoped_refptr<StyleSheet>> user_sheets_;
  std::vector<scoped_refptr<StyleSheet>> adopted_sheets_;
  // The page's <style> and <link> sheets, listed again after a change of
  // the tree that may give other ones (DidChangeStyleElementsOf), a linked
  // sheet or an element's media list, with their elements' media lists
  // (empty: all media).
  mutable bool style_elements_dirty_ = true;
  mutable std::vector<scoped_refptr<StyleSheet>> style_element_sheets_;
  mutable std::vector<std::string> style_element_media_;
  // Tells the observers of `record`, whose target is in the tree or not.
  void NotifyMutation(const MutationRecord& record, bool in_tree);

  base::ObserverList<DocumentObserver> observers_;
  uint64_t mutation_count_ = 0;
  uint64_t sheet_changes_ = 0;
  // The focused element and its shadow-including ancestors, as they were
  // when the tree was at `focus_chain_count_` (HoldsFocus).
  mutable std::vector<const Node*> focus_chain_;
  mutable const Element* focus_chain_of_ = nullptr;
  mutable uint64_t focus_chain_count_ = 0;
  scoped_refptr<Node> selection_node_;
  scoped_refptr<Element> current_script_;
  size_t selection_start_ = 0;
  size_t selection_length_ = 0;
  LiveRangeList live_ranges_;

  // Style changes (TakeStyleChangedElements): whether one is waiting to
  // be taken (the observers were told), whether any is followed yet, the
  // nodes under which they happened (kMaxStyleChangeRoots at most: more
  // makes every element changed) and the sheets and media environment as
  // they were at the last take.
  static constexpr size_t kMaxStyleChangeRoots = 256;
  void NoteStyleChange(const MutationRecord& record);
  uint64_t StyleSheetsSignature() const;
  bool style_change_pending_ = false;
  bool style_changes_followed_ = false;
  bool style_change_everywhere_ = false;
  bool inline_style_declares_animations_ = false;
  std::vector<scoped_refptr<Node>> style_change_roots_;
  uint64_t taken_sheets_signature_ = 0;
  MediaEnvironment taken_media_environment_{};
};

}  // namespace dom

#endif  // RENDERER_DOM_DOCUMENT_H_
