/*
 * Turns scroll view positions into section changes, scaling and movement. OnScroll gets its
 * position from the view's signal, or from OnEnable directly, maps each axis to a section index
 * and compares the pair with m_PreviousIndex. Only a changed pair goes further, to
 * HandleFocusSection and then to OnChangeSection. The mover subscribes in the same way but works
 * on the difference between successive positions, so it depends on the position it stored last.
 */
#include "framework/pages/ScrollSections.h"

#include "engine/core/Serialization.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace Tovik::Framework::UI::ScrollManaging {

using Engine::Vector2Int;

Vector2Int ScrollSectionDetector::GetSectionCount() const {
  if (m_ChooseHandlers.empty())
    return m_SectionCountFallback;
  const int n = static_cast<int>(m_ChooseHandlers.size());
  return m_DetectDirection == DetectDirection::Horizontal ? Vector2Int(n, 1)
                                                          : Vector2Int(1, n);
}

int ScrollSectionDetector::GetSectionIndex(int sectionCount, float scrolled) {
  // With 4 sections, 0.6 / 0.25 = 2.4 rounds up to 3 and gives index 2, while 0.5 gives exactly 2
  // and so index 1. The clamp keeps overscroll from producing an index outside the range.
  const float s = scrolled < 0 ? 0 : scrolled > 1 ? 1 : scrolled;
  const int k = static_cast<int>(
      std::ceil(s / (1.0f / static_cast<float>(sectionCount))));
  return k == 0 ? 0 : k - 1;
}

void ScrollSectionDetector::OnScroll(const Engine::Vector2 &scroll) {
  const Vector2Int count = GetSectionCount();
  const Vector2Int index(GetSectionIndex(count.x, scroll.x),
                         GetSectionIndex(count.y, scroll.y));
  bool changedX = false;
  if (index.x != m_PreviousIndex.x)
    changedX = true;
  else if (index.y == m_PreviousIndex.y)
    return;
  // Stored before any handler or listener runs, so a nested OnScroll that lands in the same
  // sections returns early instead of reporting again.
  m_PreviousIndex = index;
  const bool onAxis =
      m_DetectDirection == DetectDirection::Horizontal ? changedX : !changedX;
  if (onAxis && !m_ChooseHandlers.empty())
    HandleFocusSection(
        m_DetectDirection == DetectDirection::Horizontal ? index.x : index.y);
  OnChangeSection.Invoke(index);
}

// An index beyond the list focuses nothing yet still unfocuses every set handler. Handlers that
// were not focused before are told to unfocus too, so OnUnfocusSection has to tolerate repeated
// calls.
void ScrollSectionDetector::HandleFocusSection(int sectionIndex) {
  const size_t focused = static_cast<size_t>(sectionIndex);
  if (focused < m_ChooseHandlers.size())
    if (IScrollSectionFocusHandler *handler = m_ChooseHandlers[focused].Get())
      handler->OnFocusSection(sectionIndex);
  for (size_t i = 0; i < m_ChooseHandlers.size(); ++i)
    if (i != focused)
      if (IScrollSectionFocusHandler *handler = m_ChooseHandlers[i].Get())
        handler->OnUnfocusSection();
}

void ScrollSectionDetector::OnEnable() {
  Engine::ScrollView *view = m_ScrollRect.Get();
  if (!view)
    return;
  m_Scrolling.Start(view, &Engine::ScrollView::OnValueChanged,
                    [this](Engine::Vector2 position) { OnScroll(position); });
  // m_PreviousIndex survives disabling, so enabling again within the same sections reports
  // nothing.
  OnScroll(view->GetNormalizedPosition());
}

void ScrollSectionDetector::OnDisable() { m_Scrolling.Stop(); }

void ScrollSectionScaleAction::OnFocusSection(int) {
  GetTransform().SetLocalScale(m_FocusScale);
}
void ScrollSectionScaleAction::OnUnfocusSection() {
  GetTransform().SetLocalScale(m_UnfocusScale);
}

void ScrollRectTransformMover::Move(const Engine::Vector2 &scrollNewPosition) {
  Engine::Transform *movable = m_Movable.Get();
  if (!movable)
    return;
  // A ratio of 100 and a scroll from 0.2 to 0.5 moves the object by 30 units. The offset is added
  // to the current position, so movement applied by other code is kept.
  if (m_IsScrollPositionValid) {
    const Engine::Vector2 change = scrollNewPosition - m_ScrollPosition;
    movable->SetPosition(
        movable->GetPosition() +
        Engine::Vector3(change.x * m_MoveRatio.x, change.y * m_MoveRatio.y, 0));
  }
  m_ScrollPosition = scrollNewPosition;
  m_IsScrollPositionValid = true;
}

void ScrollRectTransformMover::OnEnable() {
  m_Scrolling.Start(m_ScrollRect.Get(), &Engine::ScrollView::OnValueChanged,
                    [this](Engine::Vector2 position) { Move(position); });
}

void ScrollRectTransformMover::OnDisable() { m_Scrolling.Stop(); }

} // namespace Tovik::Framework::UI::ScrollManaging
