// The sound half of the asset baker: synthesised effects and composed music tracks.
#pragma once
#include <string>

// Writes every sound effect and music track into data_dir.
void bake_audio(const std::string& data_dir);
