// The colour and time utilities: hue, saturation and value replaced or moved (hue round the
// circle, the others clamped), the hue shifter cycling a renderer through wired calls, the clock
// text cut down at each second and tenth, and TimeText following a timer on the virtual clock
// without allocating.
#include "ExtensionsFixture.h"

#include "framework/events/ActionCallUtility.h"
#include "framework/extensions/ColorUtility.h"
#include "framework/extensions/RendererColors.h"
#include "framework/extensions/TimeUtility.h"
#include "framework/timers/NormalTimer.h"

#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITypes.h"

#include "testing/AllocationCounter.h"

#include <cmath>

namespace ExtensionsTests {
namespace {

namespace FW = Tovik::Framework;
using Engine::Color;
using FW::HSVComponent;

// Reads a colour as hue, saturation and value by index, in the order of HSVComponent's numbers, so
// a component cast to int picks the part it changed.
struct HsvOf {
    float h = 0, s = 0, v = 0;
    explicit HsvOf(const Color& c) { Color::RGBToHSV(c, h, s, v); }
    float operator[](int i) const { return i == 0 ? h : i == 1 ? s : v; }
};

// Each case checks all three components, the changed one against the expected value and the other
// two against the start. Moving the hue from 1/18 by 0.97 gives about 1.026, which wraps to 0.026,
// while the value 0.8 moved by -2 stops at 0. The base has an alpha of 0.3, so reading 1 shows
// that the result is made opaque.
TEST(ColorUtilityTest, ReplacingAndMovingOneComponentKeepsTheOthersAndGivesAnOpaqueColour) {
    const Color base(0.8f, 0.4f, 0.2f, 0.3f);  // hue 1/18, saturation 0.75, value 0.8
    const HsvOf start(base);
    struct Case {
        HSVComponent component;
        float amount;
        bool replace;
        float expected;
    };
    for (const Case c : {Case{HSVComponent::Hue, 0.5f, true, 0.5f}, Case{HSVComponent::Saturation, 0.1f, true, 0.1f},
                         Case{HSVComponent::Value, 0.3f, true, 0.3f}, Case{HSVComponent::Hue, 0.25f, false, start.h + 0.25f},
                         Case{HSVComponent::Hue, 0.97f, false, start.h + 0.97f - 1.0f},  // round the circle
                         Case{HSVComponent::Hue, -0.1f, false, start.h - 0.1f + 1.0f},
                         Case{HSVComponent::Saturation, 0.5f, false, 1.0f},  // clamped
                         Case{HSVComponent::Value, -2.0f, false, 0.0f}, Case{HSVComponent::Value, 0.1f, false, 0.9f}}) {
        const Color got = c.replace ? FW::ColorUtility::ReplaceHSV(base, c.component, c.amount)
                                    : FW::ColorUtility::AddToHSV(base, c.component, c.amount);
        const HsvOf hsv(got);
        const int changed = static_cast<int>(c.component);
        for (int k = 0; k < 3; ++k) {
            // A black result has no hue or saturation left to compare.
            if (k != changed && hsv.v == 0) continue;
            // The tolerance covers the rounding of a trip from RGB to HSV and back.
            EXPECT_NEAR(hsv[k], k == changed ? c.expected : start[k], 1e-5)
                << "component " << changed << " by " << c.amount << (c.replace ? " replaced" : " moved") << ", read " << k;
        }
        EXPECT_EQ(got.a, 1);
    }
    // A number outside the enum leaves the colour as it was, unlike the valid cases, which also
    // set alpha to 1.
    EXPECT_EQ(FW::ColorUtility::ReplaceHSV(base, static_cast<HSVComponent>(3), 0.5f), base) << "no such component";
}

class UtilitiesTest : public ExtensionsTest {};

// Four quarter turns from red visit 0.25, 0.5 and 0.75 and come back to 0. The shifter reads and
// writes the colour through the forwarder, so the renderer's own colour shows each step.
TEST_F(UtilitiesTest, TheHueShifterMovesItsColourValueRoundTheWheelThroughItsAction) {
    auto& renderer = world.CreateSceneObject("Lamp").AddComponent<Engine::MeshRenderer>();
    renderer.SetColor(Color(1, 0, 0, 1));
    auto& forwarder = Make<EXT::RendererColorForwarder>("Forwarder");
    forwarder.m_Renderer = Engine::Ref<Engine::MeshRenderer>(&renderer);
    auto& shifter = Make<EXT::ColorHSVShifter>("Shifter");
    shifter.m_Amount = 0.25f;
    GES::ActionCalling::ActionCallUtility::Call(&shifter, 0, true);  // no colour value: nothing
    EXPECT_EQ(renderer.GetColor(), Color(1, 0, 0, 1));
    shifter.m_Color = &forwarder;
    for (float expected : {0.25f, 0.5f, 0.75f, 0.0f}) {
        GES::ActionCalling::ActionCallUtility::Call(&shifter, 0, true);
        // After a full turn rounding may leave the hue just below 1, which is the same colour as
        // 0. Adding a millionth and taking the remainder brings such a reading to about 0, so it
        // compares equal within the tolerance.
        EXPECT_NEAR(std::fmod(HsvOf(renderer.GetColor()).h + 1e-6f, 1.0f), expected, 1e-5);
    }
    EXPECT_TRUE(Color::ApproxEqual(renderer.GetColor(), Color(1, 0, 0, 1))) << "a full turn";
    shifter.m_Component = HSVComponent::Value;
    // The same shifter now moves the value, from 1 down to 0.7.
    shifter.m_Amount = -0.3f;
    GES::ActionCalling::ActionCallUtility::Call(&shifter, 0, true);
    EXPECT_NEAR(HsvOf(renderer.GetColor()).v, 0.7f, 1e-5);
}

// Times are cut, never rounded up: 59.999 s is still 0:59 and 2.55 s shows 2.5. Hours appear only
// from 3600 s, and the minutes then take two digits, as in 1:02:05 for 3725 s. Negative and NaN
// times both read as zero.
TEST(TimeUtilityTest, TheClockTextIsCutDownToTheSecondOrTenthPassed) {
    struct Case {
        float seconds;
        bool tenths;
        const char* expected;
    };
    for (const Case c : {Case{0, false, "0:00"}, Case{7.99f, false, "0:07"}, Case{59.999f, false, "0:59"},
                         Case{60, false, "1:00"}, Case{750.5f, false, "12:30"}, Case{3599.9f, false, "59:59"},
                         Case{3600, false, "1:00:00"}, Case{3725, false, "1:02:05"}, Case{0.3f, true, "0:00.3"},
                         Case{2.55f, true, "0:02.5"}, Case{61.09f, true, "1:01.0"}, Case{-4, true, "0:00.0"},
                         Case{NAN, false, "0:00"}}) {
        EXPECT_EQ(FW::TimeUtility::FormatClock(c.seconds, c.tenths).View(), c.expected) << c.seconds;
    }
}

// The timer's update event calls SetTime with the elapsed time and SetTime writes the label.
// Restarting reports at once, so the label reads zero before any frame has run.
TEST_F(UtilitiesTest, TimeTextFollowsATimerThroughTheWiredUpdate) {
    Engine::RegisterUITypes();
    auto& label = world.CreateSceneObject("Clock").AddComponent<Engine::UIText>();
    // The long text makes the label's string grow now, so the shorter clock texts written later
    // fit in the room it already has.
    label.SetText("a label text longer than any clock");
    auto& clock = Make<EXT::TimeText>("Clock Text");
    clock.SetTime(3);  // no label: nothing
    clock.m_Text = Engine::Ref<Engine::UIText>(&label);
    clock.m_ShowTenths = true;
    auto& timer = Make<FW::Timers::NormalTimer>("Timer");
    timer.OnUpdateTimer.AddListener(SARVO_METHOD(&clock, EXT::TimeText::SetTime));
    timer.RestartTimer();
    EXPECT_EQ(label.GetText(), "0:00.0");
    RunUntil(1.25);
    EXPECT_EQ(label.GetText(), "0:01.2") << "cut down from 1.25 s";
    {
        // A label that once held a long text keeps its room: the running clock allocates nothing.
        Bench::AllocationScope scope;
        // From 1.25 s to 3.5 s is 144 frames, each with a timer update, so one allocation per
        // update or per changed text would show in the count.
        RunUntil(3.5);
        EXPECT_EQ(scope.Count(), 0u);
        EXPECT_EQ(label.GetText(), "0:03.5");
    }
    RunUntil(12);
    // The expected text is built from the timer's own duration. This holds as long as that is a
    // whole number of seconds below 60 and the timer has ended by 12 s.
    EXPECT_EQ(label.GetText(), fmt::format("0:{:02}.0", static_cast<int>(timer.Duration())))
        << "the timer's last report is its duration";
    clock.m_ShowTenths = false;
    // Sends 75 s through the call utility instead of the timer; with tenths off it reads 1:15.
    GES::ActionCalling::ActionCallUtility::Call<float>(&clock, 0, 75.0f, true);
    EXPECT_EQ(label.GetText(), "1:15");
}

}  // namespace
}  // namespace ExtensionsTests
