// The HUD's coin meter on Level01 as the autopilot plays it: each pick-up sends coin icons from the
// middle of the screen to the meter, the meter counts up behind the saved total while they fly and
// shows the total once they have all landed.
#include "Level01Run.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITransform.h"
#include "framework/resources/IntResource.h"
#include "framework/ui/FlyingResource.h"
#include "framework/ui/NumberFormat.h"
#include "game/autoplay/Autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using Tovik::Framework::NumberFormat;
using Tovik::Framework::PrimaryResourceSystem::IntResource;
using Tovik::Framework::UI::ResourceCollecting::FlyingResource;

TEST(CoinHudTest, PickUpsFlyToTheMeterWhichCountsUpToTheSavedTotal) {
    Testing::TempFolder data("sarvo-coin-hud");
    // The level's end and a second and a half for the last icons to land.
    Engine::Application app(Level01Run::Options(1950, data));
    ASSERT_TRUE(app.Start());
    Tovik::Sarvo::Autoplay::Autopilot pilot(app.GetWorld(), Tovik::Sarvo::Autoplay::Autopilot::Mode::Play);
    auto* coins = dynamic_cast<IntResource*>(app.GetWorld().Assets().Find("resources/Coins"));
    Engine::SceneObject* panel = app.GetWorld().Find("Coins");
    ASSERT_TRUE(coins && panel);
    Engine::Transform* icon = panel->GetTransform().Find("Icon");
    Engine::Transform* count = panel->GetTransform().Find("Count");
    ASSERT_TRUE(icon && count);
    auto* text = count->GetSceneObject().GetComponent<Engine::UIText>();
    ASSERT_NE(text, nullptr);

    int mostFliers = 0, framesBehind = 0, flierBelowMeter = 0, flierAboveMeter = 0;
    app.BeforeFrame = [&] {
        pilot.Update(app.PointerInput(), Engine::Vector2(Engine::Screen::Width(), Engine::Screen::Height()));
    };
    app.AfterFrame = [&] {
        int fliers = 0;
        const float meterY = icon->GetPosition().y;
        app.GetWorld().ForEachSceneObject([&](Engine::SceneObject& o) {
            if (!o.IsActiveInHierarchy() || !o.GetComponent<FlyingResource>()) return;
            ++fliers;
            // Canvas units, y up: a flier on its way is below the meter, never above it.
            const float y = o.GetTransform().GetPosition().y;
            if (y > meterY + 1) ++flierAboveMeter;
            else if (y < meterY - 1) ++flierBelowMeter;
        });
        mostFliers = std::max(mostFliers, fliers);
        if (text->GetText() != NumberFormat::FormatHuge(coins->GetValue())) ++framesBehind;
    };
    app.Run();

    EXPECT_GT(coins->GetValue(), 0);
    EXPECT_GE(mostFliers, 1) << "no coin icon flew";
    EXPECT_GT(flierBelowMeter, 0);
    EXPECT_EQ(flierAboveMeter, 0) << "an icon flew past the meter";
    EXPECT_GT(framesBehind, 0) << "the meter jumped to each total instead of counting up";
    EXPECT_EQ(text->GetText(), NumberFormat::FormatHuge(coins->GetValue())) << "the meter stopped short of the total";
}

}  // namespace
