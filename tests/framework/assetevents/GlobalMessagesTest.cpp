// Global messages: refusal without handlers, delivery order and the handled stop, duplicate and
// nameless attachments, the per-frame budget, and a throwing handler.
#include "framework/assetevents/AssetEventTypes.h"
#include "framework/assetevents/GlobalMessageSystem.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "testing/ParamName.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Game {
// Message kinds in a namespace: their key is the simple class name.
class ScoreMessage final : public Tovik::Framework::GlobalMessagingSystem::Message<ScoreMessage> {
public:
    explicit ScoreMessage(int score) : value(score) {}
    int value;
};
// A second kind without a payload, used for the case where handlers exist but none for this type.
class PauseMessage final : public Tovik::Framework::GlobalMessagingSystem::Message<PauseMessage> {};
}  // namespace Game

namespace {

namespace GMS = Tovik::Framework::GlobalMessagingSystem;
using Game::PauseMessage;
using Game::ScoreMessage;

// A handler that notes "Name:value" and answers as told; Throw throws on the value `throwOn`.
class Handler {
public:
    // The output vector is kept by reference and shared between handlers, so its order is the
    // order of calls across all of them. It must outlive the handler.
    Handler(std::string name, std::vector<std::string>& out, bool handles = false)
        : m_Name(std::move(name)), m_Out(out), m_Handles(handles) {}
    // The cast to a reference throws std::bad_cast for another kind, so attach this only for
    // ScoreMessage. The note is written before the possible throw, so a failing delivery still
    // shows in the output. Returning true marks the message as handled.
    bool Handle(GMS::BaseMessage& message) {
        auto& score = dynamic_cast<ScoreMessage&>(message);
        m_Out.push_back(fmt::format("{}:{}", m_Name, score.value));
        if (score.value == throwOn) throw std::runtime_error("handler failed");
        return m_Handles;
    }
    // The tests send values from 0 up, so the default of -1 never matches and nothing is thrown.
    int throwOn = -1;

private:
    std::string m_Name;
    std::vector<std::string>& m_Out;
    bool m_Handles;
};

class GlobalMessagesTest : public ::testing::Test {
protected:
    GlobalMessagesTest() {
        Tovik::Framework::AssetEvents::RegisterAssetEventTypes();
        // Added after the types are registered. The world owns the component; the fixture only
        // keeps a pointer to it.
        system = &world.CreateSceneObject("Messages").AddComponent<GMS::GlobalMessageSystem>();
    }
    std::string Delivered() const {
        std::string out;
        for (const auto& d : delivered) out += (out.empty() ? "" : " ") + d;
        return out;
    }

    std::vector<std::string> delivered;
    Engine::LogCapture log;
    Engine::World world;
    GMS::GlobalMessageSystem* system = nullptr;
};

TEST_F(GlobalMessagesTest, TheSystemIsTheSingletonAndKeysMessagesBySimpleClassName) {
    EXPECT_EQ(GMS::GlobalMessageSystem::Instance(), system);
    // The key leaves out the namespace: "ScoreMessage", not "Game::ScoreMessage".
    EXPECT_EQ(ScoreMessage(1).name, "ScoreMessage");
    EXPECT_EQ(system->maxQueueProcessingTime, 0.16667f);
}

TEST_F(GlobalMessagesTest, AMessageNobodyListensForIsRefused) {
    Handler score("Score", delivered);
    // With a handler attached for another type, the refusal below must come from the lookup by
    // message type and not from an empty system.
    ASSERT_TRUE(system->AttachListener<ScoreMessage>(GMS::MessageHandler(SARVO_METHOD(&score, Handler::Handle))));
    EXPECT_FALSE(system->QueueMessage(std::make_unique<PauseMessage>()));
    EXPECT_TRUE(system->QueueMessage(std::make_unique<ScoreMessage>(1)));
    // Only the accepted message is in the queue. No frame has run, so it has not been delivered.
    EXPECT_EQ(system->QueuedMessageCount(), 1u);
}

TEST_F(GlobalMessagesTest, HandlersRunInAttachOrderUntilOneHandlesTheMessage) {
    Handler first("First", delivered), second("Second", delivered, true), third("Third", delivered);
    for (Handler* h : {&first, &second, &third})
        ASSERT_TRUE(system->AttachListener<ScoreMessage>(GMS::MessageHandler(SARVO_METHOD(h, Handler::Handle))));

    ScoreMessage message(7);
    // Delivers at once, without the queue or a frame, so a message on the stack will do.
    system->TriggerMessage(message);
    // Second returns true, which ends the delivery before Third is reached.
    EXPECT_EQ(Delivered(), "First:7 Second:7");
}

TEST_F(GlobalMessagesTest, AnEqualHandlerOrAMissingTypeIsNotAttached) {
    Handler score("Score", delivered);
    EXPECT_TRUE(system->AttachListener<ScoreMessage>(GMS::MessageHandler(SARVO_METHOD(&score, Handler::Handle))));
    // The two handlers are built separately but name the same object and method, so they count as
    // equal and the second is refused.
    EXPECT_FALSE(system->AttachListener<ScoreMessage>(GMS::MessageHandler(SARVO_METHOD(&score, Handler::Handle))));
    EXPECT_FALSE(system->AttachListener("", GMS::MessageHandler(SARVO_METHOD(&score, Handler::Handle))));
    // Exactly one error, for the empty type name: refusing the duplicate logs no error.
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              std::vector<std::string>{"MessagingSystem: AttachListener failed due to no message type specified"});

    ScoreMessage message(3);
    system->TriggerMessage(message);
    EXPECT_EQ(Delivered(), "Score:3");  // attached once
}

struct BudgetCase {
    const char* name;
    float maxTime;
    // One entry for each frame to run; its length decides how many frames the test runs.
    std::vector<size_t> deliveredPerFrame;
};

class QueueBudget : public GlobalMessagesTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(QueueBudget, AFrameDeliversUntilItsFrameTimePassesTheMaximum) {
    Handler score("Score", delivered);
    system->AttachListener<ScoreMessage>(GMS::MessageHandler(SARVO_METHOD(&score, Handler::Handle)));
    system->maxQueueProcessingTime = GetParam().maxTime;
    // All 30 are queued before the first frame, so the counts depend on the budget alone.
    for (int i = 0; i < 30; ++i) system->QueueMessage(std::make_unique<ScoreMessage>(i));

    std::vector<size_t> perFrame;
    for (size_t frame = 0; frame < GetParam().deliveredPerFrame.size(); ++frame) {
        size_t before = delivered.size();
        // The budget is measured in frame time, not in real time: each message counts as one step
        // of 1/60 s, which makes the counts repeatable on any machine.
        world.Frame(1.0 / 60);
        perFrame.push_back(delivered.size() - before);
    }
    EXPECT_EQ(perFrame, GetParam().deliveredPerFrame);
    EXPECT_EQ(delivered.front(), "Score:0");
    EXPECT_EQ(delivered.back(), "Score:29");  // oldest first, all delivered in the end
}

// The counts of each row must add up to the 30 queued messages, or the check for "Score:29" fails.
// A maximum of 0 means no limit: all 30 go in the first frame, and the second frame shows that
// nothing is left.
INSTANTIATE_TEST_SUITE_P(
    Messages, QueueBudget,
    ::testing::Values(
        // 1/60 s a message: after 10 the total is 0.16666 (not past 0.16667), after 11 it is 0.18333.
        BudgetCase{"Default", 0.16667f, {11, 11, 8}},
        // 0.06 is passed after 4 messages (3/60 = 0.05, 4/60 = 0.0667): 7 frames of 4, then 2.
        BudgetCase{"Small", 0.06f, {4, 4, 4, 4, 4, 4, 4, 2}},
        BudgetCase{"Unlimited", 0.0f, {30, 0}}),
    ::Testing::ByName());

TEST_F(GlobalMessagesTest, AThrowingHandlerEndsTheFramesDeliveryAndTheRestWaits) {
    Handler score("Score", delivered);
    score.throwOn = 1;
    system->AttachListener<ScoreMessage>(GMS::MessageHandler(SARVO_METHOD(&score, Handler::Handle)));
    for (int i = 0; i < 4; ++i) system->QueueMessage(std::make_unique<ScoreMessage>(i));

    world.Frame(1.0 / 60);
    // Four messages fit easily in the default budget of 11 a frame, so it is the throw on 1 that
    // stops this frame.
    EXPECT_EQ(Delivered(), "Score:0 Score:1");
    // The system catches the exception and logs its text; it does not leave Frame.
    EXPECT_EQ(log.Messages(Engine::LogLevel::Exception), std::vector<std::string>{"handler failed"});
    world.Frame(1.0 / 60);
    // The next frame goes on with 2 and 3. Message 1 is not delivered again, so a handler that
    // fails cannot block the queue.
    EXPECT_EQ(Delivered(), "Score:0 Score:1 Score:2 Score:3");
}

}  // namespace
