// The sound half of the asset baker: synthesised effects and composed music tracks.
#pragma once
#include <string>

// Writes every sound effect and music track into data_dir. False when a file could not be
// written (the build then fails); sounds that would only sound wrong are reported on stderr.
bool bake_audio(const std::string& data_dir);
