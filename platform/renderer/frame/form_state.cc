/*
 * Turns the changed state of a document's controls into a JSON list of records, and applies such a
 * list to a document again. Both directions walk the tree through ForEachControl, which passes
 * over what ControlKey rejects and numbers the rest per key, so a record finds its control by key
 * and ordinal. Saving and restoring must therefore agree on the key format and the walk order.
 * Custom elements' records share the list, but are handed back to the caller instead of being
 * applied here.
 */
#include "renderer/frame/form_state.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/string_util.h"
#include "base/values.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/form_controls.h"

namespace content {
namespace {

// Each record: [kind, key, ordinal, value]; kind "v" a text control's
// value, "c" checkedness (true or false), "s" a select's selected option
// indices.
constexpr char kValue[] = "v";
constexpr char kChecked[] = "c";
constexpr char kSelected[] = "s";
// Kind "f" is a form-associated custom element's record, its value the state string.
constexpr char kCustom[] = "f";

std::string AttributeOr(const dom::Element& element, std::string_view name) {
  const std::string* value = element.GetAttribute(name);
  return value ? *value : std::string();
}

// The control's own attribute decides whenever it is present, so autocomplete="on" inside a form
// marked "off" still keeps its state. The form is asked only when the control has no such
// attribute.
bool AutocompleteOff(const dom::Element& element) {
  const std::string* own = element.GetAttribute("autocomplete");
  if (own) {
    return base::EqualsCaseInsensitiveASCII(base::TrimWhitespaceASCII(*own, base::TRIM_ALL), "off");
  }
  const dom::Element* form = dom::FormOwner(element);
  const std::string* of_form = form ? form->GetAttribute("autocomplete") : nullptr;
  return of_form &&
         base::EqualsCaseInsensitiveASCII(base::TrimWhitespaceASCII(*of_form, base::TRIM_ALL), "off");
}

// What a control is, for finding it again: its tag, type and name; none
// for an element that keeps no state.
std::optional<std::string> ControlKey(const dom::Element& element) {
  if (!element.IsHtml() || AutocompleteOff(element)) {
    return std::nullopt;
  }
  if (element.HasTag("input")) {
    const std::string type = dom::InputType(element);
    // Rejecting these types here covers both directions: no record is written for them, and a
    // record naming one, such as "input|password|p", finds no control on restore.
    if (type == "password" || type == "file" || type == "hidden" || type == "submit" ||
        type == "reset" || type == "button" || type == "image") {
      return std::nullopt;
    }
    // The type is part of the key: a text field named t gives "input|text|t", which no longer
    // matches once the page makes it a checkbox.
    return "input|" + type + "|" + AttributeOr(element, "name");
  }
  if (element.HasTag("textarea") || element.HasTag("select")) {
    // The type's place stays empty, so a select named s gives "select||s".
    return element.tag_name() + "||" + AttributeOr(element, "name");
  }
  return std::nullopt;
}

// Calls `visit(element, key, ordinal)` for each control in tree order, its
// ordinal its place among the controls of its key.
template <typename Visit>
void ForEachControl(const dom::Document& document, Visit visit) {
  std::map<std::string, int> seen;
  for (const dom::Node* node = document.FirstChild(); node; node = node->NextInTree(&document)) {
    const dom::Element* element = node->AsElement();
    if (!element) {
      continue;
    }
    std::optional<std::string> key = ControlKey(*element);
    if (key) {
      // Counted before the visit, so a control that gets no record still takes its number: two
      // radio buttons named r are 0 and 1, whichever was changed.
      const int ordinal = seen[*key]++;
      // The walk takes a const document so that saving can use it too. Only restoring, which holds
      // a mutable document, changes the controls it is given.
      visit(const_cast<dom::Element&>(*element), *key, ordinal);
    }
  }
}

}  // namespace

std::vector<uint8_t> SaveFormState(const dom::Document& document,
                                   const std::vector<CustomElementFormState>& custom) {
  base::Value::List records;
  size_t bytes = 0;
  // Custom elements draw on the shared byte budget before the built-in controls do, and the first
  // that does not fit ends the loop for those after it.
  for (const CustomElementFormState& element : custom) {
    const size_t size = element.key.size() + element.state.size() + 32;
    if (bytes + size > kMaxFormStateBytes) {
      break;
    }
    bytes += size;
    base::Value::List record;
    record.Append(kCustom);
    record.Append(element.key);
    record.Append(element.ordinal);
    record.Append(element.state);
    records.Append(std::move(record));
  }
  ForEachControl(document, [&](dom::Element& control, const std::string& key, int ordinal) {
    base::Value::List record;
    if (control.HasTag("select")) {
      // Selection is kept as option indices, so a multiple select with its first and third options
      // chosen saves [0, 2].
      base::Value::List selected;
      const std::vector<dom::Element*> options = dom::SelectOptions(control);
      for (size_t i = 0; i < options.size(); ++i) {
        if (dom::OptionSelected(*options[i])) {
          selected.Append(static_cast<int>(i));
        }
      }
      record.Append(kSelected);
      record.Append(key);
      record.Append(ordinal);
      record.Append(std::move(selected));
    } else if (control.HasTag("input") &&
               dom::InputValueMode(control) == dom::ValueMode::kDefaultOn) {
      // Without a dirty checkedness the control is as its markup made it. Writing no record lets a
      // reloaded page keep its own default.
      if (!control.dirty_checkedness()) {
        return;
      }
      record.Append(kChecked);
      record.Append(key);
      record.Append(ordinal);
      record.Append(*control.dirty_checkedness());
    } else {
      if (!control.dirty_value()) {
        return;
      }
      const std::string value = dom::ControlValue(control);
      record.Append(kValue);
      record.Append(key);
      record.Append(ordinal);
      record.Append(value);
    }
    // What the state may hold in all: a rough measure of each record.
    const size_t size = key.size() + 32 + (control.HasTag("select") ? 0 : dom::ControlValue(control).size());
    // Only this control is left out; the walk goes on, and a smaller one later may still fit.
    if (bytes + size > kMaxFormStateBytes) {
      return;
    }
    bytes += size;
    records.Append(std::move(record));
  });
  std::string json;
  // The written text is held to the bound as well, since escaping can make it longer than the
  // estimate and RestoreFormState turns down anything larger.
  if (records.empty() || !base::JSONWriter::Write(records, &json) ||
      json.size() > kMaxFormStateBytes) {
    return {};
  }
  return std::vector<uint8_t>(json.begin(), json.end());
}

RestoredFormState RestoreFormState(dom::Document& document, std::span<const uint8_t> state) {
  RestoredFormState result;
  if (state.empty() || state.size() > kMaxFormStateBytes) {
    return result;
  }
  std::optional<base::Value> parsed =
      base::JSONReader::Read(std::string_view(reinterpret_cast<const char*>(state.data()), state.size()));
  if (!parsed || !parsed->is_list()) {
    return result;
  }
  // The records by key and ordinal.
  std::map<std::pair<std::string, int>, const base::Value::List*> records;
  for (const base::Value& record : parsed->GetList()) {
    const base::Value::List* fields = record.GetIfList();
    // Only the shape common to all records is checked here. Whether the fourth field has the right
    // type depends on the kind and the control, so that is left to where it is used.
    if (!fields || fields->size() != 4 || !(*fields)[0].is_string() || !(*fields)[1].is_string() ||
        !(*fields)[2].is_int()) {
      continue;
    }
    if ((*fields)[0].GetString() == kCustom) {
      if ((*fields)[3].is_string()) {
        result.custom.push_back({(*fields)[1].GetString(), (*fields)[2].GetInt(),
                                 (*fields)[3].GetString()});
      }
      continue;
    }
    // The map points into `parsed`, which must outlive the walk below. Of two records with the
    // same key and ordinal, the later one wins.
    records[{(*fields)[1].GetString(), (*fields)[2].GetInt()}] = fields;
  }
  int& restored = result.restored;
  ForEachControl(document, [&](dom::Element& control, const std::string& key, int ordinal) {
    // Records that match no control, such as ordinal 7 on a page with one such field, are simply
    // never looked up.
    auto found = records.find({key, ordinal});
    if (found == records.end()) {
      return;
    }
    const base::Value::List& fields = *found->second;
    const std::string& kind = fields[0].GetString();
    const base::Value& value = fields[3];
    if (kind == kSelected && control.HasTag("select") && value.is_list()) {
      const std::vector<dom::Element*> options = dom::SelectOptions(control);
      // Cleared first, so that the saved selection replaces the markup's default instead of adding
      // to it.
      for (dom::Element* option : options) {
        dom::SetOptionSelected(*option, false);
      }
      for (const base::Value& index : value.GetList()) {
        // An index is used only if it is an integer within the present options: with two options,
        // -1, 9 and 2.5 are passed over. The select still counts as restored.
        if (index.is_int() && index.GetInt() >= 0 &&
            static_cast<size_t>(index.GetInt()) < options.size()) {
          dom::SetOptionSelected(*options[static_cast<size_t>(index.GetInt())], true);
        }
      }
      ++restored;
    } else if (kind == kChecked && control.HasTag("input") && value.is_bool() &&
               dom::InputValueMode(control) == dom::ValueMode::kDefaultOn) {
      dom::SetCheckedness(control, value.GetBool());
      // Counted only when kind, control and value type all agree; a "c" record keyed to a text
      // field changes nothing.
      ++restored;
    } else if (kind == kValue && value.is_string() && !control.HasTag("select") &&
               (control.HasTag("textarea") ||
                dom::InputValueMode(control) == dom::ValueMode::kValue)) {
      // An input's value goes through its type's sanitisation, because the state may not be what
      // this page saved; a textarea takes the string as it is.
      control.set_dirty_value(control.HasTag("textarea")
                                  ? value.GetString()
                                  : dom::SanitizeInputValue(control, value.GetString()));
      ++restored;
    }
  });
  return result;
}

}  // namespace content
