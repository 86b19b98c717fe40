// A paragraph of text with links in it, wrapped to the width it is given:
// the footnote of a permission prompt. Made from a message whose
// placeholders $1, $2, ... are replaced by link texts; the rest of the text
// takes the secondary text colour, each link the accent colour, and a click
// on a link opens its target in a new foreground tab of the window.
//
// Owned by its parent view; UI thread.
#ifndef BROWSER_UI_VIEWS_PERMISSION_BUBBLE_STYLED_LABEL_WITH_LINKS_H_
#define BROWSER_UI_VIEWS_PERMISSION_BUBBLE_STYLED_LABEL_WITH_LINKS_H_

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "ui/gfx/font_list.h"
#include "ui/views/view.h"
#include "url/gurl.h"

class Browser;

class StyledLabelWithLinks : public views::View {
  METADATA_HEADER(StyledLabelWithLinks, views::View)

 public:
  struct Range {
    size_t start;
    size_t end;
  };
  enum class Style { kSecondary, kPrimary, kEmphasized, kLink };
  // A stretch of text in one style; a link's stretch names its target.
  struct Run {
    std::u16string text;
    Style style = Style::kSecondary;
    int link = -1;
  };
  // Opens a link's target.
  using LinkOpener = base::RepeatingCallback<void(const GURL& target)>;

  // `message` must hold a placeholder for every link (none missing).
  StyledLabelWithLinks(const std::u16string& message, const std::vector<std::u16string>& link_texts,
                       std::vector<GURL> link_targets, LinkOpener opener);
  // The paragraph of `runs`, in order; each link run's index is below
  // the number of targets.
  StyledLabelWithLinks(const std::vector<Run>& runs, std::vector<GURL> link_targets,
                       LinkOpener opener);
  ~StyledLabelWithLinks() override;

  // The stretches of each style, in order.
  std::vector<Range> RangesOf(Style style) const;

  // The text as shown, and where each link lies in it.
  const std::u16string& GetText() const { return text_; }
  const std::vector<Range>& link_ranges() const { return link_ranges_; }
  const std::vector<GURL>& link_targets() const { return link_targets_; }

  // Wraps at this width at the most (0: one line); the preferred size
  // follows.
  void SetMaximumWidth(int width);
  // The text's font (emphasized stretches take its semibold); the
  // preferred size follows.
  void SetFontList(const gfx::FontList& font_list);
  const gfx::FontList& font_list() const { return font_list_; }

  // Opens link `index` as a click on it would.
  void ClickLink(size_t index);

  // views::View:
  gfx::Size CalculatePreferredSize() const override;
  int GetHeightForWidth(int width) const override;
  void Layout() override;
  void OnPaint(gfx::Canvas* canvas) override;
  bool OnMousePressed(const ui::MouseEvent& event) override;

 private:
  struct Word {
    std::u16string text;
    Style style = Style::kSecondary;
    int link = -1;  // the link it belongs to, or -1
    int width = 0;
  };
  void SetRuns(const std::vector<Run>& runs);
  struct Placed {
    size_t word;
    gfx::Rect bounds;
  };
  // The words placed on lines no wider than `width`.
  std::vector<Placed> Place(int width) const;

  std::u16string text_;
  std::vector<Range> link_ranges_;
  std::vector<std::pair<Style, Range>> styled_ranges_;
  std::vector<GURL> link_targets_;
  LinkOpener opener_;
  gfx::FontList font_list_;
  std::vector<Word> words_;
  std::vector<Placed> placed_;
  int maximum_width_ = 0;
};

#endif  // BROWSER_UI_VIEWS_PERMISSION_BUBBLE_STYLED_LABEL_WITH_LINKS_H_
