// The functions that scripts in the configuration may call.
#pragma once

void RegisterScriptFunctions();
