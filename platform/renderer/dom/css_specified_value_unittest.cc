// A serialised value means what the written one did: the cascade reads the
// same longhands from both (a value dropped, reordered or misread would
// give another), and serialising it again changes nothing.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "renderer/dom/css_specified_value.h"
#include "renderer/dom/document.h"
#include "renderer/dom/html_parser.h"

namespace dom {
namespace {

TEST(CssSpecifiedValueTest, TheSerialisedValueCascadesAsTheWrittenOne) {
  const struct {
    const char* property;
    const char* value;
    // The longhands the cascade reads from it, comma-separated.
    const char* longhands;
  } kCases[] = {
      {"color", "#3DC76380", "color"},
      {"background-color", "hsl(120, 50%, 50%)", "background-color"},
      {"width", "+1.50E1px", "width"},
      {"margin", "0 auto 3px", "margin-top,margin-right,margin-bottom,margin-left"},
      {"padding", "1em 2px 1em 2px", "padding-top,padding-right,padding-bottom,padding-left"},
      {"inset", "0 5%", "top,right,bottom,left"},
      {"border", "SOLID 0 #F00",
       "border-top-width,border-top-style,border-top-color,border-left-color"},
      {"border-top", "thin dotted rgb(1,2,3)",
       "border-top-width,border-top-style,border-top-color"},
      {"border-color", "red #0f0 blue", "border-top-color,border-right-color,border-left-color"},
      {"background", "#fff url(a.png) no-repeat", "background-color,background-image,"
                                                  "background-repeat"},
      {"font", "BOLD 12PX/1.5 \"Helvetica Neue\", SANS-SERIF",
       "font-weight,font-size,line-height,font-family"},
      {"flex", "2", "flex-grow,flex-shrink,flex-basis"},
      {"flex", "none", "flex-grow,flex-shrink,flex-basis"},
      {"flex", "1 1 0", "flex-grow,flex-shrink,flex-basis"},
      {"flex", "100px", "flex-grow,flex-shrink,flex-basis"},
      {"gap", "0 10PX", "row-gap,column-gap"},
      {"transition", "opacity .3S ease-in, color 200ms",
       "transition-property,transition-duration,transition-timing-function"},
      {"opacity", ".50", "opacity"},
      {"display", "INLINE-BLOCK", "display"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(std::string(test.property) + ": " + test.value);
    const std::string serialized = SerializeSpecifiedValue(test.property, test.value);
    EXPECT_EQ(SerializeSpecifiedValue(test.property, serialized), serialized);
    scoped_refptr<Document> document = ParseHtmlDocument(
        "<div id=a style='" + std::string(test.property) + ": " + test.value + "'></div>" +
            "<div id=b style='" + test.property + ": " + serialized + "'></div>",
        "https://site.test/");
    Element* written = document->GetElementById("a");
    Element* read = document->GetElementById("b");
    ASSERT_TRUE(written && read);
    std::string longhands = test.longhands;
    for (size_t start = 0; start <= longhands.size();) {
      const size_t end = std::min(longhands.find(',', start), longhands.size());
      const std::string longhand = longhands.substr(start, end - start);
      // (The cascade gives some values as written: both are compared as
      // they serialise.)
      EXPECT_EQ(SerializeSpecifiedValue(longhand, document->ResolvedValue(*read, longhand)),
                SerializeSpecifiedValue(longhand, document->ResolvedValue(*written, longhand)))
          << longhand << " of " << serialized;
      start = end + 1;
    }
  }
}

// Set as the CSSOM sets an inline style: a shorthand takes its longhands'
// place, a side goes into the box the block declares with its priority,
// and four sides declared apart serialise as their box.
TEST(CssSpecifiedValueTest, InlineWritesKeepOneDeclarationPerBox) {
  const struct {
    std::vector<std::pair<const char*, const char*>> writes;
    bool important_last;
    const char* text;
  } kCases[] = {
      {{{"margin", "0px auto"}, {"margin-left", "0px"}}, false, "margin: 0px auto 0px 0px;"},
      {{{"margin-left", "0px"}, {"color", "red"}, {"margin", "1px"}}, false,
       "color: red; margin: 1px;"},
      {{{"margin", "1px"}, {"margin-top", "2px"}}, true, "margin: 1px; margin-top: 2px !important;"},
      {{{"margin", "var(--m)"}, {"margin-top", "2px"}}, false,
       "margin: var(--m); margin-top: 2px;"},
      {{{"padding-top", "1px"}, {"padding-right", "1px"}, {"padding-bottom", "1px"},
        {"padding-left", "1px"}},
       false, "padding: 1px;"},
      {{{"border-top-width", "1px"}, {"border-left", "0px"}, {"border", "2px solid"}}, false,
       "border: 2px solid;"},
  };
  for (const auto& test : kCases) {
    StyleDeclarations block;
    for (size_t i = 0; i < test.writes.size(); ++i) {
      ASSERT_TRUE(SetInlineDeclaration(block, test.writes[i].first, test.writes[i].second,
                                       test.important_last && i + 1 == test.writes.size()));
    }
    EXPECT_EQ(SerializeSpecifiedValues(block).ToText(), test.text);
  }
  // A value that could end the block is refused before anything changes.
  StyleDeclarations block;
  ASSERT_TRUE(SetInlineDeclaration(block, "margin-top", "1px", false));
  EXPECT_FALSE(SetInlineDeclaration(block, "margin", "0; color: red", false));
  EXPECT_EQ(block.ToText(), "margin-top: 1px;");
}

}  // namespace
}  // namespace dom
