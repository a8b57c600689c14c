// How the process takes its memory from the system and gives it back.
#pragma once

namespace Memory {

// Lets every thread allocate from the one pool that the main thread uses. The allocator would give
// each thread that allocates a pool of its own, and a pool keeps what its thread freed: the painter's
// helpers and the threads that rasterise large sprites each held megabytes they no longer used. Their
// allocations are few, so they hardly ever wait for one another. Called before any thread starts.
void ShareOnePool();

}  // namespace Memory
