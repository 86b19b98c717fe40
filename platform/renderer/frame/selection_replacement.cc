#include "renderer/frame/selection_replacement.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/form_controls.h"
#include "renderer/dom/node.h"

namespace content {
namespace {

bool IsTextControl(const dom::Element& element) {
  return element.HasTag("input") || element.HasTag("textarea");
}

// The text nodes whose data make up `node`'s selectable text, in tree
// order (scripts and style sheets hold none), walked without recursion.
std::vector<dom::Node*> SelectableTextNodes(dom::Node& node) {
  std::vector<dom::Node*> texts;
  dom::Node* current = &node;
  while (current) {
    const dom::Element* element = current->AsElement();
    if (current->type() == dom::Node::Type::kText) {
      texts.push_back(current);
    } else if (element && current != &node &&
               (element->HasTag("script") || element->HasTag("style"))) {
      // Skip the subtree: the next node after it within `node`.
      dom::Node* after = nullptr;
      for (dom::Node* up = current; up && up != &node; up = up->parent()) {
        if (up->NextSibling()) {
          after = up->NextSibling();
          break;
        }
      }
      current = after;
      continue;
    }
    current = current->NextInTree(&node);
  }
  return texts;
}

uint32_t Utf16Length(std::string_view utf8) {
  return static_cast<uint32_t>(base::UTF8ToUTF16(utf8).size());
}

// Replaces the run [start, start + length) of `nodes`' joined data by
// `text`, which goes into the node where the run starts. False when the
// run starts past the end.
bool ReplaceRun(const std::vector<dom::Node*>& nodes, size_t start, size_t length,
                std::string_view text) {
  size_t offset = 0;
  bool placed = false;
  size_t remaining = length;
  for (dom::Node* node : nodes) {
    const std::string& data = node->data();
    const size_t end = offset + data.size();
    if (!placed && start <= end) {
      const size_t at = start - offset;
      const size_t cut = std::min(remaining, data.size() - at);
      std::string changed = data.substr(0, at);
      changed += text;
      changed += data.substr(at + cut);
      remaining -= cut;
      // As replaceData() does: the live ranges' points past the run move
      // by what it became, those before it stay.
      const uint32_t from = Utf16Length(data.substr(0, at));
      const uint32_t count = Utf16Length(data.substr(at, cut));
      node->ReplaceData(std::move(changed), from, count, Utf16Length(text));
      placed = true;
    } else if (placed && remaining > 0) {
      const size_t cut = std::min(remaining, data.size());
      remaining -= cut;
      const uint32_t count = Utf16Length(data.substr(0, cut));
      node->ReplaceData(data.substr(cut), 0, count, 0);
    }
    offset = end;
    if (placed && remaining == 0) {
      break;
    }
  }
  return placed;
}

}  // namespace

bool IsEditableElement(const dom::Element& element) {
  if (IsTextControl(element)) {
    return true;
  }
  const std::string* editable = element.GetAttribute("contenteditable");
  return editable && *editable != "false";
}

bool ReplaceSelectionIn(dom::Document& document, dom::Element& target, std::string_view text) {
  if (!IsEditableElement(target) || target.document() != &document || !target.IsConnected()) {
    return false;
  }
  dom::Node* selected = document.selection_node();
  const bool selection_inside = selected && target.Contains(selected) &&
                                !document.SelectedText().empty();
  const size_t start = document.selection_start();
  const size_t length = document.selection_length();

  if (IsTextControl(target)) {
    std::string value = dom::ControlValue(target);
    // The selection counts in the control's own text: only an unchanged
    // textarea's value is that text.
    const bool run_in_value = selection_inside && selected == &target &&
                              target.HasTag("textarea") && !target.dirty_value() &&
                              start < value.size();
    if (run_in_value) {
      value.replace(start, std::min(length, value.size() - start), text);
    } else {
      value += text;
    }
    target.set_dirty_value(std::move(value));
    document.ClearSelection();
    return true;
  }

  if (selection_inside && ReplaceRun(SelectableTextNodes(*selected), start, length, text)) {
    document.ClearSelection();
    return true;
  }
  scoped_refptr<dom::Node> added =
      dom::CreateCharacterData(&document, dom::Node::Type::kText, std::string(text));
  target.AppendChild(std::move(added));
  document.ClearSelection();
  return true;
}

}  // namespace content
