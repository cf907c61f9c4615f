#pragma once
// Registers the publisher's internal types that asset and scene files may name: the configuration
// assets with their records, the attribution forwarder and the cross-promotion placeholder
// (idempotent).
namespace Brontel::Internal {

void RegisterInternalTypes();

}  // namespace Brontel::Internal
