// The state and rules of HTML's form controls over the document tree: a
// select's options and which are selected, labels and the controls they
// label, the text selection of a text field, the numbers and dates an
// input's value stands for, and constraint validation. The script
// bindings (dom_world.cc) read and change controls through these.
//
// Lives on its renderer's main thread.
#ifndef RENDERER_DOM_FORM_CONTROLS_H_
#define RENDERER_DOM_FORM_CONTROLS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renderer/dom/element.h"
#include "renderer/dom/validity_flags.h"

namespace dom {

// --- select and option ------------------------------------------------------

// A select's list of options: its option children and those of its
// optgroup children, in tree order.
std::vector<Element*> SelectOptions(const Element& select);
// The select whose list of options `option` is in, or null.
Element* OptionOwnerSelect(const Element& option);
// Whether `option` is selected: as script or the user set it last, else
// its "selected" attribute; in a single-choice select that shows one row,
// the last so marked, or, with none, the first option not disabled.
bool OptionSelected(const Element& option);
// option.selected = `selected`: in a single-choice select the others are
// no longer selected.
void SetOptionSelected(Element& option, bool selected);
std::vector<Element*> SelectedOptions(const Element& select);
int32_t SelectedIndex(const Element& select);
// Selects the option at `index` alone (none when out of range).
void SetSelectedIndex(Element& select, int32_t index);
// The first option whose value is `value` becomes the only one selected.
void SetSelectValue(Element& select, std::string_view value);
// A select's value: its first selected option's, "" with none.
std::string SelectValue(const Element& select);
// An option's text: its text, script elements' aside, white space
// stripped and collapsed; its value: the "value" attribute or that text.
std::string OptionText(const Element& option);
std::string OptionValue(const Element& option);
bool OptionDisabled(const Element& option);
// What a form reset does to a select: every option as its attribute says.
void ResetSelect(Element& select);

// --- checkboxes and radio buttons ------------------------------------------

bool IsRadioButton(const Element& element);
// Whether `input` is checked: as script or the user set it last, else its
// "checked" attribute.
bool Checkedness(const Element& input);
// input.checked = `checked`: a radio button checked unchecks the others of
// its group (those of its tree with its name and its form owner).
void SetCheckedness(Element& input, bool checked);
// A radio button's value: its "value" attribute, else "on".
std::string RadioButtonValue(const Element& radio);

// --- labels -----------------------------------------------------------------

bool IsLabelable(const Element& element);
// A button that submits its form: a button of type submit (its default),
// an input of type submit or image.
bool IsSubmitButton(const Element& element);
// Whether `element` is its form owner's default button: the first submit
// button in tree order whose form owner that form is.
bool IsDefaultButton(const Element& element);
// A label's control: the labelable element its "for" attribute names in
// its tree, else its first labelable descendant.
Element* LabeledControl(const Element& label);
// The labels of a labelable element, in tree order.
std::vector<Element*> LabelsOf(const Element& control);

// --- text fields ------------------------------------------------------------

// Whether an input of its type (or a textarea) has a text selection.
bool HasTextSelection(const Element& control);
// The selection, in UTF-16 code units of `value`, clamped to it.
struct TextSelectionRange {
  uint32_t start = 0;
  uint32_t end = 0;
  std::string direction = "none";
};
TextSelectionRange TextSelectionOf(const Element& control, std::u16string_view value);
void SetTextSelection(Element& control, uint32_t start, uint32_t end, std::string direction);
// After the value changed: the cursor at the end of `value`.
void CollapseSelectionToEnd(Element& control, std::u16string_view value);

// --- values -------------------------------------------------------------------

// A text control's value (an input's, a text area's): what the user or a
// script set last, else its default (the value attribute; a text area's
// text children), as the input's type sanitises it ("12abc" is no number,
// "RED" no colour).
std::string ControlValue(const Element& control);
// `value` as the input's type's value sanitisation leaves it.
std::string SanitizeInputValue(const Element& input, std::string value);

// --- numbers and dates --------------------------------------------------------

// The input's type, lower case ("text" for a missing or unknown one).
std::string InputType(const Element& input);
// How an input's type keeps its value: a value of its own, its value
// attribute (or "on" for check boxes and radio buttons), or its files.
enum class ValueMode { kValue, kDefault, kDefaultOn, kFilename };
ValueMode InputValueMode(const Element& input);
// After an attribute of `input` changed: a change of its type that changes
// how it keeps its value carries the value over as HTML says (what was
// typed becomes the value attribute of a button or check box; a text type
// starts again from the attribute).
void InputTypeChanged(Element& input, std::string_view name,
                      const std::optional<std::string>& old_type);
// Whether valueAsNumber (and valueAsDate) apply to the input's type.
bool HasNumericValue(const Element& input);
bool HasDateValue(const Element& input);
// The number `value` stands for in the input's type (milliseconds for a
// date or a time, months since 1970 for a month), none when it does not
// parse.
std::optional<double> ParseInputNumber(const Element& input, std::string_view value);
// The value of the input's type for `number`, "" when there is none.
std::string SerializeInputNumber(const Element& input, double number);

// A date input's value as the milliseconds valueAsDate stands for (a
// month's first day for a month), and back.
std::optional<double> ParseInputDate(const Element& input, std::string_view value);
std::string SerializeInputDate(const Element& input, double milliseconds);

// stepUp(n) (a negative n steps down) on the number `value` stands for
// (0 when it does not parse): the number the value becomes, or none when
// it stays as it is. `refused` is set when the input's type has no step
// or its step is "any" (an InvalidStateError).
std::optional<double> SteppedNumber(const Element& input, const std::string& value, int32_t n,
                                    bool& refused);

// --- disabled ------------------------------------------------------------------

// Whether `element` is "actually disabled" (what takes no focus and
// matches :disabled): a button, input, select, textarea or
// form-associated custom element that is disabled or in a disabled fieldset (outside its first legend), an
// optgroup with "disabled", an option that is disabled (or in such an
// optgroup), a disabled fieldset. Another element never is, whatever
// its attributes.
bool IsActuallyDisabled(const Element& element);

// --- constraint validation ---------------------------------------------------

// Whether the element is a submittable one that constraint validation
// checks: not disabled, not read-only, not in a datalist, not a button of
// type button or reset, a hidden or reset input... (a form-associated
// custom element is one, as long as it is not disabled, has no readonly
// attribute and is in no datalist).
bool WillValidate(const Element& element);
// The flags of `element` whose value is `value` (the control's current
// one; a form-associated custom element's are those its internals set); `pattern_matches` says whether the value matches the "pattern"
// attribute (regular expressions are the script engine's), `url_valid`
// whether it is an absolute URL (URLs are the URL parser's).
ValidityFlags ValidityOf(const Element& element, const std::string& value, bool pattern_matches,
                         bool url_valid);
// What validationMessage says for the flags ("" when valid).
std::string ValidationMessage(const Element& element, const ValidityFlags& flags);
// Whether `email` is one valid e-mail address.
bool IsValidEmail(std::string_view email);

}  // namespace dom

#endif  // RENDERER_DOM_FORM_CONTROLS_H_
