/*
 * Works out the volume and pitch of mixer groups, which are linked to parents into chains. A
 * group's own value is either a fixed number or one of its named parameters, and the effective
 * value is the product up the chain. Each setter that changes a group ends with
 * AudioSystem::RefreshEverywhere. AudioMixer passes a parameter name on to the first of its groups
 * that has it.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Deeper chains than this are taken as a loop made by hand-edited data.
constexpr int MaxGroupDepth = 32;
}

const AudioMixerParameter* AudioMixerGroup::Find(std::string_view name) const {
    for (const auto& p : m_Parameters)
        if (p.m_Name == name) return &p;
    return nullptr;
}

bool AudioMixerGroup::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

bool AudioMixerGroup::SetFloat(std::string_view name, float value) {
    auto* parameter = const_cast<AudioMixerParameter*>(Find(name));
    if (!parameter || !std::isfinite(value)) return false;
    if (parameter->m_Value == value) return true;
    parameter->m_Value = value;
    AudioSystem::RefreshEverywhere();
    return true;
}

bool AudioMixerGroup::GetFloat(std::string_view name, float& value) const {
    const AudioMixerParameter* parameter = Find(name);
    if (!parameter) return false;
    value = parameter->m_Value;
    return true;
}

void AudioMixerGroup::SetParent(AudioMixerGroup* parent) {
    // Walks up from the new parent before linking: if A sits under B, B.SetParent(A) visits A,
    // then B, and is refused. A null parent skips the walk and detaches the group.
    for (AudioMixerGroup* g = parent; g; g = g->GetParent())
        if (g == this) {
            Log::Error(fmt::format("AudioMixerGroup.SetParent: {0} would be its own ancestor",
                                   parent ? parent->ToString() : std::string("none")),
                       this);
            return;
        }
    m_Parent = parent;
    AudioSystem::RefreshEverywhere();
}

// A name with no matching parameter falls back to the fixed value, so a parameter may be named
// before it is exposed.
float AudioMixerGroup::Driven(const std::string& parameter, float fallback) const {
    if (parameter.empty()) return fallback;
    const AudioMixerParameter* p = Find(parameter);
    return p ? p->m_Value : fallback;
}

float AudioMixerGroup::GetVolume() const { return Driven(m_VolumeParameter, m_Volume); }
float AudioMixerGroup::GetPitch() const { return Driven(m_PitchParameter, m_Pitch); }

// While a parameter drives the volume, the number set here is stored but GetVolume keeps returning
// the parameter.
void AudioMixerGroup::SetVolume(float volume) {
    if (!std::isfinite(volume)) return;
    m_Volume = volume;
    AudioSystem::RefreshEverywhere();
}

void AudioMixerGroup::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) return;
    m_Pitch = pitch;
    AudioSystem::RefreshEverywhere();
}

void AudioMixerGroup::ExposeParameter(std::string name, float value) {
    if (auto* p = const_cast<AudioMixerParameter*>(Find(name))) p->m_Value = value;
    else m_Parameters.push_back({std::move(name), value});
    AudioSystem::RefreshEverywhere();
}

void AudioMixerGroup::SetPitchParameter(std::string name) {
    m_PitchParameter = std::move(name);
    AudioSystem::RefreshEverywhere();
}

void AudioMixerGroup::SetVolumeParameter(std::string name) {
    m_VolumeParameter = std::move(name);
    AudioSystem::RefreshEverywhere();
}

// A group at 0.5 under a parent at 0.8 gives 0.4. Negative volumes count as 0, and the depth limit
// ends the walk if the parents form a loop.
float AudioMixerGroup::EffectiveVolume() const {
    float product = 1;
    int depth = 0;
    for (const AudioMixerGroup* g = this; g && depth < MaxGroupDepth; g = g->GetParent(), ++depth)
        product *= std::max(0.0f, g->GetVolume());
    return product;
}

float AudioMixerGroup::EffectivePitch() const {
    float product = 1;
    int depth = 0;
    for (const AudioMixerGroup* g = this; g && depth < MaxGroupDepth; g = g->GetParent(), ++depth)
        product *= std::max(0.0f, g->GetPitch());
    return product;
}

// The first group with the parameter decides: if it refuses a value that isn't finite, later
// groups are not tried.
bool AudioMixer::SetFloat(std::string_view name, float value) {
    for (const auto& ref : m_Groups)
        if (AudioMixerGroup* g = ref.Get(); g && g->HasParameter(name)) return g->SetFloat(name, value);
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    for (const auto& ref : m_Groups)
        if (AudioMixerGroup* g = ref.Get(); g && g->GetFloat(name, value)) return true;
    return false;
}

// Empty references are skipped; of groups sharing a name the first in the list is returned.
AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& ref : m_Groups)
        if (AudioMixerGroup* g = ref.Get(); g && g->GetName() == name) return g;
    return nullptr;
}

}  // namespace Engine
