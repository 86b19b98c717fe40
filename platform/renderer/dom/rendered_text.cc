/*
 * Reads the text an element shows and builds nodes from text going the other way. Reading takes
 * two passes: Collect walks the children in tree order and appends Pieces, then Join folds them
 * left to right and settles spaces and line breaks when the next real text arrives. Writing goes
 * through RenderedTextFragment, whose nodes take the place of an element's children or of the
 * element itself. An element without a document or a box skips both passes and gives its
 * textContent.
 */
#include "renderer/dom/rendered_text.h"

#include <algorithm>
#include <vector>

#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/node.h"

namespace dom {

namespace {

// How deep the walk goes: the tree's own bound.
constexpr int kMaxDepth = 512;

// The pieces the walk gives: text (collapsible or kept as it is), or the
// line breaks a block asks for around it (`breaks` above zero).
struct Piece {
  std::string text;
  bool collapsible = true;
  // Join looks at this first: above zero, the other two fields are not read.
  int breaks = 0;
};
Piece TextPiece(std::string text, bool collapsible) {
  return Piece{std::move(text), collapsible, 0};
}
Piece RequiredLineBreaks(int count) {
  return Piece{std::string(), false, count};
}

bool IsCollapsibleSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Elements whose content is never shown, whatever the style sheets say.
bool NeverRendered(const Element& element) {
  // Outside HTML these names do not count, so an SVG "title" or "style" goes on to the display
  // test.
  if (!element.IsHtml()) {
    return false;
  }
  for (const char* tag : {"head", "script", "style", "template", "noscript", "title", "meta",
                          "link", "base", "datalist", "param", "source", "track"}) {
    if (element.HasTag(tag)) {
      return true;
    }
  }
  return false;
}

bool IsBlockLevel(std::string_view display) {
  for (const char* block : {"block", "flex", "grid", "list-item", "table", "table-caption",
                            "flow-root", "table-row-group", "table-header-group",
                            "table-footer-group"}) {
    if (display == block) {
      return true;
    }
  }
  return false;
}

// The next element sibling of `element` that is displayed as `display`.
bool HasLaterSiblingDisplayed(const Document& document, const Element& element,
                              std::string_view display) {
  for (const Node* next = element.NextSibling(); next; next = next->NextSibling()) {
    if (const Element* sibling = next->AsElement();
        sibling && document.ComputedDisplay(*sibling) == display) {
      return true;
    }
  }
  return false;
}

void Collect(const Document& document, const Node& node, bool parent_visible,
             std::string_view white_space, int depth, std::vector<Piece>& pieces) {
  // The root's children start at depth 1, so whatever lies deeper than level 512 adds nothing, and
  // the recursion stays bounded.
  if (depth > kMaxDepth) {
    return;
  }
  if (node.IsText()) {
    // Hidden elements are still walked, because a child may turn `visibility` back on; the text
    // itself is what is held back here.
    if (!parent_visible) {
      return;
    }
    const bool pre = white_space == "pre" || white_space == "pre-wrap" ||
                     white_space == "break-spaces";
    // "a \n b" gives the pieces "a ", "\n" and " b", which Join turns into "a\nb": both spaces
    // touch a line end and fall away.
    if (white_space == "pre-line") {
      // Spaces collapse, line breaks stay.
      std::string line;
      for (char c : node.data()) {
        if (c == '\n') {
          pieces.push_back(TextPiece(line, true));
          pieces.push_back(TextPiece("\n", false));
          line.clear();
        } else {
          line.push_back(c);
        }
      }
      pieces.push_back(TextPiece(line, true));
      return;
    }
    pieces.push_back(TextPiece(node.data(), !pre));
    return;
  }
  const Element* element = node.AsElement();
  if (!element) {
    return;
  }
  if (NeverRendered(*element)) {
    return;
  }
  const std::string display = document.ComputedDisplay(*element);
  if (display == "none") {
    return;
  }
  const std::string visibility = document.ResolvedValue(*element, "visibility");
  const bool visible = visibility != "hidden" && visibility != "collapse";
  const std::string own_white_space = document.ResolvedValue(*element, "white-space");
  // A view into own_white_space, which lives until the loop over the children is done.
  const std::string_view children_white_space =
      own_white_space.empty() ? white_space : std::string_view(own_white_space);
  if (element->IsHtml() && element->HasTag("br")) {
    if (visible) {
      pieces.push_back(TextPiece("\n", false));
    }
    return;
  }
  const bool paragraph = element->IsHtml() && element->HasTag("p");
  const bool block = IsBlockLevel(display);
  // A paragraph asks for two whatever its display is. Between two paragraphs the requests 2 and 2
  // become 2 in Join, not 4.
  if (paragraph) {
    pieces.push_back(RequiredLineBreaks(2));
  } else if (block) {
    pieces.push_back(RequiredLineBreaks(1));
  }
  for (const Node* child = element->FirstChild(); child; child = child->NextSibling()) {
    Collect(document, *child, visible, children_white_space, depth + 1, pieces);
  }
  // A tab goes between cells and not after the last one: cells "a" and "b" read "a\tb".
  if (display == "table-cell" && HasLaterSiblingDisplayed(document, *element, "table-cell")) {
    pieces.push_back(TextPiece("\t", false));
  }
  if (display == "table-row" && HasLaterSiblingDisplayed(document, *element, "table-row")) {
    pieces.push_back(TextPiece("\n", false));
  }
  if (paragraph) {
    pieces.push_back(RequiredLineBreaks(2));
  } else if (block) {
    pieces.push_back(RequiredLineBreaks(1));
  }
}

// The pieces as one text: collapsible white space becomes one space, none
// at the start or end of a line; a run of required line breaks becomes as
// many line feeds as the most of them asks, none at the start or end.
std::string Join(const std::vector<Piece>& pieces) {
  std::string out;
  bool pending_space = false;
  int pending_breaks = 0;
  const auto at_line_start = [&out] { return out.empty() || out.back() == '\n'; };
  const auto emit = [&](std::string_view text) {
    if (text.empty()) {
      // Empty text must leave the pending space and breaks waiting for text that shows.
      return;
    }
    // With nothing written yet the breaks are dropped, and breaks still pending after the last
    // piece are not written, so the result has none at either end.
    if (pending_breaks > 0 && !out.empty()) {
      out.append(static_cast<size_t>(pending_breaks), '\n');
    }
    pending_breaks = 0;
    // Runs after the breaks are written, so a space that follows them sees a line start and is
    // dropped.
    if (pending_space && !at_line_start() && text.front() != '\n') {
      out.push_back(' ');
    }
    pending_space = false;
    out.append(text);
  };
  for (const Piece& piece : pieces) {
    if (piece.breaks > 0) {
      // A space before a block boundary stands at a line's end, so it goes too.
      pending_breaks = std::max(pending_breaks, piece.breaks);
      pending_space = false;
      continue;
    }
    const Piece& text = piece;
    if (!text.collapsible) {
      if (text.text == "\n") {
        pending_space = false;
      }
      emit(text.text);
      continue;
    }
    // Collapsible: words, with one space between; a space at either end
    // waits to see whether a line ends there.
    size_t at = 0;
    const std::string& data = text.text;
    while (at < data.size()) {
      if (IsCollapsibleSpace(data[at])) {
        while (at < data.size() && IsCollapsibleSpace(data[at])) {
          ++at;
        }
        // The wait carries over piece borders: "a " followed by " b" gives "a b", and in "a b "
        // the last space is not written.
        pending_space = true;
        continue;
      }
      size_t end = at;
      while (end < data.size() && !IsCollapsibleSpace(data[end])) {
        ++end;
      }
      emit(std::string_view(data).substr(at, end - at));
      at = end;
    }
  }
  return out;
}

}  // namespace

std::string RenderedText(const Element& element) {
  const Document* document = element.document();
  if (!document || NeverRendered(element) || document->HasNoBox(element)) {
    return element.TextContent();
  }
  std::vector<Piece> pieces;
  const std::string white_space = document->ResolvedValue(element, "white-space");
  const bool visible = document->ResolvedValue(element, "visibility") != "hidden";
  // The walk starts at the children, so the element's own block or paragraph breaks are not asked
  // for.
  for (const Node* child = element.FirstChild(); child; child = child->NextSibling()) {
    Collect(*document, *child, visible, white_space, 1, pieces);
  }
  return Join(pieces);
}

scoped_refptr<Node> RenderedTextFragment(const Element& element, std::string_view text) {
  Document* document = element.document();
  scoped_refptr<Node> fragment = CreateDocumentFragment(document);
  std::string line;
  // Runs one step past the last character so that the final line is flushed as well. "a\r\nb"
  // gives text, br, text; "a\n" gives text and br; an empty string gives an empty fragment.
  for (size_t i = 0; i <= text.size(); ++i) {
    const bool end = i == text.size();
    if (!end && text[i] != '\n' && text[i] != '\r') {
      line.push_back(text[i]);
      continue;
    }
    if (!line.empty()) {
      fragment->AppendChild(document->CreateTextNode(line));
      line.clear();
    }
    if (end) {
      break;
    }
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
    }
    fragment->AppendChild(document->CreateElement("br"));
  }
  return fragment;
}

void SetRenderedText(Element& element, std::string_view text) {
  element.ReplaceAll(RenderedTextFragment(element, text));
}

bool ReplaceWithRenderedText(Element& element, std::string_view text) {
  Node* parent = element.parent();
  if (!parent) {
    return false;
  }
  scoped_refptr<Node> fragment = RenderedTextFragment(element, text);
  // Gives empty text one empty node, so that `first` and `last` below are not null.
  if (!fragment->FirstChild()) {
    fragment->AppendChild(element.document()->CreateTextNode(""));
  }
  // Both ends are held before the fragment is moved into ReplaceChild, since they are needed
  // afterwards to find the neighbours.
  scoped_refptr<Node> first = fragment->FirstChild();
  scoped_refptr<Node> last = first;
  while (last->NextSibling()) {
    last = last->NextSibling();
  }
  if (parent->ReplaceChild(std::move(fragment), &element) != Node::ReplaceResult::kReplaced) {
    return false;
  }
  // The text each end of the new text meets joins it, as a text edit would.
  const auto join = [parent](Node* before, Node* after) {
    if (before && after && before->type() == Node::Type::kText &&
        after->type() == Node::Type::kText && after->parent() == parent) {
      before->AppendData(after->data());
      parent->RemoveChild(after);
    }
  };
  // The far end goes first. With "x", the element and "z" as siblings and "y" as the text, `first`
  // and `last` are one node: it becomes "yz", then "x" takes it in as "xyz" and it is removed. In
  // the other order it would have left the parent before its next sibling was asked for.
  join(last.get(), last->NextSibling());
  join(first->PreviousSibling(), first.get());
  return true;
}

}  // namespace dom
