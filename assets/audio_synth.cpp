// File writers and level tools of the synthesis kit.
#include "audio_synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace synth {

// The squares are summed in double, so a long buffer does not lose its quiet samples to rounding.
// Empty input skips the division and keeps the defaults of Levels.
Levels measure(const std::vector<float>& x) {
    Levels l;
    double sum = 0;
    for (float v : x) {
        l.peak = std::max(l.peak, std::fabs(v));
        sum += static_cast<double>(v) * v;
    }
    if (!x.empty()) l.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(x.size())));
    return l;
}

void normalise(std::vector<float>& x, float peak) {
    const float p = measure(x).peak;
    if (p < 1e-6f) return;
    const float k = peak / p;
    for (float& v : x) v *= k;
}

namespace {

// sum_{k=1..K} sin(2 pi k ph) / k^power (odd k only when odd_only), by rotating one phasor
double harmonic_sum(double ph, int k_max, int power, bool odd_only, bool cosine) {
    // Only the fractional part of the phase counts, so negative phases work too; bl_pulse relies
    // on this.
    const double th = kTau * (ph - std::floor(ph));
    const double c1 = std::cos(th), s1 = std::sin(th);
    double c = c1, s = s1, sum = 0;
    for (int k = 1; k <= k_max; ++k) {
        if (!odd_only || (k & 1)) {
            const double v = cosine ? c : s;
            sum += power == 1 ? v / k : v / (static_cast<double>(k) * k);
        }
        // The angle-addition formulas step from harmonic k to k+1 without calling sin or cos
        // again. The new cosine waits in cn because the sine update still needs the old one.
        const double cn = c * c1 - s * s1;
        s = s * c1 + c * s1;
        c = cn;
    }
    return sum;
}

// The result is at least 1 for a positive pitch, so a note above the limit keeps its fundamental.
// With 440 Hz and a 16000 Hz limit it is 36. A pitch of zero or below gives 0, which makes the sum
// silent.
int harmonics_below(double hz, double limit_hz) {
    if (hz <= 0) return 0;
    return std::max(1, static_cast<int>(limit_hz / hz));
}

// Polynomial correction that rounds off a step at phase 0 over one sample on each side; t must lie
// in [0, 1) and dt is the phase advance per sample. It runs from 0 up to 1 just before the step,
// then from -1 back to 0 after it.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Low byte first, as WAV requires: 44100 (0xAC44) becomes 44 AC.
void put16(std::vector<unsigned char>& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v & 0xff));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}
void put32(std::vector<unsigned char>& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// Clamping comes first so that loud input cannot wrap round. The scale is symmetric: -1 gives
// -32767, and -32768 is never produced.
int16_t to_pcm16(float v) {
    const float c = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
    return static_cast<int16_t>(std::lround(c));
}

bool write_all(const std::string& path, const void* data, size_t n) {
    // written beside and renamed over, so a stopped bake never leaves half a file
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, n, f) == n;
    // fclose runs first, so the file is closed even after a short write, and its result matters
    // because buffered data may fail only at that point.
    if (std::fclose(f) != 0 || !ok) {
        std::remove(tmp.c_str());
        return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

// Rises from -1 to 1 over a cycle, like blep_saw, but is built from sines up to limit_hz.
float bl_saw(double ph, double hz, double limit_hz) {
    return static_cast<float>(-2.0 / M_PI * harmonic_sum(ph, harmonics_below(hz, limit_hz), 1, false, false));
}

// Subtracting two saws cancels their ramps and leaves a pulse with no DC: 2 - 2 * duty while high
// and -2 * duty while low, so a duty of 0.25 gives 1.5 and -0.5.
float bl_pulse(double ph, double hz, double limit_hz, double duty) {
    return bl_saw(ph - duty, hz, limit_hz) - bl_saw(ph, hz, limit_hz);
}

// The odd cosines over k squared add up to nearly pi squared / 8 at phase 0, so the scale starts
// the wave near -1 and peaks near 1 at half a cycle.
float bl_tri(double ph, double hz, double limit_hz) {
    constexpr double kScale = -8.0 / (M_PI * M_PI);
    return static_cast<float>(kScale * harmonic_sum(ph, harmonics_below(hz, limit_hz), 2, true, true));
}

float blep_saw(double ph, double dt) {
    const double p = ph - std::floor(ph);
    return static_cast<float>(2.0 * p - 1.0 - blep(p, dt));
}

float blep_pulse(double ph, double dt, double duty) {
    const double p = ph - std::floor(ph);
    double v = p < duty ? 1.0 : -1.0;
    v += blep(p, dt);
    // Phase measured from the falling edge, wrapped so that blep sees that edge at 0 as well.
    double q = p - duty;
    q -= std::floor(q);
    v -= blep(q, dt);
    // Takes off the mean of the raw pulse, giving the same levels as bl_pulse.
    return static_cast<float>(v - (2.0 * duty - 1.0));
}

void remove_dc(std::vector<float>& x, int rate) {
    if (x.size() < 2) return;
    // Feedback of a one-pole high-pass near 20 Hz, about 0.99715 at 44100 Hz.
    const double r = 1.0 - kTau * 20.0 / rate;
    double prev_in = 0, prev_out = 0;
    for (float& v : x) {
        const double out = v - prev_in + r * prev_out;
        prev_in = v;
        prev_out = out;
        v = static_cast<float>(out);
    }
    double mean = 0, wsum = 0;
    const double n = static_cast<double>(x.size() - 1);
    for (size_t i = 0; i < x.size(); ++i) mean += x[i];
    mean /= static_cast<double>(x.size());
    for (size_t i = 0; i < x.size(); ++i) wsum += 0.5 - 0.5 * std::cos(kTau * i / n);
    // The offset left by the filter is removed in the shape of a Hann window, which is zero at
    // both ends, so no step appears there. This factor makes the subtracted curve add up to
    // exactly the sum of the samples.
    const double k = mean * static_cast<double>(x.size()) / wsum;
    for (size_t i = 0; i < x.size(); ++i) x[i] -= static_cast<float>(k * (0.5 - 0.5 * std::cos(kTau * i / n)));
}

// Samples are interleaved, so x.size() counts every channel and each element takes two bytes. The
// header is 44 bytes, and the RIFF size leaves out its first 8, hence 36 plus the data.
bool write_wav(const std::string& path, const std::vector<float>& x, int channels, int rate) {
    const uint32_t data_bytes = static_cast<uint32_t>(x.size() * 2);
    std::vector<unsigned char> b;
    b.reserve(44 + data_bytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(b, 36 + data_bytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, static_cast<unsigned>(channels));
    put32(b, static_cast<uint32_t>(rate));
    put32(b, static_cast<uint32_t>(rate * channels * 2));
    put16(b, static_cast<unsigned>(channels * 2));
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, data_bytes);
    for (float v : x) put16(b, static_cast<uint16_t>(to_pcm16(v)));
    return write_all(path, b.data(), b.size());
}

bool write_ogg(const std::string& path, const std::vector<float>& stereo, int rate, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    // The encoder's own low-pass for a low quality sits near 15 kHz; keep the whole band instead.
    double lowpass_khz = rate / 2000.0;
    if (vorbis_encode_setup_vbr(&vi, 2, rate, quality) != 0 ||
        vorbis_encode_ctl(&vi, OV_ECTL_LOWPASS_SET, &lowpass_khz) != 0 || vorbis_encode_setup_init(&vi) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "zentrigon-bake");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x5a54524e);  // a fixed serial keeps every bake byte-identical

    std::vector<unsigned char> out;
    auto take_page = [&](const ogg_page& og) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet head, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &head, &comm, &code);
    ogg_stream_packetin(&os, &head);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) take_page(og);

    // Moves every finished block through analysis and bitrate management into packets, then into
    // pages. pageout yields only pages that are full enough, so a remainder can stay in the stream
    // until the final flush.
    auto drain = [&] {
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) take_page(og);
            }
        }
    };
    const size_t frames = stereo.size() / 2;
    constexpr size_t kChunk = 4096;
    for (size_t at = 0; at < frames; at += kChunk) {
        const size_t n = std::min(kChunk, frames - at);
        // A new buffer is requested for each chunk, and the encoder takes its contents only when
        // told how many frames were written.
        float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) {
            buf[0][i] = std::clamp(stereo[(at + i) * 2], -1.0f, 1.0f);
            buf[1][i] = std::clamp(stereo[(at + i) * 2 + 1], -1.0f, 1.0f);
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // A count of zero marks the end of the stream, so the second drain gets the last blocks out.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og) != 0) take_page(og);

    // The info struct is cleared last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return write_all(path, out.data(), out.size());
}

}  // namespace synth
