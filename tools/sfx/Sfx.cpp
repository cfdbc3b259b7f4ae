// Synthesises the pack's sound effects as 22050 Hz mono 16-bit WAV files into the folder given:
// Sfx_EngineHum (a seamless loop), Sfx_Tap, Sfx_Success, Sfx_Wrong and Sfx_Whoosh.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2 * std::numbers::pi;

using Samples = std::vector<double>;

Samples Render(double seconds, const std::function<double(double t, double length)>& at) {
    Samples out(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = at(static_cast<double>(i) / kRate, seconds);
    return out;
}

// Short linear fades at both ends keep one-shot clips from clicking.
double Fade(double t, double length, double in = 0.005, double out = 0.02) {
    return std::clamp(std::min(t / in, (length - t) / out), 0.0, 1.0);
}

bool WriteWav(const std::filesystem::path& path, const Samples& samples) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](std::uint16_t v) { f.put(static_cast<char>(v & 0xff)); f.put(static_cast<char>(v >> 8)); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4); u32(36 + bytes); f.write("WAVE", 4);
    f.write("fmt ", 4); u32(16); u16(1); u16(1); u32(kRate); u32(kRate * 2); u16(2); u16(16);
    f.write("data", 4); u32(bytes);
    for (double s : samples) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32000))));
    return static_cast<bool>(f);
}

// A small seeded generator: the same files on every build.
struct Noise {
    std::uint32_t state = 0x12345678u;
    double operator()() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / (1u << 23) - 1.0;
    }
};

double Tone(double frequency, double t) { return std::sin(kTau * frequency * t); }

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zs_sfx OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    std::vector<std::pair<std::string, Samples>> clips;
    // Whole cycles of every partial in one second, so the loop point is seamless.
    clips.emplace_back("Sfx_EngineHum", Render(1.0, [](double t, double) {
        const double wobble = 1 + 0.15 * Tone(6, t);
        return 0.35 * wobble * (0.6 * Tone(55, t) + 0.3 * Tone(110, t) + 0.1 * Tone(165, t));
    }));
    clips.emplace_back("Sfx_Tap", Render(0.06, [](double t, double len) {
        return 0.6 * Fade(t, len, 0.001, 0.05) * std::exp(-t * 60) * Tone(1200, t);
    }));
    clips.emplace_back("Sfx_Success", Render(0.6, [](double t, double len) {
        // A rising major arpeggio.
        const double notes[] = {523.25, 659.25, 783.99, 1046.5};
        const int n = std::min(3, static_cast<int>(t / 0.15));
        const double local = t - n * 0.15;
        return 0.45 * Fade(t, len) * std::exp(-local * 6) * Tone(notes[n], t);
    }));
    clips.emplace_back("Sfx_Wrong", Render(0.45, [](double t, double len) {
        // Two low falling buzzes.
        const double f = t < 0.2 ? 220 : 180;
        const double square = Tone(f, t) > 0 ? 1 : -1;
        return 0.25 * Fade(t, len) * (t > 0.18 && t < 0.22 ? 0 : 1) * square;
    }));
    Noise noise;
    double low = 0;
    clips.emplace_back("Sfx_Whoosh", Render(0.5, [&](double t, double len) {
        // Noise through a one-pole low-pass whose cut-off sweeps up and back down.
        const double sweep = std::sin(std::numbers::pi * t / len);
        const double a = 0.02 + 0.3 * sweep;
        low += a * (noise() - low);
        return 1.2 * sweep * low;
    }));

    for (auto& [name, samples] : clips) {
        const auto path = out / (name + ".wav");
        if (!WriteWav(path, samples)) {
            std::fprintf(stderr, "zs_sfx: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
