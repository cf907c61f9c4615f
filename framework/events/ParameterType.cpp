#include "framework/events/ParameterType.h"

namespace Tovik::Framework::GenericEventSystem {

bool ParameterFits(const ParameterType& parameter, const ParameterType& argument, ArgumentAdaptor& adaptor) {
    adaptor = {};
    if (*parameter.exact == *argument.exact) return true;
    if (parameter.isClassPointer != argument.isClassPointer) return false;
    if (parameter.isClassPointer) {
        if (!parameter.catchesNull(argument.throwNull)) return false;  // not derived, or a const dropped
        if (*parameter.cls == *argument.cls) return true;              // only a const added
    } else {
        if (parameter.isNonConstLvalueRef) return false;  // would write into the event's argument
        if (*parameter.decayed == *argument.decayed) return true;
        if (!parameter.isConstLvalueRef || !parameter.cls || !argument.cls) return false;
        if (!parameter.catchesNull(argument.throwNull)) return false;
    }
    if (!argument.derivesFromObject) return false;  // no way to convert the address at run time
    adaptor.toObject = argument.toObject;
    adaptor.fromObject = parameter.fromObject;
    return true;
}

std::string SignatureInfo::ToString() const {
    std::string out = "(";
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) out += ", ";
        out += params[i]->name();
    }
    return out + ")";
}

}  // namespace Tovik::Framework::GenericEventSystem
