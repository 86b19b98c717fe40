/*
 * Computes what form controls hold and show (values, selectedness, checkedness, labels, default
 * buttons, text selections, steps, validity) afresh from the element tree at each call. The state
 * it reads and writes lies on the elements: content attributes, and over them the dirty value and
 * dirty checkedness, which win while they are set. Select functions go through SelectOptions and
 * ChosenOption; an input's value goes through ControlValue and SanitizeInputValue. Numbers and
 * dates become one double by ParseInputNumber and text again by SerializeInputNumber, and stepping
 * and validation work on that double. ValidityOf takes the value and the pattern and URL results
 * from its caller, and ValidationMessage words its flags.
 */
#include "renderer/dom/form_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "renderer/dom/document.h"

namespace dom {

namespace {

// Accepts null, so callers can pass a parent or sibling untested. An SVG or other foreign element
// with the same local name does not match.
bool IsHtmlTag(const Node* node, std::string_view tag) {
  return node && node->IsElement() && node->AsElement()->IsHtml() &&
         node->AsElement()->HasTag(tag);
}

// The value is compared in any case, as for HTML's keyword attributes; an absent attribute matches
// nothing, not even an empty `value`.
bool AttributeIs(const Element& element, std::string_view name, std::string_view value) {
  const std::string* found = element.GetAttribute(name);
  return found && base::EqualsCaseInsensitiveASCII(*found, value);
}

// Whether a select shows one row of a single choice (no "multiple", a
// size of 1 or none), where one option is always the selected one.
bool ShowsOneChoice(const Element& select) {
  if (select.HasAttribute("multiple")) {
    return false;
  }
  const std::string* size = select.GetAttribute("size");
  if (!size) {
    return true;
  }
  int value = 0;
  // A size that is no number counts as none, so size="abc" and size="0" both show one row, while
  // size="4" makes a list box in which nothing need be selected.
  return !base::StringToInt(base::TrimWhitespaceASCII(*size, base::TRIM_ALL), &value) ||
         value <= 1;
}

// An option's own selectedness, before its select's rules.
bool OwnSelectedness(const Element& option) {
  // Once set, the dirty flag hides the attribute: an option with `selected` and a dirty flag of
  // false is not selected.
  return option.dirty_checkedness().value_or(option.HasAttribute("selected"));
}

// The option the select's rules pick in a single-choice select: the last
// one marked selected, else the first not disabled (null for none). Once
// a script chose (an option's selectedness set), none is picked for it:
// a script may leave the select with nothing selected.
const Element* ChosenOption(const Element& select) {
  // Works on a whole select, since one option's state depends on its siblings: with two options
  // marked `selected`, the later one wins and the earlier reads as not selected.
  const std::vector<Element*> options = SelectOptions(select);
  const Element* chosen = nullptr;
  bool script_chose = false;
  for (const Element* option : options) {
    if (OwnSelectedness(*option)) {
      chosen = option;
    }
    script_chose = script_chose || option->dirty_checkedness().has_value();
  }
  // The fallback to the first enabled option is for a one-row select that no script has touched. A
  // list box (size above 1) with no option marked gives null here.
  if (chosen || script_chose || !ShowsOneChoice(select)) {
    return chosen;
  }
  for (const Element* option : options) {
    if (!OptionDisabled(*option)) {
      return option;
    }
  }
  return nullptr;
}

// Appends `text` to `out` with each run of whitespace as one space and none at either end: "  a \n
// b " gives "a b". A space is held back until a further character follows, which is what drops the
// trailing run.
void CollapseWhitespace(const std::string& text, std::string& out) {
  bool pending_space = false;
  for (char c : text) {
    if (base::IsAsciiWhitespace(c)) {
      pending_space = !out.empty();
      continue;
    }
    if (pending_space) {
      out.push_back(' ');
      pending_space = false;
    }
    out.push_back(c);
  }
}

// --- dates ---------------------------------------------------------------------

constexpr double kMsPerDay = 86400000.0;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  // January and February count as the end of the year before, so that a leap day is the last day
  // of its year and the month lengths follow one formula.
  year -= month <= 2;
  // C++ division rounds toward zero; taking 399 off a negative year first makes it round down, so
  // that year -1 falls in era -1 and year_of_era stays within 0 to 399.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned year_of_era = static_cast<unsigned>(year - era * 400);
  // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April (m
  // = 1), 61 for May (m = 2).
  const unsigned day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // An era of 400 years has 146097 days, and 719468 moves day 0 to 1970-01-01. That date itself
  // gives era 4, year 369, day of year 306 and day of era 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(day_of_era) - 719468;
}

// The inverse of DaysFromCivil, by the same eras and years from March. Day 0 gives era 4 and day
// of era 135080, then year 369 and day 306, then mp 10: 1 January, with the year raised by one to
// 1970.
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned day_of_era = static_cast<unsigned>(days - era * 146097);
  // Takes the leap days out before dividing by 365, or the last days of a year would land in the
  // next one. The era's last day, 146096, becomes 145999 and stays in year 399.
  const unsigned year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const unsigned mp = (5 * day_of_year + 2) / 153;
  day = day_of_year - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int64_t>(year_of_era) + era * 400 + (month <= 2);
}

bool IsLeapYear(int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1 to 12, as it indexes the table; the parsers check it before they call.
unsigned DaysInMonth(int64_t year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// A run of exactly `count` digits (at least `count` when `at_least`) at
// `at`, as a number.
bool Digits(std::string_view text, size_t& at, size_t count, bool at_least, int64_t& out) {
  size_t end = at;
  while (end < text.size() && base::IsAsciiDigit(text[end]) && (at_least || end - at < count)) {
    ++end;
  }
  // The cap of nine digits keeps an open-ended run, such as a year's, far from overflowing the
  // later arithmetic in days. `at` moves only on success.
  if (end - at < count || end - at > 9) {
    return false;
  }
  out = 0;
  for (size_t i = at; i < end; ++i) {
    out = out * 10 + (text[i] - '0');
  }
  at = end;
  return true;
}

// Steps over `c` when it comes next, else leaves `at` where it is; callers with an optional
// character may ignore the result.
bool Take(std::string_view text, size_t& at, char c) {
  if (at < text.size() && text[at] == c) {
    ++at;
    return true;
  }
  return false;
}

// "YYYY-MM" at `at`.
bool ParseMonthPart(std::string_view text, size_t& at, int64_t& year, unsigned& month) {
  int64_t m = 0;
  // The year may have more than four digits but not fewer: "12020-01" parses, "987-01" does not.
  // Text after the month is left for the caller, which compares `at` with the end.
  if (!Digits(text, at, 4, true, year) || year < 1 || !Take(text, at, '-') ||
      !Digits(text, at, 2, false, m) || m < 1 || m > 12) {
    return false;
  }
  month = static_cast<unsigned>(m);
  return true;
}

// "YYYY-MM-DD" at `at`, as days since 1970.
bool ParseDatePart(std::string_view text, size_t& at, int64_t& days) {
  int64_t year = 0;
  unsigned month = 0;
  int64_t day = 0;
  // The month is checked before DaysInMonth is asked about it. "2024-02-29" parses, "2023-02-29"
  // does not.
  if (!ParseMonthPart(text, at, year, month) || !Take(text, at, '-') ||
      !Digits(text, at, 2, false, day) || day < 1 || day > DaysInMonth(year, month)) {
    return false;
  }
  days = DaysFromCivil(year, month, static_cast<unsigned>(day));
  return true;
}

// "HH:MM[:SS[.s{1,3}]]" at `at`, as milliseconds.
bool ParseTimePart(std::string_view text, size_t& at, double& ms) {
  int64_t hour = 0;
  int64_t minute = 0;
  int64_t second = 0;
  if (!Digits(text, at, 2, false, hour) || hour > 23 || !Take(text, at, ':') ||
      !Digits(text, at, 2, false, minute) || minute > 59) {
    return false;
  }
  double fraction = 0;
  if (Take(text, at, ':')) {
    if (!Digits(text, at, 2, false, second) || second > 59) {
      return false;
    }
    if (Take(text, at, '.')) {
      const size_t start = at;
      int64_t digits = 0;
      // Measures the digits by how far `at` moved, since leading zeros do not show in the number:
      // ".05" moves it by two.
      if (!Digits(text, at, 1, true, digits) || at - start > 3) {
        return false;
      }
      // Scales by the count of digits to milliseconds: ".5" is 5 * 100 = 500, ".05" is 5 * 10 =
      // 50, ".005" is 5.
      fraction = static_cast<double>(digits) * std::pow(10.0, 3 - static_cast<int>(at - start));
    }
  }
  ms = static_cast<double>((hour * 60 + minute) * 60 + second) * 1000 + fraction;
  return true;
}

// Monday of week 1 of `year` (the week with its 4 January), in days.
int64_t FirstWeekMonday(int64_t year) {
  const int64_t january_4 = DaysFromCivil(year, 1, 4);
  // 1970-01-01 was a Thursday: Monday is 0.
  const int64_t weekday = ((january_4 + 3) % 7 + 7) % 7;
  // For 1970, 4 January is day 3 and a Sunday (weekday 6), so week 1 starts on day -3, 1969-12-29.
  return january_4 - weekday;
}

int64_t WeeksInYear(int64_t year) {
  const int64_t january_1 = ((DaysFromCivil(year, 1, 1) + 3) % 7 + 7) % 7;
  // A year has 53 weeks when it starts on a Thursday (3), or on a Wednesday (2) in a leap year.
  // 1970 starts on day 0, a Thursday, so it has 53.
  return january_1 == 3 || (january_1 == 2 && IsLeapYear(year)) ? 53 : 52;
}

std::string TwoDigits(int64_t value) {
  return (value < 10 ? "0" : "") + base::NumberToString(value);
}

std::string YearText(int64_t year) {
  std::string text = base::NumberToString(year);
  while (text.size() < 4) {
    text.insert(text.begin(), '0');
  }
  return text;
}

std::string DateText(int64_t days) {
  int64_t year = 0;
  unsigned month = 0;
  unsigned day = 0;
  CivilFromDays(days, year, month, day);
  return YearText(year) + "-" + TwoDigits(month) + "-" + TwoDigits(day);
}

// Expects a time within one day, which both callers see to. Writes the shortest form: 45240000
// gives "12:34", 45296500 gives "12:34:56.500".
std::string TimeText(double ms) {
  const int64_t whole = static_cast<int64_t>(ms);
  const int64_t millis = whole % 1000;
  const int64_t seconds = whole / 1000 % 60;
  const int64_t minutes = whole / 60000 % 60;
  const int64_t hours = whole / 3600000;
  std::string text = TwoDigits(hours) + ":" + TwoDigits(minutes);
  // Milliseconds bring the seconds with them even when those are zero, as the fraction has no
  // place without them: "12:34:00.500".
  if (seconds || millis) {
    text += ":" + TwoDigits(seconds);
    if (millis) {
      char buffer[8];
      std::snprintf(buffer, sizeof(buffer), ".%03d", static_cast<int>(millis));
      text += buffer;
    }
  }
  return text;
}

// HTML's valid floating-point number: -?(digits(.digits)?|.digits)(e[+-]?digits)?
std::optional<double> ParseFloatingPoint(std::string_view text) {
  // Walks the grammar by hand before converting, so that what StringToDouble takes beyond it does
  // not count. "+1", "1." and " 1" are refused; ".5" and "-1e3" pass.
  size_t at = 0;
  Take(text, at, '-');
  const size_t digits_start = at;
  while (at < text.size() && base::IsAsciiDigit(text[at])) {
    ++at;
  }
  bool any = at > digits_start;
  if (Take(text, at, '.')) {
    const size_t fraction_start = at;
    while (at < text.size() && base::IsAsciiDigit(text[at])) {
      ++at;
    }
    if (at == fraction_start) {
      return std::nullopt;
    }
    any = true;
  }
  if (!any) {
    return std::nullopt;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (!Take(text, at, '-')) {
      Take(text, at, '+');
    }
    const size_t exponent_start = at;
    while (at < text.size() && base::IsAsciiDigit(text[at])) {
      ++at;
    }
    if (at == exponent_start) {
      return std::nullopt;
    }
  }
  double value = 0;
  // Reaching the end of the text is part of the test, so "12px" is refused; so is a number too
  // large for a double, such as "1e999".
  if (at != text.size() || !base::StringToDouble(text, &value) || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

bool IsTextLikeType(std::string_view type) {
  for (std::string_view t : {"text", "search", "url", "tel", "email", "password"}) {
    if (type == t) {
      return true;
    }
  }
  return false;
}

// The types whose value is a number or a date.
bool IsRangedType(std::string_view type) {
  for (std::string_view t : {"number", "range", "date", "month", "week", "time", "datetime-local"}) {
    if (type == t) {
      return true;
    }
  }
  return false;
}

// Whether a disabled fieldset (outside its first legend) holds `element`.
bool InDisabledFieldSet(const Element& element) {
  // `child` trails one step behind `ancestor`, so at each fieldset it is the fieldset's own child
  // through which `element` is reached.
  const Node* child = &element;
  for (const Element* ancestor = element.ParentElement(); ancestor;
       child = ancestor, ancestor = ancestor->ParentElement()) {
    if (!IsHtmlTag(ancestor, "fieldset") || !ancestor->HasAttribute("disabled")) {
      continue;
    }
    const Element* first_legend = nullptr;
    for (const Node* node = ancestor->FirstChild(); node; node = node->NextSibling()) {
      if (IsHtmlTag(node, "legend")) {
        first_legend = node->AsElement();
        break;
      }
    }
    // Only the first legend child exempts what it holds. An exempt element goes on up, since an
    // outer disabled fieldset can still disable it.
    if (!first_legend || !first_legend->Contains(child)) {
      return true;
    }
  }
  return false;
}


bool IsDisabledControl(const Element& element) {
  return element.HasAttribute("disabled") || InDisabledFieldSet(element);
}

bool ReadOnlyApplies(const Element& element) {
  if (element.HasTag("textarea")) {
    return true;
  }
  const std::string type = InputType(element);
  return IsTextLikeType(type) || (IsRangedType(type) && type != "range");
}

bool Checked(const Element& input) {
  return input.dirty_checkedness().value_or(input.HasAttribute("checked"));
}

// Whether a radio button of `input`'s group (its name, its form, its tree)
// passes `test`.
template <typename Test>
bool RadioGroupHas(const Element& input, Test test) {
  const std::string* name = input.GetAttribute("name");
  // A radio button of no name, or an empty one, is in no group and answers for itself alone.
  if (!name || name->empty()) {
    return test(input);
  }
  const Node* root = &input;
  while (root->parent()) {
    root = root->parent();
  }
  const Element* form = FormOwner(input);
  // The walk meets `input` too, so the test covers it along with the others. Names are compared
  // exactly, and radio buttons of no form (owner null) in the same tree group together.
  for (const Node* node = root; node; node = node->NextInTree(root)) {
    const Element* other = node->AsElement();
    if (other && IsHtmlTag(other, "input") && InputType(*other) == "radio" &&
        other->GetAttribute("name") && *other->GetAttribute("name") == *name &&
        FormOwner(*other) == form && test(*other)) {
      return true;
    }
  }
  return false;
}

bool RadioGroupChecked(const Element& input) {
  return RadioGroupHas(input, [](const Element& other) { return Checked(other); });
}

std::optional<double> StepOf(const Element& input, const std::string& type) {
  // The default step and its scale: a day, a week, a minute...
  double step = type == "time" || type == "datetime-local" ? 60 : 1;
  // The scale turns the step attribute's unit into that of ParseInputNumber: step="90" on a time
  // is 90 seconds, 90000. A month's step stays in months.
  const double scale = type == "date"                              ? kMsPerDay
                       : type == "week"                            ? 7 * kMsPerDay
                       : type == "time" || type == "datetime-local" ? 1000
                                                                    : 1;
  // Returns none for "any", which callers take as no step at all. A step that does not parse, or
  // is not above zero, leaves the default in place.
  if (const std::string* given = input.GetAttribute("step")) {
    if (base::EqualsCaseInsensitiveASCII(*given, "any")) {
      return std::nullopt;
    }
    std::optional<double> parsed = ParseFloatingPoint(*given);
    if (parsed && *parsed > 0) {
      step = *parsed;
      if (type == "month" || type == "week" || type == "date") {
        // These types step by whole units, at least one: 2.6 becomes 3, and 0.4 rounds to 0 and is
        // raised to 1.
        step = std::max(1.0, std::round(step));
      }
    }
  }
  return step * scale;
}

}  // namespace

// --- select and option ------------------------------------------------------

std::vector<Element*> SelectOptions(const Element& select) {
  // Lists options in tree order, from the select's children and one level of optgroup; those
  // nested deeper do not count. SelectedIndex and SetSelectedIndex number options by this order.
  std::vector<Element*> options;
  for (Node* child = select.FirstChild(); child; child = child->NextSibling()) {
    if (IsHtmlTag(child, "option")) {
      options.push_back(child->AsElement());
    } else if (IsHtmlTag(child, "optgroup")) {
      for (Node* inner = child->FirstChild(); inner; inner = inner->NextSibling()) {
        if (IsHtmlTag(inner, "option")) {
          options.push_back(inner->AsElement());
        }
      }
    }
  }
  return options;
}

// Looks as deep as SelectOptions does, through one optgroup at most, so that the two agree on
// which options a select has.
Element* OptionOwnerSelect(const Element& option) {
  Element* parent = option.ParentElement();
  if (IsHtmlTag(parent, "optgroup")) {
    parent = parent->ParentElement();
  }
  return IsHtmlTag(parent, "select") ? parent : nullptr;
}

bool OptionSelected(const Element& option) {
  const Element* select = OptionOwnerSelect(option);
  if (!select || select->HasAttribute("multiple")) {
    return OwnSelectedness(option);
  }
  // In a single-choice select the options are weighed together, and this one is selected when it
  // is the one the rules pick.
  return ChosenOption(*select) == &option;
}

void SetOptionSelected(Element& option, bool selected) {
  Element* select = OptionOwnerSelect(option);
  if (selected && select && !select->HasAttribute("multiple")) {
    // Every option gets a dirty flag, this one too, so the assignment after the loop must stay
    // last. The flags also keep other options' `selected` attributes from counting.
    for (Element* other : SelectOptions(*select)) {
      other->set_dirty_checkedness(false);
    }
  }
  option.set_dirty_checkedness(selected);
}

std::vector<Element*> SelectedOptions(const Element& select) {
  std::vector<Element*> selected;
  for (Element* option : SelectOptions(select)) {
    if (OptionSelected(*option)) {
      selected.push_back(option);
    }
  }
  return selected;
}

// In a select with several selected options this is the first one's index; -1 when none is.
int32_t SelectedIndex(const Element& select) {
  const std::vector<Element*> options = SelectOptions(select);
  for (size_t i = 0; i < options.size(); ++i) {
    if (OptionSelected(*options[i])) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

void SetSelectedIndex(Element& select, int32_t index) {
  const std::vector<Element*> options = SelectOptions(select);
  for (size_t i = 0; i < options.size(); ++i) {
    // An index of -1, or one past the end, deselects every option. As each then has a dirty flag,
    // ChosenOption does not fall back to the first enabled one. The sign is tested before the
    // cast, which would turn -1 into a huge index.
    options[i]->set_dirty_checkedness(index >= 0 && static_cast<size_t>(index) == i);
  }
}

void SetSelectValue(Element& select, std::string_view value) {
  bool found = false;
  for (Element* option : SelectOptions(select)) {
    // Only the first option with the value is selected when several share it. When none has it,
    // all are deselected and SelectValue then answers an empty string.
    const bool match = !found && OptionValue(*option) == value;
    found = found || match;
    option->set_dirty_checkedness(match);
  }
}

std::string SelectValue(const Element& select) {
  for (const Element* option : SelectOptions(select)) {
    if (OptionSelected(*option)) {
      return OptionValue(*option);
    }
  }
  return std::string();
}

// Joins the text at any depth below the option before collapsing whitespace, so that words split
// by an inline element are not parted: "a<b>b</b>" gives "ab".
std::string OptionText(const Element& option) {
  std::string text;
  for (const Node* node = option.FirstChild(); node; node = node->NextInTree(&option)) {
    if (node->type() == Node::Type::kText) {
      bool in_script = false;
      // Looks at each element between the text and the option, as the script may be further up
      // than the direct parent.
      for (const Element* up = node->ParentElement(); up && up != &option;
           up = up->ParentElement()) {
        in_script = in_script || up->HasTag("script");
      }
      if (!in_script) {
        text += node->data();
      }
    }
  }
  std::string collapsed;
  CollapseWhitespace(text, collapsed);
  return collapsed;
}

// An empty `value` attribute is a value and gives an empty string; the text stands in only when
// the attribute is absent.
std::string OptionValue(const Element& option) {
  const std::string* value = option.GetAttribute("value");
  return value ? *value : OptionText(option);
}

// A disabled optgroup disables its options; a disabled select does not, so ChosenOption can still
// fall back to one of them.
bool OptionDisabled(const Element& option) {
  const Element* parent = option.ParentElement();
  return option.HasAttribute("disabled") ||
         (IsHtmlTag(parent, "optgroup") && parent->HasAttribute("disabled"));
}

bool IsActuallyDisabled(const Element& element) {
  if (!element.IsHtml()) {
    return false;
  }
  // These can be disabled from outside, by a fieldset; optgroup and option below are not subject
  // to that. Elements of other kinds are never disabled, whatever attributes they have.
  if (element.HasTag("button") || element.HasTag("input") || element.HasTag("select") ||
      element.HasTag("textarea") || element.HasTag("fieldset") ||
      element.IsFormAssociatedCustom()) {
    return IsDisabledControl(element);
  }
  if (element.HasTag("optgroup")) {
    return element.HasAttribute("disabled");
  }
  return element.HasTag("option") && OptionDisabled(element);
}

void ResetSelect(Element& select) {
  for (Element* option : SelectOptions(select)) {
    // With the dirty flags gone the `selected` attributes decide again, and ChosenOption may once
    // more fall back to the first enabled option.
    option->ClearDirtiness();
  }
}

// --- labels -----------------------------------------------------------------

bool IsLabelable(const Element& element) {
  if (!element.IsHtml()) {
    return false;
  }
  // Settled before the list below, which leaves input out because a hidden one cannot be labeled.
  if (element.HasTag("input")) {
    return InputType(element) != "hidden";
  }
  if (element.IsFormAssociatedCustom()) {
    return true;
  }
  for (std::string_view tag : {"button", "meter", "output", "progress", "select", "textarea"}) {
    if (element.HasTag(tag)) {
      return true;
    }
  }
  return false;
}

Element* LabeledControl(const Element& label) {
  // A `for` attribute, even one that matches nothing, rules out the controls inside the label:
  // there is no falling back to them.
  if (const std::string* id = label.GetAttribute("for")) {
    // Searches from the top of the label's own tree, so labels work in a tree that is not in a
    // document too.
    const Node* root = &label;
    while (root->parent()) {
      root = root->parent();
    }
    if (id->empty()) {
      return nullptr;
    }
    for (Node* node = root->FirstChild(); node; node = node->NextInTree(root)) {
      Element* element = node->AsElement();
      if (element && element->id() == *id) {
        // The first element with the id decides. When it is not labelable the label has no
        // control, even if a later element shares the id and is.
        return IsLabelable(*element) ? element : nullptr;
      }
    }
    return nullptr;
  }
  for (Node* node = label.FirstChild(); node; node = node->NextInTree(&label)) {
    Element* element = node->AsElement();
    if (element && IsLabelable(*element)) {
      return element;
    }
  }
  return nullptr;
}

// Asks each label of the tree for its control, so that this and LabeledControl cannot disagree;
// the result is in tree order.
std::vector<Element*> LabelsOf(const Element& control) {
  std::vector<Element*> labels;
  if (!IsLabelable(control)) {
    return labels;
  }
  const Node* root = &control;
  while (root->parent()) {
    root = root->parent();
  }
  for (Node* node = root->FirstChild(); node; node = node->NextInTree(root)) {
    Element* element = node->AsElement();
    if (element && IsHtmlTag(element, "label") && LabeledControl(*element) == &control) {
      labels.push_back(element);
    }
  }
  return labels;
}

bool IsSubmitButton(const Element& element) {
  if (!element.IsHtml()) {
    return false;
  }
  if (element.HasTag("button")) {
    const std::string* type = element.GetAttribute("type");
    // A button submits unless told otherwise: an absent or unknown type, such as type="foo",
    // counts as submit.
    return !type || (!base::EqualsCaseInsensitiveASCII(*type, "reset") &&
                     !base::EqualsCaseInsensitiveASCII(*type, "button"));
  }
  if (!element.HasTag("input")) {
    return false;
  }
  const std::string type = InputType(element);
  return type == "submit" || type == "image";
}

bool IsDefaultButton(const Element& element) {
  if (!IsSubmitButton(element)) {
    return false;
  }
  const Element* form = FormOwner(element);
  if (!form) {
    return false;
  }
  // FormControls leaves image inputs out; the tree's order holds them all.
  const Node* root = form;
  while (root->parent()) {
    root = root->parent();
  }
  for (Node* next = root->FirstChild(); next; next = next->NextInTree(root)) {
    const Element* candidate = next->AsElement();
    if (candidate && IsSubmitButton(*candidate) && FormOwner(*candidate) == form) {
      // The first submit button of the form in tree order is the default one, so the search ends
      // there whether or not it is `element`. Ownership is compared, not ancestry: a button
      // outside the form that names it by its "form" attribute can come first.
      return candidate == &element;
    }
  }
  return false;
}

// --- text fields ------------------------------------------------------------

bool HasTextSelection(const Element& control) {
  if (control.HasTag("textarea")) {
    return true;
  }
  if (!control.HasTag("input")) {
    return false;
  }
  // Email is text-like for IsTextLikeType but has no selection here, so that function cannot take
  // the place of this list.
  const std::string type = InputType(control);
  return type == "text" || type == "search" || type == "url" || type == "tel" ||
         type == "password";
}

// `value` is the control's current value in UTF-16. The kept selection is left as it is, so what
// is cut off here shows again if the value grows.
TextSelectionRange TextSelectionOf(const Element& control, std::u16string_view value) {
  const Element::TextSelection& kept = control.text_selection();
  const uint32_t length = static_cast<uint32_t>(value.size());
  TextSelectionRange range;
  // The end is clamped first and the start against it, which keeps start <= end <= length. A kept
  // 3 to 8 reads as 3 to 5 in a value of 5 units, and as 2 to 2 in one of 2.
  range.end = std::min(kept.end, length);
  range.start = std::min(kept.start, range.end);
  range.direction = kept.direction;
  return range;
}

void SetTextSelection(Element& control, uint32_t start, uint32_t end, std::string direction) {
  Element::TextSelection selection;
  // A start past the end collapses onto the end: 7 and 4 give 4 and 4. The length of the value is
  // not checked here but in TextSelectionOf.
  selection.start = std::min(start, end);
  selection.end = end;
  selection.direction = std::move(direction);
  control.set_text_selection(std::move(selection));
}

void CollapseSelectionToEnd(Element& control, std::u16string_view value) {
  const uint32_t length = static_cast<uint32_t>(value.size());
  SetTextSelection(control, length, length, "none");
}

// --- numbers and dates --------------------------------------------------------

std::string ControlValue(const Element& control) {
  std::string value;
  // A dirty value wins even when empty, so a field the user cleared does not show its default
  // again.
  if (control.dirty_value()) {
    value = *control.dirty_value();
  } else if (control.HasTag("textarea")) {
    for (const scoped_refptr<Node>& child : control.children()) {
      if (child->type() == Node::Type::kText) {
        value += child->data();
      }
    }
  } else if (const std::string* attribute = control.GetAttribute("value")) {
    value = *attribute;
  }
  if (control.HasTag("textarea")) {
    // A textarea answers its raw value with each CR LF, then each CR left,
    // as one LF.
    std::string normalized;
    normalized.reserve(value.size());
    // A CR before an LF is dropped and the LF copied on the next turn; any other CR becomes an LF.
    // "a\r\nb\rc" gives "a\nb\nc".
    for (size_t i = 0; i < value.size(); ++i) {
      if (value[i] != '\r') {
        normalized += value[i];
      } else if (i + 1 >= value.size() || value[i + 1] != '\n') {
        normalized += '\n';
      }
    }
    return normalized;
  }
  // An input is sanitized at each reading and the stored text left alone, so a change of type,
  // `min` or `step` takes effect on the next read.
  return control.HasTag("input") ? SanitizeInputValue(control, std::move(value)) : value;
}

namespace {

void StripNewlines(std::string& value) {
  std::erase_if(value, [](char c) { return c == '\n' || c == '\r'; });
}

// A range's value: a number (else the middle of its range), within its
// minimum and maximum, on a step from the minimum (the nearer one, the
// higher on a tie).
std::string SanitizeRange(const Element& input, std::string_view value) {
  auto number_attribute = [&](std::string_view name) -> std::optional<double> {
    const std::string* text = input.GetAttribute(name);
    return text ? ParseFloatingPoint(*text) : std::nullopt;
  };
  const double minimum = number_attribute("min").value_or(0);
  // A maximum below the minimum is raised to it, so that the clamp below gets its bounds in order.
  const double maximum = std::max(minimum, number_attribute("max").value_or(100));
  // Text that is no number gives the middle: 50 for an empty value with the default range of 0 to
  // 100.
  double number = ParseFloatingPoint(value).value_or(minimum + (maximum - minimum) / 2);
  number = std::clamp(number, minimum, maximum);
  const std::string* step_text = input.GetAttribute("step");
  if (!step_text || !base::EqualsCaseInsensitiveASCII(*step_text, "any")) {
    std::optional<double> step = step_text ? ParseFloatingPoint(*step_text) : std::nullopt;
    if (!step || *step <= 0) {
      step = 1;
    }
    // Adding 0.5 before rounding down sends a tie up: with a minimum of 0 and a step of 10, 25
    // becomes 30.
    double stepped = minimum + std::floor((number - minimum) / *step + 0.5) * *step;
    // Rounding up can pass the maximum, and then the step below is the one: for 0 to 100 by 40,
    // 100 rounds to 120 and comes back to 80.
    if (stepped > maximum) {
      stepped -= *step;
    }
    number = stepped;
  }
  return SerializeInputNumber(input, number);
}

bool IsSimpleColor(std::string_view value) {
  return value.size() == 7 && value[0] == '#' &&
         std::all_of(value.begin() + 1, value.end(), [](char c) { return base::IsHexDigit(c); });
}

}  // namespace

// Gives the value an input of this type may hold, from any text. Types not named here, such as
// checkbox or hidden, keep it unchanged.
std::string SanitizeInputValue(const Element& input, std::string value) {
  const std::string type = InputType(input);
  if (type == "text" || type == "search" || type == "tel" || type == "password") {
    StripNewlines(value);
  } else if (type == "url" || (type == "email" && !input.HasAttribute("multiple"))) {
    StripNewlines(value);
    value = std::string(base::TrimString(value, " \t\n\f\r", base::TRIM_ALL));
  } else if (type == "email") {
    // Trims each address but keeps empty entries, so that ValidityOf can still object to them: "
    // a@b , ,c@d" becomes "a@b,,c@d".
    value = base::JoinString(
        base::SplitStringPiece(value, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_ALL), ",");
  } else if (type == "number") {
    // A valid number keeps its spelling, so "1e2" is not rewritten as 100.
    if (!ParseFloatingPoint(value)) {
      value.clear();
    }
  } else if (type == "range") {
    value = SanitizeRange(input, value);
  } else if (type == "color") {
    value = IsSimpleColor(value) ? base::ToLowerASCII(value) : "#000000";
  } else if (type == "datetime-local") {
    // Unlike the other dates, this type is parsed and written again, which gives one spelling:
    // "2020-01-02 03:04:00" becomes "2020-01-02T03:04".
    const std::optional<double> moment = ParseInputNumber(input, value);
    value = moment ? SerializeInputNumber(input, *moment) : std::string();
  } else if (type == "date" || type == "month" || type == "week" || type == "time") {
    if (!ParseInputNumber(input, value)) {
      value.clear();
    }
  }
  return value;
}

namespace {

// A type attribute's state: its keyword, else text.
std::string InputTypeOf(const std::string* type) {
  static constexpr std::string_view kTypes[] = {
      "hidden", "text",     "search", "tel",   "url",   "email",          "password",
      "date",   "month",    "week",   "time",  "datetime-local", "number", "range",
      "color",  "checkbox", "radio",  "file",  "submit", "image",         "reset", "button"};
  if (type) {
    // Answers in lower case, so that callers can compare the type with plain ==.
    const std::string lower = base::ToLowerASCII(*type);
    for (std::string_view known : kTypes) {
      if (lower == known) {
        return lower;
      }
    }
  }
  return "text";
}

// Tells where a type's value is kept; InputTypeChanged compares the modes of the old and new type
// to decide what becomes of a typed value.
ValueMode ValueModeOfType(std::string_view type) {
  if (type == "file") {
    return ValueMode::kFilename;
  }
  if (type == "hidden" || type == "submit" || type == "image" || type == "reset" ||
      type == "button") {
    return ValueMode::kDefault;
  }
  return type == "checkbox" || type == "radio" ? ValueMode::kDefaultOn : ValueMode::kValue;
}

}  // namespace

std::string InputType(const Element& input) {
  return InputTypeOf(input.GetAttribute("type"));
}

ValueMode InputValueMode(const Element& input) {
  return ValueModeOfType(InputType(input));
}

// Must run after the attribute has changed: the new type is read from the element, while the old
// one comes from `old_type` (none: the attribute was absent, which means text).
void InputTypeChanged(Element& input, std::string_view name,
                      const std::optional<std::string>& old_type) {
  if (name != "type" || !input.IsHtml() || !input.HasTag("input")) {
    return;
  }
  const ValueMode before = ValueModeOfType(InputTypeOf(old_type ? &*old_type : nullptr));
  const ValueMode after = InputValueMode(input);
  // Between types of one mode, such as text and number, the dirty value stays, and sanitizing on
  // read fits it to the new type.
  if (before == after) {
    return;
  }
  if (before == ValueMode::kValue && after != ValueMode::kFilename && input.dirty_value()) {
    // What was typed becomes the value attribute the new type reads.
    const std::string typed = *input.dirty_value();
    // Clearing destroys the stored string, which is why `typed` is a copy. An empty one is not
    // written, so an existing value attribute survives.
    input.clear_dirty_value();
    if (!typed.empty()) {
      input.SetAttribute("value", typed);
    }
    return;
  }
  // A type of a value of its own starts again from the attribute.
  input.clear_dirty_value();
}

bool HasNumericValue(const Element& input) {
  return input.HasTag("input") && IsRangedType(InputType(input));
}

// Narrower than HasNumericValue: number, range and datetime-local have a number but no date.
bool HasDateValue(const Element& input) {
  if (!input.HasTag("input")) {
    return false;
  }
  const std::string type = InputType(input);
  return type == "date" || type == "month" || type == "week" || type == "time";
}

// The unit depends on the type: milliseconds since 1970 for date, week and datetime-local,
// milliseconds since midnight for time, months since January 1970 for month, the number itself for
// the rest. The whole text must match, or there is none.
std::optional<double> ParseInputNumber(const Element& input, std::string_view value) {
  const std::string type = InputType(input);
  size_t at = 0;
  if (type == "number" || type == "range") {
    return ParseFloatingPoint(value);
  }
  if (type == "date") {
    int64_t days = 0;
    if (ParseDatePart(value, at, days) && at == value.size()) {
      return static_cast<double>(days) * kMsPerDay;
    }
  } else if (type == "month") {
    int64_t year = 0;
    unsigned month = 0;
    if (ParseMonthPart(value, at, year, month) && at == value.size()) {
      // "1970-03" is 2 and "1969-12" is -1.
      return static_cast<double>((year - 1970) * 12 + month - 1);
    }
  } else if (type == "week") {
    int64_t year = 0;
    int64_t week = 0;
    if (Digits(value, at, 4, true, year) && year >= 1 && Take(value, at, '-') &&
        Take(value, at, 'W') && Digits(value, at, 2, false, week) && at == value.size() &&
        week >= 1 && week <= WeeksInYear(year)) {
      // A week stands for its Monday: "1970-W02" is day -3 + 7 = 4, or 345600000.
      return static_cast<double>(FirstWeekMonday(year) + (week - 1) * 7) * kMsPerDay;
    }
  } else if (type == "time") {
    double ms = 0;
    if (ParseTimePart(value, at, ms) && at == value.size()) {
      return ms;
    }
  } else if (type == "datetime-local") {
    int64_t days = 0;
    double ms = 0;
    // Both a "T" and a space may part date and time. `at` is tested against the end before the
    // separator is read, then moved past it for the time.
    if (ParseDatePart(value, at, days) && at < value.size() &&
        (value[at] == 'T' || value[at] == ' ') && ParseTimePart(value, ++at, ms) &&
        at == value.size()) {
      return static_cast<double>(days) * kMsPerDay + ms;
    }
  }
  return std::nullopt;
}

// The inverse of ParseInputNumber, with its units per type; an infinite number or NaN gives an
// empty string. A moment within a day or week gives the day or week that holds it, as floor also
// does before 1970.
std::string SerializeInputNumber(const Element& input, double number) {
  if (!std::isfinite(number)) {
    return std::string();
  }
  const std::string type = InputType(input);
  if (type == "number" || type == "range") {
    return base::NumberToString(number);
  }
  if (type == "date") {
    return DateText(static_cast<int64_t>(std::floor(number / kMsPerDay)));
  }
  if (type == "month") {
    const int64_t months = static_cast<int64_t>(std::floor(number));
    // Rounds down for negative months, where plain division would round toward zero: -1 gives 1970
    // - 1 = 1969 and month -1 + 12 + 1 = 12, so "1969-12".
    const int64_t year = 1970 + (months >= 0 ? months / 12 : (months - 11) / 12);
    const int64_t month = months - (year - 1970) * 12 + 1;
    return year < 1 ? std::string() : YearText(year) + "-" + TwoDigits(month);
  }
  if (type == "week") {
    const int64_t days = static_cast<int64_t>(std::floor(number / kMsPerDay));
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days, year, month, day);
    // The week-year is the year of the week's Thursday.
    const int64_t monday = days - ((days + 3) % 7 + 7) % 7;
    // Replaces the date's own year with the Thursday's. Day -3 is 1969-12-29, but its Thursday is
    // day 0, so the result is "1970-W01".
    CivilFromDays(monday + 3, year, month, day);
    const int64_t week = (monday - FirstWeekMonday(year)) / 7 + 1;
    return year < 1 ? std::string() : YearText(year) + "-W" + TwoDigits(week);
  }
  if (type == "time") {
    // Wraps into one day. fmod keeps the sign of its argument, so a day is added and the remainder
    // taken again: -1 becomes 86399999, "23:59:59.999".
    const double ms = std::fmod(std::fmod(std::floor(number), kMsPerDay) + kMsPerDay, kMsPerDay);
    return TimeText(ms);
  }
  if (type == "datetime-local") {
    // Rounding the day down keeps the time of day from being negative: -1 is day -1 and 86399999
    // ms, "1969-12-31T23:59:59.999".
    const double days = std::floor(number / kMsPerDay);
    return DateText(static_cast<int64_t>(days)) + "T" + TimeText(std::floor(number) - days * kMsPerDay);
  }
  return std::string();
}

std::optional<double> ParseInputDate(const Element& input, std::string_view value) {
  // A month's number counts months, but its date is the first of the month in milliseconds:
  // "1970-02" is 1 as a number and 31 days, 2678400000, as a date. Other types use the same value
  // for both.
  if (InputType(input) == "month") {
    size_t at = 0;
    int64_t year = 0;
    unsigned month = 0;
    if (ParseMonthPart(value, at, year, month) && at == value.size()) {
      return static_cast<double>(DaysFromCivil(year, month, 1)) * kMsPerDay;
    }
    return std::nullopt;
  }
  return ParseInputNumber(input, value);
}

std::string SerializeInputDate(const Element& input, double milliseconds) {
  if (InputType(input) == "month") {
    if (!std::isfinite(milliseconds)) {
      return std::string();
    }
    const std::string date = DateText(static_cast<int64_t>(std::floor(milliseconds / kMsPerDay)));
    // Drops the "-DD" from the end rather than keeping a fixed length, since a year may have more
    // than four digits.
    return date.substr(0, date.size() - 3);
  }
  return SerializeInputNumber(input, milliseconds);
}

// The number `n` steps from `value`, or none. `refused` tells two cases apart: true when the input
// has no steps to take (another type, or step="any"), false when stepping is allowed but there is
// nowhere to go and the value should stay.
std::optional<double> SteppedNumber(const Element& input, const std::string& value, int32_t n,
                                    bool& refused) {
  refused = false;
  const std::string type = InputType(input);
  const std::optional<double> step = HasNumericValue(input) ? StepOf(input, type) : std::nullopt;
  if (!step) {
    refused = true;
    return std::nullopt;
  }
  const std::string* min_text = input.GetAttribute("min");
  const std::string* max_text = input.GetAttribute("max");
  const std::optional<double> given_min = min_text ? ParseInputNumber(input, *min_text) : std::nullopt;
  const std::optional<double> given_max = max_text ? ParseInputNumber(input, *max_text) : std::nullopt;
  // A range always has bounds, 0 and 100 when not given; other types are bounded only by an
  // attribute that parses.
  const bool has_min = given_min.has_value() || type == "range";
  const bool has_max = given_max.has_value() || type == "range";
  const double min = given_min.value_or(0);
  const double max = given_max.value_or(type == "range" ? 100 : 0);
  if (has_min && has_max && min > max) {
    return std::nullopt;
  }
  // Steps count from the minimum, else from the value attribute, else from a default. ValidityOf
  // picks its origin in the same order, and the two must agree, or stepping would land on values
  // it calls mismatched.
  std::optional<double> base = has_min ? std::optional<double>(min) : std::nullopt;
  if (!base) {
    const std::string* initial = input.GetAttribute("value");
    base = initial ? ParseInputNumber(input, *initial) : std::nullopt;
  }
  // Weeks count from the Monday of 1970-W01, which is three days before the epoch: -3 * 86400000.
  const double origin = base.value_or(type == "week" ? -259200000.0 : 0.0);
  // An empty value, or one that does not parse, steps from 0.
  const double before = ParseInputNumber(input, value).value_or(0);
  const double steps = (before - origin) / *step;
  double number = 0;
  // The tolerance absorbs rounding in the division: 0.3 / 0.1 comes out just below 3 and still
  // counts as on a step. Off a step, the move goes to the neighboring one whatever the size of
  // `n`: from 25 by tens, both 1 and 3 give 30.
  if (std::fabs(steps - std::round(steps)) > 1e-9 * std::max(1.0, std::fabs(steps))) {
    // Off the steps: to the next one in the direction asked.
    number = origin + (n > 0 ? std::ceil(steps) : std::floor(steps)) * *step;
  } else {
    number = before + *step * n;
  }
  if (has_min && number < min) {
    // With a minimum the origin is the minimum, so this comes out as the minimum itself.
    number = origin + std::ceil((min - origin) / *step) * *step;
  }
  if (has_max && number > max) {
    // The last step not above the maximum: from 0 by tens with a maximum of 45, it is 40.
    number = origin + std::floor((max - origin) / *step) * *step;
  }
  // Clamping can send the number the wrong way: 50 with a maximum of 45 would step up to 40. Then
  // nothing changes.
  if ((n < 0 && number > before) || (n > 0 && number < before)) {
    return std::nullopt;
  }
  return number;
}

// --- constraint validation ---------------------------------------------------

bool WillValidate(const Element& element) {
  if (!element.IsHtml()) {
    return false;
  }
  const bool input = element.HasTag("input");
  const bool custom = element.IsFormAssociatedCustom();
  if (!input && !element.HasTag("button") && !element.HasTag("select") &&
      !element.HasTag("textarea") && !custom) {
    return false;
  }
  if (IsActuallyDisabled(element)) {
    return false;
  }
  // A datalist at any height above bars its controls from validation.
  for (const Element* up = element.ParentElement(); up; up = up->ParentElement()) {
    if (IsHtmlTag(up, "datalist")) {
      return false;
    }
  }
  if (custom) {
    return !element.HasAttribute("readonly");
  }
  if (input) {
    const std::string type = InputType(element);
    // Submit and image inputs are not barred, so a custom validity message on them counts.
    if (type == "hidden" || type == "reset" || type == "button") {
      return false;
    }
  }
  if (element.HasTag("button") &&
      (AttributeIs(element, "type", "reset") || AttributeIs(element, "type", "button"))) {
    return false;
  }
  return !(ReadOnlyApplies(element) && element.HasAttribute("readonly"));
}

// `pattern_matches` and `url_valid` are the caller's findings for `value`, read only where they
// apply: a text-like type with a pattern, and type url. WillValidate is not asked here.
ValidityFlags ValidityOf(const Element& element, const std::string& value, bool pattern_matches,
                         bool url_valid) {
  if (element.IsFormAssociatedCustom()) {
    // The state is not null here, as IsFormAssociatedCustom is true only when there is one.
    return element.custom_element_state()->validity;
  }
  ValidityFlags flags;
  flags.custom_error = !element.custom_validity().empty();
  const bool mutable_control =
      !IsActuallyDisabled(element) && !(ReadOnlyApplies(element) && element.HasAttribute("readonly"));
  bool required = element.HasAttribute("required") && mutable_control;
  if (!required && mutable_control && element.HasTag("input") && InputType(element) == "radio") {
    // A radio button is required when any of its group is.
    required = RadioGroupHas(element, [](const Element& other) {
      return other.HasAttribute("required");
    });
  }
  if (element.HasTag("select")) {
    if (required) {
      const std::vector<Element*> selected = SelectedOptions(element);
      const std::vector<Element*> options = SelectOptions(element);
      // The placeholder: a required single-choice select's first option, a
      // child of the select with an empty value.
      const bool placeholder_only =
          selected.size() == 1 && ShowsOneChoice(element) && !options.empty() &&
          selected.front() == options.front() && options.front()->parent() == &element &&
          OptionValue(*options.front()).empty();
      // A placeholder inside an optgroup, or after another option, counts as a real choice even
      // with an empty value.
      flags.value_missing = selected.empty() || placeholder_only;
    }
    return flags;
  }
  if (element.HasTag("textarea")) {
    flags.value_missing = required && value.empty();
    return flags;
  }
  if (!element.HasTag("input")) {
    return flags;
  }
  const std::string type = InputType(element);
  if (required) {
    // Checkboxes and radio buttons are missing a value when unchecked, whatever their value text;
    // types that always have a value, or take none from the user, are left out.
    if (type == "checkbox") {
      flags.value_missing = !Checked(element);
    } else if (type == "radio") {
      flags.value_missing = !RadioGroupChecked(element);
    } else if (type != "hidden" && type != "range" && type != "color" && type != "submit" &&
               type != "image" && type != "reset" && type != "button") {
      flags.value_missing = value.empty();
    }
  }
  // An empty value can only be missing, so the checks below do not see it. This must follow the
  // check for `required`.
  if (value.empty()) {
    return flags;
  }
  if (type == "email") {
    if (element.HasAttribute("multiple")) {
      size_t start = 0;
      // Runs once more when `start` equals the size, so that a trailing comma gives an empty last
      // address, which is a mismatch: "a@b," fails.
      while (start <= value.size()) {
        size_t end = value.find(',', start);
        if (end == std::string::npos) {
          end = value.size();
        }
        const std::string_view one =
            base::TrimWhitespaceASCII(std::string_view(value).substr(start, end - start),
                                      base::TRIM_ALL);
        flags.type_mismatch = flags.type_mismatch || !IsValidEmail(one);
        start = end + 1;
      }
    } else {
      flags.type_mismatch = !IsValidEmail(value);
    }
  }
  if (type == "url") {
    flags.type_mismatch = !url_valid;
  }
  if (IsTextLikeType(type) && element.HasAttribute("pattern")) {
    flags.pattern_mismatch = !pattern_matches;
  }
  if (IsRangedType(type)) {
    const std::optional<double> number = ParseInputNumber(element, value);
    if (number) {
      const std::string* min = element.GetAttribute("min");
      const std::string* max = element.GetAttribute("max");
      const std::optional<double> low = min ? ParseInputNumber(element, *min) : std::nullopt;
      const std::optional<double> high = max ? ParseInputNumber(element, *max) : std::nullopt;
      flags.range_underflow = low.has_value() && *number < low.value_or(0);
      flags.range_overflow = high.has_value() && *number > high.value_or(0);
      if (const std::optional<double> step = StepOf(element, type)) {
        std::optional<double> base = low;
        if (!base) {
          const std::string* initial = element.GetAttribute("value");
          base = initial ? ParseInputNumber(element, *initial) : std::nullopt;
        }
        const double origin = base.value_or(type == "week" ? -259200000.0 : 0.0);
        const double steps = (*number - origin) / *step;
        // With min="1" and step="2", 4 is (4 - 1) / 2 = 1.5 steps from the origin and mismatches,
        // while 5 is 2 steps and does not.
        flags.step_mismatch = std::fabs(steps - std::round(steps)) > 1e-9 * std::max(1.0, std::fabs(steps));
      }
    }
  }
  return flags;
}

// Words the first flag set, in the order tested here, the page's own message before the built-in
// ones; no flag gives an empty string.
std::string ValidationMessage(const Element& element, const ValidityFlags& flags) {
  if (element.IsFormAssociatedCustom()) {
    return flags.Valid() ? std::string() : element.custom_element_state()->validation_message;
  }
  if (flags.custom_error) {
    return element.custom_validity();
  }
  if (flags.value_missing) {
    if (element.HasTag("select")) {
      return "Please select an item in the list.";
    }
    const std::string type = element.HasTag("input") ? InputType(element) : "";
    return type == "checkbox" ? "Please check this box if you want to proceed."
           : type == "radio"  ? "Please select one of these options."
                              : "Please fill out this field.";
  }
  if (flags.type_mismatch) {
    return element.HasTag("input") && InputType(element) == "url" ? "Please enter a URL."
                                                                  : "Please enter an email address.";
  }
  if (flags.pattern_mismatch) {
    return "Please match the requested format.";
  }
  if (flags.range_underflow) {
    // Quotes the attribute as the page wrote it, and relies on `flags` being ValidityOf's for this
    // element as it stands: range_underflow is set only when `min` is there, as range_overflow is
    // for `max` below.
    return "Value must be greater than or equal to " + *element.GetAttribute("min") + ".";
  }
  if (flags.range_overflow) {
    return "Value must be less than or equal to " + *element.GetAttribute("max") + ".";
  }
  if (flags.step_mismatch) {
    return "Please enter a valid value.";
  }
  return std::string();
}

bool IsValidEmail(std::string_view email) {
  // HTML's valid e-mail address: atext and dots, "@", then labels of
  // letters, digits and inner hyphens (at most 63 each), dot-separated.
  const size_t at = email.find('@');
  // Splits at the first "@". A second one ends up in the domain, where no label may contain it, so
  // "a@b@c" fails.
  if (at == std::string_view::npos || at == 0) {
    return false;
  }
  static constexpr std::string_view kLocal = ".!#$%&'*+/=?^_`{|}~-";
  for (char c : email.substr(0, at)) {
    if (!base::IsAsciiAlphaNumeric(c) && kLocal.find(c) == std::string_view::npos) {
      return false;
    }
  }
  const std::string_view domain = email.substr(at + 1);
  if (domain.empty()) {
    return false;
  }
  size_t start = 0;
  while (true) {
    size_t end = domain.find('.', start);
    if (end == std::string_view::npos) {
      end = domain.size();
    }
    const std::string_view label = domain.substr(start, end - start);
    // An empty label covers leading, trailing and doubled dots in the domain. One label is enough:
    // "a@b" is valid.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
      return false;
    }
    for (char c : label) {
      if (!base::IsAsciiAlphaNumeric(c) && c != '-') {
        return false;
      }
    }
    if (end == domain.size()) {
      return true;
    }
    start = end + 1;
  }
}

// --- checkboxes and radio buttons ------------------------------------------

bool IsRadioButton(const Element& element) {
  const std::string* type = element.GetAttribute("type");
  return element.HasTag("input") && type && base::EqualsCaseInsensitiveASCII(*type, "radio");
}

// A dirty checkedness hides the `checked` attribute, also when it is false.
bool Checkedness(const Element& input) {
  return input.dirty_checkedness().value_or(input.HasAttribute("checked"));
}

void SetCheckedness(Element& input, bool checked) {
  // Set even when nothing changes, so that from now on the `checked` attribute no longer decides.
  input.set_dirty_checkedness(checked);
  // Unchecking never touches the group: it may be left with no button checked.
  if (!checked || !IsRadioButton(input)) {
    return;
  }
  const std::string* name = input.GetAttribute("name");
  if (!name || name->empty()) {
    return;
  }
  Node* root = &input;
  while (root->parent()) {
    root = root->parent();
  }
  const Element* form = FormOwner(input);
  for (Node* node = root->NextInTree(root); node; node = node->NextInTree(root)) {
    Element* other = node->AsElement();
    // The same group as RadioGroupHas uses: same tree, same form owner (null included), same name
    // exactly. A change to one must be made to the other.
    if (other && other != &input && IsRadioButton(*other) && FormOwner(*other) == form) {
      const std::string* other_name = other->GetAttribute("name");
      if (other_name && *other_name == *name) {
        // Sets false rather than clearing the flag, or a button with a `checked` attribute would
        // read as checked again.
        other->set_dirty_checkedness(false);
      }
    }
  }
}

std::string RadioButtonValue(const Element& radio) {
  const std::string* value = radio.GetAttribute("value");
  // Only an absent attribute gives "on"; value="" stays empty.
  return value ? *value : "on";
}

}  // namespace dom
