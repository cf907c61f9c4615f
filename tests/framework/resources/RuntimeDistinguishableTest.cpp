// Distinguishable value holders: both roles share the initial-value slot, and they load from data.
#include "framework/resources/RuntimeDistinguishable.h"

#include <gtest/gtest.h>

namespace {

using namespace Tovik::Framework::RuntimeValueDistinguishing;

// Value reads the slot that the stored data names m_InitialValue, and a plain SetValue writes that
// same slot.
TEST(RuntimeDistinguishableTest, WritesGoToTheInitialSlotAndInitializeKeepsThem) {
    DistinguishableInt value;
    value.SetValue(7);
    // Initialize follows the write on purpose: copying the current slot over the initial one would
    // lose the 7, and copying the other way would leave 7 instead of 0 in the current slot.
    value.Initialize();
    EXPECT_EQ(value.Value(), 7);
    EXPECT_EQ(value.CurrentSlot(), 0);  // the current-value slot is never touched
    EXPECT_FALSE(value.DeepCopyOnInitialize());
    EXPECT_EQ(DistinguishableFloat(2.5f).Value(), 2.5f);
}

TEST(RuntimeDistinguishableTest, StoresBothSlotsByName) {
    RegisterRuntimeDistinguishableTypes();
    DistinguishableVector3 value;
    Engine::ReadContext context("test");
    // Six different numbers, so slots read in the wrong order would show.
    Engine::Serializer<DistinguishableVector3>::Read(
        Engine::Json::parse(R"({"m_InitialValue": [1, 2, 3], "m_CurrentValue": [4, 5, 6]})"), value, context);
    EXPECT_EQ(value.Value(), Engine::Vector3(1, 2, 3));
    EXPECT_EQ(value.CurrentSlot(), Engine::Vector3(4, 5, 6));
    Engine::WriteContext writer;
    EXPECT_EQ(Engine::Serializer<DistinguishableVector3>::Write(value, writer).dump(),
              R"({"m_CurrentValue":[4.0,5.0,6.0],"m_InitialValue":[1.0,2.0,3.0]})");
}

}  // namespace
