/*
 * Checks the form-control functions on elements made through the DOM in a new document for each
 * test. The first two tests run tables: each row builds one detached input, sets its attributes
 * and compares results, so a new case is one more row. The last walks a single select through a
 * sequence of changes where each expectation depends on the steps before it, so its order matters.
 */
#include "renderer/dom/form_controls.h"

#include <cmath>
#include <string>

#include "gtest/gtest.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"

namespace dom {
namespace {

// The input is never appended to the document, so the rows see it with no form, fieldset or
// datalist around it; only its own attributes decide.
scoped_refptr<Element> InputOf(Document* document, const char* type) {
  scoped_refptr<Element> input = document->CreateElement("input");
  input->SetAttribute("type", type);
  return input;
}

// The numbers and dates an input's value stands for, both ways, at the
// edges of the calendar: leap days, the 53-week years, years before 1970,
// and values that are not dates at all.
TEST(FormControlsTest, InputValuesParseAndSerializeAsHtmlDefinesThem) {
  scoped_refptr<Document> document = Document::Create("https://site.test/");
  const struct {
    const char* type;
    const char* value;
    double number;  // NaN: the value stands for no number
    // Null skips the way back, as the number rows do. The "" of a NaN row is never compared, as
    // the loop moves on first.
    const char* serialized;  // the value the number gives back
  } kCases[] = {
      {"date", "2024-02-29", 1709164800000, "2024-02-29"},
      {"date", "2023-02-29", NAN, ""},
      {"date", "1969-12-31", -86400000, "1969-12-31"},
      {"date", "0001-01-01", -62135596800000, "0001-01-01"},
      {"date", "2024-2-09", NAN, ""},
      {"date", "2024-02-09 ", NAN, ""},
      {"month", "1970-01", 0, "1970-01"},
      {"month", "1969-12", -1, "1969-12"},
      {"month", "2023-13", NAN, ""},
      {"week", "2020-W53", 1609113600000, "2020-W53"},
      {"week", "2021-W53", NAN, ""},
      {"week", "2021-W01", 1609718400000, "2021-W01"},
      {"week", "2019-W01", 1546214400000, "2019-W01"},
      {"time", "00:00", 0, "00:00"},
      {"time", "23:59:59.999", 86399999, "23:59:59.999"},
      {"time", "13:05:07.5", 47107500, "13:05:07.500"},
      {"time", "24:00", NAN, ""},
      {"time", "12:60", NAN, ""},
      {"datetime-local", "2020-05-06T07:08", 1588748880000, "2020-05-06T07:08"},
      {"datetime-local", "2020-05-06 07:08:09", 1588748889000, "2020-05-06T07:08:09"},
      {"datetime-local", "2020-05-06", NAN, ""},
      {"number", "-1.5e3", -1500, nullptr},
      {"number", ".5", 0.5, nullptr},
      {"number", "+1", NAN, nullptr},
      {"number", "1.", NAN, nullptr},
      {"number", "Infinity", NAN, nullptr},
      {"number", " 1", NAN, nullptr},
  };
  for (const auto& test : kCases) {
    // All rows fail at the same lines, so the trace is what tells which row it was.
    SCOPED_TRACE(std::string(test.type) + " " + test.value);
    scoped_refptr<Element> input = InputOf(document.get(), test.type);
    const std::optional<double> number = ParseInputNumber(*input, test.value);
    // NaN equals nothing, itself included, so these rows need their own branch.
    if (std::isnan(test.number)) {
      EXPECT_FALSE(number);
      continue;
    }
    // Ends the test on failure, so that an empty optional is not dereferenced below.
    ASSERT_TRUE(number);
    // Exact comparison works because whole milliseconds of this size fit a double: 13:05:07.5 is
    // 46800000 + 300000 + 7500 = 47107500.
    EXPECT_EQ(*number, test.number);
    if (test.serialized) {
      EXPECT_EQ(SerializeInputNumber(*input, *number), test.serialized);
    }
  }
}

// Which controls constraint validation checks, and what it finds.
TEST(FormControlsTest, ValidityFollowsTheControlsAttributes) {
  scoped_refptr<Document> document = Document::Create("https://site.test/");
  const struct {
    const char* markup_type;
    // Room for four name and value pairs; those a row leaves out are null, which the loop below
    // tests for.
    const char* attributes[4][2];
    const char* value;
    bool will_validate;
    // A control that is not checked counts as valid even when required and empty. With min 0.5 and
    // the default step of 1, allowed numbers are 0.5, 1.5 and so on, so 1 fails.
    bool valid;
  } kCases[] = {
      {"text", {{"required", ""}}, "", true, false},
      {"text", {{"required", ""}, {"readonly", ""}}, "", false, true},
      {"text", {{"required", ""}, {"disabled", ""}}, "", false, true},
      {"hidden", {{"required", ""}}, "", false, true},
      {"email", {}, "a@b", true, true},
      {"email", {}, "a@-b.c", true, false},
      {"email", {}, "@b.c", true, false},
      {"email", {{"multiple", ""}}, "a@b.c, x@y.z", true, true},
      {"email", {{"multiple", ""}}, "a@b.c,,x@y.z", true, false},
      {"number", {{"min", "1"}, {"max", "3"}}, "4", true, false},
      {"number", {{"step", "any"}}, "0.123", true, true},
      {"number", {{"step", "0.1"}}, "0.3", true, true},
      {"number", {{"min", "0.5"}}, "1", true, false},
      {"date", {{"min", "2024-01-01"}}, "2023-12-31", true, false},
      {"time", {}, "10:00:30", true, false},
      {"time", {{"step", "1"}}, "10:00:30", true, true},
      {"week", {}, "2024-W02", true, true},
      {"reset", {{"required", ""}}, "", false, true},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(std::string(test.markup_type) + " " + test.value);
    scoped_refptr<Element> input = InputOf(document.get(), test.markup_type);
    for (const auto& attribute : test.attributes) {
      if (attribute[0]) {
        input->SetAttribute(attribute[0], attribute[1]);
      }
    }
    EXPECT_EQ(WillValidate(*input), test.will_validate);
    // Both flags are passed as true, so no row can fail through its pattern or URL.
    EXPECT_EQ(ValidityOf(*input, test.value, /*pattern_matches=*/true, /*url_valid=*/true).Valid(),
              test.valid);
  }
}

// A select's choice: the last option marked selected, the first enabled
// one when none is, and none once a script chose none.
TEST(FormControlsTest, ASingleChoiceSelectKeepsOneOptionUnlessAScriptChoseNone) {
  scoped_refptr<Document> document = Document::Create("https://site.test/");
  scoped_refptr<Element> select = document->CreateElement("select");
  scoped_refptr<Element> group = document->CreateElement("optgroup");
  scoped_refptr<Element> first = document->CreateElement("option");
  scoped_refptr<Element> second = document->CreateElement("option");
  scoped_refptr<Element> third = document->CreateElement("option");
  first->SetAttribute("disabled", "");
  second->SetAttribute("value", "two");
  third->SetTextContent("  Third \n option ");
  select->AppendChild(first);
  select->AppendChild(group);
  group->AppendChild(second);
  group->AppendChild(third);
  EXPECT_EQ(SelectOptions(*select).size(), 3u);
  // The disabled option at 0 is passed over.
  EXPECT_EQ(SelectedIndex(*select), 1);
  // Marked in reverse on purpose: the answer stays 2 because tree order decides, not which was
  // marked last.
  third->SetAttribute("selected", "");
  second->SetAttribute("selected", "");
  EXPECT_EQ(SelectedIndex(*select), 2);
  EXPECT_EQ(SelectValue(*select), "Third option");
  SetSelectValue(*select, "two");
  EXPECT_EQ(SelectedIndex(*select), 1);
  // Its "selected" attribute is still there; the script's choice outweighs it.
  EXPECT_FALSE(OptionSelected(*third));
  SetSelectedIndex(*select, -1);
  // No fallback to the first enabled option or to the attributes once a script chose none.
  EXPECT_EQ(SelectedIndex(*select), -1);
  EXPECT_EQ(SelectValue(*select), "");
  ResetSelect(*select);
  // The reset drops the script's choice, so the attributes count again and the later of the two
  // wins.
  EXPECT_EQ(SelectedIndex(*select), 2);
  // With several choices allowed, both marked options count.
  select->SetAttribute("multiple", "");
  EXPECT_EQ(SelectedOptions(*select).size(), 2u);
  // The owner is found through the optgroup in between.
  EXPECT_EQ(OptionOwnerSelect(*third), select.get());
  EXPECT_EQ(OptionOwnerSelect(*document->CreateElement("option")), nullptr);
}

}  // namespace
}  // namespace dom
