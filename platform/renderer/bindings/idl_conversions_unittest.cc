/*
 * Tests the conversions at two levels. The pure ones are called directly with doubles and compared
 * with expected results held in tables or single checks, with no engine running. The engine ones
 * are reached the way a page reaches them: a fixture defines natives on a real context's global,
 * runs small scripts against them and compares the text each script evaluates to. That second path
 * shows what direct calls cannot, namely that a refused or throwing conversion arrives in script
 * as a catchable exception.
 */
#include "renderer/bindings/idl_conversions.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_context.h"

namespace script::idl {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Expected values worked out by hand from Web IDL's ConvertToInt steps
// (and checked against what a browser's console gives for the same call,
// e.g. new Uint32Array([-1])[0] for unsigned long's wrap).
TEST(IdlConversionsTest, UnsignedLongWrapsModuloTwoToThe32) {
  // Truncation comes before the modulo, so -1.9 becomes -1 and then 2^32 - 1. For -1e12, fmod
  // leaves -3567587328, and adding 2^32 gives 727379968. The last input is not representable as a
  // double: the literal rounds to 2^53, a multiple of 2^32, hence 0.
  struct Case {
    double in;
    uint32_t out;
  } cases[] = {
      {0, 0},          {-0.0, 0},         {1.9, 1},          {-1, 4294967295u},
      {-1.9, 4294967295u}, {4294967296.0, 0}, {4294967297.5, 1}, {1e10, 1410065408u},
      {-1e12, 727379968u}, {3e9, 3000000000u}, {kNaN, 0},     {kInf, 0},
      {-kInf, 0},      {1e300, 0},        {9007199254740993.0, 0},
  };
  for (const Case& c : cases) {
    // The cases share one assertion line, so the trace is what tells a failure which input caused
    // it.
    SCOPED_TRACE(c.in);
    // The result is an optional compared with a plain value: an empty one never matches, so this
    // also checks that wrapping does not refuse NaN or the infinities.
    EXPECT_EQ(ConvertToInteger<uint32_t>(c.in, IntegerConversion::kWrap), c.out);
  }
}

// The modulo is taken as for the unsigned type, then the bits are reread as signed: 3e9 is past
// 2^31 - 1 and becomes 3e9 - 2^32 = -1294967296, while 1e10 leaves 1410065408, which fits and
// stays positive.
TEST(IdlConversionsTest, LongWrapsIntoTheSignedRange) {
  struct Case {
    double in;
    int32_t out;
  } cases[] = {
      {2147483647.0, 2147483647},  {2147483648.0, -2147483647 - 1}, {3e9, -1294967296},
      {-2147483649.0, 2147483647}, {-1e12, 727379968},             {-3.7, -3},
      {1e10, 1410065408},          {kNaN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ConvertToInteger<int32_t>(c.in, IntegerConversion::kWrap), c.out);
  }
}

TEST(IdlConversionsTest, SixtyFourBitWrapIsExactForLargeAndNegativeValues) {
  EXPECT_EQ(ConvertToInteger<uint64_t>(-1, IntegerConversion::kWrap), UINT64_MAX);
  EXPECT_EQ(ConvertToInteger<uint64_t>(18446744073709551616.0, IntegerConversion::kWrap), 0u);
  // 2^63 is the first magnitude to take the branch that subtracts 2^63 before the cast and adds it
  // back as an integer bit.
  EXPECT_EQ(ConvertToInteger<uint64_t>(9223372036854775808.0, IntegerConversion::kWrap),
            uint64_t{1} << 63);
  EXPECT_EQ(ConvertToInteger<int64_t>(9223372036854775808.0, IntegerConversion::kWrap),
            INT64_MIN);
  EXPECT_EQ(ConvertToInteger<int64_t>(-5, IntegerConversion::kWrap), -5);
  // A double this large is a multiple of 2^64, so the remainder is exactly 0.
  EXPECT_EQ(ConvertToInteger<int64_t>(1e300, IntegerConversion::kWrap), 0);
}

// The range is tested after truncation, which is why 255.9 is still an octet and -0.9 is accepted
// by the unsigned types.
TEST(IdlConversionsTest, EnforceRangeRefusesNonFiniteAndOutOfRangeAndTruncatesTheRest) {
  struct Case {
    double in;
    std::optional<int32_t> as_long;
    std::optional<uint32_t> as_unsigned_long;
    std::optional<uint8_t> as_octet;
  } cases[] = {
      {0, 0, 0u, 0},
      {-0.9, 0, 0u, 0},  // truncated to -0, which is 0
      {255.9, 255, 255u, 255},
      {256, 256, 256u, std::nullopt},
      {-1, -1, std::nullopt, std::nullopt},
      {3e9, std::nullopt, 3000000000u, std::nullopt},
      {-1e12, std::nullopt, std::nullopt, std::nullopt},
      {2147483647.5, 2147483647, 2147483647u, std::nullopt},
      {kNaN, std::nullopt, std::nullopt, std::nullopt},
      {kInf, std::nullopt, std::nullopt, std::nullopt},
      {-kInf, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ConvertToInteger<int32_t>(c.in, IntegerConversion::kEnforceRange), c.as_long);
    EXPECT_EQ(ConvertToInteger<uint32_t>(c.in, IntegerConversion::kEnforceRange),
              c.as_unsigned_long);
    EXPECT_EQ(ConvertToInteger<uint8_t>(c.in, IntegerConversion::kEnforceRange), c.as_octet);
  }
  // 2^53 fits an int64_t but is one past the safe integer bound, so it is refused; the bound
  // itself, below, is accepted.
  EXPECT_EQ(ConvertToInteger<int64_t>(9007199254740992.0, IntegerConversion::kEnforceRange),
            std::nullopt);
  EXPECT_EQ(ConvertToInteger<int64_t>(-9007199254740991.0, IntegerConversion::kEnforceRange),
            -9007199254740991);
}

// Clamping precedes rounding: 255.5 is cut to 255 as an octet but rounds to the even 256 as a
// long. NaN must be answered before the clamp, because fmax would drop it and return the lower
// bound; the long column would then show -2^31 instead of 0.
TEST(IdlConversionsTest, ClampSaturatesAndRoundsHalfToEven) {
  struct Case {
    double in;
    uint8_t as_octet;
    int32_t as_long;
  } cases[] = {
      {0.5, 0, 0},       {1.5, 2, 2},    {2.5, 2, 2},     {-0.5, 0, 0},
      {-1.5, 0, -2},     {254.5, 254, 254}, {255.5, 255, 256}, {1e12, 255, 2147483647},
      {-1e12, 0, -2147483647 - 1}, {kInf, 255, 2147483647}, {-kInf, 0, -2147483647 - 1},
      {kNaN, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ConvertToInteger<uint8_t>(c.in, IntegerConversion::kClamp), c.as_octet);
    EXPECT_EQ(ConvertToInteger<int32_t>(c.in, IntegerConversion::kClamp), c.as_long);
  }
}

TEST(IdlConversionsTest, FloatsNarrowAsWebIdlSays) {
  EXPECT_EQ(ConvertToRestrictedFloat(0.1), 0.1f);
  EXPECT_EQ(ConvertToRestrictedFloat(kNaN), std::nullopt);
  EXPECT_EQ(ConvertToRestrictedFloat(1e39), std::nullopt);  // rounds to infinity
  EXPECT_EQ(ConvertToUnrestrictedFloat(1e39), std::numeric_limits<float>::infinity());
  EXPECT_EQ(ConvertToUnrestrictedFloat(-1e300), -std::numeric_limits<float>::infinity());
  // Just past the largest float, but nearer to it than to 2^128.
  EXPECT_EQ(ConvertToUnrestrictedFloat(static_cast<double>(std::numeric_limits<float>::max()) +
                                       0x1p100),
            std::numeric_limits<float>::max());
  // NaN compares unequal to itself, so EXPECT_EQ could not check this.
  EXPECT_TRUE(std::isnan(ConvertToUnrestrictedFloat(kNaN)));
}

TEST(IdlConversionsTest, BoundedProductRefusesOverflowAndSizesPastTheLimit) {
  EXPECT_EQ(BoundedProduct({300, 150, 4}, 1u << 30), 180000u);
  // 12000000000 fits 64 bits easily; here the limit alone refuses.
  EXPECT_EQ(BoundedProduct({3000000000u, 1, 4}, 1u << 30), std::nullopt);
  EXPECT_EQ(BoundedProduct({UINT64_MAX, 2}, UINT64_MAX), std::nullopt);
  // This product is exactly 2^64, which would wrap to 0 and pass for an empty size if overflow
  // went unnoticed.
  EXPECT_EQ(BoundedProduct({uint64_t{1} << 32, uint64_t{1} << 32}, UINT64_MAX), std::nullopt);
  // A zero factor makes an empty size whatever the others are.
  EXPECT_EQ(BoundedProduct({UINT64_MAX, UINT64_MAX, 0}, 10), 0u);
}

// Gives each test a fresh isolate and context whose global carries two natives, one that converts
// its argument and one that throws.
class IdlEngineConversionsTest : public testing::Test {
 protected:
  void SetUp() override {
    ScriptBudget budget;
    budget.run_time_limit = std::chrono::milliseconds(1000);
    isolate_ = ScriptIsolate::Create(budget);
    ASSERT_TRUE(isolate_);
    isolate_->set_console_sink(base::BindRepeating([](const ConsoleMessage&) {}));
    context_ = ScriptContext::Create(isolate_.get(), 0, "https://site.test");
    ASSERT_TRUE(context_);
    ContextScope scope(context_.get());
    JS::RootedObject global(isolate_->cx(), context_->global());
    // probe(v): "ok <n>" when v converts to [EnforceRange] unsigned long,
    // else the exception propagates.
    ASSERT_TRUE(context_->DefineFunction(
        global, "probe", 1, base::BindRepeating([](ScriptArguments& args) {
          std::optional<uint32_t> value = ToInteger<uint32_t>(
              args.cx(), args.args().get(0), IntegerConversion::kEnforceRange, "probe");
          // An empty result means an exception is already pending; returning false hands it to the
          // calling script.
          if (!value) {
            return false;
          }
          args.Return(std::string("ok ") + std::to_string(*value));
          return true;
        })));
    ASSERT_TRUE(context_->DefineFunction(
        global, "throwIndexSize", 0, base::BindRepeating([](ScriptArguments& args) {
          return ThrowDomException(args.cx(), DomExceptionName::kIndexSizeError, "too big");
        })));
  }

  // An uncaught exception comes back as text starting with "error: ", so it fails the comparison
  // with its message visible.
  std::string Run(const char* script) {
    ScriptResult result = context_->Execute(script, "case.js");
    if (!result.ok()) {
      return "error: " + result.error->message;
    }
    return result.value.is_string() ? result.value.GetString() : result.value.DebugString();
  }

  // Declared before the context so that it is destroyed after it: members go in reverse order, and
  // the context was created from this isolate.
  std::unique_ptr<ScriptIsolate> isolate_;
  std::unique_ptr<ScriptContext> context_;
};

// A try statement's completion value is that of the block that ran, so the catch expression
// becomes the script's result. 3e10 and NaN are refused by the range check, whereas the Symbol
// already fails in ToNumber. The page's own error must come through unchanged, with its message
// intact.
TEST_F(IdlEngineConversionsTest, ArgumentsConvertThroughTheirValueOfAndRefusalsThrow) {
  struct Case {
    const char* script;
    const char* result;
  } cases[] = {
      {"probe(7)", "ok 7"},
      {"probe('12')", "ok 12"},
      {"probe({valueOf() { return 3; }})", "ok 3"},
      {"try { probe(3e10) } catch (e) { e instanceof TypeError ? 'TypeError' : 'other' }",
       "TypeError"},
      {"try { probe(NaN) } catch (e) { e instanceof TypeError ? 'TypeError' : 'other' }",
       "TypeError"},
      {"try { probe({valueOf() { throw new Error('mine'); }}) } catch (e) { e.message }",
       "mine"},
      {"try { probe(Symbol()) } catch (e) { e instanceof TypeError ? 'TypeError' : 'other' }",
       "TypeError"},
      {"try { throwIndexSize() } catch (e) { e.name + ' ' + e.code + ' ' + e.message + ' ' + "
       "(e instanceof Error) }",
       "IndexSizeError 1 too big true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run(c.script), c.result);
  }
  // And the next script still runs.
  EXPECT_EQ(Run("'still ' + 'here'"), "still here");
}

}  // namespace
}  // namespace script::idl
