// Short media files made by the tests: a WAV tone and a MIDI file of one note.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace tavo::test {

inline void PutLe(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// A mono 16-bit tone of `ms` milliseconds at 8000 samples a second.
inline void WriteWaveTone(const std::string& path, int ms) {
    const uint32_t rate = 8000;
    const uint32_t samples = rate * uint32_t(ms) / 1000;
    std::string w = "RIFF";
    PutLe(w, 36 + samples * 2, 4);
    w += "WAVEfmt ";
    PutLe(w, 16, 4);
    PutLe(w, 1, 2); // PCM
    PutLe(w, 1, 2); // mono
    PutLe(w, rate, 4);
    PutLe(w, rate * 2, 4);
    PutLe(w, 2, 2);
    PutLe(w, 16, 2);
    w += "data";
    PutLe(w, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i)
        PutLe(w, uint32_t(int16_t(8000 * std::sin(2 * 3.14159265 * 440 * i / rate))) & 0xFFFF, 2);
    std::ofstream(path, std::ios::binary) << w;
}

// A standard MIDI file (format 0) of one middle C held for half a second.
inline void WriteMidiNote(const std::string& path) {
    const std::string header("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14);
    const std::string track("\x00\x90\x3C\x64\x60\x80\x3C\x40\x00\xFF\x2F\x00", 12);
    std::string m = header + "MTrk";
    m += std::string("\0\0\0", 3) + char(track.size());
    m += track;
    std::ofstream(path, std::ios::binary) << m;
}

} // namespace tavo::test
