/*
 * Throws the error by which Require reports an absent value.
 */
#include "base/collections.h"

#include <stdexcept>
#include <string>

void ThrowMissing(const char* what) { throw std::runtime_error(std::string(what) + " is missing"); }
