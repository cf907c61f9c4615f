/*
 * Calls the registration function of one framework or game module after another, so that the types
 * named in scene, template and asset files are known before such files are read. Framework modules
 * come first, then the game's own, then the publisher's; the last step hands the publisher SDK a
 * function instead of registering a type. Nothing is kept here, so a repeated call is harmless
 * only as long as the functions called accept being run again.
 */
#include "game/flow/GameTypes.h"

#include "framework/assetevents/AssetEventTypes.h"
#include "framework/conditions/ConditionTypes.h"
#include "framework/events/EventTypes.h"
#include "framework/extensions/ExtensionTypes.h"
#include "framework/infrastructure/BuiltinLinks.h"
#include "framework/infrastructure/SceneLoading.h"
#include "framework/movement/MovementTypes.h"
#include "framework/pages/PageTypes.h"
#include "framework/presentation/AudioTypes.h"
#include "framework/presentation/CanvasGroupFader.h"
#include "framework/presentation/ParticleUtility.h"
#include "framework/repeating/RepeatingTypes.h"
#include "framework/resources/ResourceTypes.h"
#include "framework/resources/RuntimeDistinguishable.h"
#include "framework/sequencing/SequencingTypes.h"
#include "framework/spawning/SpawningTypes.h"
#include "framework/timers/TimerTypes.h"
#include "framework/ui/ResourceCollectingEvents.h"
#include "framework/ui/ResourceTextTypes.h"
#include "game/ending/EndingManager.h"
#include "game/ending/WallBossImpactor.h"
#include "game/environment/BrickObject.h"
#include "game/environment/LimboBar.h"
#include "game/environment/Zone.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSelect.h"
#include "game/flow/LevelWalls.h"
#include "game/flow/SettingSwitch.h"
#include "game/flow/TouchScreen.h"
#include "game/haptics/VibrationController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerTypes.h"
#include "game/publisher/TovikBrontelSdk.h"
#include "game/shop/Outfits.h"
#include "publisher/debugads/DebugAdsTypes.h"
#include "publisher/sdk/SdkTypes.h"

namespace Tovik::Sarvo {

// A new module's registration function has to be called from here, or from a function called here,
// before a file naming its types is loaded. Names are looked up from this namespace outwards,
// which is why the framework's modules need only the Framework prefix.
void RegisterGameTypes() {
    Framework::GenericEventSystem::RegisterEventTypes();
    Framework::GenericEventSystem::Extensions::RegisterExtensionTypes();
    Framework::Timers::RegisterTimerTypes();
    Framework::RuntimeValueDistinguishing::RegisterRuntimeDistinguishableTypes();
    Framework::PrimaryResourceSystem::RegisterResourceTypes();
    Framework::AssetEvents::RegisterAssetEventTypes();
    Framework::ComponentAssetLinking::Builtins::RegisterBuiltinLinkTypes();
    Framework::SceneLoading::RegisterSceneLoadingTypes();
    Framework::ParticleUtilities::RegisterParticleTypes();
    Framework::Audio::RegisterAudioTypes();
    Framework::TweenExtensions::RegisterTweenControlTypes();
    Framework::UI::PrimaryResourceSystem::RegisterResourceTextTypes();
    Framework::UI::ResourceCollecting::RegisterResourceCollectingTypes();
    Framework::UI::RegisterPageTypes();
    Framework::PrimaryResourceSystem::Extensions::RegisterConditionTypes();
    Framework::GenericEventSystem::Sequencing::RegisterSequencingTypes();
    Framework::Spawning::RegisterSpawningTypes();
    Framework::ControlledMovement::RegisterMovementTypes();
    Framework::AreaRepeating2D::RegisterRepeatingTypes();
    PlayerControlling::RegisterPlayerTypes();
    PlayerControlling::RegisterControllerTypes();
    Environment::RegisterZoneTypes();
    Environment::RegisterBrickTypes();
    Ending::RegisterWallBossTypes();
    Ending::RegisterEndingManagerTypes();
    // This UI is a different namespace from Framework::UI used above.
    UI::RegisterInputTypes();
    UI::RegisterSettingTypes();
    RegisterHapticsTypes();
    LevelSystem::RegisterLevelTypes();
    // Calls RegisterLevelTypes itself, so the level types are registered twice in one pass, and
    // the scene loading types again with them.
    LevelSystem::RegisterLevelMapTypes();
    Shop::RegisterShopTypes();
    Brontel::HalcyoSDK::RegisterSdkTypes();
    Brontel::Internal::DebugAds::RegisterDebugAdsTypes();
    RegisterPublisherTypes();
    // Passes the function's address, so no walls are counted at this point; a second pass just
    // hands over the same address.
    TovikBrontelSdk::SetWallCounter(&CountLevelWalls);
}

}  // namespace Tovik::Sarvo
