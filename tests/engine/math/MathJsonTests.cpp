/*
 * Checks how the math types are read from JSON and written back: which texts are accepted, what a
 * refusal says and what the canonical form looks like. A table row is parsed, then Read picks the
 * C++ type from the row's Kind and hands over to ReadAs, which calls FromJson and, on success,
 * ToJson. One accepted row therefore covers both directions. The separate tests at the end cover
 * what the table does not: outputs left alone on refusal, round trips, shortest decimals and the
 * limits of float.
 */
#include "engine/math/MathJson.h"

#include "TestUtil.h"
#include "testing/ParamName.h"

#include <gtest/gtest.h>

#include <limits>

namespace Engine {
namespace {

using nlohmann::json;

// A run-time tag for the C++ type, because the rows of a parameterised test share one parameter
// type while FromJson is chosen by the type of its output. A new type needs an enumerator here and
// a case in Read.
enum class Kind { Vector2, Vector2Int, Vector3, Vector4, Quaternion, Color, Curve };

// Reads text as the kind; on success returns the canonical ToJson of the result.
template <class T>
bool ReadAs(const json& j, std::string& canonical, std::string& error) {
    // T has to be default constructible and have both a FromJson and a ToJson overload.
    T value;
    // On refusal canonical stays untouched and error holds the text from FromJson.
    if (!FromJson(j, value, error)) return false;
    // dump() without arguments writes no whitespace, which is why the expected strings in the
    // table have none.
    canonical = ToJson(value).dump();
    return true;
}

// Turns the run-time kind into a template argument; the work itself is done in ReadAs.
bool Read(Kind kind, const json& j, std::string& canonical, std::string& error) {
    switch (kind) {
        case Kind::Vector2: return ReadAs<Vector2>(j, canonical, error);
        case Kind::Vector2Int: return ReadAs<Vector2Int>(j, canonical, error);
        case Kind::Vector3: return ReadAs<Vector3>(j, canonical, error);
        case Kind::Vector4: return ReadAs<Vector4>(j, canonical, error);
        case Kind::Quaternion: return ReadAs<Quaternion>(j, canonical, error);
        case Kind::Color: return ReadAs<Color>(j, canonical, error);
        case Kind::Curve: return ReadAs<AnimationCurve>(j, canonical, error);
    }
    // Reached only with a value outside the enumerators. As the switch has no default label, a
    // compiler can warn when an enumerator lacks its case.
    return false;
}

struct JsonCase {
    const char* name;
    Kind kind;
    // This has to be well-formed JSON in refused rows too: json::parse throws on a syntax error,
    // before FromJson is reached.
    const char* text;
    bool accepted;
    // Accepted: the canonical form written back. Refused: a fragment of the error.
    const char* expected;
};

class MathJsonTest : public ::testing::TestWithParam<JsonCase> {};

TEST_P(MathJsonTest, AcceptsOrRefuses) {
    const auto& c = GetParam();
    const json j = json::parse(c.text);
    std::string canonical, error;
    const bool ok = Read(c.kind, j, canonical, error);
    // ASSERT ends the test on a mismatch, since expected means a canonical form in one branch and
    // an error fragment in the other, and comparing it with the wrong one would only confuse the
    // output.
    ASSERT_EQ(ok, c.accepted) << c.text << " -> " << (ok ? canonical : error);
    if (ok) {
        EXPECT_EQ(canonical, c.expected);
        // A successful read leaves no error text behind.
        EXPECT_TRUE(error.empty());
    } else {
        // Only a fragment has to occur, so the wording around it can change without touching the
        // table.
        EXPECT_NE(error.find(c.expected), std::string::npos) << "error: " << error;
    }
}

constexpr bool kOk = true, kRefused = false;
// Short names keep a row on one line. C is the colour, so the curve rows use K.
constexpr auto V2 = Kind::Vector2, V2I = Kind::Vector2Int, V3 = Kind::Vector3, V4 = Kind::Vector4, Q = Kind::Quaternion, C = Kind::Color,
               K = Kind::Curve;

// The limits in the rows are chosen just past the edge: 2147483648 and -2147483649 lie one outside
// int. 18446744073709551615 is 2^64 - 1, which the parser holds as unsigned; cast to a signed
// 64-bit integer before the range check it would become -1 and pass. 1e39 is a fine double but
// above the largest float, about 3.4e38. Element and key numbers in errors count from 0, so
// "element 2" is the third. A curve key given as [time, value] gets tangents of 0, and keys are
// written back in time order.
INSTANTIATE_TEST_SUITE_P(
    Table, MathJsonTest,
    ::testing::Values(
        // Vectors: arrays of exactly N numbers.
        JsonCase{"Vector2", V2, "[1, 2]", kOk, "[1.0,2.0]"},
        JsonCase{"Vector2TooLong", V2, "[1, 2, 3]", kRefused, "expected an array of 2 numbers"},
        // Int pairs: exactly two whole numbers within int range.
        JsonCase{"Vector2Int", V2I, "[-1, 2147483647]", kOk, "[-1,2147483647]"},
        JsonCase{"Vector2IntFraction", V2I, "[1, 2.5]", kRefused, "expected an array of 2 whole numbers"},
        JsonCase{"Vector2IntTooLarge", V2I, "[2147483648, 0]", kRefused, "within int range"},
        JsonCase{"Vector2IntTooSmall", V2I, "[0, -2147483649]", kRefused, "within int range"},
        JsonCase{"Vector2IntHuge", V2I, "[18446744073709551615, 0]", kRefused, "within int range"},
        JsonCase{"Vector2IntShort", V2I, "[1]", kRefused, "expected an array of 2 whole numbers"},
        JsonCase{"Vector3", V3, "[1, 2.5, -3]", kOk, "[1.0,2.5,-3.0]"},
        JsonCase{"Vector3Decimal", V3, "[0.1, 0.2, 0.3]", kOk, "[0.1,0.2,0.3]"},
        JsonCase{"Vector3TooShort", V3, "[1, 2]", kRefused, "expected an array of 3 numbers"},
        JsonCase{"Vector3String", V3, "[1, \"2\", 3]", kRefused, "expected an array of 3 numbers"},
        JsonCase{"Vector3Bool", V3, "[true, 2, 3]", kRefused, "expected an array of 3 numbers"},
        JsonCase{"Vector3Object", V3, "{\"x\": 1, \"y\": 2, \"z\": 3}", kRefused, "expected an array of 3 numbers"},
        JsonCase{"Vector3Null", V3, "null", kRefused, "expected an array of 3 numbers"},
        JsonCase{"Vector3TooLarge", V3, "[1, 2, 1e39]", kRefused, "element 2 is out of float range"},
        JsonCase{"Vector3Nested", V3, "[[1], 2, 3]", kRefused, "expected an array of 3 numbers"},
        JsonCase{"Vector4", V4, "[1, 2, 3, 4]", kOk, "[1.0,2.0,3.0,4.0]"},
        JsonCase{"Vector4TooShort", V4, "[1, 2, 3]", kRefused, "expected an array of 4 numbers"},
        // Quaternions: [x, y, z, w] normalised, or {"euler": [x, y, z]}.
        JsonCase{"Quaternion", Q, "[0, 0, 0, 1]", kOk, "[0.0,0.0,0.0,1.0]"},
        JsonCase{"QuaternionNormalised", Q, "[0, 3, 0, 4]", kOk, "[0.0,0.6,0.0,0.8]"},  // / 5
        JsonCase{"QuaternionZero", Q, "[0, 0, 0, 0]", kRefused, "non-zero length"},
        JsonCase{"QuaternionThree", Q, "[0, 0, 1]", kRefused, "expected a quaternion"},
        // Euler (0, 90, 0): (0, sin 45, 0, cos 45).
        JsonCase{"QuaternionEuler", Q, "{\"euler\": [0, 90, 0]}", kOk, "[0.0,0.70710677,0.0,0.70710677]"},
        JsonCase{"QuaternionEulerShort", Q, "{\"euler\": [0, 90]}", kRefused, "expected a quaternion"},
        JsonCase{"QuaternionEulerMisspelt", Q, "{\"eulr\": [0, 90, 0]}", kRefused, "{\"euler\": [x, y, z]}"},
        JsonCase{"QuaternionExtraKey", Q, "{\"euler\": [0, 90, 0], \"w\": 1}", kRefused, "expected a quaternion"},
        JsonCase{"QuaternionString", Q, "\"identity\"", kRefused, "expected a quaternion"},
        // Colours: [r, g, b(, a)] in 0..1 or "#RRGGBB(AA)".
        JsonCase{"ColorRgb", C, "[1, 0.5, 0]", kOk, "[1.0,0.5,0.0,1.0]"},
        JsonCase{"ColorRgba", C, "[1, 0.5, 0, 0.25]", kOk, "[1.0,0.5,0.0,0.25]"},
        JsonCase{"ColorHex", C, "\"#FF8000\"", kOk, "[1.0,0.5019608,0.0,1.0]"},  // 128 / 255
        JsonCase{"ColorHexAlpha", C, "\"#ff000000\"", kOk, "[1.0,0.0,0.0,0.0]"},
        JsonCase{"ColorHexShort", C, "\"#FF80\"", kRefused, "expected a colour: [r, g, b(, a)] or \"#RRGGBB(AA)\""},
        JsonCase{"ColorHexNoHash", C, "\"FF8000\"", kRefused, "expected a colour"},
        JsonCase{"ColorHexBadDigit", C, "\"#GG8000\"", kRefused, "expected a colour"},
        JsonCase{"ColorBytes", C, "[255, 128, 0]", kRefused, "components 0..1"},
        JsonCase{"ColorNegative", C, "[-0.1, 0, 0]", kRefused, "expected a colour"},
        JsonCase{"ColorTwo", C, "[1, 0]", kRefused, "expected a colour"},
        JsonCase{"ColorFive", C, "[1, 0, 0, 1, 1]", kRefused, "expected a colour"},
        JsonCase{"ColorObject", C, "{\"r\": 1}", kRefused, "expected a colour"},
        // Curves: {"keys": [...]} or the key array itself.
        JsonCase{"CurveObject", K, "{\"keys\": [[0, 0], [1, 2, 0.5, 0.5]]}", kOk,
                 "{\"keys\":[[0.0,0.0,0.0,0.0],[1.0,2.0,0.5,0.5]]}"},
        JsonCase{"CurveArraySorted", K, "[[1, 1], [0, 0]]", kOk, "{\"keys\":[[0.0,0.0,0.0,0.0],[1.0,1.0,0.0,0.0]]}"},
        JsonCase{"CurveEmpty", K, "[]", kOk, "{\"keys\":[]}"},
        JsonCase{"CurveStep", K, "[[0, 0, 0, \"inf\"], [1, 1]]", kOk,
                 "{\"keys\":[[0.0,0.0,0.0,\"inf\"],[1.0,1.0,0.0,0.0]]}"},
        JsonCase{"CurveKeyTooShort", K, "[[0]]", kRefused, "key 0: expected [time, value]"},
        JsonCase{"CurveKeyThree", K, "[[0, 0], [0, 1, 2]]", kRefused, "key 1"},
        JsonCase{"CurveKeyString", K, "[[0, \"a\"]]", kRefused, "expected an animation curve"},
        JsonCase{"CurveBadTangent", K, "[[0, 0, \"up\", 0]]", kRefused, "key 0"},
        JsonCase{"CurveMisspelt", K, "{\"key\": []}", kRefused, "expected an animation curve"},
        JsonCase{"CurveNumber", K, "5", kRefused, "expected an animation curve"}),
    ::Testing::ByName());

TEST(MathJsonTest, RefusalLeavesTheValueAlone) {
    Vector3 v(1, 2, 3);
    std::string error;
    // The bad element comes last: a reader that stored numbers as it went would leave (4, 5, 3)
    // behind.
    EXPECT_FALSE(FromJson(json::parse("[4, 5, \"x\"]"), v, error));
    EXPECT_EQ(v, Vector3(1, 2, 3));
    Color c = Color::Red();
    // Again a valid component comes first; 2 is outside 0..1 and refuses the whole colour.
    EXPECT_FALSE(FromJson(json::parse("[0.5, 2, 0]"), c, error));
    EXPECT_EQ(c, Color::Red());
}

TEST(MathJsonTest, RoundTripsAreExact) {
    std::string error;
    const Vector3 v(0.1f, -123.456f, 1e-7f);
    Vector3 v2;
    // Going through dump and parse makes the written decimals carry the value, so they need enough
    // digits to give back the identical float.
    ASSERT_TRUE(FromJson(json::parse(ToJson(v).dump()), v2, error)) << error;
    EXPECT_EQ(v2, v);

    const Vector2 a(3.3f, -0.7f);
    Vector2 a2;
    // The JSON value is passed on directly here, with no text in between.
    ASSERT_TRUE(FromJson(ToJson(a), a2, error));
    EXPECT_EQ(a2, a);

    const Vector4 b(1, 2, 3, 0.3f);
    Vector4 b2;
    ASSERT_TRUE(FromJson(ToJson(b), b2, error));
    EXPECT_EQ(b2, b);

    const Quaternion q = Quaternion::Euler(10, 20, 30);
    Quaternion q2;
    ASSERT_TRUE(FromJson(json::parse(ToJson(q).dump()), q2, error));
    // Compared as a rotation with a tolerance, because reading normalises the four numbers again
    // and can change their last bits.
    EXPECT_ROT_NEAR(q2, q, 1e-4f);

    const Color c(0.1f, 0.2f, 0.3f, 0.4f);
    Color c2;
    ASSERT_TRUE(FromJson(json::parse(ToJson(c).dump()), c2, error));
    EXPECT_EQ(c2, c);

    // JSON has no number for infinity, so step tangents are written as strings. Both signs are
    // used here, and the exact comparison below requires each to come back with its own sign.
    const AnimationCurve curve({Keyframe(0, 1, 0, std::numeric_limits<float>::infinity()), Keyframe(0.5f, 2, -1, 3),
                                Keyframe(2, 0.3f, -std::numeric_limits<float>::infinity(), 0)});
    AnimationCurve curve2;
    ASSERT_TRUE(FromJson(json::parse(ToJson(curve).dump()), curve2, error)) << error;
    EXPECT_EQ(curve2, curve);
}

TEST(MathJsonTest, WritesShortestDecimals) {
    // Widened to double, 0.1f would print as 0.10000000149011612; the shortest decimal that still
    // reads back as the same float is 0.1. Whole numbers keep their ".0".
    EXPECT_EQ(ToJson(Vector3(0.1f, 0.2f, 100)).dump(), "[0.1,0.2,100.0]");
    EXPECT_EQ(ToJson(Color::Gray()).dump(), "[0.5,0.5,0.5,1.0]");
    EXPECT_EQ(ToJson(Quaternion::Identity()).dump(), "[0.0,0.0,0.0,1.0]");
}

TEST(MathJsonTest, FloatLimits) {
    float f = 0;
    // The largest float is about 3.4028e38, so 3.4e38 fits and 3.5e38 does not.
    EXPECT_TRUE(FloatFromJson(json(3.4e38), f));
    EXPECT_FALSE(FloatFromJson(json(3.5e38), f));
    EXPECT_FALSE(FloatFromJson(json(-1e300), f));
    // Numbers stored as JSON integers are accepted as well as floating-point ones.
    EXPECT_TRUE(FloatFromJson(json(int64_t{-7}), f));
    EXPECT_EQ(f, -7.0f);
    // Only the range decides, not precision: 2^64 - 1 has no exact float and rounds to 2^64, yet
    // it is accepted.
    EXPECT_TRUE(FloatFromJson(json(uint64_t{18446744073709551615ull}), f));
    // Booleans and strings are refused rather than converted, even when the string holds a number.
    EXPECT_FALSE(FloatFromJson(json(true), f));
    EXPECT_FALSE(FloatFromJson(json("1"), f));
}

}  // namespace
}  // namespace Engine
