/*
 * Turns the text of a transform list into one matrix, and supplies the rotation and matrix product
 * that this needs. ParseTransformList runs a reader once over the text; a single cursor moves
 * forward through names, brackets and numbers, and each item is folded into a running product. The
 * first item that cannot be read ends the parse with no result, so a partial product is never
 * returned.
 */
#include "renderer/svg/affine_transform.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/strings/string_util.h"

namespace svg {
namespace {

constexpr bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

class TransformListReader {
 public:
  explicit TransformListReader(std::string_view text) : text_(text) {}

  std::optional<AffineTransform> Read() {
    AffineTransform result;
    SkipSpace();
    // Each pass either consumes at least a '(' or returns, so the loop ends.
    while (pos_ < text_.size()) {
      std::optional<AffineTransform> item = ReadItem();
      if (!item) {
        return std::nullopt;
      }
      // The new item goes on the inner side: "translate(10,0) scale(2)" takes x = 1 to 2, then to
      // 12.
      result = result.Multiply(*item);
      SkipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        SkipSpace();
      }
    }
    return result;
  }

 private:
  void SkipSpace() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) {
      ++pos_;
    }
  }

  // name ( numbers separated by comma-space ).
  std::optional<AffineTransform> ReadItem() {
    const size_t start = pos_;
    while (pos_ < text_.size() && base::IsAsciiAlpha(text_[pos_])) {
      ++pos_;
    }
    const std::string_view name = text_.substr(start, pos_ - start);
    SkipSpace();
    if (pos_ >= text_.size() || text_[pos_] != '(') {
      return std::nullopt;
    }
    ++pos_;
    std::vector<double> v;
    SkipSpace();
    while (pos_ < text_.size() && text_[pos_] != ')') {
      // No function takes more than six numbers, so a seventh fails here and v stays small.
      if (v.size() == 6) {
        return std::nullopt;
      }
      std::optional<double> number = ReadNumber();
      if (!number) {
        return std::nullopt;
      }
      v.push_back(*number);
      SkipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        SkipSpace();
      }
    }
    if (pos_ >= text_.size()) {
      return std::nullopt;
    }
    ++pos_;  // ')'
    const size_t n = v.size();
    if (name == "matrix" && n == 6) {
      return AffineTransform{v[0], v[1], v[2], v[3], v[4], v[5]};
    }
    if (name == "translate" && (n == 1 || n == 2)) {
      return AffineTransform::Translate(v[0], n == 2 ? v[1] : 0);
    }
    if (name == "scale" && (n == 1 || n == 2)) {
      // A lone factor serves both axes, whereas a lone translate offset leaves y at 0.
      return AffineTransform::Scale(v[0], n == 2 ? v[1] : v[0]);
    }
    if (name == "rotate" && (n == 1 || n == 3)) {
      AffineTransform rotate = AffineTransform::Rotate(v[0]);
      if (n == 1) {
        return rotate;
      }
      // About (cx, cy): there, turned, and back.
      return AffineTransform::Translate(v[1], v[2])
          .Multiply(rotate)
          .Multiply(AffineTransform::Translate(-v[1], -v[2]));
    }
    if (name == "skewX" && n == 1) {
      // The tangent sits in c, so x shifts in proportion to y: skewX(45) moves (0, 10) to about
      // (10, 10).
      return AffineTransform{1, 0, std::tan(Radians(v[0])), 1, 0, 0};
    }
    if (name == "skewY" && n == 1) {
      return AffineTransform{1, std::tan(Radians(v[0])), 0, 1, 0, 0};
    }
    // An unknown name, an empty one or a wrong count of numbers ends up here, such as rotate with
    // two.
    return std::nullopt;
  }

  // The svg:: prefix is needed because this member hides the namespace's function of the same
  // name.
  std::optional<double> ReadNumber() { return svg::ReadNumber(text_, &pos_); }

  // Not owned: the text must outlive the reader.
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

AffineTransform AffineTransform::Rotate(double degrees) {
  const double cos = std::cos(Radians(degrees));
  const double sin = std::sin(Radians(degrees));
  return {cos, sin, -sin, cos, 0, 0};
}

AffineTransform AffineTransform::Multiply(const AffineTransform& m) const {
  // The inner offset passes through this matrix's linear part before e and f are added: scale(2)
  // times translate(10,0) gives e = 20.
  return {a * m.a + c * m.b,     b * m.a + d * m.b,     a * m.c + c * m.d,
          b * m.c + d * m.d,     a * m.e + c * m.f + e, b * m.e + d * m.f + f};
}

std::optional<AffineTransform> ParseTransformList(std::string_view text) {
  return TransformListReader(text).Read();
}

}  // namespace svg
