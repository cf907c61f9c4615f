/*
 * Derives cost and value from a level held in the separate resource m_Level, which also does the
 * saving, loading and change events. Without m_Level those calls do nothing. Upgrade(),
 * Initialize() and SetCalculatedValue() all set the level through SetLevel(), which keeps it in
 * range.
 */
#include "framework/resources/UpgradableResource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Tovik::Framework::PrimaryResourceSystem {

namespace {

constexpr int64_t kIntMax = std::numeric_limits<int>::max();
constexpr int64_t kIntMin = std::numeric_limits<int>::min();

int ClampToInt(int64_t value) { return static_cast<int>(std::clamp(value, kIntMin, kIntMax)); }

}  // namespace

// Adds in 64 bits, so a step past the int range stops at its end instead of overflowing.
void BaseUpgradableResource::Upgrade(int step) { SetLevel(ClampToInt(int64_t{Level()} + step)); }

void UpgradableResource::SetLevel(int level) {
    if (m_Level) m_Level->SetValue(std::clamp(level, 1, MaxLevel()));
}

// Zero or less means no limit. The result is thus at least 1, as the clamp in SetLevel() requires.
int UpgradableResource::MaxLevel() const { return m_MaxLevel <= 0 ? std::numeric_limits<int>::max() : m_MaxLevel; }

int UpgradableResource::UpgradeCost() const {
    // Level 1 costs m_InitialCost: with 100 and an increase of 20, level 3 costs 140.
    return ClampToInt(int64_t{m_InitialCost} + int64_t{m_CostIncrease} * (int64_t{Level()} - 1));
}

void UpgradableResource::AddOnChangeLevel(const LevelListener& listener) {
    if (m_Level) m_Level->OnChangeValue.AddListener(listener);
}

void UpgradableResource::RemoveOnChangeLevel(const LevelListener& listener) {
    if (m_Level) m_Level->OnChangeValue.RemoveListener(listener);
}

void UpgradableResource::Save() {
    if (m_Level) m_Level->Save();
}

void UpgradableResource::Load() {
    if (m_Level) m_Level->Load();
}

void UpgradableResource::Initialize() {
    if (!m_Level) return;
    m_Level->Initialize();
    // Brings a start level outside the range back into it.
    SetLevel(m_Level->GetValue());
}

float UpgradableResource::CalculatedValue() const {
    return m_InitialValue + m_UpgradeValue * static_cast<float>(Level() - 1);
}

void UpgradableResource::SetCalculatedValue(float value) {
    // Every level has the same value here, and the division below needs a non-zero step.
    if (m_UpgradeValue == 0.0f) return;
    const double steps = std::floor((double{value} - m_InitialValue) / m_UpgradeValue);
    // NaN and values past the int range land on the nearest end before the level's own clamp.
    const double level = std::isnan(steps) ? 0.0 : std::clamp(steps + 1.0, double(kIntMin), double(kIntMax));
    // Rounds down to whole steps: from 10 with step 5, a value of 23 gives level 3, worth 20.
    SetLevel(static_cast<int>(level));
}

}  // namespace Tovik::Framework::PrimaryResourceSystem
