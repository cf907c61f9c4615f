// Sliders: the value rules (range, whole numbers, when OnValueChanged is raised), the pointer
// setting the value in each direction with the fill and handle following, a drag through a real
// event system, and a slider set up from stored fields.
#include "UIFixture.h"

#include "engine/core/Serialization.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UISlider.h"
#include "testing/ParamName.h"

#include <cmath>
#include <limits>

namespace UITests {
namespace {

// A slider over the screen rectangle `area` with a grey background, and a fill and a handle as
// child images. The fill has no size of its own (it is its anchor box); the handle is 20 units
// long along the slider's axis and as wide as the slider across it.
class SliderTest : public UITest {
protected:
    void Build(const Rect& area, SliderDirection direction = SliderDirection::LeftToRight) {
        SceneObject& root = MakeCanvas().GetSceneObject();
        UITransform& ui = Place(root, "Slider", area);
        ui.GetSceneObject().AddComponent<UIImage>().SetColor(Color(0.5f, 0.5f, 0.5f, 1));
        fill = &Child(ui, "Fill", Vector2::Zero());
        const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
        handle = &Child(ui, "Handle", vertical ? Vector2(0, 20) : Vector2(20, 0));
        slider = &ui.GetSceneObject().AddComponent<UISlider>();
        slider->SetDirection(direction);
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->OnValueChanged.Connect([this](float v) { reported.push_back(v); });
    }
    static UITransform& Child(UITransform& parent, const std::string& name, const Vector2& sizeDelta) {
        SceneObject& object = parent.GetSceneObject().CreateChild(name);
        UITransform& ui = object.AddComponent<UITransform>();
        ui.SetSizeDelta(sizeDelta);
        ui.SetAnchoredPosition(Vector2::Zero());
        object.AddComponent<UIImage>();
        return ui;
    }
    void Tap(const Vector2& at) {
        events.PointerDown(at, 0);
        events.PointerUp(at, 0);
    }

    UISlider* slider = nullptr;
    UITransform* fill = nullptr;
    UITransform* handle = nullptr;
    std::vector<float> reported;
};

// ---- the value rules ---------------------------------------------------------------------------

enum class How { Set, SetWithoutNotify, SetNormalized };

struct ValueCase {
    const char* name;
    float min, max;
    bool whole;
    float start;  // set without notification before the listener counts
    How how;
    float input;
    float value;       // read back
    float normalized;  // read back, and where the fill ends (left to right)
    bool raised;
    bool warns = false;
};

class SliderValue : public SliderTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SliderValue, FollowsTheRulesAndRaisesOnlyOnChange) {
    const ValueCase& c = GetParam();
    Build(Rect(100, 100, 200, 20));
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    slider->SetWholeNumbers(c.whole);
    slider->SetValueWithoutNotify(c.start);
    reported.clear();
    LogCapture captured;

    switch (c.how) {
        case How::Set: slider->SetValue(c.input); break;
        case How::SetWithoutNotify: slider->SetValueWithoutNotify(c.input); break;
        case How::SetNormalized: slider->SetNormalizedValue(c.input); break;
    }
    EXPECT_FLOAT_EQ(slider->GetValue(), c.value);
    EXPECT_FLOAT_EQ(slider->GetNormalizedValue(), c.normalized);
    EXPECT_EQ(reported, c.raised ? std::vector<float>{c.value} : std::vector<float>{});
    EXPECT_FLOAT_EQ(fill->GetAnchorMax().x, c.normalized);  // the visuals follow silent sets too
    EXPECT_EQ(captured.Count(LogLevel::Warning), c.warns ? 1u : 0u);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Slider, SliderValue,
    ::testing::Values(
        ValueCase{"InsideTheRange", 0, 1, false, 0, How::Set, 0.4f, 0.4f, 0.4f, true},
        ValueCase{"AboveTheMaximumIsClamped", 0, 1, false, 0, How::Set, 7, 1, 1, true},
        ValueCase{"BelowTheMinimumIsClamped", 2, 6, false, 4, How::Set, -3, 2, 0, true},
        ValueCase{"ClampedToTheSameValueRaisesNothing", 0, 1, false, 1, How::Set, 5, 1, 1, false},
        ValueCase{"TheSameValueRaisesNothing", 0, 1, false, 0.4f, How::Set, 0.4f, 0.4f, 0.4f, false},
        ValueCase{"WholeNumbersRound", 0, 10, true, 0, How::Set, 3.6f, 4, 0.4f, true},
        ValueCase{"WholeNumbersSendHalvesToEven", 0, 10, true, 0, How::Set, 2.5f, 2, 0.2f, true},
        ValueCase{"RoundingToTheSameValueRaisesNothing", 0, 10, true, 4, How::Set, 4.3f, 4, 0.4f, false},
        ValueCase{"WithoutNotifyChangesSilently", 0, 1, false, 0, How::SetWithoutNotify, 0.7f, 0.7f, 0.7f, false},
        // 2 + 0.25 x (6 - 2) = 3
        ValueCase{"NormalizedMapsIntoTheRange", 2, 6, false, 2, How::SetNormalized, 0.25f, 3, 0.25f, true},
        ValueCase{"NormalizedIsClamped", 2, 6, false, 2, How::SetNormalized, 1.5f, 6, 1, true},
        // 2 + 0.3 x 4 = 3.2, rounded to 3, which is 0.25 of the way
        ValueCase{"NormalizedWithWholeNumbers", 2, 6, true, 2, How::SetNormalized, 0.3f, 3, 0.25f, true},
        // min 10 above max 0: the range is 0..10 and the normalised value runs from 10 down
        ValueCase{"ReversedRange", 10, 0, false, 5, How::Set, 12, 10, 0, true},
        ValueCase{"NaNIsRefused", 0, 1, false, 0.5f, How::Set, kNaN, 0.5f, 0.5f, false, true}),
    ::Testing::ByName());

TEST_F(SliderTest, ChangingTheRulesReappliesThemToTheValue) {
    Build(Rect(100, 100, 200, 20));
    slider->SetValue(0.7f);
    reported.clear();
    slider->SetMaxValue(0.5f);  // the value is clamped, and that is a change
    slider->SetMaxValue(1);     // it stays where it was clamped to
    slider->SetWholeNumbers(true);  // 0.5 rounds to the even 0
    EXPECT_EQ(reported, (std::vector<float>{0.5f, 0}));
    EXPECT_EQ(slider->GetValue(), 0);
}

// ---- the pointer, fill and handle in each direction --------------------------------------------

struct DirectionCase {
    const char* name;
    SliderDirection direction;
    Rect area;       // the slider on the screen
    Vector2 press;   // a quarter of the way along the axis from its low end (x left, y bottom)
    float value;     // in the range 10..20
    Rect fill, handle;
};

class SliderDirectionTest : public SliderTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(SliderDirectionTest, APressSetsTheValueAndPlacesFillAndHandle) {
    const DirectionCase& c = GetParam();
    Build(c.area, c.direction);
    slider->SetMinValue(10);
    slider->SetMaxValue(20);
    reported.clear();  // the new range moved the value up to 10
    Tap(c.press);
    EXPECT_FLOAT_EQ(slider->GetValue(), c.value);
    EXPECT_EQ(reported, (std::vector<float>{c.value}));
    EXPECT_EQ(fill->GetWorldRect(), c.fill);
    EXPECT_EQ(handle->GetWorldRect(), c.handle);
}

// Horizontal sliders span x 100..300 at y 100..120, vertical ones y 100..300 at x 100..120; the
// press is 50 of the 200 along: normalised 0.25 from the start side, or 1 - 0.25 = 0.75 when the
// direction runs the other way (value 10 + 0.25 x 10 = 12.5, or 17.5). The handle is centred on
// the press point in every case; the fill runs from the direction's start up to it.
INSTANTIATE_TEST_SUITE_P(
    Slider, SliderDirectionTest,
    ::testing::Values(DirectionCase{"LeftToRight", SliderDirection::LeftToRight, Rect(100, 100, 200, 20),
                                    Vector2(150, 110), 12.5f, Rect(100, 100, 50, 20), Rect(140, 100, 20, 20)},
                      DirectionCase{"RightToLeft", SliderDirection::RightToLeft, Rect(100, 100, 200, 20),
                                    Vector2(150, 110), 17.5f, Rect(150, 100, 150, 20), Rect(140, 100, 20, 20)},
                      DirectionCase{"BottomToTop", SliderDirection::BottomToTop, Rect(100, 100, 20, 200),
                                    Vector2(110, 150), 12.5f, Rect(100, 100, 20, 50), Rect(100, 140, 20, 20)},
                      DirectionCase{"TopToBottom", SliderDirection::TopToBottom, Rect(100, 100, 20, 200),
                                    Vector2(110, 150), 17.5f, Rect(100, 150, 20, 150), Rect(100, 140, 20, 20)}),
    ::Testing::ByName());

TEST_F(SliderTest, ADragMovesTheValueUntilReleasedAndNotWhileNotInteractable) {
    Build(Rect(100, 100, 200, 20));
    slider->SetMaxValue(100);
    slider->SetWholeNumbers(true);
    events.PointerDown(Vector2(150, 110), 0);  // 50 / 200 x 100 = 25
    events.PointerMove(Vector2(153, 110), 0);  // under the 5 px drag threshold: no drag yet
    EXPECT_EQ(slider->GetValue(), 25);
    events.PointerMove(Vector2(162, 110), 0);  // the drag begins: 62 / 200 x 100 = 31
    events.PointerMove(Vector2(500, 300), 0);  // far off the slider: the drag stays with it, clamped
    events.PointerMove(Vector2(520, 310), 0);  // still 100: nothing raised
    events.PointerUp(Vector2(520, 310), 0);
    EXPECT_EQ(reported, (std::vector<float>{25, 31, 100}));
    EXPECT_EQ(handle->GetWorldRect(), Rect(290, 100, 20, 20));

    // A press on the handle itself reaches the slider: 195 / 200 x 100 = 97.5, to the even 98.
    Tap(Vector2(295, 110));
    EXPECT_EQ(slider->GetValue(), 98);

    // A canvas group above that switches interaction off stops presses and drags.
    slider->GetSceneObject().GetParent()->AddComponent<CanvasGroup>().SetInteractable(false);
    events.PointerDown(Vector2(150, 110), 0);
    events.PointerMove(Vector2(170, 110), 0);
    events.PointerUp(Vector2(170, 110), 0);
    EXPECT_EQ(slider->GetValue(), 98);
    EXPECT_EQ(reported, (std::vector<float>{25, 31, 100, 98}));
}

// ---- stored fields -----------------------------------------------------------------------------

TEST_F(SliderTest, StoredFieldsSetItUpAndItsValueIsBroughtInsideWhenEnabled) {
    SceneObject& root = MakeCanvas().GetSceneObject();
    UITransform& ui = Place(root, "Slider", Rect(100, 100, 20, 200));
    UITransform& handleUi = Child(ui, "Handle", Vector2(0, 20));
    ui.GetSceneObject().SetActive(false);  // fields are read before the component comes alive
    auto& stored = ui.GetSceneObject().AddComponent<UISlider>();

    const TypeInfo* type = TypeRegistry::Find("Engine.UISlider");
    ASSERT_NE(type, nullptr);
    struct Resolver : ReadContext {
        Object* target;
        explicit Resolver(Object* t) : ReadContext("test"), target(t) {}
        Object* ResolveReference(const Json&) override { return target; }
    } resolver(&handleUi);
    const Json fields = {{"m_MinValue", 0},      {"m_MaxValue", 10},  {"m_WholeNumbers", true},
                         {"m_Value", 12.4},      {"m_Direction", 2},  {"m_HandleRect", {{"ref", "handle"}}},
                         {"m_Interactable", false}};
    for (const auto& [name, value] : fields.items()) {
        const FieldInfo* field = type->FindField(name);
        ASSERT_NE(field, nullptr) << name;
        field->read(&stored, value, resolver);
    }
    ui.GetSceneObject().SetActive(true);

    EXPECT_EQ(stored.GetValue(), 10);  // 12.4 is rounded and clamped to the top
    EXPECT_EQ(stored.GetDirection(), SliderDirection::BottomToTop);
    EXPECT_EQ(handleUi.GetWorldRect(), Rect(100, 290, 20, 20));  // at the top of 100..300
    Tap(Vector2(110, 150));  // not interactable: ignored
    EXPECT_EQ(stored.GetValue(), 10);
}

}  // namespace
}  // namespace UITests
