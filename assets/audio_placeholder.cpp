// placeholder until the owner lands it
#include "audio.h"

void bake_audio(const std::string&) {}
