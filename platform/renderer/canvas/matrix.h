// A 4x4 matrix of the geometry interfaces (DOMMatrix), applied to column
// vectors: m[row][column], so that the page's m<i><j> is m[j-1][i-1] and
// its 2D a b c d e f are m11 m12 m21 m22 m41 m42. Whether it is 2D is
// kept alongside, as the interfaces keep it.
//
// Pure values; safe on any thread.
#ifndef RENDERER_CANVAS_MATRIX_H_
#define RENDERER_CANVAS_MATRIX_H_

#include <array>
#include <cmath>
#include <limits>

namespace canvas {

// Holds sixteen doubles and a 2D flag, and builds, multiplies, inverts and applies transforms. The
// factories start from the identity and write just the cells they change. Times and Inverse derive
// the new flag from their operands' flags instead of inspecting the cells, so code that writes m
// directly must keep is_2d right itself. Methods that combine or invert return new values and
// leave their operands alone.
struct Matrix {
  std::array<std::array<double, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  bool is_2d = true;

  // Maps (x, y) to (a*x + c*y + e, b*x + d*y + f). The arguments run down the columns while m is
  // filled by rows, hence a, c, e in the first.
  static Matrix From2D(double a, double b, double c, double d, double e, double f) {
    Matrix matrix;
    matrix.m[0] = {a, c, 0, e};
    matrix.m[1] = {b, d, 0, f};
    return matrix;
  }

  // The page's m<i><j>, i and j in 1..4.
  double Get(int i, int j) const { return m[j - 1][i - 1]; }
  // Leaves is_2d as it was, even when the cell written is one a 2D matrix doesn't use, so the
  // caller has to update the flag.
  void Set(int i, int j, double value) { m[j - 1][i - 1] = value; }

  bool IsIdentity() const {
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column) {
        // The comparison is exact: a rotation there and back may miss the identity by rounding,
        // and a NaN cell makes it false. is_2d isn't consulted.
        if (m[row][column] != (row == column ? 1 : 0)) {
          return false;
        }
      }
    }
    return true;
  }

  bool IsFinite() const {
    for (const auto& row : m) {
      for (double value : row) {
        if (!std::isfinite(value)) {
          return false;
        }
      }
    }
    return true;
  }

  // this x other: `other` applies first.
  Matrix Times(const Matrix& other) const {
    // Order matters: Translation(10, 0, 0).Times(Scaling(2, 2, 1)) takes x = 3 to 3 * 2 + 10 = 16,
    // while the reverse gives (3 + 10) * 2 = 26. Building into a separate matrix lets `other` be
    // this same object.
    Matrix product;
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column) {
        double sum = 0;
        for (int k = 0; k < 4; ++k) {
          sum += m[row][k] * other.m[k][column];
        }
        product.m[row][column] = sum;
      }
    }
    // One 3D operand makes the product 3D, even if the cells happen to cancel out.
    product.is_2d = is_2d && other.is_2d;
    return product;
  }

  static Matrix Translation(double x, double y, double z) {
    Matrix t;
    t.m[0][3] = x;
    t.m[1][3] = y;
    t.m[2][3] = z;
    // Moving along z is what leaves the plane, so z = 0 keeps the matrix 2D.
    t.is_2d = z == 0;
    return t;
  }
  static Matrix Scaling(double x, double y, double z) {
    Matrix s;
    s.m[0][0] = x;
    s.m[1][1] = y;
    s.m[2][2] = z;
    // The neutral scale is 1, not 0: Scaling(2, 2, 0) flattens z and so counts as 3D.
    s.is_2d = z == 1;
    return s;
  }
  // A turn of `degrees` round the axis (x, y, z) (normalised; the
  // identity for a zero axis), as the geometry interfaces define it.
  static Matrix Rotation(double x, double y, double z, double degrees) {
    Matrix r;
    const double length = std::sqrt(x * x + y * y + z * z);
    // Tested before dividing, since a zero axis would otherwise fill the matrix with NaN.
    if (length == 0) {
      return r;
    }
    x /= length;
    y /= length;
    z /= length;
    const double angle = degrees * M_PI / 180;
    // With half angles, 2 * sc is the sine of the angle and 2 * sq is one minus its cosine. For 90
    // degrees round z both sc and sq are 0.5, so the top rows become (0, -1) and (1, 0), up to
    // rounding, and (1, 0) turns to (0, 1).
    const double sc = std::sin(angle / 2) * std::cos(angle / 2);
    const double sq = std::sin(angle / 2) * std::sin(angle / 2);
    r.m[0] = {1 - 2 * (y * y + z * z) * sq, 2 * (x * y * sq - z * sc), 2 * (x * z * sq + y * sc), 0};
    r.m[1] = {2 * (x * y * sq + z * sc), 1 - 2 * (x * x + z * z) * sq, 2 * (y * z * sq - x * sc), 0};
    r.m[2] = {2 * (x * z * sq - y * sc), 2 * (y * z * sq + x * sc), 1 - 2 * (x * x + y * y) * sq, 0};
    // Only a turn round the z axis, in either direction, stays in the plane.
    r.is_2d = x == 0 && y == 0;
    return r;
  }
  static Matrix Skew(double x_degrees, double y_degrees) {
    Matrix s;
    // x_degrees shifts x in proportion to y: at 45 degrees the point (0, 1) moves to about (1, 1).
    // Both cells lie in the plane, so is_2d keeps its default of true.
    s.m[0][1] = std::tan(x_degrees * M_PI / 180);
    s.m[1][0] = std::tan(y_degrees * M_PI / 180);
    return s;
  }

  // The inverse, or (not invertible) every number NaN and not 2D.
  Matrix Inverse() const {
    // Views the rows as one run of 16, so a[r * 4 + c] is m[r][c].
    const double* a = &m[0][0];
    double inv[16];
    // inv is filled with the adjugate, the transposed matrix of cofactors, which becomes the
    // inverse once divided by the determinant. Each entry is a signed 3x3 determinant; the signs
    // and indices form one pattern, so a change to one term breaks the result.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] +
             a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] +
             a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] -
              a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] +
              a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first row, whose cofactors are already in inv[0], inv[4], inv[8] and
    // inv[12]. Scaling(2, 4, 1) gives 2 * 4 = 8.
    const double determinant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix result;
    // The test for zero is exact, so a nearly singular matrix is still inverted. A determinant
    // that overflows counts as not invertible, as with Scaling(1e200, 1e200, 1).
    if (determinant == 0 || !std::isfinite(determinant) || !IsFinite()) {
      for (auto& row : result.m) {
        row.fill(std::numeric_limits<double>::quiet_NaN());
      }
      result.is_2d = false;
      return result;
    }
    for (int i = 0; i < 16; ++i) {
      // For Scaling(2, 4, 1), inv[0] = 4 and inv[5] = 2, so the diagonal starts 0.5, 0.25.
      result.m[i / 4][i % 4] = inv[i] / determinant;
    }
    result.is_2d = is_2d;
    return result;
  }

  // (x, y, z, w) transformed.
  std::array<double, 4> Apply(const std::array<double, 4>& p) const {
    std::array<double, 4> out{};
    for (int row = 0; row < 4; ++row) {
      // There is no division by w; a caller wanting a projected point does that itself. With w = 1
      // translation applies, with w = 0 it drops out.
      out[row] = m[row][0] * p[0] + m[row][1] * p[1] + m[row][2] * p[2] + m[row][3] * p[3];
    }
    return out;
  }
};

}  // namespace canvas

#endif  // RENDERER_CANVAS_MATRIX_H_
