/*
 * Draws each icon with strokes and fills from points on a 24-unit grid. P scales positions and W
 * scales widths and radii to the requested size, so one drawing function serves all sizes. The
 * functions are private to this file; the constants at the end pair each with a name and are the
 * way other code reaches them.
 */
#include "browser/ui/views/sidebar/sidebar_icons.h"

#include <cmath>
#include <vector>

namespace sidebar_icons {

namespace {

// Coordinates are in a 24-unit square scaled to the icon's size.
gfx::Point P(int size, double x, double y) {
  // Rounds to the nearest pixel: at size 16, x = 16.5 lands on 11 and y = 3.5 (2.33) on 2. Small
  // details can therefore shift against each other at small sizes.
  return gfx::Point(static_cast<int>(std::lround(x * size / 24.0)),
                    static_cast<int>(std::lround(y * size / 24.0)));
}
double W(int size, double width) {
  // The floor of 1 keeps thin lines and small dots from vanishing: 2 units at size 9 would be 0.75
  // and becomes 1.
  return std::max(1.0, width * size / 24.0);
}

// Takes grid units for both points and width. The line is not closed by itself; a closed outline
// has to repeat its first point at the end.
void Polyline(gfx::Canvas* c, int s, std::initializer_list<std::pair<double, double>> points,
              double width, SkColor color) {
  std::vector<gfx::Point> path;
  for (const auto& [x, y] : points) {
    path.push_back(P(s, x, y));
  }
  c->StrokePolyline(path, W(s, width), color);
}

void Wallet(gfx::Canvas* c, int s, SkColor color) {
  Polyline(c, s, {{3, 7}, {21, 7}, {21, 20}, {3, 20}, {3, 7}}, 2, color);
  Polyline(c, s, {{5, 7}, {16, 3.5}, {18, 7}}, 2, color);
  // The radius is cut to a whole number after W's floor, so it is at least 1: at size 48, 1.6
  // units give 3.2 and then 3.
  c->FillCircle(P(s, 16.5, 13.5), static_cast<int>(W(s, 1.6)), color);
}
void Bookmarks(gfx::Canvas* c, int s, SkColor color) {
  // The point (12, 16) is the notch in the ribbon's lower edge.
  Polyline(c, s, {{6, 3}, {18, 3}, {18, 21}, {12, 16}, {6, 21}, {6, 3}}, 2, color);
}
void ReadingList(gfx::Canvas* c, int s, SkColor color) {
  for (double y : {6.0, 11.0, 16.0}) {
    Polyline(c, s, {{4, y}, {20, y}}, 2, color);
  }
  Polyline(c, s, {{4, 20}, {13, 20}}, 2, color);
}
void History(gfx::Canvas* c, int s, SkColor color) {
  std::vector<gfx::Point> circle;
  // The 33 points are 11.25 degrees apart; the inclusive bound brings the line back to the
  // starting angle and closes the ring.
  for (int i = 0; i <= 32; ++i) {
    const double a = i * M_PI / 16;
    circle.push_back(P(s, 12 + 8.5 * std::cos(a), 12 + 8.5 * std::sin(a)));
  }
  c->StrokePolyline(circle, W(s, 2), color);
  Polyline(c, s, {{12, 7}, {12, 12}, {15.5, 14}}, 2, color);
}
void Playlist(gfx::Canvas* c, int s, SkColor color) {
  Polyline(c, s, {{3, 6}, {15, 6}}, 2, color);
  Polyline(c, s, {{3, 11}, {15, 11}}, 2, color);
  Polyline(c, s, {{3, 16}, {10, 16}}, 2, color);
  c->FillPolygon({P(s, 14, 13), P(s, 21, 17), P(s, 14, 21)}, color);
}
void Mirvel(gfx::Canvas* c, int s, SkColor color) {
  // A four-pointed star: tips 10 units from the centre alternate with inner corners 2.5 units off
  // both axes.
  c->FillPolygon({P(s, 12, 2), P(s, 14.5, 9.5), P(s, 22, 12), P(s, 14.5, 14.5), P(s, 12, 22),
                  P(s, 9.5, 14.5), P(s, 2, 12), P(s, 9.5, 9.5)},
                 color);
}
void Talk(gfx::Canvas* c, int s, SkColor color) {
  Polyline(c, s, {{3, 6}, {15, 6}, {15, 17}, {3, 17}, {3, 6}}, 2, color);
  // The filled shape starts at x = 15, on the body's right edge, so the two parts join.
  c->FillPolygon({P(s, 15, 10), P(s, 21, 6.5), P(s, 21, 16.5), P(s, 15, 13)}, color);
}
void Settings(gfx::Canvas* c, int s, SkColor color) {
  std::vector<gfx::Point> gear;
  for (int i = 0; i < 16; ++i) {
    const double a = i * M_PI / 8;
    // Even steps lie on the outer radius and odd ones on the inner, so 16 points 22.5 degrees
    // apart make eight teeth.
    const double r = i % 2 ? 7.0 : 9.5;
    gear.push_back(P(s, 12 + r * std::cos(a), 12 + r * std::sin(a)));
  }
  // Repeating the stored first point, already rounded, closes the outline exactly.
  gear.push_back(gear.front());
  c->StrokePolyline(gear, W(s, 2), color);
  c->FillCircle(P(s, 12, 12), static_cast<int>(W(s, 2.5)), color);
}
void Plus(gfx::Canvas* c, int s, SkColor color) {
  Polyline(c, s, {{12, 4}, {12, 20}}, 2, color);
  Polyline(c, s, {{4, 12}, {20, 12}}, 2, color);
}
void UpArrow(gfx::Canvas* c, int s, SkColor color) {
  Polyline(c, s, {{6, 15}, {12, 9}, {18, 15}}, 2, color);
}
// UpArrow mirrored top to bottom (y becomes 24 - y); change both together to keep them a pair.
void DownArrow(gfx::Canvas* c, int s, SkColor color) {
  Polyline(c, s, {{6, 9}, {12, 15}, {18, 9}}, 2, color);
}
void Check(gfx::Canvas* c, int s, SkColor color) {
  Polyline(c, s, {{4, 12.5}, {9.5, 18}, {20, 6.5}}, 3, color);
}
void Edit(gfx::Canvas* c, int s, SkColor color) {
  Polyline(c, s, {{4, 20}, {5, 15}, {16, 4}, {20, 8}, {9, 19}, {4, 20}}, 2, color);
}
void Trash(gfx::Canvas* c, int s, SkColor color) {
  Polyline(c, s, {{4, 6}, {20, 6}}, 2, color);
  // The handle's ends sit on the lid line at y = 6, as do the tops of the sides below, which lean
  // inwards by one unit.
  Polyline(c, s, {{9, 6}, {9, 3}, {15, 3}, {15, 6}}, 2, color);
  Polyline(c, s, {{6, 6}, {7, 21}, {17, 21}, {18, 6}}, 2, color);
}

void Close(gfx::Canvas* c, int s, SkColor color) {
  Polyline(c, s, {{6, 6}, {18, 18}}, 2, color);
  Polyline(c, s, {{18, 6}, {6, 18}}, 2, color);
}
void FullscreenOn(gfx::Canvas* c, int s, SkColor color) {
  Polyline(c, s, {{4, 9}, {4, 4}, {9, 4}}, 2, color);
  Polyline(c, s, {{15, 4}, {20, 4}, {20, 9}}, 2, color);
  Polyline(c, s, {{20, 15}, {20, 20}, {15, 20}}, 2, color);
  Polyline(c, s, {{9, 20}, {4, 20}, {4, 15}}, 2, color);
}
// A window with an arrow going back into it.
void PictureInPictureReturn(gfx::Canvas* c, int s, SkColor color) {
  // The frame is left open at its top right corner, where the arrow comes in; shaft and head meet
  // at (12, 12).
  Polyline(c, s, {{11, 4}, {3, 4}, {3, 20}, {21, 20}, {21, 13}}, 2, color);
  Polyline(c, s, {{20, 4}, {12, 12}}, 2, color);
  Polyline(c, s, {{12, 6.5}, {12, 12}, {17.5, 12}}, 2, color);
}
void PreviousOutline(gfx::Canvas* c, int s, SkColor color) {
  Polyline(c, s, {{19, 5}, {9, 12}, {19, 19}, {19, 5}}, 2, color);
  Polyline(c, s, {{5, 5}, {5, 19}}, 2, color);
}
// PreviousOutline mirrored left to right (x becomes 24 - x), so an edit to one needs the same edit
// in the other.
void NextOutline(gfx::Canvas* c, int s, SkColor color) {
  Polyline(c, s, {{5, 5}, {15, 12}, {5, 19}, {5, 5}}, 2, color);
  Polyline(c, s, {{19, 5}, {19, 19}}, 2, color);
}

}  // namespace

// The name string need not follow the constant's name: kMirvelProductZelkoMirvelIcon, for one, is
// called "sidebar_assistant".
const gfx::VectorIcon kMirvelCloseIcon{"close", &Close};
const gfx::VectorIcon kMirvelFullscreenOnIcon{"fullscreen_on", &FullscreenOn};
const gfx::VectorIcon kMirvelPictureInPictureReturnIcon{"picture_in_picture_return",
                                                        &PictureInPictureReturn};
const gfx::VectorIcon kMirvelPreviousOutlineIcon{"previous_outline", &PreviousOutline};
const gfx::VectorIcon kMirvelNextOutlineIcon{"next_outline", &NextOutline};
const gfx::VectorIcon kMirvelProductZelkoWalletIcon{"sidebar_wallet", &Wallet};
const gfx::VectorIcon kMirvelProductBookmarksIcon{"sidebar_bookmarks", &Bookmarks};
const gfx::VectorIcon kMirvelReadingListIcon{"sidebar_reading_list", &ReadingList};
const gfx::VectorIcon kMirvelHistoryIcon{"sidebar_history", &History};
const gfx::VectorIcon kMirvelProductPlaylistIcon{"sidebar_playlist", &Playlist};
const gfx::VectorIcon kMirvelProductZelkoMirvelIcon{"sidebar_assistant", &Mirvel};
const gfx::VectorIcon kMirvelProductZelkoTalkIcon{"sidebar_talk", &Talk};
const gfx::VectorIcon kMirvelSettingsIcon{"sidebar_settings", &Settings};
const gfx::VectorIcon kMirvelPlusAddIcon{"sidebar_plus", &Plus};
const gfx::VectorIcon kSidebarItemsUpArrowIcon{"sidebar_up_arrow", &UpArrow};
const gfx::VectorIcon kSidebarItemsDownArrowIcon{"sidebar_down_arrow", &DownArrow};
const gfx::VectorIcon kSidebarItemAddedCheckIcon{"sidebar_check", &Check};
const gfx::VectorIcon kSidebarEditIcon{"sidebar_edit", &Edit};
const gfx::VectorIcon kSidebarTrashIcon{"sidebar_trash", &Trash};

}  // namespace sidebar_icons
