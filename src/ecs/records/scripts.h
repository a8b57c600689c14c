// Parsed script calls as components hold them. Whoever runs one includes the script headers.
#pragma once

#include <memory>
#include <vector>

class AbstractZarnScriptFunction;

// Null, or empty, where the configuration gives no script.
using ScriptFunction = std::shared_ptr<AbstractZarnScriptFunction>;
using ScriptFunctions = std::vector<ScriptFunction>;
