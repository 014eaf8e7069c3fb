#include "kelvane/services/SecurityServices.h"

#include <memory>
#include <mutex>
#include <new>

#include "kelvane/services/CKeyContributionTable.h"
#include "kelvane/services/CKeyStore.h"
#include "kelvane/services/CKeyedRegistry.h"
#include "kelvane/services/CSMCManager.h"

namespace KVLDRMServices {
namespace {

struct ServiceObjects {
  std::unique_ptr<CKeyContributionTable> table;
  std::unique_ptr<CKeyStore> keyStore;
  std::unique_ptr<CKeyedRegistry> registry;
  std::unique_ptr<CSMCManager> manager;

  ~ServiceObjects() {
    // Contributions and key material go before the containers that hold them.
    if (registry) registry->WipeAll();
    table.reset();
    keyStore.reset();
    registry.reset();
    manager.reset();
  }
};

std::mutex g_lock;
uint32_t g_users = 0;
ServiceObjects* g_services = nullptr;

std::unique_ptr<ServiceObjects> MakeServices() {
  auto services = std::make_unique<ServiceObjects>();
  services->table = std::make_unique<CKeyContributionTable>();
  services->keyStore = std::make_unique<CKeyStore>();
  services->registry = std::make_unique<CKeyedRegistry>();
  services->registry->ResetCount();
  services->manager = std::make_unique<CSMCManager>();
  if (!services->keyStore->Build(*services->manager)) return nullptr;
  return services;
}

}  // namespace

int SecurityServicesInit() {
  std::lock_guard lock(g_lock);
  if (g_users == 0) {
    try {
      g_services = MakeServices().release();
    } catch (const std::bad_alloc&) {
      g_services = nullptr;
    }
    if (!g_services) return 0;
  }
  ++g_users;
  return 1;
}

int SecurityServicesShutdown() {
  std::lock_guard lock(g_lock);
  if (g_users == 0) return 1;
  if (--g_users == 0) {
    delete g_services;
    g_services = nullptr;
  }
  return 1;
}

CKeyContributionTable* KeyContributionTable() {
  std::lock_guard lock(g_lock);
  return g_services ? g_services->table.get() : nullptr;
}

CKeyStore* KeyStore() {
  std::lock_guard lock(g_lock);
  return g_services ? g_services->keyStore.get() : nullptr;
}

CKeyedRegistry* KeyedRegistry() {
  std::lock_guard lock(g_lock);
  return g_services ? g_services->registry.get() : nullptr;
}

CSMCManager* ContainerManager() {
  std::lock_guard lock(g_lock);
  return g_services ? g_services->manager.get() : nullptr;
}

}  // namespace KVLDRMServices
