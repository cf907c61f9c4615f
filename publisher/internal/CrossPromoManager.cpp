/*
 * Answers the consent-country question with a fixed true, after logging that this is a default.
 */
#include "publisher/internal/CrossPromoManager.h"

#include "engine/log/Log.h"

namespace Brontel::Internal::CrossPromo {

bool CrossPromoManager::CheckGdprCountry() {
    Engine::Log::Information(CrossPromoNotImportedMessage, this);
    return true;
}

}  // namespace Brontel::Internal::CrossPromo
