// FieldsJson: the compact JSON of an object's stored fields, and reading it back.
#include "engine/math/Vector.h"
#include "engine/storage/FieldsJson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "testing/ParamName.h"

namespace {

using namespace Engine;

// Checks that an object's registered fields become compact JSON and can be read back, with Profile
// as the sample. RegisterFields pairs a JSON name with a member pointer for six kinds of value.
// The tests pin the exact text, a round trip, a partial read into an object that already holds
// values, and the messages for input that is refused.
struct Profile {
    static void RegisterFields(FieldList<Profile>& f) {
        f.Add("m_Volume", &Profile::m_Volume)
            .Add("m_Sensitivity", &Profile::m_Sensitivity)
            .Add("m_Inverted", &Profile::m_Inverted)
            .Add("m_Name", &Profile::m_Name)
            .Add("m_Offset", &Profile::m_Offset)
            .Add("m_Slots", &Profile::m_Slots);
    }
    int m_Volume = 5;
    float m_Sensitivity = 0.1f;  // written in its shortest form, not as the double 0.10000000149…
    bool m_Inverted = false;
    std::string m_Name = "p1";
    Vector3 m_Offset{1, 2, 3};
    std::vector<int> m_Slots{4, 2};
};

TEST(FieldsJsonTest, WritesCompactJsonOfTheFields) {
    Profile p;
    // Members come out sorted by name, not in the order they were registered: m_Volume is added
    // first but written last. Whole floats keep their decimal point, as in 1.0, and integers have
    // none.
    EXPECT_EQ(ToFieldsJson(p),
              R"({"m_Inverted":false,"m_Name":"p1","m_Offset":[1.0,2.0,3.0],"m_Sensitivity":0.1,"m_Slots":[4,2],"m_Volume":5})");
}

TEST(FieldsJsonTest, ReadingGivesBackWhatWasWritten) {
    Profile written;
    written.m_Volume = -7;
    written.m_Name = "zoë \"q\"";
    written.m_Offset = Vector3(0.1f, -2.5f, 1e-3f);
    // An empty list has to replace the default {4, 2} in the object being read, not leave it or
    // append to it.
    written.m_Slots = {};
    Profile read;
    std::string error;
    ASSERT_TRUE(FromFieldsJson(read, ToFieldsJson(written), error)) << error;
    // Profile has no equality operator, so the two objects are compared through their JSON.
    EXPECT_EQ(ToFieldsJson(read), ToFieldsJson(written));
}

TEST(FieldsJsonTest, ReadingOverwritesOnlyPresentMembersAndIgnoresUnknownOnes) {
    Profile p;
    p.m_Name = "kept";
    std::string error;
    ASSERT_TRUE(FromFieldsJson(p, R"({"m_Volume":9,"m_Future":{"x":[1]},"m_Inverted":true})", error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(p.m_Volume, 9);
    EXPECT_TRUE(p.m_Inverted);
    EXPECT_EQ(p.m_Name, "kept");
    EXPECT_EQ(p.m_Sensitivity, 0.1f);
    EXPECT_EQ(p.m_Slots, (std::vector<int>{4, 2}));
}

struct MalformedCase {
    const char* name;
    std::string text;
    std::string expected;  // a fragment of the message
};
// GoogleTest finds this overload by argument type and prints the short name for a case instead of
// its raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class FieldsJsonMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(FieldsJsonMalformedTest, ReturnsFalseWithAMessage) {
    Profile p;
    std::string error;
    EXPECT_FALSE(FromFieldsJson(p, GetParam().text, error));
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// The out-of-range number is valid JSON and fits a double, but a float ends near 3.4e38. The deep
// case has balanced brackets, 65 of them, one level past the limit of 64.
INSTANTIATE_TEST_SUITE_P(
    Storage, FieldsJsonMalformedTest,
    ::testing::Values(MalformedCase{"NotJson", R"({"m_Volume":)", "not valid JSON"},
                      MalformedCase{"Empty", "", "not valid JSON"},
                      MalformedCase{"NotAnObject", "[1,2]", "expected a JSON object of fields"},
                      MalformedCase{"WrongKind", R"({"m_Volume":"loud"})", "at m_Volume: expected a whole number"},
                      MalformedCase{"OutOfRange", R"({"m_Sensitivity":1e300})", "at m_Sensitivity: expected a number within the range of a float"},
                      MalformedCase{"TooDeep", std::string(65, '[') + std::string(65, ']'), "nested deeper than 64 levels"}),
    ::Testing::ByName());

}  // namespace
