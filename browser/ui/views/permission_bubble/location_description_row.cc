/*
 * Adds one row to a geolocation prompt: an icon beside a message whose last marked phrase is a
 * link to help on location services. AddLocationDescription finds out whether the tab asked for
 * high accuracy, the system check supplies whether location access is allowed, and AddRow runs
 * with both. VariantOf turns the two flags into an icon and a message, RemoveMarkers splits the
 * message into plain text and offsets, and AddRow cuts the styled runs at those offsets.
 */
#include "browser/ui/views/permission_bubble/location_description_row.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include <algorithm>
#include <cmath>

#include "base/memory/weak_ptr.h"
#include "browser/renderer_host/page_request_tab_helpers.h"
#include "browser/ui/views/permission_bubble/styled_label_with_links.h"
#include "browser/ui/views/permission_bubble/system_location_permission.h"
#include "components/permissions/permission_messages.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/views/permissions/permission_prompt_bubble_base_view.h"
#include "ui/base/models/image_model.h"
#include "ui/gfx/vector_icon.h"
#include "ui/views/controls/image_view.h"
#include "ui/views/layout/box_layout.h"

namespace zelko {
namespace {

// At size 16 the stem runs from (8,7) to (8,12) under a dot at (8,4), inside a ring of radius 7.
void PaintInfoOutline(gfx::Canvas* canvas, int size, SkColor color) {
  const gfx::Point center{size / 2, size / 2};
  canvas->StrokePolyline({gfx::Point{size / 2, size / 2 - 1}, gfx::Point{size / 2, size - 4}}, 2,
                         color);
  canvas->FillCircle(gfx::Point{size / 2, 4}, 1, color);
  std::vector<gfx::Point> ring;
  // Both 0 and 360 are included, so the last of the 25 points repeats the first and closes the
  // ring.
  for (int degrees = 0; degrees <= 360; degrees += 15) {
    const double radians = degrees * 3.14159265358979 / 180;
    ring.push_back(gfx::Point{center.x + static_cast<int>((size / 2 - 1) * std::cos(radians)),
                              center.y + static_cast<int>((size / 2 - 1) * std::sin(radians))});
  }
  canvas->StrokePolyline(ring, 1.5, color);
}

// The first corner is repeated to close the triangle: at size 16, (8,1), (15,14), (1,14), (8,1).
void PaintWarningOutline(gfx::Canvas* canvas, int size, SkColor color) {
  canvas->StrokePolyline({gfx::Point{size / 2, 1}, gfx::Point{size - 1, size - 2},
                          gfx::Point{1, size - 2}, gfx::Point{size / 2, 1}},
                         1.5, color);
  canvas->StrokePolyline({gfx::Point{size / 2, 5}, gfx::Point{size / 2, size - 7}}, 2, color);
  canvas->FillCircle(gfx::Point{size / 2, size - 4}, 1, color);
}

const gfx::VectorIcon kInfoOutlineIcon{"info_outline", &PaintInfoOutline};
const gfx::VectorIcon kWarningOutlineIcon{"warning_outline", &PaintWarningOutline};

struct Variant {
  const gfx::VectorIcon* icon;
  permissions::PermissionMessageId message;
  // How many "$1" marks the message has to hold, two per phrase; AddRow checks it.
  size_t markers;
};

// Without high accuracy, `allowed` has no effect. The eight-marker message has three emphasised
// phrases before its link, the four-marker ones have one.
Variant VariantOf(bool high_accuracy, bool allowed) {
  if (!high_accuracy) {
    return {&kInfoOutlineIcon, permissions::IDS_GEOLOCATION_PERMISSION_BUBBLE_LOCATION, 4};
  }
  return allowed ? Variant{&kWarningOutlineIcon,
                           permissions::IDS_GEOLOCATION_PERMISSION_BUBBLE_HIGH_ACCURACY_WITH_LOCATION,
                           4}
                 : Variant{&kInfoOutlineIcon,
                           permissions::IDS_GEOLOCATION_PERMISSION_BUBBLE_HIGH_ACCURACY_WITHOUT_LOCATION,
                           8};
}

// The check answers before it returns: the bubble and its window are still
// there.
void AddRow(PermissionPromptBubbleBaseView* bubble, base::WeakPtr<Browser> browser,
            bool high_accuracy, bool allowed) {
  const Variant variant = VariantOf(high_accuracy, allowed);
  // 2.
  auto row = std::make_unique<views::View>();
  auto* layout = row->SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kHorizontal, gfx::Insets::TLBR(12, 0, 0, 0), 6));
  layout->set_cross_axis_alignment(views::LayoutAlignment::kStart);
  // 3.
  auto* icon = row->AddChildView(std::make_unique<views::ImageView>(
      ui::ImageModel::FromVectorIcon(*variant.icon, ui::kColorMenuIcon, 16)));
  icon->SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(2, 0, 0, 0)));
  // 4. A message of the wrong shape is a fault of the resources.
  const MarkedText marked = RemoveMarkers(permissions::GetPermissionMessage(variant.message));
  CHECK(!marked.text.empty());
  // The loop below reads markers in pairs, so an odd count would run past the end of the list.
  CHECK_EQ(marked.markers.size(), variant.markers);
  // 5. Every pair but the last is emphasised; the last is the link.
  std::vector<StyledLabelWithLinks::Run> runs;
  // `at` is where the text not yet put into a run begins. With "Go to Settings or Help." and
  // markers 6, 14, 18, 22 the runs are "Go to ", "Settings" emphasised, " or ", "Help" as the
  // link, and "." from the line after the loop.
  size_t at = 0;
  for (size_t pair = 0; pair < marked.markers.size(); pair += 2) {
    const size_t start = marked.markers[pair];
    const size_t end = marked.markers[pair + 1];
    runs.push_back({marked.text.substr(at, start - at), StyledLabelWithLinks::Style::kPrimary, -1});
    const bool last = pair + 2 == marked.markers.size();
    runs.push_back({marked.text.substr(start, end - start),
                    last ? StyledLabelWithLinks::Style::kLink
                         : StyledLabelWithLinks::Style::kEmphasized,
                    last ? 0 : -1});
    at = end;
  }
  runs.push_back({marked.text.substr(at), StyledLabelWithLinks::Style::kPrimary, -1});
  auto* label = row->AddChildView(std::make_unique<StyledLabelWithLinks>(
      runs, std::vector<GURL>{LocationServicesHelpURL()},
      base::BindRepeating(
          [](base::WeakPtr<Browser> browser, const GURL& target) {
            // The link may be pressed after the window has gone; the press then does nothing.
            if (browser) {
              browser->AddTabAt(target, -1, /*foreground=*/true);
            }
          },
          browser)));
  // The text wraps in what the icon leaves of the bubble's width.
  label->SetMaximumWidth(std::max(bubble->fixed_width(), bubble->GetPreferredSize().width()) -
                         16 - 6);
  // 6.-7.
  bubble->AddChildView(std::move(row));
  // Comes after the row is in, because the row changes the size the bubble is placed with.
  bubble->UpdateAnchorPosition();
}

}  // namespace

GURL LocationServicesHelpURL() {
  return GURL("https://help.gnome.org/users/gnome-help/stable/privacy-location.html");
}

// Offsets count in the stripped text, not in `message`: "Go to $1Settings$1" gives "Go to
// Settings" with markers 6 and 14. A "$" not followed by "1" stays in the text.
MarkedText RemoveMarkers(const std::u16string& message) {
  MarkedText marked;
  for (size_t i = 0; i < message.size(); ++i) {
    if (message.compare(i, 2, u"$1") == 0) {
      marked.markers.push_back(marked.text.size());
      ++i;
      continue;
    }
    marked.text += message[i];
  }
  return marked;
}

void AddLocationDescription(PermissionPromptBubbleBaseView* bubble) {
  permissions::PermissionPrompt::Delegate* delegate = bubble->prompt_delegate();
  content::WebContents* tab = delegate ? delegate->GetAssociatedWebContents() : nullptr;
  const GeolocationAccuracyTabHelper* accuracy =
      tab ? GeolocationAccuracyTabHelper::FromWebContents(tab) : nullptr;
  // A missing delegate, tab or helper counts as no high accuracy, so the row still appears, with
  // the plain location message.
  const bool high_accuracy = accuracy && accuracy->high_accuracy_requested();
  Browser* browser = bubble->browser();
  // The check's answer becomes AddRow's last parameter, `allowed`; the others are bound here.
  SystemLocationPermission::Get()->IsLocationAccessAuthorized(
      base::BindOnce(&AddRow, base::Unretained(bubble),
                     browser ? browser->AsWeakPtr() : base::WeakPtr<Browser>(), high_accuracy));
}

}  // namespace zelko
