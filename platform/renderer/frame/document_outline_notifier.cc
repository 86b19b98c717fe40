/*
 * Turns a document tree into lines of text and hands the result to a callback when it changes. A
 * mutation posts one delayed check; the check runs a fresh writer over the body, compares the
 * string with the last one handed out and calls back on a difference. Inside the writer, text
 * piles up in one shared line, which is written out where a block starts or ends or a control is
 * written, so output follows tree order.
 */
#include "renderer/frame/document_outline_notifier.h"

#include <string_view>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "renderer/dom/element.h"

namespace content {

namespace {

// One walk over the document, within its bounds.
class OutlineWriter {
 public:
  explicit OutlineWriter(const dom::Document& document) : document_(document) {}

  std::string Write() {
    if (const dom::Element* body = document_.Body(); body && !IsHidden(*body)) {
      Walk(*body, "p", 0);
      Flush();
    }
    // Moving a member out leaves the writer empty, so one writer serves one call.
    return std::move(out_);
  }

 private:
  // Deeper content is left out: the walk stays within a small stack.
  static constexpr int kMaxDepth = 256;

  bool Full() const {
    return blocks_ >= DocumentOutlineNotifier::kMaxBlocks ||
           visited_ >= DocumentOutlineNotifier::kMaxVisitedNodes;
  }

  std::string Display(const dom::Element& element) const {
    return document_.Compute(element, "display").value;
  }

  bool IsHidden(const dom::Element& element) const {
    return element.HasAttribute("hidden") || Display(element) == "none";
  }

  // An empty value counts as inline, and the prefix test takes in inline-block and inline-flex
  // too, so such boxes join the line around them.
  static bool IsInlineDisplay(const std::string& display) {
    return display.empty() || display == "contents" || base::StartsWith(display, "inline");
  }

  static const char* HeadingKind(const dom::Element& element) {
    static constexpr const char* kHeadings[] = {"h1", "h2", "h3", "h4", "h5", "h6"};
    for (const char* heading : kHeadings) {
      if (element.HasTag(heading)) {
        return heading;
      }
    }
    return nullptr;
  }

  static std::string InputType(const dom::Element& element) {
    const std::string* type = element.GetAttribute("type");
    return type ? base::ToLowerASCII(*type) : std::string("text");
  }

  // Text gathers into the line of the block it is in; a block, or a
  // control (drawn as a piece of its own), ends the line before it.
  void Walk(const dom::Node& parent, const char* line_kind, int depth) {
    if (depth > kMaxDepth) {
      return;
    }
    for (const dom::Node* child = parent.FirstChild(); child && !Full();
         child = child->NextSibling()) {
      // Counted before the tests below, so hidden and skipped nodes use up the bound as well.
      ++visited_;
      if (child->type() == dom::Node::Type::kText) {
        line_ += child->data();
        // Lines are flushed at block edges, so all text gathered into one line has the same kind.
        line_kind_ = line_kind;
        continue;
      }
      const dom::Element* element = child->IsElement() ? child->AsElement() : nullptr;
      if (!element || IsHidden(*element)) {
        continue;
      }
      // Comes before the display test because a control is written whole from here and its
      // children are not walked.
      if (EmitControl(*element)) {
        continue;
      }
      if (IsInlineDisplay(Display(*element))) {
        Walk(*element, line_kind, depth + 1);
        continue;
      }
      Flush();
      // The nearest block decides the kind: text in a p inside an li is written as p, while an em
      // directly in the li passes li on.
      Walk(*element, element->HasTag("li") ? "li" : "p", depth + 1);
      Flush();
    }
  }

  // Writes a control's block; false for anything else.
  bool EmitControl(const dom::Element& element) {
    if (const char* heading = HeadingKind(element)) {
      Flush();
      Line(heading, element.TextContent());
      return true;
    }
    if (element.HasTag("button")) {
      Flush();
      Line("button", element.TextContent());
      return true;
    }
    // Consumed without a flush, so text on both sides of an image stays in one line.
    if (element.HasTag("img")) {
      return true;
    }
    if (element.HasTag("textarea") || element.HasTag("select")) {
      Flush();
      Line("field", element.dirty_value().value_or(element.TextContent()));
      return true;
    }
    if (!element.HasTag("input")) {
      return false;
    }
    const std::string type = InputType(element);
    // Returns before the flush below, so a hidden input does not split the text around it.
    if (type == "hidden") {
      return true;
    }
    Flush();
    const std::string* value = element.GetAttribute("value");
    if (type == "button" || type == "submit" || type == "reset") {
      Line("button", value ? *value : (type == "reset" ? "Reset" : "Submit"));
    } else if (type == "checkbox" || type == "radio") {
      const bool checked = element.dirty_checkedness().value_or(element.HasAttribute("checked"));
      Line(checked ? "checked" : "check", std::string());
    } else {
      // A dirty value that is present but empty still wins over the attribute, so the placeholder
      // can show for a field whose attribute holds 12.
      std::string text = element.dirty_value().value_or(value ? *value : std::string());
      if (type == "password") {
        // Neither what the field holds nor its length leaves the renderer.
        text = text.empty() ? std::string() : std::string(8, '*');
      } else if (text.empty() && element.GetAttribute("placeholder")) {
        text = *element.GetAttribute("placeholder");
      }
      Line("field", text);
    }
    return true;
  }

  void Flush() {
    // Whitespace between tags gathers into the line as well; it is dropped here and writes no
    // block.
    if (!base::TrimWhitespaceASCII(line_, base::TRIM_ALL).empty()) {
      Line(line_kind_, line_);
    }
    line_.clear();
  }

  void Line(std::string_view kind, const std::string& raw) {
    std::string text = base::CollapseWhitespaceASCII(raw, /*trim_sequences_with_line_breaks=*/false);
    if (text.size() > DocumentOutlineNotifier::kMaxTextBytes) {
      // With 199 ASCII bytes and a two-byte character, size is 201 and byte 200 is a continuation
      // byte; the cut steps back to 199, where the character starts, and drops it whole.
      size_t cut = DocumentOutlineNotifier::kMaxTextBytes;
      // Back to the start of a UTF-8 sequence.
      while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
      }
      text.resize(cut);
    }
    out_.append(kind);
    out_ += ' ';
    out_ += text;
    out_ += '\n';
    ++blocks_;
  }

  const dom::Document& document_;
  std::string out_;
  std::string line_;
  const char* line_kind_ = "p";
  size_t blocks_ = 0;
  size_t visited_ = 0;
};

}  // namespace

DocumentOutlineNotifier::DocumentOutlineNotifier(
    dom::Document* document, scoped_refptr<base::SingleThreadTaskRunner> task_runner,
    base::RepeatingCallback<void(const std::string&)> notify)
    : document_(document), task_runner_(std::move(task_runner)), notify_(std::move(notify)) {
  document_->AddObserver(this);
  ScheduleCheck();
}

DocumentOutlineNotifier::~DocumentOutlineNotifier() {
  document_->RemoveObserver(this);
}

// static
std::string DocumentOutlineNotifier::Outline(const dom::Document& document) {
  return OutlineWriter(document).Write();
}

void DocumentOutlineNotifier::OnMutation(const dom::MutationRecord& record) {
  ScheduleCheck();
}

void DocumentOutlineNotifier::ScheduleCheck() {
  // A burst of mutations shares the check already posted; the delay runs from the first of them
  // and is not extended.
  if (check_posted_) {
    return;
  }
  check_posted_ = true;
  task_runner_->PostDelayedTask(
      FROM_HERE, base::BindOnce(&DocumentOutlineNotifier::Check, weak_factory_.GetWeakPtr()),
      kGatherDelay);
}

void DocumentOutlineNotifier::Check() {
  // Cleared before the outline is read and the callback runs, so a mutation from then on posts a
  // new check.
  check_posted_ = false;
  std::string outline = Outline(*document_);
  // The flag lets an empty first outline go out, which would otherwise equal the initial empty
  // string.
  if (reported_once_ && outline == reported_) {
    return;
  }
  reported_once_ = true;
  reported_ = std::move(outline);
  notify_.Run(reported_);
}

}  // namespace content
