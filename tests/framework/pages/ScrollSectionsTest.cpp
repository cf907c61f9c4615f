// Scroll sections over a real scroll view (tests/data/pages/scenes/Scroll): a
// 100-unit viewport on 400-unit content holding three level cards, each a
// ScrollSectionScaleAction; a horizontal detector focusing them, a vertical one
// with one card and an empty entry, one without handlers dividing the range by
// its fallback, and a mover shifting a backdrop by (-200, 50) per range.
#include "PagesFixture.h"

#include "framework/pages/ScrollSections.h"

#include "engine/core/Transform.h"
#include "engine/ui/ScrollView.h"

namespace PagesTests {
namespace {

namespace Scroll = Tovik::Framework::UI::ScrollManaging;
using Engine::Vector2;
using Engine::Vector2Int;

struct IndexCase {
  int count;
  float scrolled;
  int index;
};

TEST(ScrollSectionIndex, EqualSectionsWithBoundariesInTheLowerOne) {
  const IndexCase cases[] = {
      {3, -0.5f, 0}, {3, 0, 0},        {3, 0.2f, 0},  {3, 1.0f / 3, 0},
      {3, 0.34f, 1}, {3, 2.0f / 3, 1}, {3, 0.67f, 2}, {3, 1, 2},
      {3, 7, 2},     {1, 0.5f, 0},     {4, 0.5f, 1},  {4, 0.51f, 2},
  };
  for (const IndexCase &c : cases)
    EXPECT_EQ(
        Scroll::ScrollSectionDetector::GetSectionIndex(c.count, c.scrolled),
        c.index)
        << c.count << " sections at " << c.scrolled;
}

class ScrollSectionsTest : public PagesTest {
protected:
  void SetUp() override {
    PagesTest::SetUp();
    ASSERT_TRUE(scenes.LoadSceneNow("scenes/Scroll"));
    for (const char *name :
         {"Detector", "Vertical Detector", "Fallback Detector"})
      notes.Listen(Get<Scroll::ScrollSectionDetector>(name).OnChangeSection,
                   name, false);
  }
  Engine::ScrollView &View() { return Get<Engine::ScrollView>("View"); }
  float Scale(const char *card) {
    return Object(card)->GetTransform().GetLocalScale().x;
  }
  std::string Scales() {
    return fmt::format("{} {} {}", Scale("Level 1"), Scale("Level 2"),
                       Scale("Level 3"));
  }
};

TEST_F(ScrollSectionsTest, TheSectionInViewIsFocusedAndReported) {
  // Enabled as the scene came alive, each detector took the position (0, 0) at
  // once.
  for (const char *name :
       {"Detector", "Vertical Detector", "Fallback Detector"})
    EXPECT_EQ(Get<Scroll::ScrollSectionDetector>(name).m_PreviousIndex,
              Vector2Int(0, 0))
        << name;
  EXPECT_EQ(Get<Scroll::ScrollSectionDetector>("Detector").GetSectionCount(),
            Vector2Int(3, 1));
  EXPECT_EQ(
      Get<Scroll::ScrollSectionDetector>("Vertical Detector").GetSectionCount(),
      Vector2Int(1, 2));
  EXPECT_EQ(
      Get<Scroll::ScrollSectionDetector>("Fallback Detector").GetSectionCount(),
      Vector2Int(4, 2));
  // The horizontal detector focused card 1; the vertical one's first report
  // changed x, so it focused nothing.
  EXPECT_EQ(Scales(), "1.2 1 1");

  notes.Clear();
  View().SetNormalizedPosition(Vector2(0.3f, 0)); // within section 0 for all
  EXPECT_EQ(notes.Text(), "Fallback Detector")
      << "only the fallback's quarter sections changed";
  notes.Clear();
  View().SetNormalizedPosition(Vector2(0.5f, 0));
  EXPECT_EQ(notes.Text(), "Detector");
  EXPECT_EQ(Scales(), "1 1.2 1");
  EXPECT_EQ(Get<Scroll::ScrollSectionDetector>("Detector").m_PreviousIndex,
            Vector2Int(1, 0));
  View().SetNormalizedPosition(Vector2(1, 0));
  EXPECT_EQ(Scales(), "1 1 1.2");

  // Scrolling along y changes the vertical detector's axis: it focuses card 1
  // (its section 0) when it reaches it, and nothing for its empty entry.
  View().SetNormalizedPosition(Vector2(1, 0.9f));
  EXPECT_EQ(
      Get<Scroll::ScrollSectionDetector>("Vertical Detector").m_PreviousIndex,
      Vector2Int(0, 1));
  EXPECT_EQ(Scales(), "1 1 1.2")
      << "section 1 has no handler; card 1 was unfocused already";
  View().SetNormalizedPosition(Vector2(1, 0.2f));
  EXPECT_EQ(Scale("Level 1"), 1.2f);
}

TEST_F(ScrollSectionsTest,
       ADisabledDetectorKeepsItsIndexAndReportsAgainOnlyOnAChange) {
  auto &detector = Get<Scroll::ScrollSectionDetector>("Detector");
  detector.SetEnabled(false);
  notes.Clear();
  View().SetNormalizedPosition(Vector2(0.9f, 0));
  EXPECT_EQ(notes.Text().find("Detector "), std::string::npos);
  EXPECT_EQ(detector.m_PreviousIndex, Vector2Int(0, 0));
  detector.SetEnabled(true); // evaluates the current position at once
  EXPECT_EQ(detector.m_PreviousIndex, Vector2Int(2, 0));
  EXPECT_EQ(Scales(), "1 1 1.2");
}

TEST_F(ScrollSectionsTest, TheMoverFollowsOnlyLaterChangesOfTheScrollPosition) {
  Engine::Transform &backdrop = Object("Backdrop")->GetTransform();
  View().SetNormalizedPosition(Vector2(0.5f, 0.5f));
  EXPECT_EQ(backdrop.GetPosition(), Engine::Vector3(10, 20, 30))
      << "the first report is only stored";
  View().SetNormalizedPosition(Vector2(0.75f, 0.25f));
  EXPECT_EQ(backdrop.GetPosition(), Engine::Vector3(10 - 50, 20 - 12.5f, 30));
  auto &mover = Get<Scroll::ScrollRectTransformMover>("Mover");
  EXPECT_TRUE(mover.m_IsScrollPositionValid);
  EXPECT_EQ(mover.m_ScrollPosition, Vector2(0.75f, 0.25f));
  mover.SetEnabled(false);
  View().SetNormalizedPosition(Vector2(0, 0));
  EXPECT_EQ(backdrop.GetPosition(), Engine::Vector3(-40, 7.5f, 30));
}

TEST_F(PagesTest, AHandlerThatIsNoFocusHandlerIsRefusedAtItsPlace) {
  EXPECT_FALSE(scenes.LoadSceneNow("scenes/BadHandler"));
  ASSERT_EQ(log.Entries().size(), 1u);
  const std::string &message = log.Entries()[0].message;
  EXPECT_NE(message.find("BadHandler.scene.json"), std::string::npos)
      << message;
  EXPECT_NE(message.find("m_ChooseHandlers[1]"), std::string::npos) << message;
  EXPECT_NE(message.find("IScrollSectionFocusHandler"), std::string::npos)
      << message;
}

} // namespace
} // namespace PagesTests
