#include "renderer/frame/fonts_binding.h"

#include <fontconfig/fontconfig.h>
#include <jsapi.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/script_context.h"
#include "base/strings/string_number_conversions.h"
#include "base/values.h"
#include "renderer/canvas/text_run.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/shadow_tree.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/screen_binding.h"
#include "renderer/frame/web_api_hooks.h"

namespace content {
namespace {

constexpr const char* kGenericFamilies[] = {"serif",     "sans-serif", "monospace",
                                            "cursive",   "fantasy",    "system-ui",
                                            "math",      "emoji",      "fangsong"};

bool IsGenericFamily(std::string_view lower) {
  return std::find(std::begin(kGenericFamilies), std::end(kGenericFamilies), lower) !=
         std::end(kGenericFamilies);
}


// The lower-case values of fontconfig's `objects` (FC_FAMILY, ...) over
// every installed face.
std::set<std::string>* ListInstalled(std::initializer_list<const char*> objects) {
  auto* set = new std::set<std::string>();
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* object_set = FcObjectSetCreate();
  for (const char* object : objects) {
    FcObjectSetAdd(object_set, object);
  }
  if (FcFontSet* fonts = FcFontList(nullptr, pattern, object_set)) {
    for (int i = 0; i < fonts->nfont; ++i) {
      for (const char* object : objects) {
        FcChar8* value = nullptr;
        for (int n = 0; FcPatternGetString(fonts->fonts[i], object, n, &value) == FcResultMatch;
             ++n) {
          set->insert(base::ToLowerASCII(reinterpret_cast<const char*>(value)));
        }
      }
    }
    FcFontSetDestroy(fonts);
  }
  FcObjectSetDestroy(object_set);
  FcPatternDestroy(pattern);
  return set;
}

// The installed families, read once per process.
const std::set<std::string>& InstalledFamilies() {
  static const std::set<std::string>* families = ListInstalled({FC_FAMILY});
  return *families;
}

// The unique names (full and PostScript names) of the installed faces,
// which local() font-face sources name; read once per process.
const std::set<std::string>& InstalledUniqueNames() {
  static const std::set<std::string>* names = ListInstalled({FC_FULLNAME, FC_POSTSCRIPT_NAME});
  return *names;
}


// The families of a CSS font shorthand ("bold 12px Arial, 'Gill Sans'"):
// everything after the size, split at commas, unquoted. Empty when it has
// no size.
std::vector<std::string> FamiliesOf(const std::string& font) {
  std::vector<std::string> families;
  size_t at = std::string::npos;
  for (size_t i = 0; i + 1 < font.size(); ++i) {
    if ((font.compare(i, 2, "px") == 0 || font.compare(i, 2, "pt") == 0 ||
         font.compare(i, 2, "em") == 0) &&
        i > 0 && base::IsAsciiDigit(font[i - 1])) {
      at = i + 2;
      break;
    }
  }
  if (at == std::string::npos) {
    return families;
  }
  for (std::string_view part : base::SplitStringPiece(std::string_view(font).substr(at), ",",
                                                      base::TRIM_WHITESPACE,
                                                      base::SPLIT_WANT_NONEMPTY)) {
    std::string name(base::TrimString(part, "\"'", base::TRIM_ALL));
    if (!name.empty()) {
      families.push_back(name);
    }
  }
  return families;
}

bool Check(RenderFrame* frame, script::ScriptArguments& args) {
  std::optional<std::string> font = args.DomStringAt(0);
  if (!font) {
    return false;
  }
  const std::vector<std::string> families = FamiliesOf(*font);
  if (families.empty()) {
    return args.ThrowTypeError(
        "Failed to execute 'check' on 'FontFaceSet': Could not resolve '" + *font +
        "' as a font.");
  }
  bool available = true;
  for (const std::string& family : families) {
    const std::string lower = base::ToLowerASCII(family);
    if (IsGenericFamily(lower)) {
      continue;
    }
    // A family the page may not see is not installed, for the page.
    available = available &&
                FontHooks::For(frame).IsFontFamilyVisible(frame, family, FontFamilyHash(family)) &&
                InstalledFamilies().count(lower) > 0;
  }
  args.Return(available);
  return true;
}

// The cascaded value of `property` for `element`, inherited from the
// nearest ancestor that declares it; empty when none does.
std::string InheritedValue(const dom::Document& document, const dom::Element& element,
                           std::string_view property) {
  for (const dom::Node* node = &element; node && node->IsElement(); node = node->parent()) {
    std::string value(base::TrimWhitespaceASCII(
        document.Compute(*node->AsElement(), property).value, base::TRIM_ALL));
    if (!value.empty() && !base::EqualsCaseInsensitiveASCII(value, "inherit") &&
        !base::EqualsCaseInsensitiveASCII(value, "unset")) {
      return base::EqualsCaseInsensitiveASCII(value, "initial") ? std::string() : value;
    }
  }
  return std::string();
}

// The font size of `element` in px: absolute lengths and keywords, em and
// % of the parent's; 16 at the root.
double FontSizeOf(const dom::Document& document, const dom::Element& element, int depth = 0) {
  const dom::Node* parent = element.parent();
  const auto parent_size = [&] {
    return parent && parent->IsElement() && depth < 512
               ? FontSizeOf(document, *parent->AsElement(), depth + 1)
               : 16.0;
  };
  const std::string value = base::ToLowerASCII(base::TrimWhitespaceASCII(
      document.Compute(element, "font-size").value, base::TRIM_ALL));
  static constexpr struct {
    std::string_view keyword;
    double px;
  } kKeywords[] = {{"xx-small", 9},  {"x-small", 10}, {"small", 13},    {"medium", 16},
                   {"large", 18},    {"x-large", 24}, {"xx-large", 32}, {"xxx-large", 48}};
  for (const auto& keyword : kKeywords) {
    if (value == keyword.keyword) {
      return keyword.px;
    }
  }
  static constexpr struct {
    std::string_view unit;
    double px;  // negative: times the parent's size
  } kUnits[] = {{"px", 1}, {"pt", 4.0 / 3}, {"pc", 16}, {"in", 96}, {"cm", 96 / 2.54},
                {"mm", 96 / 25.4}, {"rem", 16}, {"em", -1}, {"%", -0.01}};
  for (const auto& unit : kUnits) {
    double number = 0;
    if (value.ends_with(unit.unit) &&
        base::StringToDouble(std::string_view(value).substr(0, value.size() - unit.unit.size()),
                             &number) &&
        std::isfinite(number) && number >= 0) {
      return unit.px < 0 ? number * -unit.px * parent_size() : number * unit.px;
    }
  }
  return parent_size();
}

// A length in CSS pixels from a computed value or a dimension attribute
// ("120", "120px"); nothing for other units and percentages, which need a
// containing block this document never lays out.
std::optional<double> PixelLength(std::string_view value, bool bare_number_allowed) {
  std::string_view text = base::TrimWhitespaceASCII(value, base::TRIM_ALL);
  if (text.ends_with("px")) {
    text.remove_suffix(2);
  } else if (!bare_number_allowed) {
    return std::nullopt;
  }
  double number = 0;
  if (!base::StringToDouble(text, &number) || !std::isfinite(number) || number < 0) {
    return std::nullopt;
  }
  return number;
}

// A box length of `element` in CSS pixels, as getComputedStyle resolves
// it (em, rem, the absolute units and var() references become px); none
// for percentages and auto, which need a containing block.
std::optional<double> BoxLength(const dom::Document& document, const dom::Element& element,
                                std::string_view property) {
  return PixelLength(document.ResolvedValue(element, property), /*bare_number_allowed=*/false);
}

// A length of a box's side or width in px: px as it is, a percentage of
// `of` (none when `of` is not known); none for anything else (auto, a
// keyword).
std::optional<double> LengthIn(std::string_view value, std::optional<double> of);

// The sizes of an element's containing block's content box, where they
// are known.
struct ContainingSize {
  std::optional<double> width;
  std::optional<double> height;
};
ContainingSize ContainingSizeOf(const dom::Document& document, const dom::Element& element,
                                std::optional<double> viewport_width,
                                std::optional<double> viewport_height);

// A replaced element's box: its CSS width and height where given (a
// percentage of its containing block's), else its own size (a canvas's
// bitmap, an image's dimension attributes or decoded size, an svg's
// attributes), else the default object size of 300x150; given only one of
// them, the other keeps its own size's ratio (a canvas 120px wide is 60
// high). Libraries size their drawing from it (paper.js sets a canvas's
// bitmap to the box it reads, vis-network a canvas 100% wide and high to
// its container), so a replaced element must never read as one empty line
// of text.
std::optional<canvas::TextRunSize> ReplacedBoxOf(const dom::Document& document,
                                                 const dom::Element& element,
                                                 std::optional<double> viewport_width,
                                                 std::optional<double> viewport_height) {
  const bool svg_root = element.element_namespace() == dom::Element::Namespace::kSvg &&
                        element.HasTag("svg") &&
                        !(element.parent() && element.parent()->IsElement() &&
                          element.parent()->AsElement()->element_namespace() ==
                              dom::Element::Namespace::kSvg);
  const bool html = element.IsHtml();
  const bool image = html && element.HasTag("img");
  if (!svg_root && !image &&
      !(html && (element.HasTag("canvas") || element.HasTag("video") ||
                 element.HasTag("iframe") || element.HasTag("embed") ||
                 element.HasTag("object")))) {
    return std::nullopt;
  }
  const auto attribute = [&](const char* name) -> std::optional<double> {
    const std::string* value = element.GetAttribute(name);
    return value ? PixelLength(*value, /*bare_number_allowed=*/true) : std::nullopt;
  };
  canvas::TextRunSize box{300, 150};
  // Only a canvas's bitmap and a decoded image have a ratio of their own.
  bool has_ratio = html && element.HasTag("canvas");
  if (image) {
    const dom::Element::ImageRequest* request = element.image_request();
    const bool decoded =
        request && request->state == dom::Element::ImageRequest::State::kAvailable;
    box.width = decoded ? request->natural_width : 0;
    box.height = decoded ? request->natural_height : 0;
    has_ratio = decoded;
  }
  if (std::optional<double> width = attribute("width")) {
    box.width = *width;
  }
  if (std::optional<double> height = attribute("height")) {
    box.height = *height;
  }
  if (element.HasTag("iframe")) {
    // Its default two-pixel border, on each side.
    box.width += 4;
    box.height += 4;
  }
  const std::string css_width = document.ResolvedValue(element, "width");
  const std::string css_height = document.ResolvedValue(element, "height");
  // The containing block is looked for only for a percentage (its chain of
  // blocks may be long).
  const ContainingSize containing =
      css_width.ends_with('%') || css_height.ends_with('%')
          ? ContainingSizeOf(document, element, viewport_width, viewport_height)
          : ContainingSize{};
  const std::optional<double> width = LengthIn(css_width, containing.width);
  const std::optional<double> height = LengthIn(css_height, containing.height);
  has_ratio = has_ratio && box.width > 0 && box.height > 0;
  if (width && !height && has_ratio) {
    box.height = *width * box.height / box.width;
  } else if (height && !width && has_ratio) {
    box.width = *height * box.width / box.height;
  }
  box.width = width.value_or(box.width);
  box.height = height.value_or(box.height);
  return box;
}

// A side's padding or border width in px (0 when it is no length).
double SideLength(const dom::Document& document, const dom::Element& element, const char* name) {
  return BoxLength(document, element, name).value_or(0);
}

// How long a chain of blocks without a width is followed up to the one
// with a width (or to the viewport); a block deeper than that has no box.
constexpr int kMaxFilledBlockChain = 256;

// How many display: contents elements (slots, by default) BoxParentOf
// passes through to the box above them; past that there is none.
constexpr int kMaxContentsPassed = 16;

// The element whose content box holds `element`'s in the rendered tree:
// above a slotted element its slot, above a shadow tree's top element its
// host, else its parent element; one of display: contents makes no box,
// so the walk goes on through it. Null at the root, or where it leaves the
// tree.
const dom::Element* BoxParentOf(const dom::Document& document, const dom::Element& element) {
  const dom::Element* current = &element;
  for (int passed = 0; passed <= kMaxContentsPassed; ++passed) {
    const dom::Element* parent = dom::AssignedSlotOf(current);
    if (!parent) {
      parent = current->ParentElement();
    }
    if (!parent) {
      parent = dom::ShadowHostOf(current->parent());
    }
    if (!parent || document.Compute(*parent, "display").value != "contents") {
      return parent;
    }
    current = parent;
  }
  return nullptr;
}

std::optional<double> LengthIn(std::string_view value, std::optional<double> of) {
  std::string_view text = base::TrimWhitespaceASCII(value, base::TRIM_ALL);
  if (!text.ends_with('%')) {
    return PixelLength(text, /*bare_number_allowed=*/false);
  }
  text.remove_suffix(1);
  double number = 0;
  if (!of || !base::StringToDouble(text, &number) || !std::isfinite(number) || number < 0) {
    return std::nullopt;
  }
  return number * *of / 100;
}

bool IsBlockDisplay(std::string_view display) {
  return display == "block" || display == "list-item" || display == "flow-root" ||
         display == "flex" || display == "grid";
}

// The width of `element`'s content box when its containing block's
// content box is `containing` wide: its own width (a percentage of the
// containing one), else, as a block in the flow, all of the containing
// width its margins (auto ones count 0), borders and padding leave.
std::optional<double> ContentWidthIn(const dom::Document& document, const dom::Element& element,
                                     double containing) {
  const auto side = [&](const char* name) {
    return LengthIn(document.ResolvedValue(element, name), containing).value_or(0);
  };
  const double inner = side("padding-left") + side("padding-right") +
                       side("border-left-width") + side("border-right-width");
  const bool border_box = document.ResolvedValue(element, "box-sizing") == "border-box";
  if (std::optional<double> width = LengthIn(document.ResolvedValue(element, "width"), containing)) {
    return border_box ? std::max(0.0, *width - inner) : *width;
  }
  return std::max(0.0, containing - side("margin-left") - side("margin-right") - inner);
}

// The content width of a block whose width is auto or a percentage: it
// fills its containing block (the viewport for the root of a document a
// frame shows; `viewport_width` none for any other), so the chain of
// such blocks above it is followed to the first with a width in px. None
// when one in the chain is not a block in the flow of a block parent (a
// float, a placed box, an inline-block, a flex or grid item or a table's
// part is as wide as its content, which is never laid out) or the chain
// is longer than kMaxFilledBlockChain.
std::optional<double> FilledContentWidth(const dom::Document& document,
                                         const dom::Element& element,
                                         std::optional<double> viewport_width) {
  std::vector<const dom::Element*> chain;
  double containing = viewport_width.value_or(0);
  for (const dom::Element* current = &element;;) {
    if (chain.size() >= kMaxFilledBlockChain) {
      return std::nullopt;
    }
    if (current != &element && BoxLength(document, *current, "width")) {
      // A block with a width in px holds the chain below it.
      containing = *ContentWidthIn(document, *current, 0);
      break;
    }
    const std::string position = document.ResolvedValue(*current, "position");
    if (!IsBlockDisplay(document.Compute(*current, "display").value) ||
        document.ResolvedValue(*current, "float") != "none" || position == "absolute" ||
        position == "fixed") {
      return std::nullopt;
    }
    chain.push_back(current);
    if (current == document.DocumentElement()) {
      if (!viewport_width) {
        // A document shown in no frame has no viewport to fill.
        return std::nullopt;
      }
      break;
    }
    const dom::Element* parent = BoxParentOf(document, *current);
    if (!parent || !parent->IsHtml()) {
      return std::nullopt;
    }
    const std::string parent_display = document.Compute(*parent, "display").value;
    if (parent_display != "block" && parent_display != "list-item" &&
        parent_display != "flow-root") {
      return std::nullopt;
    }
    current = parent;
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    std::optional<double> width = ContentWidthIn(document, **it, containing);
    if (!width) {
      return std::nullopt;
    }
    containing = *width;
  }
  return containing;
}

bool IsBlockContainerDisplay(std::string_view display) {
  return display == "block" || display == "list-item" || display == "flow-root";
}

// What the padding and borders of `element` add to its height.
double VerticalInsets(const dom::Document& document, const dom::Element& element) {
  return SideLength(document, element, "padding-top") +
         SideLength(document, element, "padding-bottom") +
         SideLength(document, element, "border-top-width") +
         SideLength(document, element, "border-bottom-width");
}

// The height of `element`'s content box where it does not depend on its
// content: its height in px, or a percentage of its containing block's
// such height (the viewport's for the root of a document a frame shows;
// `viewport_height` none for any other). None for auto, for a placed box
// (whose containing block is no parent's), where a block in the chain is
// not in a block parent, and where the chain is longer than
// kMaxFilledBlockChain.
std::optional<double> DefiniteContentHeight(const dom::Document& document,
                                            const dom::Element& element,
                                            std::optional<double> viewport_height) {
  const auto content_of = [&](const dom::Element& box, double height) {
    return document.ResolvedValue(box, "box-sizing") == "border-box"
               ? std::max(0.0, height - VerticalInsets(document, box))
               : height;
  };
  // The elements whose heights are percentages, innermost first.
  std::vector<const dom::Element*> chain;
  std::optional<double> containing;
  for (const dom::Element* current = &element;;) {
    if (chain.size() >= kMaxFilledBlockChain) {
      return std::nullopt;
    }
    const std::string height = document.ResolvedValue(*current, "height");
    if (std::optional<double> px = PixelLength(height, /*bare_number_allowed=*/false)) {
      containing = content_of(*current, *px);
      break;
    }
    const std::string position = document.ResolvedValue(*current, "position");
    if (!base::TrimWhitespaceASCII(height, base::TRIM_ALL).ends_with('%') ||
        position == "absolute" || position == "fixed") {
      return std::nullopt;
    }
    chain.push_back(current);
    if (current == document.DocumentElement()) {
      if (!viewport_height) {
        return std::nullopt;
      }
      containing = viewport_height;
      break;
    }
    const dom::Element* parent = BoxParentOf(document, *current);
    if (!parent || !parent->IsHtml() ||
        !IsBlockContainerDisplay(document.Compute(*parent, "display").value)) {
      return std::nullopt;
    }
    current = parent;
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    std::optional<double> height = LengthIn(document.ResolvedValue(**it, "height"), containing);
    if (!height) {
      return std::nullopt;
    }
    containing = content_of(**it, *height);
  }
  return containing;
}

// The content box of `element`'s containing block, where it is known: the
// viewport for a document's root, the parent's content box for an element
// in a block parent.
ContainingSize ContainingSizeOf(const dom::Document& document, const dom::Element& element,
                                std::optional<double> viewport_width,
                                std::optional<double> viewport_height) {
  if (&element == document.DocumentElement()) {
    return {viewport_width, viewport_height};
  }
  const dom::Element* parent = BoxParentOf(document, element);
  if (!parent || !parent->IsHtml() ||
      !IsBlockContainerDisplay(document.Compute(*parent, "display").value)) {
    return {};
  }
  return {BoxLength(document, *parent, "width") ? ContentWidthIn(document, *parent, 0)
                                                : FilledContentWidth(document, *parent,
                                                                     viewport_width),
          DefiniteContentHeight(document, *parent, viewport_height)};
}

// A block's box from its CSS width and height as lengths: content-box
// sizes grow by the padding and borders, border-box ones hold them. A
// block whose width is auto or a percentage fills its containing block
// (FilledContentWidth); none when that is not known.
std::optional<ElementBox> BlockBoxOf(const dom::Document& document, const dom::Element& element,
                                     std::optional<double> viewport_width,
                                     std::optional<double> viewport_height,
                                     double content_height = 0) {
  std::optional<double> width = BoxLength(document, element, "width");
  if (!width) {
    std::optional<double> content = FilledContentWidth(document, element, viewport_width);
    if (!content) {
      return std::nullopt;
    }
    // As a width of the element's own box-sizing.
    width = document.Compute(element, "box-sizing").value == "border-box"
                ? *content + SideLength(document, element, "padding-left") +
                      SideLength(document, element, "padding-right") +
                      SideLength(document, element, "border-left-width") +
                      SideLength(document, element, "border-right-width")
                : *content;
  }
  const double padding_x = SideLength(document, element, "padding-left") +
                           SideLength(document, element, "padding-right");
  const double padding_y = SideLength(document, element, "padding-top") +
                           SideLength(document, element, "padding-bottom");
  const double border_x = SideLength(document, element, "border-left-width") +
                          SideLength(document, element, "border-right-width");
  const double border_y = SideLength(document, element, "border-top-width") +
                          SideLength(document, element, "border-bottom-width");
  std::optional<double> height = BoxLength(document, element, "height");
  if (!height) {
    // A percentage of a containing block whose height is known, as a
    // height of the element's own box-sizing.
    if (std::optional<double> content =
            DefiniteContentHeight(document, element, viewport_height)) {
      height = document.Compute(element, "box-sizing").value == "border-box"
                   ? *content + padding_y + border_y
                   : *content;
    }
  }
  if (!height && content_height > 0) {
    // Its content's height, inside the padding and borders.
    height = document.Compute(element, "box-sizing").value == "border-box"
                 ? content_height + padding_y + border_y
                 : content_height;
  }
  ElementBox box;
  if (document.Compute(element, "box-sizing").value == "border-box") {
    box.border = {*width, height.value_or(0)};
    box.client = {std::max(0.0, *width - border_x), std::max(0.0, height.value_or(0) - border_y)};
  } else {
    box.client = {*width + padding_x, height ? *height + padding_y : 0};
    box.border = {box.client.width + border_x, height ? box.client.height + border_y : 0};
  }
  return box;
}

// White space collapsed to single spaces, trimmed at the ends.
std::string CollapsedText(std::string_view text) {
  std::string collapsed;
  for (char c : text) {
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    if (!space) {
      collapsed.push_back(c);
    } else if (!collapsed.empty() && collapsed.back() != ' ') {
      collapsed.push_back(' ');
    }
  }
  if (!collapsed.empty() && collapsed.back() == ' ') {
    collapsed.pop_back();
  }
  return collapsed;
}

// The font `element`'s text is set in.
canvas::TextRunFont FontOf(RenderFrame* frame, const dom::Document& document,
                           const dom::Element& element) {
  canvas::TextRunFont font;
  font.family = ResolveFontFamily(frame, InheritedValue(document, element, "font-family"));
  font.size_px = FontSizeOf(document, element);
  const std::string weight = base::ToLowerASCII(InheritedValue(document, element, "font-weight"));
  int weight_number = 0;
  font.bold = weight == "bold" || weight == "bolder" ||
              (base::StringToInt(weight, &weight_number) && weight_number >= 600);
  const std::string style = base::ToLowerASCII(InheritedValue(document, element, "font-style"));
  font.italic = style == "italic" || style.starts_with("oblique");
  return font;
}

}  // namespace

std::optional<canvas::TextRunSize> TextRunBoxIn(RenderFrame* frame, const dom::Element& parent,
                                                std::string_view text) {
  const dom::Document* document = parent.document();
  if (!document || document->HasNoBox(parent) ||
      parent.element_namespace() != dom::Element::Namespace::kHtml) {
    return std::nullopt;
  }
  const std::string collapsed = CollapsedText(text);
  if (collapsed.empty() && !text.empty()) {
    // White space alone collapses away.
    return std::nullopt;
  }
  return canvas::MeasureTextRun(collapsed, FontOf(frame, *document, parent));
}

std::string ResolveFontFamily(RenderFrame* frame, std::string_view families) {
  for (std::string_view part :
       base::SplitStringPiece(families, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    const std::string family(base::TrimString(part, "\"' ", base::TRIM_ALL));
    const std::string lower = base::ToLowerASCII(family);
    if (IsGenericFamily(lower)) {
      return lower;
    }
    // A family the page may not see is not installed, for the page; one
    // that is not installed is passed over, as font fallback does.
    if (!family.empty() &&
        FontHooks::For(frame).IsFontFamilyVisible(frame, family, FontFamilyHash(family)) &&
        InstalledFamilies().count(lower) > 0) {
      return family;
    }
  }
  return "serif";
}

std::optional<canvas::TextRunSize> TextBoxOf(RenderFrame* frame, const dom::Element& element) {
  std::optional<ElementBox> box = ElementBoxOf(frame, element);
  return box ? std::optional<canvas::TextRunSize>(box->border) : std::nullopt;
}

std::optional<ElementBox> ElementBoxOf(RenderFrame* frame, const dom::Element& element) {
  const dom::Document* document = element.document();
  if (!document || document->HasNoBox(element)) {
    return std::nullopt;
  }
  const std::string display = document->Compute(element, "display").value;
  const std::string position = document->Compute(element, "position").value;
  // Only the frame's own document fills its viewport.
  const bool fills_viewport = frame->document() == document;
  const std::optional<double> viewport_width =
      fills_viewport ? std::optional<double>(kViewportWidth) : std::nullopt;
  const std::optional<double> viewport_height =
      fills_viewport ? std::optional<double>(kViewportHeight) : std::nullopt;
  // A replaced element is its own size whatever its display: one made a
  // block (as chart libraries make their canvases) does not fill its
  // containing block.
  if (display != "contents") {
    if (std::optional<canvas::TextRunSize> replaced =
            ReplacedBoxOf(*document, element, viewport_width, viewport_height)) {
      // An iframe's default border is outside its client box.
      const double border = element.HasTag("iframe") ? 4 : 0;
      return ElementBox{*replaced, {std::max(0.0, replaced->width - border),
                                    std::max(0.0, replaced->height - border)}};
    }
  }
  if (!display.starts_with("inline") && position != "absolute" && position != "fixed") {
    if (!element.IsHtml() || display == "contents" || display.starts_with("table-")) {
      return std::nullopt;
    }
    return BlockBoxOf(*document, element, viewport_width, viewport_height);
  }
  if (element.element_namespace() != dom::Element::Namespace::kHtml) {
    // The shapes inside an svg are geometry, not lines of text.
    return std::nullopt;
  }
  const canvas::TextRunSize line =
      canvas::MeasureTextRun(CollapsedText(element.TextContent()), FontOf(frame, *document, element));
  // An inline-block or absolutely placed element given a width in px is
  // that wide (a tooltip, a positioned button), its height its own or its
  // line's; a plain inline element's width does not apply (one placed
  // absolutely is a block).
  if (display != "inline" || position == "absolute" || position == "fixed") {
    if (std::optional<ElementBox> sized =
            BlockBoxOf(*document, element, viewport_width, viewport_height, line.height)) {
      return sized;
    }
    // Without a width it is as wide as its content, its text on one line,
    // inside its padding and borders: a block container, it has a client
    // box (markmap measures each label by its inline-block's scrollWidth).
    ElementBox box;
    box.client = {line.width + SideLength(*document, element, "padding-left") +
                      SideLength(*document, element, "padding-right"),
                  line.height + SideLength(*document, element, "padding-top") +
                      SideLength(*document, element, "padding-bottom")};
    box.border = {box.client.width + SideLength(*document, element, "border-left-width") +
                      SideLength(*document, element, "border-right-width"),
                  box.client.height + SideLength(*document, element, "border-top-width") +
                      SideLength(*document, element, "border-bottom-width")};
    return box;
  }
  return ElementBox{line, {0, 0}};
}

bool IsLocalFontAvailable(RenderFrame* frame, const std::string& unique_name) {
  // A name the page may not see is not installed, for the page; the name
  // is judged whole, as written.
  if (!FontHooks::For(frame).IsFontFamilyVisible(frame, unique_name,
                                              FontFamilyHash(unique_name))) {
    return false;
  }
  return InstalledUniqueNames().count(base::ToLowerASCII(unique_name)) > 0;
}

uint32_t FontFamilyHash(std::string_view family) {
  // 32-bit FNV-1a.
  uint32_t hash = 2166136261u;
  for (unsigned char c : family) {
    hash = (hash ^ c) * 16777619u;
  }
  return hash;
}

bool InstallFonts(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  // The natives of the script behind the interfaces of idl/fonts.idl.
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives && script::DefineScriptImplementationNatives(context, natives) &&
         context->DefineFunction(natives, "check", 1, base::BindRepeating(&Check, frame)) &&
         context->DefineFunction(
             natives, "families", 1,
             base::BindRepeating([](script::ScriptArguments& args) {
               std::optional<std::string> font = args.DomStringAt(0);
               if (!font) {
                 return false;
               }
               const std::vector<std::string> families = FamiliesOf(*font);
               if (families.empty()) {
                 return args.ThrowTypeError(
                     "Failed to execute 'load' on 'FontFaceSet': Could not resolve '" + *font +
                     "' as a font.");
               }
               base::Value::List list;
               for (const std::string& family : families) {
                 list.Append(family);
               }
               return args.ReturnValue(base::Value(std::move(list)));
             })) &&
         context->DefineFunction(
             natives, "styleSheetFaces", 0,
             base::BindRepeating(
                 [](RenderFrame* frame, script::ScriptArguments& args) {
                   base::Value::List list;
                   for (const dom::StyleDeclarations* rule : frame->document()->FontFaceRules()) {
                     const dom::StyleDeclaration* family = rule->Find("font-family");
                     const dom::StyleDeclaration* src = rule->Find("src");
                     if (!family || !src) {
                       continue;
                     }
                     base::Value::Dict face;
                     face.Set("family", std::string(base::TrimString(family->value, "\"' ",
                                                                     base::TRIM_ALL)));
                     face.Set("src", src->value);
                     list.Append(std::move(face));
                   }
                   return args.ReturnValue(base::Value(std::move(list)));
                 },
                 frame)) &&
         context->DefineFunction(
             natives, "localFontAvailable", 1,
             base::BindRepeating(
                 [](RenderFrame* frame, script::ScriptArguments& args) {
                   std::optional<std::string> name = args.DomStringAt(0);
                   if (!name) {
                     return false;
                   }
                   args.Return(IsLocalFontAvailable(frame, *name));
                   return true;
                 },
                 frame)) &&
         AddLazyPlatformScript(context,
                               {.body = platform_scripts::kFontFaceScript,
                                .name = "fonts",
                                .implements = {"FontFace", "FontFaceSet", "Document.fonts"},
                                .originals = {"FontFace", "FontFaceSet"},
                                .platform_event_targets = {"FontFaceSet"}},
                               natives);
}

}  // namespace content
