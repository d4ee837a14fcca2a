// The build id, set by the build system on this file alone so a new commit rebuilds only it.
#include "core/rules_version.h"

#ifndef ZENTRIGON_BUILD_ID
#define ZENTRIGON_BUILD_ID "unknown"
#endif

const char* build_id() { return ZENTRIGON_BUILD_ID; }
