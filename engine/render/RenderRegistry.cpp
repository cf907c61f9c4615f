#include "engine/render/RenderRegistry.h"

namespace Engine {

RenderRegistry& RenderRegistry::Instance() {
    static RenderRegistry* registry = new RenderRegistry();  // outlives every static World
    return *registry;
}

}  // namespace Engine
