#pragma once
// Scroll sections: components that follow a scroll view's normalised position
// (0..1 per axis).
//
// ScrollSectionDetector divides each axis into equal sections: as many as there
// are handlers along m_DetectDirection (one on the other axis), or
// m_SectionCountFallback without handlers. A position belongs to section
// ceil(clamp(s, 0, 1) * count) - 1, 0 at and below 0: a position on a boundary
// belongs to the lower section. Whenever the pair of section indexes changes it
// stores it, focuses the handler of the new section when the change is on the
// detection axis (the x change is looked at first) and unfocuses every other
// set handler in order, then raises OnChangeSection. While enabled it follows
// the view's position changes, and on enabling it evaluates the current
// position at once (the first evaluation always reports, as the stored pair
// starts at (-1, -1)). Handlers may be empty entries; each must be an
// IScrollSectionFocusHandler (reading refuses anything else at its place).
//   Events: 0 OnChangeSection(Vector2Int).
// ScrollSectionScaleAction: a handler whose local scale is m_FocusScale while
// focused and m_UnfocusScale otherwise. ScrollRectTransformMover: while
// enabled, moves m_Movable in world space by the change of the scroll position
// times m_MoveRatio (units per whole scroll range on x and y), for parallax;
// the first position it sees is only stored.
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/InterfaceRef.h"
#include "framework/pages/SignalListening.h"

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector.h"
#include "engine/math/Vector2Int.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UITransform.h"

#include <vector>

namespace Tovik::Framework::UI::ScrollManaging {

class IScrollSectionFocusHandler {
public:
  virtual void OnFocusSection(int sectionIndex) = 0;
  virtual void OnUnfocusSection() = 0;

protected:
  ~IScrollSectionFocusHandler() = default;
};

class ScrollSectionDetector : public Engine::Component,
                              public GenericEventSystem::IMultipleEvent {
public:
  enum class DetectDirection { Horizontal = 0, Vertical = 1 };

  void OnScroll(const Engine::Vector2 &scroll);
  Engine::Vector2Int GetSectionCount() const;
  static int GetSectionIndex(int sectionCount, float scrolled);
  void HandleFocusSection(int sectionIndex);
  void AddEvents(GenericEventSystem::EventList list) override {
    list.Add(&OnChangeSection);
  }

  GenericEventSystem::CustomEvent<Engine::Vector2Int> OnChangeSection;
  Engine::Ref<Engine::ScrollView> m_ScrollRect;
  Engine::Vector2Int m_SectionCountFallback = Engine::Vector2Int(1, 1);
  std::vector<GenericEventSystem::InterfaceRef<IScrollSectionFocusHandler>>
      m_ChooseHandlers;
  DetectDirection m_DetectDirection = DetectDirection::Horizontal;
  Engine::Vector2Int m_PreviousIndex =
      Engine::Vector2Int(-1, -1); // the section last reported

  static void RegisterFields(Engine::FieldList<ScrollSectionDetector> &f) {
    f.Add("m_ScrollRect", &ScrollSectionDetector::m_ScrollRect)
        .Add("m_SectionCountFallback",
             &ScrollSectionDetector::m_SectionCountFallback)
        .Add("m_ChooseHandlers", &ScrollSectionDetector::m_ChooseHandlers)
        .Add("m_DetectDirection", &ScrollSectionDetector::m_DetectDirection);
  }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  SignalListening<Engine::ScrollView, Engine::Vector2> m_Scrolling;
};

class ScrollSectionScaleAction : public Engine::Component,
                                 public IScrollSectionFocusHandler {
public:
  void OnFocusSection(int sectionIndex) override;
  void OnUnfocusSection() override;

  Engine::Vector3 m_FocusScale = Engine::Vector3(1.2f, 1.2f, 1.2f);
  Engine::Vector3 m_UnfocusScale = Engine::Vector3::One();

  static void RegisterFields(Engine::FieldList<ScrollSectionScaleAction> &f) {
    f.Add("m_FocusScale", &ScrollSectionScaleAction::m_FocusScale)
        .Add("m_UnfocusScale", &ScrollSectionScaleAction::m_UnfocusScale);
  }
};

class ScrollRectTransformMover : public Engine::Component {
public:
  void Move(const Engine::Vector2 &scrollNewPosition);

  Engine::Ref<Engine::ScrollView> m_ScrollRect;
  Engine::Ref<Engine::Transform> m_Movable;
  Engine::Vector2 m_MoveRatio = Engine::Vector2::One();
  Engine::Vector2 m_ScrollPosition;     // the position last seen
  bool m_IsScrollPositionValid = false; // one has been seen

  static void RegisterFields(Engine::FieldList<ScrollRectTransformMover> &f) {
    f.Add("m_ScrollRect", &ScrollRectTransformMover::m_ScrollRect)
        .Add("m_Movable", &ScrollRectTransformMover::m_Movable)
        .Add("m_MoveRatio", &ScrollRectTransformMover::m_MoveRatio);
  }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  SignalListening<Engine::ScrollView, Engine::Vector2> m_Scrolling;
};

} // namespace Tovik::Framework::UI::ScrollManaging
