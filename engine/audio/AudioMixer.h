#pragma once
// The mixer's routing data: groups a source can send its sound through, and the mixer asset that
// holds a set of groups and their exposed parameters.
//
// AudioMixerGroup ("Engine.AudioMixerGroup"): a volume and a pitch that multiply into every source
// routed to it and to its child groups (a group's effect is the product along its parent chain).
// A group exposes float parameters by name (m_Parameters, a small table fixed by the data);
// m_PitchParameter / m_VolumeParameter name the parameter that drives the group's pitch / volume
// in place of m_Pitch / m_Volume. A music group with m_PitchParameter = "MusicPitch" lets the game
// raise the pitch of all music with one SetFloat("MusicPitch", 1.7).
//
// AudioMixer ("Engine.AudioMixer"): the groups of one mixer set-up; SetFloat / GetFloat find the
// parameter in whichever of its groups exposes it.
//
// Setting a parameter takes effect on the sources at once (the next mixed block). Game thread only.
#include "engine/core/DataAsset.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct AudioMixerParameter {
    static void RegisterFields(FieldList<AudioMixerParameter>& f) {
        f.Add("m_Name", &AudioMixerParameter::m_Name).Add("m_Value", &AudioMixerParameter::m_Value);
    }
    std::string m_Name;
    float m_Value = 0;
};

class AudioMixerGroup : public DataAsset {
public:
    static void RegisterFields(FieldList<AudioMixerGroup>& f) {
        f.Add("m_Parent", &AudioMixerGroup::m_Parent)
            .Add("m_Volume", &AudioMixerGroup::m_Volume)
            .Add("m_Pitch", &AudioMixerGroup::m_Pitch)
            .Add("m_Parameters", &AudioMixerGroup::m_Parameters)
            .Add("m_PitchParameter", &AudioMixerGroup::m_PitchParameter)
            .Add("m_VolumeParameter", &AudioMixerGroup::m_VolumeParameter);
    }

    // Sets an exposed parameter. False (nothing changes) when this group exposes no parameter of
    // that name or the value is not a finite number.
    bool SetFloat(std::string_view name, float value);
    // Reads an exposed parameter into `value`. False (value untouched) when there is none.
    bool GetFloat(std::string_view name, float& value) const;
    bool HasParameter(std::string_view name) const;

    AudioMixerGroup* GetParent() const { return m_Parent.Get(); }
    // Refused with an error when it would make the chain a loop.
    void SetParent(AudioMixerGroup* parent);
    // The group's own volume and pitch (from the parameter that drives them, when one is named).
    float GetVolume() const;
    float GetPitch() const;
    void SetVolume(float volume);
    void SetPitch(float pitch);
    // Exposes a parameter (or changes its value) and optionally makes it drive pitch or volume.
    // For set-ups built in code; data files list them in m_Parameters.
    void ExposeParameter(std::string name, float value);
    void SetPitchParameter(std::string name);
    void SetVolumeParameter(std::string name);

    // Products along the parent chain, each clamped at 0: what a routed source is multiplied by.
    float EffectiveVolume() const;
    float EffectivePitch() const;

private:
    const AudioMixerParameter* Find(std::string_view name) const;
    float Driven(const std::string& parameter, float fallback) const;

    Ref<AudioMixerGroup> m_Parent;
    float m_Volume = 1;
    float m_Pitch = 1;
    std::vector<AudioMixerParameter> m_Parameters;
    std::string m_PitchParameter;
    std::string m_VolumeParameter;
};

class AudioMixer : public DataAsset {
public:
    static void RegisterFields(FieldList<AudioMixer>& f) { f.Add("m_Groups", &AudioMixer::m_Groups); }

    // The first of the mixer's groups that exposes `name` gets the value. False when none does.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;

    // A group of this mixer by its name, or null.
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<Ref<AudioMixerGroup>>& Groups() const { return m_Groups; }
    void AddGroup(AudioMixerGroup& group) { m_Groups.emplace_back(&group); }

private:
    std::vector<Ref<AudioMixerGroup>> m_Groups;
};

}  // namespace Engine
