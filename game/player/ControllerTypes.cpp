#include "game/player/FeverMode.h"
#include "game/player/PlayerController.h"

namespace Tovik::Sarvo::PlayerControlling {

void RegisterControllerTypes() {
    using Engine::TypeRegistry;
    const std::string ns = "Tovik.Sarvo.PlayerControlling.";
    TypeRegistry::Register<PlayerController, Engine::Component>(ns + "PlayerController");
    TypeRegistry::Register<PlayerActions, Engine::Component>(ns + "PlayerActions");
    TypeRegistry::Register<PlayerEventHandler, Engine::Component>(ns + "PlayerEventHandler");
    TypeRegistry::Register<HitArea, Engine::Component>(ns + "HitArea");
    TypeRegistry::Register<PlayerAssetLink, Engine::DataAsset>(ns + "PlayerAssetLink");
    TypeRegistry::Register<PlayerLink, Engine::Component>(ns + "PlayerLink");
    // Stored under the name its authors gave its namespace; C++ keeps it in the game's namespace,
    // as a leading underscore and capital letter are reserved names in C++.
    TypeRegistry::Register<FeverMode, Engine::Component>("_Project.Scripts.Sarvo.PlayerControlling.FeverMode");
}

}  // namespace Tovik::Sarvo::PlayerControlling
