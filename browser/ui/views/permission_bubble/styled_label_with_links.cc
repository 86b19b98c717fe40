/*
 * Turns a message or a list of styled runs into measured words, wraps these into lines, and draws
 * them and finds links among them. Both constructors end in SetRuns, which builds the shown text,
 * the ranges of styles and links, and the words. Place does the wrapping for the height query as
 * well as for the layout, so both agree for the same width. Painting and mouse presses use the
 * stored placement, and a press on a link's word goes through ClickLink to the opener.
 */
#include "browser/ui/views/permission_bubble/styled_label_with_links.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "redoze/browser/ui/browser.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"

namespace {

// Added between two lines only, so a single line is exactly the font's height.
constexpr int kLineSpacing = 2;

}  // namespace

StyledLabelWithLinks::StyledLabelWithLinks(const std::u16string& message,
                                           const std::vector<std::u16string>& link_texts,
                                           std::vector<GURL> link_targets, LinkOpener opener)
    : link_targets_(std::move(link_targets)), opener_(std::move(opener)) {
  // Texts and targets are matched by index: "$1" takes entry 0 of both.
  CHECK_EQ(link_texts.size(), link_targets_.size());
  std::vector<bool> placed(link_texts.size(), false);
  // The message's text, each "$i" replaced by link text i.
  std::vector<Run> runs;
  for (size_t i = 0; i < message.size(); ++i) {
    // A "$" is a placeholder only before a digit from 1 to the number of links, at most 9. With
    // two links, "$3", "$0" and a "$" at the end stay in the text as they are, and "$12" is link 1
    // followed by a "2".
    if (message[i] == u'$' && i + 1 < message.size() && message[i + 1] >= u'1' &&
        message[i + 1] <= u'9' && static_cast<size_t>(message[i + 1] - u'1') < link_texts.size()) {
      const size_t link = message[i + 1] - u'1';
      runs.push_back(Run{link_texts[link], Style::kLink, static_cast<int>(link)});
      placed[link] = true;
      // Skips the digit; the loop's own step has then passed the whole placeholder.
      ++i;
      continue;
    }
    // Plain characters gather in one run until a link interrupts it. With two links, "See $1 or
    // $2." gives five runs: "See ", link 0, " or ", link 1 and ".".
    if (runs.empty() || runs.back().style != Style::kSecondary) {
      runs.push_back(Run{std::u16string(), Style::kSecondary, -1});
    }
    runs.back().text += message[i];
  }
  for (bool has_placeholder : placed) {
    CHECK(has_placeholder) << "a link without its placeholder";
  }
  SetRuns(runs);
}

StyledLabelWithLinks::StyledLabelWithLinks(const std::vector<Run>& runs,
                                           std::vector<GURL> link_targets, LinkOpener opener)
    : link_targets_(std::move(link_targets)), opener_(std::move(opener)) {
  SetRuns(runs);
}

// Adds to the text, words and styled ranges without clearing them, so it is meant to run once for
// each label, from a constructor.
void StyledLabelWithLinks::SetRuns(const std::vector<Run>& runs) {
  // Gives every target an entry before the runs are read; a target that no run names keeps the
  // empty range.
  link_ranges_.assign(link_targets_.size(), Range{0, 0});
  for (const Run& run : runs) {
    const Range range{text_.size(), text_.size() + run.text.size()};
    text_ += run.text;
    if (run.style != Style::kSecondary && run.style != Style::kPrimary) {
      styled_ranges_.emplace_back(run.style, range);
    }
    if (run.link >= 0) {
      CHECK_LT(static_cast<size_t>(run.link), link_targets_.size());
      // If several runs name one link, the last one's range stays here, but the words of each
      // still lead to the target.
      link_ranges_[run.link] = range;
    }
    // Words, each keeping its trailing space, so lines break between them.
    size_t start = 0;
    while (start < run.text.size()) {
      size_t end = run.text.find(u' ', start);
      // One past the space, so "site settings" becomes "site " and "settings". This also moves
      // `start` forward every time, even over two spaces in a row.
      end = end == std::u16string::npos ? run.text.size() : end + 1;
      Word word;
      word.text = run.text.substr(start, end - start);
      word.style = run.style;
      word.link = run.link;
      // The semibold font has other widths, so a word measured in the plain one would be placed
      // wrongly when drawn.
      const gfx::FontList font = run.style == Style::kEmphasized
                                     ? font_list_.Derive(0, gfx::FontList::Weight::kSemibold)
                                     : font_list_;
      word.width = gfx::GetStringWidth(word.text, font);
      words_.push_back(std::move(word));
      start = end;
    }
  }
}

std::vector<StyledLabelWithLinks::Range> StyledLabelWithLinks::RangesOf(Style style) const {
  std::vector<Range> ranges;
  for (const auto& [run_style, range] : styled_ranges_) {
    if (run_style == style) {
      ranges.push_back(range);
    }
  }
  return ranges;
}

StyledLabelWithLinks::~StyledLabelWithLinks() = default;

std::vector<StyledLabelWithLinks::Placed> StyledLabelWithLinks::Place(int width) const {
  std::vector<Placed> placed;
  const int line_height = font_list_.GetHeight();
  int x = 0;
  int y = 0;
  for (size_t i = 0; i < words_.size(); ++i) {
    // A word that starts a line is never moved on, so one wider than `width` gets its own line and
    // sticks out. A width of 0 means no wrapping. With a width of 100, words of 40, 50 and 30 give
    // 90 on the first line, and the third, which would reach 120, starts the next.
    if (x > 0 && width > 0 && x + words_[i].width > width) {
      x = 0;
      y += line_height + kLineSpacing;
    }
    placed.push_back(Placed{i, gfx::Rect(x, y, words_[i].width, line_height)});
    x += words_[i].width;
  }
  return placed;
}

void StyledLabelWithLinks::SetFontList(const gfx::FontList& font_list) {
  font_list_ = font_list;
  // The words are measured in the font they are drawn in.
  for (Word& word : words_) {
    word.width = gfx::GetStringWidth(
        word.text, word.style == Style::kEmphasized
                       ? font_list_.Derive(0, gfx::FontList::Weight::kSemibold)
                       : font_list_);
  }
  PreferredSizeChanged();
  SchedulePaint();
}

void StyledLabelWithLinks::SetMaximumWidth(int width) {
  maximum_width_ = width;
  PreferredSizeChanged();
}

gfx::Size StyledLabelWithLinks::CalculatePreferredSize() const {
  int width = 0;
  for (const Word& word : words_) {
    width += word.width;
  }
  // Wrapping sets in only past the maximum; a text that just fits stays on one line at its own
  // width.
  if (maximum_width_ > 0 && width > maximum_width_) {
    return gfx::Size(maximum_width_, GetHeightForWidth(maximum_width_));
  }
  return gfx::Size(width, font_list_.GetHeight());
}

int StyledLabelWithLinks::GetHeightForWidth(int width) const {
  const std::vector<Placed> placed = Place(width);
  // Lines only go down, so the last word's bottom edge is the height of the whole paragraph.
  return placed.empty() ? 0 : placed.back().bounds.bottom();
}

void StyledLabelWithLinks::Layout() {
  placed_ = Place(width());
}

void StyledLabelWithLinks::OnPaint(gfx::Canvas* canvas) {
  // Covers a paint that comes before the first layout.
  if (placed_.empty()) {
    placed_ = Place(width());
  }
  for (const Placed& placed : placed_) {
    const Word& word = words_[placed.word];
    const SkColor color = GetColor(word.style == Style::kLink        ? ui::kColorAccent
                                   : word.style == Style::kSecondary ? ui::kColorLabelForegroundSecondary
                                                                     : ui::kColorLabelForeground);
    const gfx::FontList font = word.style == Style::kEmphasized
                                   ? font_list_.Derive(0, gfx::FontList::Weight::kSemibold)
                                   : font_list_;
    canvas->DrawStringRect(word.text, font, color, placed.bounds);
  }
}

bool StyledLabelWithLinks::OnMousePressed(const ui::MouseEvent& event) {
  for (const Placed& placed : placed_) {
    // The test is by word, so the trailing space inside a link is clickable too. A press elsewhere
    // returns false, leaving the event unhandled.
    if (placed.bounds.Contains(event.location()) && words_[placed.word].link >= 0) {
      ClickLink(static_cast<size_t>(words_[placed.word].link));
      return true;
    }
  }
  return false;
}

void StyledLabelWithLinks::ClickLink(size_t index) {
  // An index out of range or a null opener makes this do nothing.
  if (index < link_targets_.size() && opener_) {
    opener_.Run(link_targets_[index]);
  }
}

BEGIN_METADATA(StyledLabelWithLinks, "browser/ui/views/permission_bubble/styled_label_with_links")

