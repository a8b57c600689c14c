/*
 * Holds glibc's malloc to a single arena; elsewhere it does nothing.
 */
#include "host/memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Memory {

void ShareOnePool() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace Memory
