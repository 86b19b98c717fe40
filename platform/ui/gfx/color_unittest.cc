// The colour helpers against independent references: the WCAG 2.x
// luminance and contrast formulas and Python's colorsys, run by python3 on
// the same generated inputs, plus the fixed points anyone can check by hand.
#include "ui/gfx/color.h"

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace color_utils {
namespace {

// Reads "r g b h s l" lines (0..255 bytes, HSL in [0,1]) and prints, per
// line: luminance, contrast against white, colorsys's h l s for the bytes,
// and colorsys's bytes for the given HSL.
constexpr char kReferenceScript[] = R"PY(
import colorsys, sys
def lin(c):
    c = c / 255.0
    return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
for line in open(sys.argv[1]):
    r, g, b, h, s, l = line.split()
    r, g, b = int(r), int(g), int(b)
    lum = 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)
    white = 1.0
    ratio = (max(lum, white) + 0.05) / (min(lum, white) + 0.05)
    hh, ll, ss = colorsys.rgb_to_hls(r / 255.0, g / 255.0, b / 255.0)
    rr, gg, bb = colorsys.hls_to_rgb(float(h), float(l), float(s))
    byte = lambda v: int(v * 255 + 0.5)
    print("%.17g %.17g %.17g %.17g %.17g %d %d %d" % (lum, ratio, hh, ss, ll, byte(rr), byte(gg), byte(bb)))
)PY";

struct Input {
  SkColor color;
  HSL hsl;
};

struct Reference {
  double luminance, ratio_to_white, h, s, l;
  unsigned r, g, b;
};

std::vector<Input> GenerateInputs() {
  std::mt19937 random(20261227);
  std::uniform_int_distribution<unsigned> byte(0, 255);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<Input> inputs;
  // Corners and greys first: the branches of the hue and linearisation
  // formulas meet there.
  for (SkColor c : {0xFF000000u, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF0A0A0Au,
                    0xFF0B0B0Bu, 0xFF808080u, 0xFFFF00FFu, 0xFF00FFFFu}) {
    inputs.push_back({c, {0.5, 0.5, 0.5}});
  }
  for (int i = 0; i < 2000; ++i) {
    inputs.push_back({SkColorSetRGB(byte(random), byte(random), byte(random)),
                      {unit(random), unit(random), unit(random)}});
  }
  return inputs;
}

TEST(ColorUtilsTest, AgreesWithWcagFormulasAndPythonColorsys) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath script = dir.GetPath().AppendASCII("reference.py");
  const base::FilePath data = dir.GetPath().AppendASCII("inputs.txt");
  ASSERT_TRUE(base::WriteFile(script, kReferenceScript));
  const std::vector<Input> inputs = GenerateInputs();
  std::ostringstream lines;
  lines.precision(17);
  for (const Input& in : inputs) {
    lines << SkColorGetR(in.color) << ' ' << SkColorGetG(in.color) << ' ' << SkColorGetB(in.color)
          << ' ' << in.hsl.h << ' ' << in.hsl.s << ' ' << in.hsl.l << '\n';
  }
  ASSERT_TRUE(base::WriteFile(data, lines.str()));

  const std::string command = "python3 '" + script.value() + "' '" + data.value() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<Reference> refs;
  Reference ref;
  while (fscanf(pipe, "%lf %lf %lf %lf %lf %u %u %u", &ref.luminance, &ref.ratio_to_white, &ref.h,
                &ref.s, &ref.l, &ref.r, &ref.g, &ref.b) == 8) {
    refs.push_back(ref);
  }
  ASSERT_EQ(pclose(pipe), 0);
  ASSERT_EQ(refs.size(), inputs.size());

  for (size_t i = 0; i < inputs.size(); ++i) {
    const Input& in = inputs[i];
    const Reference& want = refs[i];
    SCOPED_TRACE(testing::Message() << "input " << i << " colour " << std::hex << in.color);
    EXPECT_NEAR(GetRelativeLuminance(in.color), want.luminance, 1e-12);
    EXPECT_NEAR(GetContrastRatio(in.color, SK_ColorWHITE), want.ratio_to_white, 1e-9);
    EXPECT_NEAR(GetContrastRatio(SK_ColorWHITE, in.color), want.ratio_to_white, 1e-9);
    const HSL hsl = SkColorToHSL(in.color);
    EXPECT_NEAR(hsl.h, want.h, 1e-12);
    EXPECT_NEAR(hsl.s, want.s, 1e-12);
    EXPECT_NEAR(hsl.l, want.l, 1e-12);
    const SkColor back = HSLToSkColor(in.hsl, 0x80);
    EXPECT_EQ(SkColorGetA(back), 0x80u);
    EXPECT_EQ(SkColorGetR(back), want.r);
    EXPECT_EQ(SkColorGetG(back), want.g);
    EXPECT_EQ(SkColorGetB(back), want.b);
    // A colour survives the trip through HSL and back.
    EXPECT_EQ(HSLToSkColor(hsl, 0xFF), in.color);
  }
}

TEST(ColorUtilsTest, FixedPointsOfContrastAndDarkness) {
  EXPECT_DOUBLE_EQ(GetContrastRatio(SK_ColorBLACK, SK_ColorWHITE), 21.0);
  EXPECT_DOUBLE_EQ(GetContrastRatio(0xFF123456, 0xFF123456), 1.0);
  // The familiar threshold case: #777777 on white just misses 4.5:1.
  EXPECT_NEAR(GetContrastRatio(0xFF777777, SK_ColorWHITE), 4.478, 1e-3);
  // Alpha does not change a colour's luminance.
  EXPECT_DOUBLE_EQ(GetRelativeLuminance(0x00FFFFFF), 1.0);

  // The darkness threshold is where white and the darkest text colour
  // contrast equally.
  EXPECT_NEAR(GetContrastRatio(kDarkLuminanceThreshold, 1.0),
              GetContrastRatio(kDarkLuminanceThreshold, GetRelativeLuminance(kDarkestTextColor)),
              1e-6);
  EXPECT_TRUE(IsDark(0xFF21272A));
  EXPECT_FALSE(IsDark(0xFFF3F5F7));

  // Blending toward maximum contrast, with the colour's own alpha kept.
  const struct {
    SkColor color;
    SkAlpha alpha;
    SkColor want;
  } kBlends[] = {
      {0xFFFFFFFF, 0x00, 0xFFFFFFFF}, {0xFFFFFFFF, 0x1A, 0xFFE8E8E9},
      {0xFFFFFFFF, 0x29, 0xFFDBDBDC}, {0xFF0D0F14, 0x1A, 0xFF26272C},
      {0xFF0D0F14, 0x29, 0xFF34363A}, {0xFF13052A, 0x1A, 0xFF2B1E40},
      {0xFF13052A, 0x29, 0xFF392D4C}, {0x4013052A, 0xFF, 0x40FFFFFF},
  };
  for (const auto& c : kBlends) {
    EXPECT_EQ(BlendTowardMaxContrast(c.color, c.alpha), c.want) << std::hex << c.color;
  }

  // The pick takes the higher contrast, and the first on a tie.
  EXPECT_EQ(PickContrastingColor(0xFF004607, 0xFF58E155, 0xFFF3F5F7), 0xFF004607u);
  EXPECT_EQ(PickContrastingColor(0xFF004607, 0xFF58E155, 0xFF21272A), 0xFF58E155u);
  EXPECT_EQ(PickContrastingColor(0xFF101010, 0xFF101010, SK_ColorWHITE), 0xFF101010u);
  EXPECT_EQ(PickContrastingColor(0x00101010, 0xFF101010, SK_ColorWHITE), 0x00101010u);
}

}  // namespace
}  // namespace color_utils
