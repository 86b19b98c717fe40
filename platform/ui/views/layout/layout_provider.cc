#include "ui/views/layout/layout_provider.h"

namespace views {
namespace {

LayoutProvider* g_layout_provider = nullptr;

}  // namespace

LayoutProvider::LayoutProvider() {
  // The first one made serves; a second (a test's beside the start-up's)
  // changes nothing.
  if (!g_layout_provider) {
    g_layout_provider = this;
  }
}

LayoutProvider::~LayoutProvider() {
  if (g_layout_provider == this) {
    g_layout_provider = nullptr;
  }
}

// static
LayoutProvider* LayoutProvider::Get() {
  return g_layout_provider;
}

int LayoutProvider::GetCornerRadiusMetric(Emphasis emphasis, int size) const {
  switch (emphasis) {
    case Emphasis::kNone:
      return 0;
    case Emphasis::kLow:
      return 4;
    case Emphasis::kMedium:
      return 8;
    case Emphasis::kHigh:
      return 12;
    case Emphasis::kMaximum:
      return size / 2;
  }
  return 0;
}

}  // namespace views
