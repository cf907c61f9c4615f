// The plain resource labels: each kind's text for a value (set up from stored fields, as scenes
// do), following the resource while enabled, and a format that does not fit.
#include "testing/TempFolder.h"
#include "framework/ui/FloatResourceText.h"
#include "framework/ui/IntResourceRichText.h"
#include "framework/ui/IntResourceText.h"
#include "framework/ui/ResourceTextTypes.h"

#include "engine/core/Serialization.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/UIText.h"
#include "framework/resources/FloatResource.h"
#include "framework/resources/IntResource.h"
#include "testing/ParamName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace Engine;
using Tovik::Framework::PrimaryResourceSystem::FloatResource;
using Tovik::Framework::PrimaryResourceSystem::IntResource;
namespace Labels = Tovik::Framework::UI::PrimaryResourceSystem;


// Resets the references {"ref": "resource"} and {"ref": "text"} to the objects given.
struct Resolver : ReadContext {
    Object* resource;
    Object* text;
    Resolver(Object* r, Object* t) : ReadContext("test"), resource(r), text(t) {}
    Object* ResolveReference(const Json& value) override { return value.value("ref", "") == "resource" ? resource : text; }
};

// Stored settings in a temporary folder and a world with an int and a float resource. Labels are
// added by type name to a "Label" object with a UIText, their fields read from JSON, then enabled.
class ResourceTextTest : public ::testing::Test {
protected:
    ResourceTextTest() {
        Labels::RegisterResourceTextTypes();
        StoredSettings::SetCurrent(&settings);
    }
    ~ResourceTextTest() override { StoredSettings::SetCurrent(nullptr); }
    void SetUp() override { ASSERT_TRUE(settings.IsPersistent()); }

    Component& AddLabel(const std::string& typeName, const Json& fields, Object& resource) {
        SceneObject& object = world.CreateSceneObject("Label");
        object.SetActive(false);
        text = &object.AddComponent<UIText>();
        const TypeInfo* type = TypeRegistry::Find("Tovik.Framework.UI.PrimaryResourceSystem." + typeName);
        EXPECT_NE(type, nullptr) << typeName;
        Component* label = object.AddComponent(*type);
        Resolver resolver(&resource, text);
        Json all = fields;
        all["m_Resource"] = {{"ref", "resource"}};
        all["m_Text"] = {{"ref", "text"}};
        for (const auto& [name, value] : all.items()) {
            const FieldInfo* field = type->FindField(name);
            EXPECT_NE(field, nullptr) << name;
            if (field) field->read(label, value, resolver);
        }
        object.SetActive(true);
        return *label;
    }

    Testing::TempFolder folder{"sarvo-ui"};
    StoredSettings settings{folder.Path() + "/settings.db"};
    LogCapture log;
    World world;
    IntResource& coins = world.Assets().Create<IntResource>("Coins");
    FloatResource& volume = world.Assets().Create<FloatResource>("Volume");
    UIText* text = nullptr;
};

struct LabelCase {
    const char* name;
    const char* type;
    const char* fields;  // JSON, besides the two references
    float value;         // the resource's value (the int resource takes it as an int)
    const char* shown;
};

class LabelText : public ResourceTextTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelText, ShowsTheValueThroughTheFormatter) {
    const LabelCase& c = GetParam();
    const bool isFloat = std::string(c.type) == "FloatResourceText";
    if (isFloat) volume.SetValue(c.value);
    else coins.SetValue(static_cast<int>(c.value));
    AddLabel(c.type, Json::parse(c.fields), isFloat ? static_cast<Object&>(volume) : coins);
    EXPECT_EQ(text->GetText(), c.shown);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ResourceText, LabelText,
    ::testing::Values(LabelCase{"IntShortened", "IntResourceText", "{}", 12345, "12.3K"},
                      LabelCase{"IntGrouped", "IntResourceText", "{}", 1500, "1,500"},
                      LabelCase{"RichDefaultFormat", "IntResourceRichText", "{}", 1500, "x1,500"},
                      LabelCase{"RichOwnFormat", "IntResourceRichText", R"({"m_Format": "<b>{0}</b> coins"})", 2000000,
                                "<b>2,000K</b> coins"},
                      LabelCase{"FloatDefaultPrecision", "FloatResourceText", "{}", 3.14159f, "3.14"},
                      LabelCase{"FloatOwnPrecision", "FloatResourceText", R"({"m_FloatingPresision": 0})", 3.7f, "3.0"},
                      LabelCase{"FloatLarge", "FloatResourceText", "{}", 12345.6f, "12.3K"}),
    ::Testing::ByName());

TEST_F(ResourceTextTest, FollowsTheResourceOnlyWhileEnabled) {
    coins.SetValue(12345);
    auto& label = static_cast<Labels::IntResourceText&>(AddLabel("IntResourceText", Json::object(), coins));
    EXPECT_EQ(label.Resource(), &coins);
    EXPECT_EQ(label.Text(), text);
    EXPECT_EQ(text->GetText(), "12.3K");  // shown when enabled
    coins.SetValue(1500);
    EXPECT_EQ(text->GetText(), "1,500");  // and on every change

    label.SetEnabled(false);
    coins.SetValue(7);
    EXPECT_EQ(text->GetText(), "1,500");  // no longer listening
    label.SetEnabled(true);
    EXPECT_EQ(text->GetText(), "7");  // the current value, at once
    coins.SetValue(8);
    EXPECT_EQ(text->GetText(), "8");  // listening again, once: the value is written by one listener
}

TEST_F(ResourceTextTest, AFormatThatDoesNotFitShowsTheBareNumberWithAnError) {
    coins.SetValue(1500);
    AddLabel("IntResourceRichText", Json{{"m_Format", "x{1}"}}, coins);  // no second argument
    EXPECT_EQ(text->GetText(), "1,500");
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Entries()[0].message.find("x{1}"), std::string::npos) << log.Entries()[0].message;
}

}  // namespace
