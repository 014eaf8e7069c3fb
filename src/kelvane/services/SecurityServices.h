#pragma once
#include <cstdint>

class CKeyContributionTable;
class CKeyStore;
class CKeyedRegistry;
class CSMCManager;

namespace KVLDRMServices {

// Sets up the process-wide service objects on the first call and counts the others: each
// technology state calls it once and SecurityServicesShutdown once, and the objects live while
// any state does. 1, or 0 (nothing counted) when the objects cannot be made.
int SecurityServicesInit();
// Ends one Init; the last one wipes and deletes the objects. 1; an unpaired call does nothing.
int SecurityServicesShutdown();

// The service objects, null outside Init and Shutdown. A caller uses them only while it holds
// an Init of its own.
CKeyContributionTable* KeyContributionTable();
CKeyStore* KeyStore();
CKeyedRegistry* KeyedRegistry();
CSMCManager* ContainerManager();

}  // namespace KVLDRMServices
