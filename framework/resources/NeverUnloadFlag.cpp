/*
 * Mirrors a stored flag into one hide flag bit of the object that contains it.
 */
#include "framework/resources/NeverUnloadFlag.h"

namespace Tovik::Framework::ResourceCore {

void NeverUnloadUtility::SetNeverUnload(Engine::Object& container, bool neverUnload) {
    int flags = container.GetHideFlags();
    // Sets or clears only this bit, so the container's other hide flags survive.
    int wanted = neverUnload ? (flags | NeverUnloadHideFlag) : (flags & ~NeverUnloadHideFlag);
    if (wanted != flags) container.SetHideFlags(wanted);
}

void NeverUnloadFlag::Initialize(Engine::Object& container) { NeverUnloadUtility::SetNeverUnload(container, Flag()); }

void NeverUnloadFlag::SetFlag(Engine::Object& container, bool value) {
    // An unchanged value never touches the container; Initialize is what applies the starting
    // flag.
    if (value == Flag()) return;
    m_NeverUnload.SetValue(value);
    NeverUnloadUtility::SetNeverUnload(container, value);
}

}  // namespace Tovik::Framework::ResourceCore
