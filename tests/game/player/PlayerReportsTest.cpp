// The controller's reports to the progress reporter: the level start with the active scene's build
// index before the first frame, and a failure with the coin total and the spring count at either
// game over; without a reporter they are skipped.
#include "PlayerFixture.h"

#include "engine/log/Log.h"
#include "framework/resources/ResourceTypes.h"
#include "game/player/PlayerController.h"
#include "game/publisher/TovikBrontelSdk.h"
#include "publisher/sdk/SDKSetup.h"

namespace PlayerTests {
namespace {

using Engine::LogLevel;
using Tovik::Framework::PrimaryResourceSystem::IntResource;
using Tovik::Sarvo::TovikBrontelSdk;

// Tests call AddController themselves instead of finding it done in SetUp, because a reporter has
// to exist before the controller's first frames for the level start to be reported.
class PlayerReportsTest : public PlayerTest {
protected:
    void SetUp() override {
        Tovik::Framework::PrimaryResourceSystem::RegisterResourceTypes();
        RegisterControllerTypes();
        Brontel::HalcyoSDK::SDKSetup::Reset();
        LoadCharacter();
        coins = &world.Assets().Create<IntResource>("Coins");
        coins->SetValue(7);
    }
    void TearDown() override { Brontel::HalcyoSDK::SDKSetup::Reset(); }

    PlayerController& AddController() {
        // The object is inactive while the component is added and its references are filled, so
        // the controller wakes only when all four are in place.
        player->SetActive(false);
        PlayerController& c = player->AddComponent<PlayerController>();
        fields.SetRef(c, "m_PlayerMovement", movement);
        fields.SetRef(c, "m_PlayerAnimation", animation);
        fields.SetRef(c, "m_JointsRearrangement", spine);
        fields.SetRef(c, "m_CoinResource", coins);
        player->SetActive(true);
        Frames(2);  // the controller starts: five springs
        return c;
    }
    // Keeps only the lines that begin with the progression prefix, in logged order, so the tests
    // can compare the whole list exactly whatever else is logged at this level.
    std::vector<std::string> ReporterLines() const {
        std::vector<std::string> out;
        for (const std::string& m : log.Messages(LogLevel::Information))
            if (m.rfind("==============Progression", 0) == 0) out.push_back(m);
        return out;
    }

    IntResource* coins = nullptr;
    Engine::LogCapture log;
};

TEST_F(PlayerReportsTest, TheStartAndBothGameOversAreReportedWithCoinsAndSprings) {
    world.CreateSceneObject("Reporter").AddComponent<TovikBrontelSdk>();
    PlayerController& controller = AddController();
    // The start line is already there because AddController ran two frames; nothing in the test
    // asks for it.
    EXPECT_EQ(ReporterLines(), std::vector<std::string>{"==============ProgressionStart : CurrentLevel: 0"});
    ASSERT_NE(TovikBrontelSdk::instance()->CurrentLevel(), nullptr);

    controller.DrownGameOver();
    // Changing the resource between the two reports shows that each one reads the coins when it is
    // made: 7 for the drowning, 9 for the second.
    coins->SetValue(9);
    controller.GameOver();
    EXPECT_EQ(ReporterLines(),
              (std::vector<std::string>{"==============ProgressionStart : CurrentLevel: 0",
                                        "==============ProgressionFailed : coinCount: 7 -- SpringCount: 5  -- Progression:0 ",
                                        "==============ProgressionFailed : coinCount: 9 -- SpringCount: 5  -- Progression:0 "}));
}

TEST_F(PlayerReportsTest, WithoutAReporterNothingIsReported) {
    // Guards the premise: an instance left by an earlier test would receive the reports and spoil
    // the case.
    ASSERT_EQ(TovikBrontelSdk::instance(), nullptr);
    PlayerController& controller = AddController();
    controller.GameOver();
    Frames(1);
    EXPECT_TRUE(ReporterLines().empty());
    EXPECT_EQ(spine->GetSpringsCount(), 5) << "the run itself went as before";
}

}  // namespace
}  // namespace PlayerTests
