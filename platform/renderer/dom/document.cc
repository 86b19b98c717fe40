/*
 * Keeps the document node's own state (open dialogs, focus, selection, written markup, style
 * sheets) and answers tree and style queries from it. Tree changes arrive through the DidInsert,
 * DidRemove and DidChange methods, which mark sheet lists stale, raise counters and hand records
 * to observers; queries compare those flags and counters to decide whether a cached answer still
 * holds. A style query gathers the sheets of the trees involved, picks the winning declaration in
 * ComputeIn, substitutes variables, and climbs to the inheritance parent for what is unset. Until
 * TakeStyleChangedElements has run once, the whole document counts as changed.
 */
#include "renderer/dom/document.h"

#include "renderer/dom/css_color.h"
#include "renderer/dom/css_math.h"
#include "renderer/dom/css_shorthands.h"
#include "renderer/dom/css_transform.h"
#include "renderer/dom/css_variables.h"
#include "renderer/dom/details_element.h"
#include "renderer/dom/form_controls.h"
#include "renderer/dom/media_query.h"
#include "renderer/dom/shadow_tree.h"

#include "renderer/core/probe/page_graph_probe.h"
#include "renderer/dom/html_parser.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/strings/string_split.h"
#include "base/strings/string_util.h"

namespace dom {
namespace {

// The default display of the elements a page may show, as the default
// style sheet of HTML gives it; other tags are inline.
std::string_view DefaultDisplay(const Element& element) {
  // A tag that is not listed ends up as inline, so the iframe and img entries only state that
  // default. Were a tag listed twice, emplace below would keep the first entry.
  static constexpr struct {
    const char* tag;
    const char* display;
  } kDefaults[] = {
      {"address", "block"},   {"article", "block"},  {"aside", "block"},
      {"blockquote", "block"}, {"body", "block"},    {"center", "block"},
      {"dd", "block"},        {"details", "block"},  {"dialog", "block"},
      {"dir", "block"},       {"div", "block"},      {"dl", "block"},
      {"dt", "block"},        {"fieldset", "block"}, {"figcaption", "block"},
      {"figure", "block"},    {"footer", "block"},   {"form", "block"},
      {"frameset", "block"},  {"h1", "block"},       {"h2", "block"},
      {"h3", "block"},        {"h4", "block"},       {"h5", "block"},
      {"h6", "block"},        {"header", "block"},   {"hgroup", "block"},
      {"hr", "block"},        {"html", "block"},     {"legend", "block"},
      {"li", "list-item"},    {"listing", "block"},  {"main", "block"},
      {"menu", "block"},      {"nav", "block"},      {"ol", "block"},
      {"optgroup", "block"},  {"option", "block"},   {"p", "block"},
      {"plaintext", "block"}, {"pre", "block"},      {"search", "block"},
      {"section", "block"},   {"summary", "block"},  {"ul", "block"},
      {"xmp", "block"},       {"table", "table"},    {"tr", "table-row"},
      {"td", "table-cell"},   {"th", "table-cell"},  {"col", "table-column"},
      {"colgroup", "table-column-group"},            {"thead", "table-header-group"},
      {"tbody", "table-row-group"},                  {"tfoot", "table-footer-group"},
      {"caption", "table-caption"},
      // The form controls and widgets are boxes of their own in a line.
      {"button", "inline-block"},   {"input", "inline-block"},  {"select", "inline-block"},
      {"textarea", "inline-block"}, {"meter", "inline-block"},  {"progress", "inline-block"},
      {"marquee", "inline-block"},
      {"area", "none"},       {"base", "none"},      {"datalist", "none"},
      {"head", "none"},       {"link", "none"},      {"meta", "none"},
      {"noembed", "none"},    {"noframes", "none"},  {"noscript", "none"},
      {"param", "none"},      {"rp", "none"},        {"script", "none"},
      {"style", "none"},      {"template", "none"},  {"title", "none"},
      {"iframe", "inline"},   {"img", "inline"},     {"slot", "contents"},
  };
  // Tested before the namespace, so the attribute hides elements of any kind, and before the
  // table, so a hidden div gives "none" and not "block". This is only a starting value: ComputeIn
  // replaces it with any matching declaration, so a page's "display: flex" shows a hidden element.
  if (element.HasAttribute("hidden")) {
    return "none";
  }
  if (element.IsHtml()) {
    // A dialog shows only while open; a hidden input and an audio element
    // without controls have nothing to show.
    if (element.HasTag("dialog") && !element.HasAttribute("open")) {
      return "none";
    }
    // An input without a type leaves this null and goes on to the table's inline-block. The value
    // is compared without regard to case, so type="HIDDEN" counts too.
    const std::string* type = element.HasTag("input") ? element.GetAttribute("type") : nullptr;
    if (type && base::EqualsCaseInsensitiveASCII(*type, "hidden")) {
      return "none";
    }
    if (element.HasTag("audio") && !element.HasAttribute("controls")) {
      return "none";
    }
  }
  // Built on the first call and kept for the life of the process: the map is on the heap and is
  // not deleted, so no destructor runs at exit. Its keys are views of the string literals in
  // kDefaults, which live as long.
  static const auto* const kByTag = [] {
    auto* map = new std::unordered_map<std::string_view, std::string_view>();
    for (const auto& entry : kDefaults) {
      map->emplace(entry.tag, entry.display);
    }
    return map;
  }();
  auto it = kByTag->find(element.tag_name());
  return it == kByTag->end() ? "inline" : it->second;
}

// The default white-space of the elements whose text HTML's default style
// sheet keeps as written; "" for the others (they inherit).
std::string_view DefaultWhiteSpace(const Element& element) {
  if (!element.IsHtml()) {
    return "";
  }
  for (const char* tag : {"pre", "listing", "xmp", "plaintext"}) {
    if (element.HasTag(tag)) {
      return "pre";
    }
  }
  if (element.HasTag("textarea")) {
    return "pre-wrap";
  }
  if (element.HasTag("nobr")) {
    return "nowrap";
  }
  // Empty means that nothing is set here. As white-space is inherited, ResolvedValueIn then asks
  // the parent, so a span inside a pre resolves to "pre" without an entry of its own.
  return "";
}

// Cascade tiers by origin and importance, lowest first.
enum Tier { kUserNormal, kAuthorNormal, kAnimation, kAuthorImportant, kUserImportant };

// How deep a chain of slots (a slot assigned to a slot of another tree)
// the cascade follows for ::slotted() rules; a page nests a few.
constexpr int kMaxSlotChain = 32;
// And how many trees out ::part() rules are looked for.
constexpr int kMaxPartChain = 32;

// The names an element of `host`'s tree that goes by `names` there goes by
// one tree out: those `host`'s exportparts forwards ("inner: outer", or a
// name alone for both), in the order it lists them.
std::vector<std::string> ExportedPartNames(const Element& host,
                                           const std::vector<std::string>& names) {
  // With `names` holding "label" and exportparts="label: title, icon", the result is just "title":
  // the first mapping renames a name that is present, the second forwards "icon", which the
  // element does not go by.
  std::vector<std::string> exported;
  const std::string* mappings = host.GetAttribute("exportparts");
  if (!mappings) {
    return exported;
  }
  for (std::string_view mapping :
       base::SplitStringPiece(*mappings, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    // Without a colon `colon` is npos, and substr(0, npos) is the whole mapping, so the inner name
    // is read the same way in both forms.
    const size_t colon = mapping.find(':');
    const std::string_view inner = base::TrimWhitespaceASCII(mapping.substr(0, colon), base::TRIM_ALL);
    const std::string_view outer =
        colon == std::string_view::npos
            ? inner
            : base::TrimWhitespaceASCII(mapping.substr(colon + 1), base::TRIM_ALL);
    // One inner name may be forwarded several times: "a: x, a: y" turns "a" into both "x" and "y".
    // A mapping with either side empty is skipped.
    if (!inner.empty() && !outer.empty() &&
        std::find(names.begin(), names.end(), inner) != names.end()) {
      exported.emplace_back(outer);
    }
  }
  return exported;
}

}  // namespace

// static
scoped_refptr<Document> Document::Create(std::string url) {
  return scoped_refptr<Document>(new Document(std::move(url)));
}

namespace {
std::atomic<uint64_t> g_document_serials{0};
}  // namespace

// fetch_add returns the count before the addition, so the first document gets serial 1 and 0 stays
// free to mean none. Relaxed order is enough, since only the distinctness of the numbers matters
// and no other data is published through them.
Document::Document(std::string url)
    : Node(Type::kDocument, nullptr),
      serial_(g_document_serials.fetch_add(1, std::memory_order_relaxed) + 1),
      url_(std::move(url)) {}

Document::~Document() {
  focused_element_ = nullptr;
  open_dialogs_.clear();
}

// The result points into open_dialogs_, so it must not be kept across a call that adds or removes
// an entry.
const Document::OpenDialog* Document::FindOpenDialog(const Node* dialog) const {
  for (const OpenDialog& open : open_dialogs_) {
    if (open.dialog == dialog) {
      return &open;
    }
  }
  return nullptr;
}

// The old entry goes first, so a dialog is listed once and one that is opened again moves to the
// end, which TopModalDialog takes as the top. `dialog` must not refer to an entry of the list
// itself, because the erase would shift or destroy it before the push.
void Document::AddOpenDialog(const OpenDialog& dialog) {
  ForgetInOpenDialogs(dialog.dialog);
  open_dialogs_.push_back(dialog);
}

// The entry is copied out before the erase invalidates it, so the caller can still read what was
// focused before the dialog opened. A dialog that is not listed gives nullopt.
std::optional<Document::OpenDialog> Document::TakeOpenDialog(const Node* dialog) {
  for (auto it = open_dialogs_.begin(); it != open_dialogs_.end(); ++it) {
    if (it->dialog == dialog) {
      OpenDialog taken = *it;
      open_dialogs_.erase(it);
      return taken;
    }
  }
  return std::nullopt;
}

// Searched from the end because later dialogs lie above earlier ones. Dialogs that are not modal
// are passed over: with a modal A and then a plain B open, the answer is A.
Element* Document::TopModalDialog() const {
  for (auto it = open_dialogs_.rbegin(); it != open_dialogs_.rend(); ++it) {
    if (it->modal) {
      return it->dialog;
    }
  }
  return nullptr;
}

bool Document::IsModalDialog(const Node* node) const {
  const OpenDialog* open = FindOpenDialog(node);
  return open && open->modal;
}

bool Document::IsInert(const Node* node) const {
  // Only the topmost modal dialog counts. With modal A open and modal B opened over it, A's own
  // content is inert as well, unless B contains it. With no modal dialog nothing is inert.
  const Element* top = TopModalDialog();
  if (!top) {
    return false;
  }
  // Inside the dialog (through shadow hosts too) is out of reach of the
  // inertness.
  return !IsShadowIncludingInclusiveAncestor(top, node);
}

// Removes the node in both of its roles: as an open dialog, and as the element another dialog
// would give focus back to. In the second case that other dialog stays open, with nothing recorded
// to return to.
void Document::ForgetInOpenDialogs(const Node* node) {
  std::erase_if(open_dialogs_, [node](const OpenDialog& open) { return open.dialog == node; });
  for (OpenDialog& open : open_dialogs_) {
    if (open.previously_focused == node) {
      open.previously_focused = nullptr;
    }
  }
}

// Only the dialogs themselves are tested, through shadow hosts, so a dialog inside a connected
// shadow tree stays listed. Which element had focus before is not looked at here;
// ForgetInOpenDialogs clears that.
void Document::DropDisconnectedDialogs() {
  std::erase_if(open_dialogs_, [](const OpenDialog& open) {
    return !open.dialog->IsShadowIncludingConnected();
  });
}

Document* Document::TemplateContentsOwner() {
  // An owner answers with itself, so templates nested inside template contents share one document
  // instead of each level creating a further one.
  if (is_template_contents_owner_) {
    return this;
  }
  // Created at the first request and then kept. It takes over whether this document is XML, and it
  // is marked complete at once because nothing is loaded into it.
  if (!template_contents_owner_) {
    template_contents_owner_ = Create("about:blank");
    template_contents_owner_->is_template_contents_owner_ = true;
    template_contents_owner_->is_xml_ = is_xml_;
    template_contents_owner_->content_type_ = is_xml_ ? "application/xml" : "text/html";
    template_contents_owner_->ready_state_ = ReadyState::kComplete;
  }
  return template_contents_owner_.get();
}

// Tells whether `node` is the focused element or one of its ancestors, with shadow hosts counted
// as parents. The ancestors are cached, so asking this of many nodes in a row walks the tree once
// and then costs one binary search each.
bool Document::HoldsFocus(const Node* node) const {
  const Element* focused = focused_element_;
  if (!focused) {
    return false;
  }
  // The cached chain holds for one focused element and one mutation count. NotifyMutation raises
  // the count on each change, so a move of the focused element or of an ancestor leads to a
  // rebuild here.
  if (focused != focus_chain_of_ || mutation_count_ != focus_chain_count_) {
    focus_chain_.clear();
    const Node* top = nullptr;
    for (const Node* up = focused; up;) {
      focus_chain_.push_back(up);
      top = up;
      const Node* parent = up->parent();
      // A shadow root has no parent, so the climb goes on at its host; the host and its ancestors
      // therefore hold focus too. At the document both are null and the loop ends.
      up = parent ? parent : up->ShadowHost();
    }
    // Out of the tree, it holds no focus.
    if (top != this) {
      // The empty chain is cached like any other, so further questions about a detached focused
      // element do not repeat the climb.
      focus_chain_.clear();
    }
    // Sorted by address for the binary search. Which node is nearer to the focused one is lost by
    // this, but only membership is asked.
    std::sort(focus_chain_.begin(), focus_chain_.end());
    focus_chain_of_ = focused;
    focus_chain_count_ = mutation_count_;
  }
  return std::binary_search(focus_chain_.begin(), focus_chain_.end(), node);
}

Element* Document::ConnectedFocusedElement() const {
  // The focused element may still be recorded after it has left the tree. Callers that act on it
  // should ask here, where such an element gives null.
  return focused_element_ && focused_element_->IsShadowIncludingConnected() ? focused_element_
                                                                             : nullptr;
}

namespace {

// The text a reader sees in `node`: script and style sheet text is not
// shown, so it cannot be selected.
void AppendSelectableText(const Node& node, std::string& out) {
  // The offsets of the selection count characters of the text built here, so a change of what is
  // skipped also changes what a stored start and length refer to. The script and style test looks
  // at elements met on the way down: a text node passed in directly gives its data whatever its
  // parent is.
  if (node.type() == Node::Type::kText) {
    out += node.data();
    return;
  }
  if (const Element* element = node.AsElement();
      element && (element->HasTag("script") || element->HasTag("style"))) {
    return;
  }
  for (const Node* child = node.FirstChild(); child; child = child->NextSibling()) {
    AppendSelectableText(*child, out);
  }
}

}  // namespace

void Document::SetSelection(Node* node, size_t start, size_t length) {
  // The document itself is selected through its root element (holding a
  // reference to itself would keep it alive).
  if (node == this) {
    // An empty document has no root element, so `node` becomes null here and the selection is
    // cleared below.
    node = DocumentElement();
  }
  if (!node || node->document() != this) {
    ClearSelection();
    return;
  }
  // This holds a reference, so the node outlives its removal from the tree until DidRemoveNode or
  // ClearSelection lets go of it. The offsets are stored unchecked, because the text may change
  // before it is read; SelectedText fits them to the text of that moment.
  selection_node_ = node;
  selection_start_ = start;
  selection_length_ = length;
}

void Document::ClearSelection() {
  selection_node_ = nullptr;
  selection_start_ = selection_length_ = 0;
}

Node* Document::selection_node() const {
  if (!selection_node_ || !selection_node_->IsConnected()) {
    return nullptr;
  }
  return selection_node_.get();
}

std::string Document::SelectedText() const {
  const Node* node = selection_node();
  if (!node) {
    return {};
  }
  std::string text;
  AppendSelectableText(*node, text);
  // Without this test substr would throw for a start beyond the end. A length that reaches too far
  // needs no test, since substr cuts it: start 3 and length 10 in "hello" give "lo".
  if (selection_start_ >= text.size()) {
    return {};
  }
  return text.substr(selection_start_, selection_length_);
}

void Document::OpenForWriting() {
  while (Node* child = FirstChild()) {
    RemoveChild(child);
  }
  // An empty string and no string differ: having a value is what marks the document as open for
  // writing, and WriteMarkup ignores its input without one. The two counters start over with the
  // text, since they describe parses of this text only.
  written_ = std::string();
  written_scripts_started_ = 0;
  rewritten_bytes_ = 0;
  ready_state_ = ReadyState::kLoading;
}

// Each write appends to all the markup so far and parses the whole again from the start, so that a
// tag opened in one call can be closed in a later one. A piece that would pass the size limit is
// dropped whole, not cut, so the text does not end in the middle of it.
void Document::WriteMarkup(std::string_view markup) {
  if (!written_ || written_->size() + markup.size() > kMaxWrittenBytes) {
    return;
  }
  written_->append(markup);
  // A script the markup runs may write too: its markup is parsed once it
  // has run.
  if (rewriting_) {
    rewrite_pending_ = true;
    return;
  }
  // Parsing everything anew at each write adds up: ten writes of 1 KB parse 1 + 2 + ... + 10 = 55
  // KB. Past the limit the text is still kept in written_, and CloseWriting parses it at the end.
  if (rewritten_bytes_ + written_->size() > kMaxRewrittenBytes) {
    return;
  }
  rewriting_ = true;
  do {
    rewrite_pending_ = false;
    rewritten_bytes_ += written_->size();
    // Parsed apart from the document, so the old tree stays in place until the new one is ready.
    // The doctype comes back separately and is put in ahead of the rest.
    scoped_refptr<Node> fragment = CreateDocumentFragment(this);
    scoped_refptr<Node> doctype = ParseHtmlDocumentInto(*written_, fragment.get());
    // The scripts that ran from an earlier parse stay run.
    size_t scripts = 0;
    // Scripts are told apart by their position in tree order. If the previous parse held one
    // script and this one holds two, the first is marked as already started and only the second
    // can run when the fragment goes in.
    for (Node* node = fragment.get(); node; node = node->NextInTree(fragment.get())) {
      if (Element* element = node->AsElement(); element && element->HasTag("script")) {
        if (scripts++ < written_scripts_started_) {
          element->set_script_already_started();
        }
      }
    }
    // Raised before the fragment is inserted, so that a further round of the loop, caused by a
    // script that writes, already counts the scripts of this round. The maximum keeps the count
    // from falling when a later parse finds fewer scripts.
    written_scripts_started_ = std::max(written_scripts_started_, scripts);
    while (Node* child = FirstChild()) {
      RemoveChild(child);
    }
    if (doctype) {
      AppendChild(std::move(doctype));
    }
    // Scripts may run during this insertion. One that writes only appends and sets
    // rewrite_pending_, which the loop condition picks up; one that closes the document resets
    // written_, which is why the condition tests it before reading its size.
    AppendChild(std::move(fragment));
  } while (rewrite_pending_ && written_ && rewritten_bytes_ + written_->size() <= kMaxRewrittenBytes);
  rewriting_ = false;
}

void Document::CloseWriting() {
  // Closing a document that is not open for writing, or closing it twice, changes nothing, its
  // ready state included.
  if (!written_) {
    return;
  }
  // This is the same sum that WriteMarkup tests, so here the last markup may still be unparsed.
  // With the count back at 0, a write of nothing gets past the limit and parses the collected
  // text.
  if (rewritten_bytes_ + written_->size() > kMaxRewrittenBytes) {
    // Parsed once more, whole, whatever it costs: the page is done.
    rewritten_bytes_ = 0;
    WriteMarkup("");
  }
  written_.reset();
  ready_state_ = ReadyState::kComplete;
}

DocumentType* Document::Doctype() const {
  for (Node* child = FirstChild(); child; child = child->NextSibling()) {
    if (child->type() == Type::kDocumentType) {
      return static_cast<DocumentType*>(child);
    }
  }
  return nullptr;
}

Element* Document::DocumentElement() const {
  for (Node* child = FirstChild(); child; child = child->NextSibling()) {
    if (child->IsElement()) {
      return child->AsElement();
    }
  }
  return nullptr;
}

Element* Document::Head() const {
  Element* root = DocumentElement();
  for (Element* child = root ? root->FirstElementChild() : nullptr; child;
       child = child->NextElementSibling()) {
    if (child->HasTag("head")) {
      return child;
    }
  }
  return nullptr;
}

// Takes the first title in tree order wherever it stands, and does not require it to be in the
// head.
Element* Document::TitleElement() const {
  for (Node* node = FirstChild(); node; node = node->NextInTree(this)) {
    if (node->IsElement() && node->AsElement()->HasTag("title")) {
      return node->AsElement();
    }
  }
  return nullptr;
}

// Strips and collapses white space in one pass: "  My \n page " becomes "My page". Leading space
// is dropped because nothing has been collected yet, and since a run leaves a single space, one
// pop at the end removes the trailing one.
std::string Document::Title() const {
  const Element* title = TitleElement();
  const std::string text = title ? title->TextContent() : std::string();
  std::string collapsed;
  for (char c : text) {
    if (base::IsAsciiWhitespace(c)) {
      if (!collapsed.empty() && collapsed.back() != ' ') {
        collapsed.push_back(' ');
      }
    } else {
      collapsed.push_back(c);
    }
  }
  if (!collapsed.empty() && collapsed.back() == ' ') {
    collapsed.pop_back();
  }
  return collapsed;
}

Element* Document::Body() const {
  // The root's first body or frameset child.
  Element* root = DocumentElement();
  for (Element* child = root ? root->FirstElementChild() : nullptr; child;
       child = child->NextElementSibling()) {
    if (child->HasTag("body") || child->HasTag("frameset")) {
      return child;
    }
  }
  return nullptr;
}

scoped_refptr<Element> Document::CreateElement(std::string_view tag_name,
                                               Element::Namespace ns) {
  auto element = base::MakeRefCounted<Element>(this, tag_name, ns);
  // The agent gets a bare pointer. The local reference keeps the element alive during the call, at
  // a time when no tree holds it yet.
  probe::Dispatch(probe_sink_,
                  [&](probe::PageGraphAgent* agent) { agent->NodeCreated(element.get()); });
  return element;
}

scoped_refptr<Element> Document::CreateElementNs(const QualifiedName& name) {
  auto element = base::MakeRefCounted<Element>(this, name);
  probe::Dispatch(probe_sink_,
                  [&](probe::PageGraphAgent* agent) { agent->NodeCreated(element.get()); });
  return element;
}

scoped_refptr<Node> Document::CreateTextNode(std::string_view text) {
  return CreateCharacterData(this, Type::kText, std::string(text));
}

scoped_refptr<Node> Document::CreateComment(std::string_view text) {
  return CreateCharacterData(this, Type::kComment, std::string(text));
}

// Walks the tree at each call, with no index to keep up to date. When several elements share the
// id, the first in tree order is returned.
Element* Document::GetElementById(std::string_view id) const {
  for (Node* node = FirstChild(); node; node = node->NextInTree(this)) {
    if (Element* element = node->AsElement(); element && element->id() == id) {
      return element;
    }
  }
  return nullptr;
}

// `root` itself is not a candidate: the walk starts at its first child and stays below it. A limit
// of 1 gives just the first match, and a limit of 0 an empty list.
std::optional<std::vector<Element*>> Document::QuerySelectorAll(const Node& root,
                                                                const SelectorList& selectors,
                                                                size_t limit) const {
  MatchBudget budget(MatchBudget::kQueryCompoundTests);
  // The scope is null when `root` is no element, as with the document itself.
  budget.set_scope(root.AsElement());
  std::vector<Element*> found;
  for (Node* node = root.FirstChild(); node && found.size() < limit;
       node = node->NextInTree(&root)) {
    if (Element* element = node->AsElement(); element && selectors.Matches(*element, &budget)) {
      found.push_back(element);
    }
    // An exhausted budget gives nullopt even when matches were already found, so that a partial
    // list is not mistaken for the full answer. An empty list, in contrast, means that the search
    // finished and nothing matched.
    if (budget.exhausted()) {
      return std::nullopt;
    }
  }
  return found;
}

void Document::AddUserStyleSheet(scoped_refptr<StyleSheet> sheet) {
  // No flag needs setting: ComputeIn reads user_sheets_ directly each time, and
  // StyleSheetsSignature covers it, so a new sheet shows up as a style change.
  user_sheets_.push_back(std::move(sheet));
}

void Document::SetAdoptedStyleSheets(std::vector<scoped_refptr<StyleSheet>> sheets) {
  // The adopted sheets are not part of the list that style_elements_dirty_ guards. AuthorSheets
  // reads them anew at each call, so replacing them takes effect at once.
  adopted_sheets_ = std::move(sheets);
}

// Covers the author sheets of the document's own tree that apply at this moment; user sheets and
// shadow trees are left out. The pointers lead into the sheets, so they are for immediate use and
// not for keeping across a change of a sheet.
std::vector<const StyleDeclarations*> Document::FontFaceRules() const {
  std::vector<const StyleSheet*> sheets;
  AuthorSheets(sheets);
  std::vector<const StyleDeclarations*> rules;
  for (const StyleSheet* sheet : sheets) {
    for (const StyleDeclarations& face : sheet->font_faces()) {
      rules.push_back(&face);
    }
  }
  return rules;
}

namespace {

// Compares whole tokens without regard to case: "Alternate StyleSheet" contains "stylesheet",
// while "stylesheets" does not.
bool HasToken(std::string_view list, std::string_view token) {
  for (std::string_view part : base::SplitStringPiece(list, " \t\n\r\f", base::TRIM_WHITESPACE,
                                                      base::SPLIT_WANT_NONEMPTY)) {
    if (base::EqualsCaseInsensitiveASCII(part, token)) {
      return true;
    }
  }
  return false;
}

}  // namespace

// static
StyleSheet* Document::SheetOfElement(Element& element) {
  if (element.HasTag("style")) {
    return element.StyleElementSheet();
  }
  if (element.HasTag("link") && element.owned_sheet()) {
    // A link that stopped being a style sheet's keeps what it loaded, but
    // that no longer applies.
    const std::string* rel = element.GetAttribute("rel");
    // Both tests are needed because rel is a list: "alternate stylesheet" holds both words, and
    // such a sheet is not applied.
    if (rel && HasToken(*rel, "stylesheet") && !HasToken(*rel, "alternate")) {
      return element.owned_sheet();
    }
  }
  return nullptr;
}

std::vector<std::pair<Element*, StyleSheet*>> Document::ElementStyleSheets() const {
  // The order matters beyond this function: of two declarations with equal keys ComputeIn takes
  // the later one, so sheets have to come out in tree order.
  std::vector<std::pair<Element*, StyleSheet*>> sheets;
  for (Node* node = FirstChild(); node; node = node->NextInTree(this)) {
    Element* element = node->AsElement();
    if (!element) {
      continue;
    }
    if (StyleSheet* sheet = SheetOfElement(*element)) {
      sheets.emplace_back(element, sheet);
    }
  }
  return sheets;
}

// The sheet's note of its owner is not enough, so the way back is tested as well: the element must
// still give this very sheet. If it gives another one by now, or none, the old sheet has no owner.
Element* Document::OwnerOfSheet(const StyleSheet& sheet) const {
  Element* owner = sheet.owner_node();
  if (!owner || owner->document() != this || !owner->IsShadowIncludingConnected()) {
    return nullptr;
  }
  return SheetOfElement(*owner) == &sheet ? owner : nullptr;
}

// Appends to `out` without clearing it, which StyleSheetsSignature relies on when it puts the user
// sheets first. The two cached vectors run in parallel: entry i of one is the media list for sheet
// i of the other, so they must be filled and cleared together.
void Document::AuthorSheets(std::vector<const StyleSheet*>& out) const {
  if (style_elements_dirty_) {
    style_element_sheets_.clear();
    style_element_media_.clear();
    for (const auto& [element, sheet] : ElementStyleSheets()) {
      style_element_sheets_.push_back(sheet);
      const std::string* media = element->GetAttribute("media");
      style_element_media_.push_back(media ? *media : std::string());
    }
    style_elements_dirty_ = false;
  }
  for (size_t i = 0; i < style_element_sheets_.size(); ++i) {
    // Media lists and the disabled state are tested at each call and not when the cache is built,
    // because a new viewport width does not mark the cache as dirty.
    if (SheetApplies(*style_element_sheets_[i], style_element_media_[i])) {
      AppendWithImports(style_element_sheets_[i].get(), 0, out);
    }
  }
  // Adopted sheets follow those of the elements, so they win at equal keys. They are added alone,
  // without going through their imports.
  for (const scoped_refptr<StyleSheet>& sheet : adopted_sheets_) {
    if (SheetApplies(*sheet, sheet->media())) {
      out.push_back(sheet.get());
    }
  }
}

// A sheet applies where its media list (its element's, or a constructed
// sheet's own) matches, while it is not disabled.
bool Document::SheetApplies(const StyleSheet& sheet, const std::string& media) const {
  // An empty media list matches everywhere.
  return !sheet.disabled() && (media.empty() || MatchesMediaQueryList(media, media_environment_));
}

void Document::ShadowTreeSheets(const Node& shadow_root,
                                std::vector<const StyleSheet*>& out) const {
  const Element* host = ShadowHostOf(&shadow_root);
  ShadowTreeData* data = host ? host->shadow_tree_data() : nullptr;
  if (!data) {
    return;
  }
  // Both counts only grow: their sum changes when either does.
  const uint64_t version = data->style_elements_version + sheet_changes_;
  // The document is compared as well as the version. Each document has its own sheet_changes_, so
  // after a move of the host to another document the sum could happen to be the same although the
  // list was built for the old one.
  if (data->sheets_document != this || data->sheets_version != version) {
    data->element_sheets.clear();
    for (Node* node = shadow_root.FirstChild(); node; node = node->NextInTree(&shadow_root)) {
      Element* element = node->AsElement();
      if (StyleSheet* sheet = element ? SheetOfElement(*element) : nullptr) {
        const std::string* media = element->GetAttribute("media");
        data->element_sheets.push_back({sheet, media ? *media : std::string()});
      }
    }
    data->sheets_document = this;
    data->sheets_version = version;
  }
  for (const ShadowTreeData::ElementSheet& entry : data->element_sheets) {
    if (SheetApplies(*entry.sheet, entry.media)) {
      AppendWithImports(entry.sheet.get(), 0, out);
    }
  }
  for (const scoped_refptr<StyleSheet>& sheet : data->adopted_sheets) {
    if (SheetApplies(*sheet, sheet->media())) {
      out.push_back(sheet.get());
    }
  }
}

void Document::AppendWithImports(const StyleSheet* sheet, int depth,
                                 std::vector<const StyleSheet*>& out) const {
  // The loader fetches imports only so deep; this bound keeps a sheet
  // given itself as an import from looping.
  constexpr int kMaxImportDepth = 8;
  // Imports come before the sheet that names them, so its own rules win ties: if A imports B and
  // C, the order is B, C, A. The depth stops only the descent; the sheet itself is still appended.
  // A sheet whose one import is itself is thus added nine times, for depths 0 to 8.
  for (size_t i = 0; depth < kMaxImportDepth && i < sheet->imports().size(); ++i) {
    // An import without a sheet is skipped, and the rest of the importing sheet applies without
    // it.
    const StyleSheet* imported = sheet->imported_sheet(i);
    if (imported && MatchesMediaQueryList(sheet->imports()[i].media, media_environment_)) {
      AppendWithImports(imported, depth + 1, out);
    }
  }
  out.push_back(sheet);
}

// What is learned while one value is resolved. ResolvedValueIn makes a new one for each call and
// FontSizePxIn one for each element of its chain, so the remembered values do not outlive a change
// of the tree.
struct Document::VariableResolution {
  using Key = std::pair<const Element*, std::string>;
  // One budget is passed to all the nested substitutions, so references spread over many custom
  // properties draw on the same allowance.
  SubstitutionBudget budget;
  // Each custom property once per element that declares it.
  std::map<Key, std::optional<std::string>> values;
  // Those being worked out: meeting one again is a cycle.
  std::set<Key> open;
};

// Gives the raw result of the cascade: variable references stay in the text and nothing is
// inherited, so an empty value means that no declaration applied and there is no default.
// ResolvedValue does the rest.
Document::ComputedValue Document::Compute(const Element& element,
                                          std::string_view property) const {
  return ComputeIn({&element, ContainingShadowRoot(&element)}, property);
}

// Runs the cascade of one property for one element. Each declaration that applies goes through
// `consider`, which keeps the one with the greatest key, so the four steps below differ only in
// which sheets they collect and which tree rank they give. The scope comes from the caller, so
// that a walk up the ancestors need not search for the shadow root at each step.
Document::ComputedValue Document::ComputeIn(ScopedElement node,
                                            std::string_view property) const {
  const Element& element = *node.element;
  ComputedValue result;
  if (property == "display") {
    result.value = std::string(DefaultDisplay(element));
  } else if (property == "white-space") {
    result.value = std::string(DefaultWhiteSpace(element));
  }
  // The best declaration so far, compared in this order: origin and
  // importance, the tree it came from, inline style over rules,
  // specificity; at equal keys the later one.
  struct Key {
    int tier = -1;
    int tree = 0;
    bool inline_style = false;
    Specificity specificity;
    // The members are compared in the order they are declared, so moving one changes the cascade.
    // The initial tier of -1 loses to each real declaration, even to one from a user sheet, whose
    // tier is 0.
    auto operator<=>(const Key&) const = default;
  };
  Key best;
  auto consider = [&](const StyleDeclaration& declaration, Key key, const StyleSheet* sheet) {
    // Equal keys go on and replace the earlier choice. That is how the later rule wins, and it is
    // why sheets and rules have to be offered in their order.
    if (key < best) {
      return;
    }
    best = key;
    result.value = declaration.value;
    result.sheet = sheet;
    result.from_inline_style = key.inline_style;
    result.pending_shorthand = declaration.pending_shorthand;
  };
  // Once for every block this property is read from.
  const std::vector<std::string> shorthands = ShorthandsOf(property);
  // The rules of `sheets` that match `subject` in `context`, declared in the
  // tree of `rank`: 0 for the element's own, higher for trees further in.
  // (Reused between calls: style resolution runs once per element.)
  thread_local std::vector<uint32_t> candidates;
  const auto cascade = [&](const std::vector<const StyleSheet*>& sheets, const Element& subject,
                           const MatchContext& context, int rank) {
    for (const StyleSheet* sheet : sheets) {
      const bool user = sheet->origin() == StyleSheet::Origin::kUser;
      candidates.clear();
      // The candidates are only rules that might match; the selectors are still tested in full
      // below. Their indexes must come in sheet order for ties to fall to the later rule.
      sheet->CollectCandidateRules(subject, candidates);
      for (uint32_t index : candidates) {
        const StyleRule& rule = sheet->rules()[index];
        const std::optional<StyleDeclaration> declaration =
            FindThroughShorthands(rule.declarations, property, shorthands,
                                  PendingSubstitution::kKeepWhole);
        // A rule that does not set the property, or whose media do not match, is dropped before
        // the costlier selector test. Each of the rule's media lists has to match, not just one of
        // them.
        if (!declaration ||
            !std::all_of(rule.media.begin(), rule.media.end(), [&](const std::string& media) {
              return MatchesMediaQueryList(media, media_environment_);
            })) {
          continue;
        }
        std::optional<Specificity> specificity =
            rule.selectors.MatchingSpecificity(subject, context);
        if (!specificity) {
          continue;
        }
        // Importance turns the order of trees around. For a ::slotted() rule of rank 1, the normal
        // form gets tree -1 and loses to the element's own tree at 0, while the important form
        // gets 1 and wins.
        const bool important = declaration->important;
        consider(*declaration,
                 {.tier = important ? (user ? kUserImportant : kAuthorImportant)
                                    : (user ? kUserNormal : kAuthorNormal),
                  .tree = important ? rank : -rank,
                  .specificity = *specificity},
                 sheet);
      }
    }
  };
  // The buffer is shared by all calls on this thread and refilled for each tree. Nothing that runs
  // while it is in use may therefore enter ComputeIn again.
  thread_local std::vector<const StyleSheet*> sheets;
  // 1. The element's own tree: the user sheets and the author sheets of
  // the document, or of the shadow tree it is in.
  sheets.clear();
  // User sheets apply inside shadow trees too, since they are added before the scope is looked at.
  for (const scoped_refptr<StyleSheet>& sheet : user_sheets_) {
    sheets.push_back(sheet.get());
  }
  if (node.scope) {
    ShadowTreeSheets(*node.scope, sheets);
  } else {
    AuthorSheets(sheets);
  }
  cascade(sheets, element, {.shadow_root = node.scope}, 0);
  // 2. The ::slotted() rules of the trees of the slots it is assigned to,
  // from its own slot's inward through slots assigned to slots.
  const Node* slottable = &element;
  int rank = 1;
  for (const Element* slot = AssignedSlotOf(slottable); slot && rank <= kMaxSlotChain;
       slot = AssignedSlotOf(slottable), ++rank) {
    // An element is assigned to a slot in the shadow tree of its parent, so when a slot was found
    // the parent is an element that hosts a tree.
    const Node* tree = slottable->parent()->AsElement()->shadow_root();
    sheets.clear();
    ShadowTreeSheets(*tree, sheets);
    cascade(sheets, *slot, {.shadow_root = tree, .slotted = &element}, rank);
    slottable = slot;
  }
  // 3. The :host rules of the tree it hosts, the innermost.
  if (const Node* tree = element.shadow_root()) {
    // The rank is 33, above the 1 to 32 of the slots. A normal :host declaration therefore yields
    // to all the others, and an important one beats them.
    sheets.clear();
    ShadowTreeSheets(*tree, sheets);
    cascade(sheets, element, {.shadow_root = tree}, kMaxSlotChain + 1);
  }
  // 4. The ::part() rules of the trees outside for an element its tree
  // exposes (its part attribute's names, as the hosts on the way out
  // forward them), each tree further out ranked as outer.
  if (const std::string* part = node.scope ? element.GetAttribute("part") : nullptr) {
    std::vector<std::string> names = base::SplitString(*part, " \t\n\r\f", base::TRIM_WHITESPACE,
                                                       base::SPLIT_WANT_NONEMPTY);
    const Element* host = ShadowHostOf(node.scope);
    for (int level = 1; host && !names.empty() && level <= kMaxPartChain; ++level) {
      const Node* outer = ContainingShadowRoot(host);
      sheets.clear();
      if (outer) {
        ShadowTreeSheets(*outer, sheets);
      } else {
        AuthorSheets(sheets);
      }
      // The rule is matched against the host, with the names the element goes by at this level
      // passed beside it. The rank is negative, so for a normal declaration `tree` becomes
      // positive and the outer tree wins over the element's own; an important one loses to it.
      cascade(sheets, *host, {.shadow_root = outer, .part_names = &names}, -level);
      // The next tree out sees only what this host forwards. With part="label" and a host carrying
      // exportparts="label: title", one level further out ::part(title) matches and ::part(label)
      // does not. Once no name is left, the loop ends.
      names = ExportedPartNames(*host, names);
      host = ShadowHostOf(outer);
    }
  }
  // The tree is compared before the inline flag. A normal ::part() rule from outside, with tree 1
  // or more, therefore beats a normal inline style, while normal ::slotted() and :host rules with
  // their negative trees lose to it.
  if (const std::optional<StyleDeclaration> declaration =
          FindThroughShorthands(element.inline_style(), property, shorthands,
                                PendingSubstitution::kKeepWhole)) {
    // Inline style outranks every selector of its tier and tree.
    consider(*declaration,
             {.tier = declaration->important ? kAuthorImportant : kAuthorNormal,
              .tree = 0,
              .inline_style = true,
              .specificity = Specificity{UINT32_MAX, UINT32_MAX, UINT32_MAX}},
             nullptr);
  }
  if (const StyleDeclarations* animated = element.animated_style()) {
    if (const std::optional<StyleDeclaration> declaration =
            FindThroughShorthands(*animated, property, shorthands,
                                  PendingSubstitution::kKeepWhole)) {
      // The tier alone decides: an animated value beats each normal declaration, inline style
      // included, and loses to each important one.
      consider(*declaration, {.tier = kAnimation}, nullptr);
    }
  }
  return result;
}

// Besides leaving the tree there are two ways to lose the box, and either one on an ancestor is
// enough: a "display: none", or being a child of a shadow host that no slot takes in. The climb
// follows the flat tree, so a "display: none" on a slot reaches the elements assigned to it.
bool Document::HasNoBox(const Element& element) const {
  if (!element.IsShadowIncludingConnected()) {
    return true;
  }
  for (ScopedElement at{&element, ContainingShadowRoot(&element)}; at.element;
       at = InheritanceParent(at)) {
    const Node* parent = at.element->parent();
    if ((parent && parent->IsElement() && parent->AsElement()->HostsShadowRoot() &&
         !AssignedSlotOf(at.element)) ||
        ComputeIn(at, "display").value == "none") {
      return true;
    }
  }
  return false;
}

// static
Document::ScopedElement Document::InheritanceParent(ScopedElement node) {
  // The slot is asked first: an assigned element inherits from its slot and not from the host that
  // is its parent in the tree. The slot lives in the parent's shadow tree, which becomes the new
  // scope.
  if (const Element* slot = AssignedSlotOf(node.element)) {
    return {slot, node.element->parent()->AsElement()->shadow_root()};
  }
  const Node* parent = node.element->parent();
  if (!parent) {
    return {};
  }
  if (parent->IsElement()) {
    // Going up to a parent element stays within the same tree, so the scope is passed on without a
    // search.
    return {parent->AsElement(), node.scope};
  }
  if (const Element* host = ShadowHostOf(parent)) {
    // The one walk to a root: once per shadow tree left.
    return {host, ContainingShadowRoot(host)};
  }
  // The parent is neither an element nor a shadow root, as with the document above the root
  // element. The null element in the result is what ends the callers' loops.
  return {};
}

namespace {

// What getComputedStyle knows of a property beyond its cascade.
struct PropertyDefaults {
  std::string_view name;
  // Decides what "unset" and a missing declaration mean: ask the parent when true, take the
  // initial value when false.
  bool inherited;
  // The initial value; "currentcolor" for the colour properties that
  // default to the element's colour.
  std::string_view initial;
  // Marks values that ResolvedValueIn puts through the colour parser at the end, where
  // "currentcolor" is replaced as well.
  bool color;
};

// Libraries read box properties with parseFloat(getComputedStyle(e).x):
// a property the cascade leaves unset answers its initial value, never ""
// (which reads as NaN).
constexpr PropertyDefaults kPropertyDefaults[] = {
    {"align-items", false, "normal", false},
    {"animation-delay", false, "0s", false},
    {"animation-direction", false, "normal", false},
    {"animation-fill-mode", false, "none", false},
    {"animation-iteration-count", false, "1", false},
    {"animation-play-state", false, "running", false},
    {"animation-timing-function", false, "ease", false},
    {"background-attachment", false, "scroll", false},
    {"background-clip", false, "border-box", false},
    {"background-origin", false, "padding-box", false},
    {"background-position", false, "0% 0%", false},
    {"background-repeat", false, "repeat", false},
    {"background-size", false, "auto", false},
    {"column-gap", false, "normal", false},
    {"font-variant", true, "normal", false},
    {"list-style-image", true, "none", false},
    {"list-style-position", true, "outside", false},
    {"outline-offset", false, "0px", false},
    {"outline-width", false, "medium", false},
    {"row-gap", false, "normal", false},
    {"transition-property", false, "all", false},
    {"transition-timing-function", false, "ease", false},
    {"align-self", false, "auto", false},
    {"animation-duration", false, "0s", false},
    {"animation-name", false, "none", false},
    {"background-image", false, "none", false},
    {"border-bottom-left-radius", false, "0px", false},
    {"border-bottom-right-radius", false, "0px", false},
    {"border-bottom-style", false, "none", false},
    {"border-bottom-width", false, "medium", false},
    {"border-collapse", true, "separate", false},
    {"border-left-style", false, "none", false},
    {"border-left-width", false, "medium", false},
    {"border-right-style", false, "none", false},
    {"border-right-width", false, "medium", false},
    {"border-top-left-radius", false, "0px", false},
    {"border-top-right-radius", false, "0px", false},
    {"border-top-style", false, "none", false},
    {"border-top-width", false, "medium", false},
    {"bottom", false, "auto", false},
    {"box-shadow", false, "none", false},
    {"box-sizing", false, "content-box", false},
    {"clip-path", false, "none", false},
    {"filter", false, "none", false},
    {"flex-basis", false, "auto", false},
    {"flex-direction", false, "row", false},
    {"flex-grow", false, "0", false},
    {"flex-shrink", false, "1", false},
    {"flex-wrap", false, "nowrap", false},
    {"float", false, "none", false},
    {"font-size", true, "16px", false},
    {"font-style", true, "normal", false},
    {"font-weight", true, "400", false},
    {"height", false, "auto", false},
    {"justify-content", false, "normal", false},
    {"left", false, "auto", false},
    {"letter-spacing", true, "normal", false},
    {"line-height", true, "normal", false},
    {"list-style-type", true, "disc", false},
    {"margin-bottom", false, "0px", false},
    {"margin-left", false, "0px", false},
    {"margin-right", false, "0px", false},
    {"margin-top", false, "0px", false},
    {"max-height", false, "none", false},
    {"max-width", false, "none", false},
    {"min-height", false, "0px", false},
    {"min-width", false, "0px", false},
    {"opacity", false, "1", false},
    {"order", false, "0", false},
    {"outline-style", false, "none", false},
    {"overflow", false, "visible", false},
    {"overflow-x", false, "visible", false},
    {"overflow-y", false, "visible", false},
    {"padding-bottom", false, "0px", false},
    {"padding-left", false, "0px", false},
    {"padding-right", false, "0px", false},
    {"padding-top", false, "0px", false},
    {"position", false, "static", false},
    {"right", false, "auto", false},
    {"text-align", true, "start", false},
    {"text-decoration-line", false, "none", false},
    {"text-indent", true, "0px", false},
    {"text-overflow", false, "clip", false},
    {"text-transform", true, "none", false},
    {"top", false, "auto", false},
    {"transform", false, "none", false},
    {"transition-delay", false, "0s", false},
    {"transition-duration", false, "0s", false},
    {"user-select", false, "auto", false},
    {"vertical-align", false, "baseline", false},
    {"width", false, "auto", false},
    {"word-spacing", true, "0px", false},
    {"z-index", false, "auto", false},
    {"background-color", false, "rgba(0, 0, 0, 0)", true},
    {"border-bottom-color", false, "currentcolor", true},
    {"border-left-color", false, "currentcolor", true},
    {"border-right-color", false, "currentcolor", true},
    {"border-top-color", false, "currentcolor", true},
    {"outline-color", false, "currentcolor", true},
    {"color", true, "rgb(0, 0, 0)", true},
    {"cursor", true, "auto", false},
    {"direction", true, "ltr", false},
    {"pointer-events", true, "auto", false},
    {"visibility", true, "visible", false},
    {"white-space", true, "normal", false},
    // The other longhands of the style declaration's list, which renderers
    // of a page's DOM (html2canvas) parse and cannot read as "".
    {"accent-color", true, "auto", false},
    {"align-content", false, "normal", false},
    {"appearance", false, "none", false},
    {"aspect-ratio", false, "auto", false},
    {"backface-visibility", false, "visible", false},
    {"border-spacing", true, "0px 0px", false},
    {"caption-side", true, "top", false},
    {"clear", false, "none", false},
    {"clip", false, "auto", false},
    {"content", false, "normal", false},
    {"counter-increment", false, "none", false},
    {"counter-reset", false, "none", false},
    {"empty-cells", true, "show", false},
    {"fill", true, "rgb(0, 0, 0)", true},
    {"font-family", true, "serif", false},
    {"grid-template-areas", false, "none", false},
    {"grid-template-columns", false, "none", false},
    {"grid-template-rows", false, "none", false},
    {"justify-items", false, "normal", false},
    {"object-fit", false, "fill", false},
    {"object-position", false, "50% 50%", false},
    {"overflow-wrap", true, "normal", false},
    {"perspective", false, "none", false},
    {"quotes", true, "auto", false},
    {"resize", false, "none", false},
    {"scroll-behavior", false, "auto", false},
    {"stroke", true, "none", true},
    {"stroke-width", true, "1px", false},
    {"tab-size", true, "8", false},
    {"table-layout", false, "auto", false},
    {"text-shadow", true, "none", false},
    {"touch-action", false, "auto", false},
    {"transform-origin", false, "50% 50% 0px", false},
    {"unicode-bidi", false, "normal", false},
    {"will-change", false, "auto", false},
    {"word-break", true, "normal", false},
    {"word-wrap", true, "normal", false},
};

// The properties whose computed values are absolute lengths (a
// percentage stays one: it needs a layout).
bool IsLengthProperty(std::string_view property) {
  // font-size and line-height are left out on purpose of this list: ResolvedValueIn treats them
  // apart, because their percentages are taken of a font size and need no layout.
  static constexpr std::string_view kLengths[] = {
      "border-bottom-left-radius", "border-bottom-right-radius", "border-spacing",
      "border-top-left-radius", "border-top-right-radius", "bottom", "column-gap", "flex-basis",
      "height", "left", "letter-spacing", "margin-bottom", "margin-left", "margin-right",
      "margin-top", "max-height", "max-width", "min-height", "min-width", "outline-offset",
      "padding-bottom", "padding-left", "padding-right", "padding-top", "perspective", "right",
      "row-gap", "text-indent", "top", "vertical-align", "width", "word-spacing"};
  return std::find(std::begin(kLengths), std::end(kLengths), property) != std::end(kLengths) ||
         (property.starts_with("border-") && property.ends_with("-width")) ||
         property == "outline-width";
}

// A length in px: `token` a number with an absolute unit, em (of
// `em_px`), rem (of `rem_px`) or, where `percent_of` is given, a
// percentage of it; nothing otherwise.
std::optional<double> LengthPx(std::string_view token, double em_px, double rem_px,
                               std::optional<double> percent_of) {
  if (IsCssMathFunction(token)) {
    // Its terms are lengths of the kinds below (never a math function:
    // nested ones are the expression's own).
    return CssMathLength(token, [&](std::string_view term) {
      return IsCssMathFunction(term) ? std::nullopt : LengthPx(term, em_px, rem_px, percent_of);
    });
  }
  const std::string text(token);
  char* end = nullptr;
  // strtod reads an "e" as an exponent only when digits follow, so "2em" stops after the 2 and
  // leaves "em" as the unit.
  const double number = std::strtod(text.c_str(), &end);
  // The first test catches text without a number, such as "auto". The second is needed because
  // strtod also accepts "inf" and "nan".
  if (end == text.c_str() || !std::isfinite(number)) {
    return std::nullopt;
  }
  const std::string unit = base::ToLowerASCII(std::string_view(end));
  // Only zero may go without a unit. "0" is 0px, while "1.5" is no length, which is how a
  // line-height given as a plain factor stays as written.
  if (unit.empty()) {
    return number == 0 ? std::optional<double>(0) : std::nullopt;
  }
  if (unit == "px") return number;
  if (unit == "em") return number * em_px;
  if (unit == "rem") return number * rem_px;
  // Without `percent_of` a percentage falls through to the nullopt at the end, and ResolveLengths
  // then keeps it as it is.
  if (unit == "%" && percent_of) return number * *percent_of / 100;
  // The absolute units rest on 96 px to the inch: "12pt" is 12 * 96 / 72 = 16px, and "2.54cm" is
  // 96px.
  if (unit == "pt") return number * 96 / 72;
  if (unit == "pc") return number * 16;
  if (unit == "in") return number * 96;
  if (unit == "cm") return number * 96 / 2.54;
  if (unit == "mm") return number * 96 / 25.4;
  if (unit == "q") return number * 96 / 101.6;
  return std::nullopt;
}

// px as computed style writes them: up to six significant digits.
std::string FormatPx(double px) {
  // Negative zero compares equal here, so it is not printed as "-0px".
  if (px == 0) {
    return "0px";
  }
  char text[48];
  std::snprintf(text, sizeof(text), "%.6g", px);
  // %.6g turns to exponents for very large and very small numbers, which CSS readers do not expect
  // here. 1234567 first gives "1.23457e+06" and is printed again as "1234567"; 0.00001 gives
  // "1e-05" and ends as "0px".
  if (std::string_view(text).find('e') != std::string_view::npos) {
    std::snprintf(text, sizeof(text), "%.0f", px);
  }
  return std::string(text) + "px";
}

// `value` with each of its components that is a length in em, rem or an
// absolute unit given in px (and a percentage of `percent_of`, where
// given); the other components as they were.
std::string ResolveLengths(const std::string& value, double em_px, double rem_px,
                           std::optional<double> percent_of = std::nullopt) {
  std::string out;
  bool changed = false;
  for (std::string_view component : SplitValue(value, ' ')) {
    std::optional<double> px;
    // A component already in px is left exactly as written. When a percentage base is given, each
    // component is tried, because a math function or a percentage may need it.
    if (!component.ends_with("px") || percent_of) {
      px = LengthPx(component, em_px, rem_px, percent_of);
    }
    out += out.empty() ? "" : " ";
    if (px) {
      out += FormatPx(*px);
      changed = true;
    } else {
      out += component;
    }
  }
  // With nothing converted, the original string is returned and not the rejoined one, so its own
  // spacing is kept. With an em of 20px, "1em 5px" becomes "20px 5px".
  return changed ? out : value;
}

// A list of times as computed values give them: each item in seconds at
// up to six significant digits ("800ms" is "0.8s"); the value as written
// where an item is no time.
std::string ResolveTimes(const std::string& value) {
  std::string out;
  for (std::string_view item : SplitValue(value, ',')) {
    const std::string text(item);
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    const std::string unit = base::ToLowerASCII(std::string_view(end));
    // One bad item gives up on the whole list, so a result does not mix converted items with raw
    // ones: "800ms, 2s" becomes "0.8s, 2s", while "800ms, soon" comes back unchanged.
    if (end == text.c_str() || !std::isfinite(number) || (unit != "s" && unit != "ms")) {
      return value;
    }
    char seconds[48];
    std::snprintf(seconds, sizeof(seconds), "%.6g", unit == "ms" ? number / 1000 : number);
    // Short times would come out with an exponent: 0.01ms is 0.00001s, printed first as "1e-05"
    // and then as "0.000010".
    if (std::string_view(seconds).find('e') != std::string_view::npos) {
      std::snprintf(seconds, sizeof(seconds), "%.6f", unit == "ms" ? number / 1000 : number);
    }
    out += out.empty() ? "" : ", ";
    out += seconds;
    out += "s";
  }
  return out.empty() ? value : out;
}

// Whether `value` is one identifier (a keyword, or a name).
bool IsKeyword(std::string_view value) {
  // Spaces, commas, brackets and percent signs fail the test, so lists and functions keep their
  // case. A number such as -1 passes, which does no harm: the caller only lowers the case.
  return !value.empty() && !base::IsAsciiDigit(value[0]) &&
         std::all_of(value.begin(), value.end(), [](char c) {
           return base::IsAsciiAlpha(c) || base::IsAsciiDigit(c) || c == '-' || c == '_';
         });
}

const PropertyDefaults* DefaultsOf(std::string_view property) {
  for (const PropertyDefaults& defaults : kPropertyDefaults) {
    if (defaults.name == property) {
      return &defaults;
    }
  }
  // For a property not in the table ResolvedValueIn gives the cascaded text alone, with neither
  // inheritance nor an initial value.
  return nullptr;
}

}  // namespace

std::optional<double> Document::FontSizePx(const Element& element) const {
  return FontSizePxIn({&element, ContainingShadowRoot(&element)});
}

std::optional<double> Document::FontSizePxIn(ScopedElement node) const {
  // The chain from the root down: each size is its parent's resolved.
  std::vector<ScopedElement> chain;
  // Collected from the element up and then worked through from the top, since each size may depend
  // on the one above. With html at 20px, body at 1.5em and a p at 50%, the sizes are 20, 30 and
  // 15px, and rem is 20px below html.
  for (ScopedElement current = node; current.element; current = InheritanceParent(current)) {
    chain.push_back(current);
  }
  static constexpr std::pair<std::string_view, double> kKeywords[] = {
      {"xx-small", 9},  {"x-small", 10}, {"small", 13},    {"medium", 16},
      {"large", 18},    {"x-large", 24}, {"xx-large", 32}, {"xxx-large", 48},
      {"initial", 16}};
  double size = 16;
  double root = 16;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    VariableResolution resolution;
    // A failed substitution counts as "unset", and since font-size is inherited that means the
    // parent's size.
    const std::string value = base::ToLowerASCII(base::TrimWhitespaceASCII(
        SubstitutedValueIn(*it, "font-size", resolution).value_or("unset"), base::TRIM_ALL));
    const double parent = size;
    if (value.empty() || value == "inherit" || value == "unset") {
      size = parent;
    } else if (value == "smaller" || value == "larger") {
      size = value == "smaller" ? parent / 1.2 : parent * 1.2;
    } else {
      // Keywords are looked up before the text is read as a length. em and percentages are both
      // taken of the parent's size; at the top of the chain the parent's size and rem are the
      // initial 16px.
      const auto* keyword = std::find_if(std::begin(kKeywords), std::end(kKeywords),
                                         [&](const auto& entry) { return entry.first == value; });
      std::optional<double> px = keyword != std::end(kKeywords)
                                     ? std::optional<double>(keyword->second)
                                     : LengthPx(value, parent, root, parent);
      // One size that cannot be read makes the whole answer nullopt, even when it stands on an
      // ancestor, because the sizes below it may build on it. Callers then leave relative values
      // as written.
      if (!px || *px < 0) {
        return std::nullopt;
      }
      size = *px;
    }
    // Set only after the top element's own size is known, so "2rem" on that element is 2 * 16 =
    // 32px, while below it rem means those 32px.
    if (it == chain.rbegin()) {
      // What rem is for every element below the root.
      root = size;
    }
  }
  return size;
}

std::string Document::ResolvedValue(const Element& element, std::string_view property) const {
  return ResolvedValueIn({&element, ContainingShadowRoot(&element)}, property);
}

// Differs from ResolvedValue for transform alone, which stays a list of functions instead of being
// folded into a matrix.
std::string Document::AnimationValue(const Element& element, std::string_view property) const {
  return ResolvedValueIn({&element, ContainingShadowRoot(&element)}, property,
                         TransformForm::kFunctions);
}

std::optional<std::string> Document::CustomPropertyIn(ScopedElement node, std::string_view name,
                                                      VariableResolution& resolution) const {
  // 1. The element that declares it (custom properties inherit): one
  // cascade per ancestor, up the flat tree.
  std::string cascaded;
  for (;;) {
    cascaded = std::string(
        base::TrimWhitespaceASCII(ComputeIn(node, name).value, base::TRIM_ALL));
    const std::string keyword = base::ToLowerASCII(cascaded);
    if (!cascaded.empty() && keyword != "inherit" && keyword != "unset") {
      // "initial" ends the search with no value, although an ancestor may declare one. An empty
      // value, "inherit" and "unset" go on to the next ancestor instead.
      if (keyword == "initial") {
        return std::nullopt;
      }
      break;
    }
    node = InheritanceParent(node);
    if (!node.element) {
      return std::nullopt;
    }
  }
  // 2. Its references replaced there, once.
  VariableResolution::Key key{node.element, std::string(name)};
  // `node` is by now the element that declares the property, so all its descendants that ask for
  // it share this entry. References are also replaced in that element's surroundings, not in those
  // of the element first asked about.
  if (auto known = resolution.values.find(key); known != resolution.values.end()) {
    return known->second;
  }
  // With --a: var(--b) and --b: var(--a), resolving --a opens both and then asks for --a again.
  // The insert fails and the answer is no value, which ends the recursion.
  if (!resolution.open.insert(key).second) {
    return std::nullopt;
  }
  std::optional<std::string> value = cascaded;
  if (HasVariableReference(cascaded)) {
    value = SubstituteVariables(
        cascaded,
        [&](std::string_view referenced) {
          return CustomPropertyIn(node, referenced, resolution);
        },
        resolution.budget);
  }
  // Closed as soon as it is done, so that a second reference to the same property later in the
  // text is not taken for a cycle.
  resolution.open.erase(key);
  // A full memo only costs time: values beyond the limit are returned all the same and worked out
  // again when next asked for.
  if (resolution.values.size() < kMaxSubstitutions) {
    resolution.values.emplace(std::move(key), value);
  }
  return value;
}

std::optional<std::string> Document::SubstitutedValueIn(ScopedElement node,
                                                        std::string_view property,
                                                        VariableResolution& resolution) const {
  ComputedValue cascaded = ComputeIn(node, property);
  // Most of the work below is for references alone; a plain value, or an empty one, goes straight
  // back. A nullopt from this method means a reference that failed, which the callers treat as
  // "unset".
  if (!HasVariableReference(cascaded.value)) {
    return std::move(cascaded.value);
  }
  std::optional<std::string> substituted = SubstituteVariables(
      cascaded.value,
      [&](std::string_view name) { return CustomPropertyIn(node, name, resolution); },
      resolution.budget);
  if (!substituted || cascaded.pending_shorthand.empty()) {
    return substituted;
  }
  // A shorthand's value splits into its longhands once substituted; one
  // its grammar then refuses leaves them all invalid.
  StyleDeclarations shorthand;
  // The longhand was cascaded with the shorthand's whole text, so that is parsed only now. For
  // margin-left from "margin: var(--m)" with --m as "1px 2px", margin is set to "1px 2px" and the
  // longhand read back is 2px.
  if (!shorthand.Set(cascaded.pending_shorthand, *substituted, /*important=*/false)) {
    return std::nullopt;
  }
  std::optional<StyleDeclaration> longhand = FindThroughShorthands(shorthand, property);
  return longhand ? std::optional<std::string>(std::move(longhand->value)) : std::nullopt;
}

// Works in a fixed order: find the element whose value counts, settle keywords and defaults there,
// then convert by kind of property. `current` stays at the element the value came from, and the
// later steps resolve against it and not against `node`.
std::string Document::ResolvedValueIn(ScopedElement node, std::string_view property,
                                      TransformForm transform_form) const {
  VariableResolution resolution;
  if (property.starts_with("--")) {
    return CustomPropertyIn(node, property, resolution).value_or("");
  }
  if (property == "font-size") {
    // When the size cannot be worked out, this falls through and the general path below gives the
    // declared text.
    if (std::optional<double> px = FontSizePxIn(node)) {
      return FormatPx(*px);
    }
  }
  const PropertyDefaults* defaults = DefaultsOf(property);
  if (!defaults) {
    return SubstitutedValueIn(node, property, resolution).value_or("");
  }
  // Walks up the flat tree while the value is inherited; the ancestors'
  // chain is at most the tree's depth, one cascade each.
  ScopedElement current = node;
  std::string value;
  while (true) {
    // A reference that finds nothing leaves the property unset.
    value = SubstitutedValueIn(current, property, resolution).value_or("unset");
    value = std::string(base::TrimWhitespaceASCII(value, base::TRIM_ALL));
    const std::string keyword = base::ToLowerASCII(value);
    const bool inherit = keyword == "inherit" || (keyword == "unset" && defaults->inherited) ||
                         (value.empty() && defaults->inherited);
    if (inherit) {
      // At the top of the tree there is no parent to ask, so the value is cleared and becomes the
      // initial one below.
      if (ScopedElement parent = InheritanceParent(current); parent.element) {
        current = parent;
        continue;
      }
      value.clear();
    }
    if (value.empty() || keyword == "initial" || keyword == "unset") {
      // "unset" gets here only for properties that are not inherited, or from no value at all;
      // inherited ones were sent to the parent above.
      value = std::string(defaults->initial);
    } else if (IsKeyword(value) && property != "animation-name") {
      // Keywords in lower case; names (an animation's) and other text as
      // written.
      value = keyword;
    }
    break;
  }
  // The table's initial value serves as a hint of the kind: margin-left starts at "0px", so "0"
  // becomes "0px", while z-index keeps "0". Lengths that start as "auto", such as width, get their
  // unit from ResolveLengths below.
  if (value == "0" && defaults->initial.ends_with("px")) {
    // A length's zero, as lengths are given back.
    value = "0px";
  }
  if (property == "transition-duration" || property == "transition-delay" ||
      property == "animation-duration" || property == "animation-delay") {
    return ResolveTimes(value);
  }
  if (property == "font-weight" && (value == "normal" || value == "bold")) {
    return value == "normal" ? "400" : "700";
  }
  if (IsLengthProperty(property) || property == "line-height") {
    // Against the font size of the element whose value it is (found only
    // when the value is relative to it: each size walks the ancestors).
    const std::string lower = base::ToLowerASCII(value);
    // The search for "em" also finds "rem". A chance hit in other text costs only an extra look-up
    // of the font size and does not change the result.
    const bool relative = lower.find("em") != std::string::npos ||
                          (property == "line-height" && lower.find('%') != std::string::npos);
    const Element* root = DocumentElement();
    // The 16 stands in where no part of the value is relative, so it does not enter the result
    // then. Measuring at `current` matters for inherited lengths: a letter-spacing of 0.1em set on
    // a 20px ancestor is 2px in a 10px child too.
    std::optional<double> em = relative ? FontSizePxIn(current) : 16;
    std::optional<double> rem = relative && root ? FontSizePx(*root) : 16;
    // If a font size could not be worked out, the value stays as written rather than being
    // computed from a guess.
    if (em && rem) {
      // Only line-height gets a base for percentages: 150% at a font size of 20px is 30px. For the
      // others a percentage depends on layout and stays.
      value = ResolveLengths(value, *em, *rem,
                             property == "line-height" ? em : std::optional<double>());
    }
  }
  if ((property.starts_with("border-") && property.ends_with("-width")) ||
      property == "outline-width") {
    // A side's width counts only where the side has a style; its keywords
    // are the usual pixels.
    std::string style_property(property);
    // Replaces the last five characters, the length of "width", so "border-top-width" asks for
    // "border-top-style". That name no longer ends in "-width", so the recursion is one level
    // deep.
    style_property.replace(style_property.size() - 5, 5, "style");
    const std::string style = ResolvedValueIn(current, style_property);
    // This also covers the default: border styles start as "none", so an element without borders
    // reports 0px although the initial width is "medium".
    if (style == "none" || style == "hidden") {
      return "0px";
    }
    if (value == "0") return "0px";
    if (value == "thin") return "1px";
    if (value == "medium") return "3px";
    if (value == "thick") return "5px";
    return value;
  }
  if (property == "transform" && value != "none" && transform_form == TransformForm::kMatrix) {
    const std::string lower = base::ToLowerASCII(value);
    const bool relative = lower.find("em") != std::string::npos;
    const Element* root = DocumentElement();
    const std::optional<double> em = relative ? FontSizePxIn(current) : 16;
    const std::optional<double> rem = relative && root ? FontSizePx(*root) : 16;
    std::optional<std::string> matrix;
    if (em && rem) {
      // Percentages give no length here, as they depend on the size of the box. Where no matrix
      // comes out, the transform is returned as it was declared.
      matrix = TransformMatrixText(value, [&](std::string_view token) {
        return LengthPx(token, *em, *rem, std::nullopt);
      });
    }
    return matrix.value_or(value);
  }
  if (IsCssMathFunction(value)) {
    // A number property's math: the number (an integer one's rounded, an
    // opacity's within 0 to 1).
    static constexpr std::string_view kIntegers[] = {"z-index", "order"};
    static constexpr std::string_view kNumbers[] = {"opacity", "flex-grow", "flex-shrink",
                                                    "fill-opacity", "stroke-opacity"};
    const bool integer = std::find(std::begin(kIntegers), std::end(kIntegers), property) != std::end(kIntegers);
    if (integer || std::find(std::begin(kNumbers), std::end(kNumbers), property) != std::end(kNumbers)) {
      if (std::optional<double> number = CssMathNumber(value)) {
        // For z-index a result of 1.6 becomes "2". An opacity of 1.5 is held to 1, and flex-grow
        // and flex-shrink are kept from going below 0; z-index and order may be negative.
        double result = integer ? std::round(*number) : *number;
        if (property.ends_with("opacity")) {
          result = std::clamp(result, 0.0, 1.0);
        } else if (!integer) {
          result = std::max(result, 0.0);
        }
        char text[48];
        std::snprintf(text, sizeof(text), integer ? "%.0f" : "%.6g", result);
        return text;
      }
    }
  }
  if (!defaults->color) {
    return value;
  }
  if (value == "currentcolor") {
    // The colour of the element whose value this is (for color itself, its
    // parent's).
    if (property == "color") {
      // Resolving color on `current` again would meet the same keyword without end, so it goes to
      // the parent. Without a parent the initial colour is the answer.
      const ScopedElement parent = InheritanceParent(current);
      return parent.element ? ResolvedValueIn(parent, "color")
                            : std::string(DefaultsOf("color")->initial);
    }
    return ResolvedValueIn(current, "color");
  }
  if (std::optional<CssColor> color = ParseCssColor(base::ToLowerASCII(value))) {
    return SerializeCssColor(*color);
  }
  // Text the colour parser does not take, such as a stroke of "none", is returned unchanged.
  return value;
}

namespace {
std::atomic<uint64_t> g_tree_version{0};
}  // namespace

// static
uint64_t Document::TreeVersion() {
  // One counter for all documents of the process. It moves on insertions, removals and attribute
  // changes, but DidChangeCharacterData leaves it alone, so it must not be used to tell whether
  // text is unchanged.
  return g_tree_version.load(std::memory_order_relaxed);
}

// static
void Document::DidChangeUnownedTree() {
  // Static, so that a change can be counted where there is no document to call.
  g_tree_version.fetch_add(1, std::memory_order_relaxed);
}

// Scopes nest: when script A causes script B to run, B is current until its scope ends, and then A
// is again. They must therefore end in the reverse order of their start. With a null document
// neither end does anything.
Document::CurrentScriptScope::CurrentScriptScope(Document* document, Element* script)
    : document_(document) {
  if (document_) {
    previous_ = std::exchange(document_->current_script_, script);
  }
}

Document::CurrentScriptScope::~CurrentScriptScope() {
  if (document_) {
    document_->current_script_ = std::move(previous_);
  }
}

namespace {

// Whether inserting or removing `child` under `parent` may change which
// sheets the tree's <style> and <link> elements give: a style's text, or
// an element that is one of them or may hold one. (A text or an empty
// element elsewhere gives none.)
bool MayChangeStyleElements(const Node& parent, const Node& child) {
  if (parent.IsElement() && parent.AsElement()->HasTag("style")) {
    return true;
  }
  const Element* element = child.AsElement();
  // An element with children counts without a search of its subtree. The price of a wrong guess is
  // one rebuild of the list; a missed <style> would leave stale sheets in use.
  return element && (element->HasTag("style") || element->HasTag("link") || child.FirstChild());
}

}  // namespace

Element* Document::DidChangeStyleElementsOf(Node* node) {
  if (node->IsConnected()) {
    // Only a mark is made here. The list is rebuilt in AuthorSheets at the next query, so many
    // changes in a row cost one rebuild.
    style_elements_dirty_ = true;
    return nullptr;
  }
  // A shadow tree's list is its own; a tree out of the document (and of
  // any shadow tree) has none to keep.
  Element* host = ShadowHostOf(ContainingShadowRoot(node));
  if (ShadowTreeData* data = host ? host->shadow_tree_data() : nullptr) {
    // This raises the sum that ShadowTreeSheets compares, so the tree's list is rebuilt at its
    // next use.
    ++data->style_elements_version;
  }
  return host;
}

void Document::DidInsertNode(Node* parent, Node* child) {
  g_tree_version.fetch_add(1, std::memory_order_relaxed);
  // The sheet lists are marked before any observer is called, so that an observer asking for
  // styles sees the tree with the new child in it.
  if (MayChangeStyleElements(*parent, *child)) {
    Element* host = DidChangeStyleElementsOf(parent);
    // The host is non-null only when `parent` is in a shadow tree and not connected directly. The
    // further test leaves out shadow trees whose host is itself outside the document.
    if (host && child->IsElement() && host->IsShadowIncludingConnected()) {
      for (DocumentObserver& observer : observers_) {
        observer.OnShadowTreeElementInserted(child->AsElement());
      }
    }
  }
  probe::Dispatch(probe_sink_, [&](probe::PageGraphAgent* agent) { agent->NodeInserted(child); });
  MutationRecord record;
  record.type = MutationRecord::Type::kChildList;
  record.target = parent;
  record.added = child;
  record.previous_sibling = child->PreviousSibling();
  record.next_sibling = child->NextSibling();
  NotifyMutation(record, child->IsConnected());
  // Comes last because it may remove the element's open attribute. That is a mutation of its own,
  // and its record then follows the one for the insertion.
  if (Element* element = child->AsElement()) {
    DetailsInserted(*element);
  }
}

void Document::DidInsertNodes(std::span<const scoped_refptr<Node>> nodes) {
  if (parsing_) {
    return;
  }
  // Script elements that entered the document run now, in tree order.
  std::vector<scoped_refptr<Element>> scripts;
  // The scripts are gathered first and announced afterwards: a script that runs may change the
  // tree, which would upset the walk. The references keep each one alive, and one that an earlier
  // script has removed meanwhile is still announced.
  for (const scoped_refptr<Node>& inserted : nodes) {
    if (!inserted->IsConnected()) {
      continue;
    }
    for (Node* node = inserted.get(); node; node = node->NextInTree(inserted.get())) {
      if (Element* element = node->AsElement(); element && element->HasTag("script")) {
        scripts.push_back(element);
      } else if (element && node != inserted.get()) {
        // (The node itself was answered as it went in.)
        DetailsInserted(*element);
      }
    }
  }
  for (const scoped_refptr<Element>& script : scripts) {
    for (DocumentObserver& observer : observers_) {
      observer.OnScriptElementConnected(script.get());
    }
  }
}

// `child` has already left when this is called, so its former siblings are handed in, and whether
// the change was in the tree is judged by `parent`.
void Document::DidRemoveNode(Node* parent, Node* child, Node* previous, Node* next) {
  g_tree_version.fetch_add(1, std::memory_order_relaxed);
  if (MayChangeStyleElements(*parent, *child)) {
    DidChangeStyleElementsOf(parent);
  }
  // A selection in what left the tree goes: held, a detached node would keep
  // this document alive through its own hold on it.
  if (selection_node_ && child->Contains(selection_node_.get())) {
    ClearSelection();
  }
  MutationRecord record;
  record.type = MutationRecord::Type::kChildList;
  record.target = parent;
  record.removed = child;
  record.previous_sibling = previous;
  record.next_sibling = next;
  NotifyMutation(record, parent->IsConnected());
}

void Document::DidChangeAttribute(Element* element, std::string_view name,
                                  const std::optional<std::string>& old_value) {
  g_tree_version.fetch_add(1, std::memory_order_relaxed);
  // A dialog whose open attribute a page removed is closed to the
  // document: no longer modal, the rest no longer inert.
  if (!open_dialogs_.empty() && name == "open" && !element->HasAttribute("open")) {
    // Dropping the entry is enough to end the inertness, since IsInert works from the list of open
    // dialogs at each call.
    TakeOpenDialog(element);
  }
  // Several attributes of a link, rel and media among them, decide whether its sheet applies, so
  // each change counts. For a style element only media does; its text comes through
  // DidChangeCharacterData and the child list.
  if (element->HasTag("link") || (element->HasTag("style") && name == "media")) {
    DidChangeStyleElementsOf(element);
  }
  // (Out of the tree too: the element may be styled so before it goes in.)
  if (name == "style" && !inline_style_declares_animations_ &&
      DeclaresAnimationProperty(element->inline_style())) {
    // Set once and not taken back here when the style goes. Skipping the parse of further inline
    // styles is worth an occasional needless yes from DeclaresTransitionsOrAnimations.
    inline_style_declares_animations_ = true;
  }
  probe::Dispatch(probe_sink_, [&](probe::PageGraphAgent* agent) {
    // The method runs after the change, so the attribute's presence now tells whether it was set
    // or removed.
    if (const std::string* value = element->GetAttribute(name)) {
      agent->AttributeSet(element, name, *value);
    } else {
      agent->AttributeRemoved(element, name);
    }
  });
  for (DocumentObserver& observer : observers_) {
    observer.OnElementAttributeChanged(element, name);
  }
  MutationRecord record;
  record.type = MutationRecord::Type::kAttributes;
  record.target = element;
  record.attribute_name = std::string(name);
  record.old_value = old_value;
  NotifyMutation(record, element->IsConnected());
  // Called after the observers have the record. It may remove an open attribute, here or on
  // another details, which enters this method again, and the records then stay in the order of the
  // changes.
  DetailsAttributeChanged(*element, name, old_value);
  InputTypeChanged(*element, name, old_value);
}

void Document::DidChangeCharacterData(Node* node, std::string old_data) {
  if (Node* parent = node->parent(); parent && parent->IsElement() &&
                                     parent->AsElement()->HasTag("style")) {
    DidChangeStyleElementsOf(parent);
  }
  MutationRecord record;
  record.type = MutationRecord::Type::kCharacterData;
  record.target = node;
  record.old_value = std::move(old_data);
  NotifyMutation(record, node->IsConnected());
}

void Document::QueueTreeMutationRecord(const TreeMutationRecord& record) {
  // Unlike NotifyMutation, this neither raises mutation_count_ nor notes a style change; it only
  // passes the record to the observers that want it.
  const bool in_tree = record.target->IsConnected();
  for (DocumentObserver& observer : observers_) {
    if (in_tree || observer.ObservesNodesOutsideTheTree()) {
      observer.OnTreeMutation(record);
    }
  }
}

void Document::DidChangeStyleSheetImports() {
  for (DocumentObserver& observer : observers_) {
    observer.OnStyleSheetImportsChanged();
  }
}

void Document::NotifyMutation(const MutationRecord& record, bool in_tree) {
  // Raised before the observers run, so that one asking HoldsFocus does not get the chain of the
  // old tree. Changes outside the tree count as well, since a detached part may hold the focused
  // element.
  ++mutation_count_;
  if (in_tree) {
    NoteStyleChange(record);
  }
  for (DocumentObserver& observer : observers_) {
    if (in_tree || observer.ObservesNodesOutsideTheTree()) {
      observer.OnMutation(record);
    }
  }
}

// --- Style changes --------------------------------------------------------

bool Document::DeclaresTransitionsOrAnimations() const {
  // The cheap flag is asked first. The answer is on the cautious side: a sheet that merely
  // declares an animation counts, whether or not its rule matches an element.
  if (inline_style_declares_animations_) {
    return true;
  }
  std::vector<const StyleSheet*> sheets;
  AuthorSheets(sheets);
  return std::any_of(sheets.begin(), sheets.end(),
                     [](const StyleSheet* sheet) { return sheet->declares_animations(); });
}

void Document::NoteStyleChange(const MutationRecord& record) {
  // Roots are collected only once someone has taken the changes before, and only while the whole
  // document is not already due; otherwise the list would not be used.
  if (style_changes_followed_ && !style_change_everywhere_) {
    // An attribute may restyle the element's later siblings (+, ~) as well
    // as what it holds; a child list its parent's children.
    Node* root = record.target;
    if (record.type == MutationRecord::Type::kAttributes && root->parent() &&
        root->parent()->IsElement()) {
      // Widened to the parent because of sibling selectors: a class set on one li may restyle the
      // li after it, which is outside the first one's subtree.
      root = root->parent();
    } else if (record.type == MutationRecord::Type::kCharacterData) {
      // Text restyles nothing but through a <style>, whose sheet the take
      // sees change.
      root = nullptr;
    }
    // Only a repeat of the latest root is caught, which covers a run of changes in one place
    // cheaply. Other repeats are sorted out by `seen` in TakeStyleChangedElements.
    if (root && (style_change_roots_.empty() || style_change_roots_.back().get() != root)) {
      if (style_change_roots_.size() >= kMaxStyleChangeRoots) {
        // Past the limit, going over the whole document replaces the list, which bounds both the
        // memory and the nodes kept alive by it.
        style_change_everywhere_ = true;
        style_change_roots_.clear();
      } else {
        style_change_roots_.push_back(root);
      }
    }
  }
  // Observers hear of the first change only. They are told again after the changes were taken or
  // cleared.
  if (!style_change_pending_) {
    style_change_pending_ = true;
    for (DocumentObserver& observer : observers_) {
      observer.OnStyleMayHaveChanged();
    }
  }
}

uint64_t Document::StyleSheetsSignature() const {
  std::vector<const StyleSheet*> sheets;
  for (const scoped_refptr<StyleSheet>& sheet : user_sheets_) {
    sheets.push_back(sheet.get());
  }
  AuthorSheets(sheets);
  // Mixes the count, address and version of each sheet in order, so adding, removing, reordering
  // or editing one changes the number. A sheet whose media stop matching drops out of AuthorSheets
  // and changes it too.
  uint64_t signature = sheets.size();
  for (const StyleSheet* sheet : sheets) {
    signature = signature * 1000003u ^ reinterpret_cast<uintptr_t>(sheet);
    signature = signature * 1000003u ^ sheet->version();
  }
  return signature;
}

bool Document::HasStyleChanges() const {
  const MediaEnvironment& now = media_environment_;
  const MediaEnvironment& then = taken_media_environment_;
  // The signature comes last since it has to gather all the sheets, and the cheaper tests often
  // settle the matter. Before the first take this is true whatever has happened.
  return style_change_pending_ || !style_changes_followed_ ||
         now.viewport_width != then.viewport_width || now.viewport_height != then.viewport_height ||
         now.prefers_dark != then.prefers_dark || StyleSheetsSignature() != taken_sheets_signature_;
}

void Document::ClearStyleChanges() {
  // The taken signature and media environment stay as they were, so a sheet or viewport that
  // differs from the last take still counts as a change afterwards.
  style_change_pending_ = false;
  style_change_roots_.clear();
}

std::optional<std::vector<Element*>> Document::TakeStyleChangedElements() {
  if (!HasStyleChanges()) {
    // nullopt says that nothing changed. An empty list is possible too: something changed, but its
    // roots are no longer in this document.
    return std::nullopt;
  }
  const uint64_t signature = StyleSheetsSignature();
  const bool everywhere = !style_changes_followed_ || style_change_everywhere_ ||
                          signature != taken_sheets_signature_ ||
                          media_environment_.viewport_width != taken_media_environment_.viewport_width ||
                          media_environment_.viewport_height != taken_media_environment_.viewport_height ||
                          media_environment_.prefers_dark != taken_media_environment_.prefers_dark;
  // The state is reset before the walk, and the local references keep the roots alive while it
  // runs.
  std::vector<scoped_refptr<Node>> roots = std::move(style_change_roots_);
  style_change_roots_.clear();
  if (everywhere) {
    roots.assign(1, scoped_refptr<Node>(this));
  }
  style_changes_followed_ = true;
  style_change_everywhere_ = false;
  style_change_pending_ = false;
  taken_sheets_signature_ = signature;
  taken_media_environment_ = media_environment_;
  // Each root's elements, shadow trees included, once (a root inside
  // another's subtree adds nothing), on an explicit stack.
  std::vector<Element*> elements;
  std::unordered_set<const Node*> seen;
  std::vector<Node*> stack;
  for (const scoped_refptr<Node>& root : roots) {
    // A root may have been removed, or moved to another document, since its change was noted.
    if (root.get() != this && (!root->IsShadowIncludingConnected() || root->document() != this)) {
      continue;
    }
    stack.push_back(root.get());
    while (!stack.empty()) {
      Node* node = stack.back();
      stack.pop_back();
      // When a subtree was already covered as a root of its own, the walk stops at its top here,
      // so each element is listed once whatever the order of the roots.
      if (!seen.insert(node).second) {
        continue;
      }
      if (Element* element = node->AsElement()) {
        elements.push_back(element);
        if (Node* shadow = element->shadow_root()) {
          // Pushed before the children and therefore popped after them: the elements of a shadow
          // tree follow those of the host's own subtree. The shadow root itself is no element and
          // is not listed, but its children are.
          stack.push_back(shadow);
        }
      }
      // Children pushed last first, so that they come off in order.
      const std::vector<scoped_refptr<Node>>& children = node->children();
      for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if ((*child)->IsElement()) {
          stack.push_back(child->get());
        }
      }
    }
  }
  return elements;
}

const CssRule* Document::FindKeyframesRule(const Element& element, std::string_view name) const {
  std::vector<const StyleSheet*> sheets;
  // Searches only the tree the element is in, so a shadow tree does not see the document's
  // keyframes, nor the document those of a shadow tree.
  if (const Node* scope = ContainingShadowRoot(&element)) {
    ShadowTreeSheets(*scope, sheets);
  } else {
    AuthorSheets(sheets);
  }
  // Both loops run backwards, so the last rule of that name in the last sheet wins. Only top-level
  // rules are looked at. The pointer belongs to the sheet and lasts no longer than the rule does.
  for (auto sheet = sheets.rbegin(); sheet != sheets.rend(); ++sheet) {
    const std::vector<std::unique_ptr<CssRule>>& rules = (*sheet)->top_rules();
    for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule) {
      if ((*rule)->type == CssRule::Type::kKeyframes && (*rule)->prelude == name) {
        return rule->get();
      }
    }
  }
  return nullptr;
}

}  // namespace dom
