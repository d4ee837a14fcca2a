// Sound handles over SDL_mixer. Effects are decoded chunks that own a few mixer channels (their
// voices); Ogg tracks stream as SDL_mixer music, one at a time. Without an audio device (or
// headless) nothing sounds, but every handle keeps its length and voices so sound_playing stays
// truthful on the game's clock: a track played once "sounds" for its real length.
#include "platform/media.h"

#include "platform/sdl_calls.h"
#ifdef ZENTRIGON_NO_MIXER
#include "platform/no_mixer.h"
#endif
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform_internal.h"

namespace {

struct Voice {
    bool active = false;
    bool looping = false;
    int start_ms = 0;
    uint64_t order = 0;   // when it started, for taking the oldest voice
    int channel = -1;     // mixer channel (device only)
};

struct SoundSlot {
    bool used = false;
    bool is_music = false;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    int length_ms = 0;
    int mix_volume = MIX_MAX_VOLUME;
    std::vector<Voice> voices;
    // An effect's samples being made ready for the device on a worker thread (null once they
    // are in): the first play waits for them.
    struct EffectDecode* decoding = nullptr;
};

// An effect's file, turned into the device's samples beside the game.
struct EffectDecode {
    std::string file;
    std::vector<uint8_t> bytes;
    Mix_Chunk* chunk = nullptr;
    platform::BackgroundJob job;
};

void run_effect_decode(void* context) {
    auto& d = *static_cast<EffectDecode*>(context);
    d.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(d.bytes.data(), (int)d.bytes.size()), 1);
    d.bytes = std::vector<uint8_t>();
}

// The samples in (or the decode dropped, with cancel, when no worker has begun it). An effect
// that will not decode after all (its structure passed the start-up's check) stays silent, and
// says so.
void finish_effect_decode(SoundSlot& s, bool cancel) {
    EffectDecode* d = s.decoding;
    if (!d) return;
    const bool ran = platform::finish_job(&d->job, cancel);
    s.chunk = d->chunk;
    if (s.chunk) Mix_VolumeChunk(s.chunk, s.mix_volume);
    if (ran && !s.chunk)
        std::fprintf(stderr, "zentrigon: %s: damaged (the sound does not decode): it stays silent\n", d->file.c_str());
    s.decoding = nullptr;
    delete d;
}

struct Audio {
    bool device = false;
    bool mix_inited = false;
    std::vector<SoundSlot> sounds;   // index = handle
    std::vector<bool> channel_used;
    uint64_t plays = 0;
    int music_owner = 0;             // the handle whose track holds the music stream
};

Audio& audio() {
    static Audio a;
    return a;
}

SoundSlot* sound_slot(int handle) {
    auto& t = audio().sounds;
    if (handle <= 0 || (size_t)handle >= t.size() || !t[handle].used) return nullptr;
    return &t[handle];
}

uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }
uint64_t le64(const uint8_t* p) { return le32(p) | ((uint64_t)le32(p + 4) << 32); }

int wav_length_ms(const uint8_t* d, size_t n) {
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) return -1;
    uint32_t byte_rate = 0;
    size_t pos = 12;
    while (pos + 8 <= n) {
        uint32_t size = le32(d + pos + 4);
        const uint8_t* body = d + pos + 8;
        size_t left = n - pos - 8;
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            if (size < 16 || left < 16) return -1;
            byte_rate = le32(body + 8);
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            if (byte_rate == 0) return -1;
            // Writers that stream leave the size open; the file's end is the sound's end.
            uint64_t bytes = size > left ? left : size;
            return (int)(bytes * 1000 / byte_rate);
        }
        pos += 8 + (uint64_t)size + (size & 1);
    }
    return -1;
}

int ogg_length_ms(const uint8_t* d, size_t n) {
    if (n < 28 || std::memcmp(d, "OggS", 4) != 0) return -1;
    // The first page carries the identification packet with the sample rate.
    size_t segs = d[26];
    size_t off = 27 + segs;
    if (off + 16 > n || d[off] != 1 || std::memcmp(d + off + 1, "vorbis", 6) != 0) return -1;
    uint32_t rate = le32(d + off + 12);
    uint32_t serial = le32(d + 14);
    if (rate == 0) return -1;
    // The last page of the stream holds the total sample count as its granule position.
    for (size_t pos = n - 27; pos > 0; pos--) {
        if (d[pos] != 'O' || std::memcmp(d + pos, "OggS", 4) != 0 || d[pos + 4] != 0) continue;
        uint64_t granule = le64(d + pos + 6);
        if (le32(d + pos + 14) != serial || granule == ~0ull) continue;
        return (int)(granule * 1000 / rate);
    }
    return -1;
}

bool voice_sounding(const SoundSlot& s, const Voice& v) {
    if (!v.active) return false;
    if (audio().device) {
        if (s.is_music) return Mix_PlayingMusic() && audio().music_owner == (int)(&s - audio().sounds.data());
        return v.channel >= 0 && Mix_Playing(v.channel) && Mix_GetChunk(v.channel) == s.chunk;
    }
    return v.looping || now_ms() - v.start_ms < s.length_ms;
}

std::vector<int> take_channels(int count) {
    auto& a = audio();
    std::vector<int> got;
    for (size_t c = 0; c < a.channel_used.size() && (int)got.size() < count; c++)
        if (!a.channel_used[c]) got.push_back((int)c);
    while ((int)got.size() < count) {
        got.push_back((int)a.channel_used.size());
        a.channel_used.push_back(false);
    }
    for (int c : got) a.channel_used[c] = true;
    if ((int)a.channel_used.size() > Mix_AllocateChannels(-1)) Mix_AllocateChannels((int)a.channel_used.size());
    return got;
}

void release_slot(SoundSlot& s) {
    auto& a = audio();
    finish_effect_decode(s, true);
    for (auto& v : s.voices)
        if (v.channel >= 0) {
            if (s.chunk) Mix_HaltChannel(v.channel);
            a.channel_used[v.channel] = false;
        }
    if (s.chunk) Mix_FreeChunk(s.chunk);
    if (s.music) Mix_FreeMusic(s.music);   // halts it first when it is playing
    if (a.music_owner == (int)(&s - a.sounds.data())) a.music_owner = 0;
    s = SoundSlot{};
}

}  // namespace

namespace platform {

int sound_length_ms(const uint8_t* data, size_t size) {
    if (!data) return -1;
    int ms = wav_length_ms(data, size);
    return ms >= 0 ? ms : ogg_length_ms(data, size);
}

void audio_open() {
    auto& a = audio();
    a = Audio{};
    if (kit().headless) return;
    if (!load_sdl_mixer()) return;   // said on stderr: the game runs silently
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    a.mix_inited = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (a.mix_inited) Mix_Quit();
        a.mix_inited = false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;   // no device: the game runs silently
    }
    a.device = true;
    Mix_AllocateChannels(0);
}

void audio_close() {
    auto& a = audio();
    for (auto& s : a.sounds)
        if (s.used) release_slot(s);
    a.sounds.clear();
    if (a.device) {
        Mix_HaltMusic();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (a.mix_inited) Mix_Quit();
    a = Audio{};
}

bool free_sound_handle(int handle) {
    SoundSlot* s = sound_slot(handle);
    if (!s) return false;
    release_slot(*s);
    return true;
}

}  // namespace platform

void select_sound_mode(int mode) {}

int load_sound(const char* file, int voices, int unused) {
    auto& a = audio();
    if (!platform::kit().up) return -1;
    std::vector<uint8_t> bytes;
    if (!platform::read_whole_file(file, bytes)) return -1;
    int length = platform::sound_length_ms(bytes.data(), bytes.size());
    if (length < 0) return -1;
    SoundSlot s;
    s.used = true;
    s.length_ms = length;
    s.is_music = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    // A track streams as one voice; effects keep 1..8 voices.
    int count = s.is_music ? 1 : (voices < 1 ? 1 : voices > 8 ? 8 : voices);
    s.voices.resize(count);
    if (a.device) {
        if (s.is_music) {
            SDL_RWops* rw = SDL_RWFromFile(file, "rb");
            s.music = rw ? Mix_LoadMUSType_RW(rw, MUS_OGG, 1) : nullptr;
            if (!s.music) return -1;
        } else {
            // Made ready for the device on a worker: the effects load while the game starts.
            s.decoding = new EffectDecode{};
            s.decoding->file = file;
            s.decoding->bytes = std::move(bytes);
            s.decoding->job.run = run_effect_decode;
            s.decoding->job.context = s.decoding;
            platform::queue_job(&s.decoding->job);
            std::vector<int> ch = take_channels(count);
            for (int i = 0; i < count; i++) s.voices[i].channel = ch[i];
        }
    }
    int h = platform::new_handle();
    if (a.sounds.size() <= (size_t)h) a.sounds.resize((size_t)h + 1);
    a.sounds[h] = std::move(s);
    return h;
}

void free_all_sounds(int kind) {
    for (auto& s : audio().sounds)
        if (s.used) release_slot(s);
}

// Hundredths of a decibel above -100 dB: 10000 is full gain, 8000 is -20 dB (a tenth), 0 silent.
void set_sound_volume(int volume, int handle) {
    SoundSlot* s = sound_slot(handle);
    if (!s) return;
    double gain = volume <= 0 ? 0.0 : volume >= 10000 ? 1.0 : std::pow(10.0, (volume - 10000) / 2000.0);
    s->mix_volume = (int)std::lround(gain * MIX_MAX_VOLUME);
    if (s->chunk) Mix_VolumeChunk(s->chunk, s->mix_volume);
    if (s->music && audio().music_owner == handle) Mix_VolumeMusic(s->mix_volume);
}

void play_sound(int handle, int mode, int from_start) {
    auto& a = audio();
    SoundSlot* s = sound_slot(handle);
    if (!s) return;
    finish_effect_decode(*s, false);
    bool looping = mode == PLAY_LOOP;
    if (!from_start && sound_playing(handle)) return;   // carries on where it is
    // A free voice, or else the one that started longest ago.
    Voice* v = nullptr;
    for (auto& c : s->voices)
        if (!voice_sounding(*s, c)) {
            v = &c;
            break;
        }
    if (!v) {
        v = &s->voices[0];
        for (auto& c : s->voices)
            if (c.order < v->order) v = &c;
    }
    // One track at a time: a new one silences the last.
    if (s->is_music && a.music_owner != handle) {
        if (SoundSlot* old = sound_slot(a.music_owner))
            for (auto& c : old->voices) c.active = false;
    }
    v->active = true;
    v->looping = looping;
    v->start_ms = now_ms();
    v->order = ++a.plays;
    if (s->is_music) a.music_owner = handle;
    if (!a.device) return;
    if (s->music) {
        Mix_VolumeMusic(s->mix_volume);
        if (Mix_PlayMusic(s->music, looping ? -1 : 1) != 0) v->active = false;
    } else if (s->chunk && v->channel >= 0) {
        if (Mix_PlayChannel(v->channel, s->chunk, looping ? -1 : 0) < 0) v->active = false;
    }
}

void stop_sound(int handle) {
    auto& a = audio();
    SoundSlot* s = sound_slot(handle);
    if (!s) return;
    for (auto& v : s->voices) {
        if (a.device && v.channel >= 0 && v.active && Mix_GetChunk(v.channel) == s->chunk) Mix_HaltChannel(v.channel);
        v.active = false;
    }
    if (s->music && a.music_owner == handle) {
        if (a.device) Mix_HaltMusic();
        a.music_owner = 0;
    }
}

void pause_all_sound(int paused) {
    if (!audio().device) return;   // silent or headless: nothing is sounding
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

int sound_playing(int handle) {
    SoundSlot* s = sound_slot(handle);
    if (!s) return 0;
    for (auto& v : s->voices)
        if (voice_sounding(*s, v)) return 1;
    return 0;
}
