/*
 * Reads and edits the adopted style sheets of a document or shadow root through the eyes of one
 * script world. Reading filters the stored list down to what the world may see. Editing takes
 * positions in that filtered view, maps them back to positions in the stored list, builds a new
 * list beside the old one and swaps it in as the last step. A refused edit therefore leaves the
 * stored list as it was.
 */
#include "renderer/bindings/adopted_style_sheets.h"

#include <algorithm>
#include <utility>

#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/node.h"
#include "renderer/dom/shadow_tree.h"
#include "renderer/dom/style_sheet.h"

namespace script {
namespace {

using SheetList = std::vector<scoped_refptr<dom::StyleSheet>>;

// The page's world does not see what a product script adopted (the
// cosmetic filters' sheet): a page could tell it is there, or take it out.
bool Sees(const DomWorld& world, const dom::StyleSheet& sheet) {
  // The test is on which world made the sheet, not on which one adopted it; worlds other than the
  // main one see the whole list.
  return !world.context()->is_main_world() || !sheet.made_by_isolated_world();
}

// Points at the stored list itself, not a copy, and is null for a node that is neither a document
// nor has a shadow host with tree data.
const SheetList* ListOf(const dom::Node& owner) {
  if (owner.IsDocument()) {
    return &static_cast<const dom::Document&>(owner).adopted_style_sheets();
  }
  const dom::Element* host = dom::ShadowHostOf(&owner);
  const dom::ShadowTreeData* data = host ? host->shadow_tree_data() : nullptr;
  return data ? &data->adopted_sheets : nullptr;
}

// Expects an owner for which ListOf gave a list: the shadow tree's data is used here without
// another check.
void SetListOf(dom::Node& owner, SheetList sheets) {
  if (owner.IsDocument()) {
    static_cast<dom::Document&>(owner).SetAdoptedStyleSheets(std::move(sheets));
    return;
  }
  if (dom::Element* host = dom::ShadowHostOf(&owner)) {
    host->shadow_tree_data()->adopted_sheets = std::move(sheets);
  }
}

}  // namespace

bool CanAdoptSheets(const dom::Node* owner) {
  return owner && ListOf(*owner);
}

std::vector<dom::StyleSheet*> VisibleAdoptedSheets(const DomWorld& world, const dom::Node& owner) {
  std::vector<dom::StyleSheet*> visible;
  if (const SheetList* list = ListOf(owner)) {
    for (const scoped_refptr<dom::StyleSheet>& sheet : *list) {
      if (Sees(world, *sheet)) {
        visible.push_back(sheet.get());
      }
    }
  }
  return visible;
}

bool EditAdoptedSheets(JSContext* cx, const DomWorld& world, dom::Node& owner, size_t start,
                       size_t delete_count,
                       std::span<const scoped_refptr<dom::StyleSheet>> sheets) {
  const SheetList* list = ListOf(owner);
  if (!list) {
    return idl::ThrowDomException(cx, idl::DomExceptionName::kNotAllowedError,
                                  "Only a document or a shadow root adopts style sheets.");
  }
  const dom::Document* document = owner.IsDocument() ? static_cast<const dom::Document*>(&owner)
                                                     : owner.document();
  // Every sheet is checked before the list is touched, so one bad sheet in the middle leaves no
  // half-made edit.
  for (const scoped_refptr<dom::StyleSheet>& sheet : sheets) {
    if (!sheet->constructed()) {
      return idl::ThrowDomException(cx, idl::DomExceptionName::kNotAllowedError,
                                    "Can't adopt non-constructed stylesheets.");
    }
    if (!document || sheet->constructor_document() != document->serial()) {
      return idl::ThrowDomException(
          cx, idl::DomExceptionName::kNotAllowedError,
          "Sharing constructed stylesheets in multiple documents is not allowed.");
    }
  }
  // Where each sheet the world sees stands in the whole list; the edit
  // keeps the others where they are.
  std::vector<size_t> seen_at;
  for (size_t i = 0; i < list->size(); ++i) {
    if (Sees(world, *(*list)[i])) {
      seen_at.push_back(i);
    }
  }
  // The start is clamped first because the next line subtracts it from an unsigned size, which
  // would wrap around if it were larger.
  start = std::min(start, seen_at.size());
  delete_count = std::min(delete_count, seen_at.size() - start);
  SheetList edited;
  edited.reserve(list->size() - delete_count + sheets.size());
  // With a stored list A, H, B where H is hidden, seen_at is 0, 2. Replacing one sheet from start
  // 1 with C gives insert_at 2 and the result A, H, C. A start of 2 is past the last visible
  // sheet, so C goes at the end of the stored list.
  const size_t insert_at = start < seen_at.size() ? seen_at[start] : list->size();
  // Runs one step past the last sheet, so that an insertion at the very end, or into an empty
  // list, still happens.
  for (size_t i = 0, next_seen = 0; i <= list->size(); ++i) {
    if (i == insert_at) {
      edited.insert(edited.end(), sheets.begin(), sheets.end());
    }
    if (i == list->size()) {
      break;
    }
    const bool seen = next_seen < seen_at.size() && seen_at[next_seen] == i;
    // next_seen is the position of this sheet in the world's view, so it is compared with start
    // before it moves on. A hidden sheet is never deleted.
    const bool deleted = seen && next_seen >= start && next_seen < start + delete_count;
    next_seen += seen ? 1 : 0;
    if (!deleted) {
      edited.push_back((*list)[i]);
    }
  }
  // The new list replaces the one `list` points at, so `list` must not be read after this.
  SetListOf(owner, std::move(edited));
  return true;
}

}  // namespace script
