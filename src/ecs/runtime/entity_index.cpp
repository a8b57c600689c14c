/*
 * Compiles the index once for int and for string keys.
 */
#include "ecs/runtime/entity_index.h"

template class EntityIndex<int>;
template class EntityIndex<std::string>;
