// Preloaded into udfgen to make the system refuse threads, as it does near a process or cgroup
// limit: UDFGEN_FAIL_THREAD_STARTS=first refuses the first thread asked for, =all every one.
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool Refuses() {
  static std::atomic<int> asked{0};
  const char* mode = std::getenv("UDFGEN_FAIL_THREAD_STARTS");
  if (!mode) return false;
  const bool first = asked.fetch_add(1) == 0;
  return std::strcmp(mode, "all") == 0 || (std::strcmp(mode, "first") == 0 && first);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) {
  if (Refuses()) return EAGAIN;
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  return create(thread, attributes, start, argument);
}
