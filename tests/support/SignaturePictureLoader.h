// A picture loader for tests without Qt: a file is a picture when it begins with
// the signature of a GIF, JPEG or PNG file; its size is read from a GIF's screen
// descriptor (others are 16 x 16).
#pragma once

#include "document/ImageCache.h"
#include "document/ObjectHandles.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace tavo::test {

struct SignaturePicture : LoadedPicture {
    int w = 16, h = 16;
    int Width() const override { return w; }
    int Height() const override { return h; }
};

class SignaturePictureLoader : public PictureLoader {
public:
    SignaturePictureLoader() { previous_ = SetPictureLoader(this); }
    ~SignaturePictureLoader() override { SetPictureLoader(previous_); }
    SignaturePictureLoader(const SignaturePictureLoader&) = delete;
    SignaturePictureLoader& operator=(const SignaturePictureLoader&) = delete;

    std::shared_ptr<LoadedPicture> LoadPicture(const std::string& path) override {
        loaded.push_back(path);
        std::ifstream in(path, std::ios::binary);
        std::string head(10, '\0');
        in.read(head.data(), 10);
        head.resize(static_cast<size_t>(in.gcount()));
        auto p = std::make_shared<SignaturePicture>();
        if (head.rfind("GIF8", 0) == 0 && head.size() >= 10) {
            p->w = static_cast<uint8_t>(head[6]) | static_cast<uint8_t>(head[7]) << 8;
            p->h = static_cast<uint8_t>(head[8]) | static_cast<uint8_t>(head[9]) << 8;
            return p;
        }
        if (head.rfind("\xFF\xD8\xFF", 0) == 0 || head.rfind("\x89PNG", 0) == 0) return p;
        return nullptr;
    }

    std::vector<std::string> loaded;

private:
    PictureLoader* previous_ = nullptr;
};

// A GIF of w x h in colour `fill` of a two-colour global table (black, white); with
// `transparent`, a Graphic Control Extension marks colour 1 transparent. The image
// data clears the code table before every pixel, so any decoder reads it.
inline std::string SmallGif(int w, int h, bool transparent, int fill = 0) {
    auto u16 = [](std::string& s, int v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    };
    std::string g = "GIF89a";
    u16(g, w);
    u16(g, h);
    g += std::string("\x80\x00\x00", 3);
    g += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    if (transparent) g += std::string("\x21\xF9\x04\x01\x00\x00\x01\x00", 8);
    g += '\x2C';
    u16(g, 0);
    u16(g, 0);
    u16(g, w);
    u16(g, h);
    g += '\x00';
    g += '\x02'; // LZW minimum code size: codes of 3 bits, clear 4, end 5
    std::string data;
    uint32_t bits = 0;
    int count = 0;
    auto code = [&](uint32_t c) {
        bits |= c << count;
        count += 3;
        while (count >= 8) {
            data += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    for (int i = 0; i < w * h; ++i) code(4), code(static_cast<uint32_t>(fill));
    code(5);
    if (count > 0) data += static_cast<char>(bits & 0xFF);
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t n = std::min<size_t>(255, data.size() - i);
        g += static_cast<char>(n);
        g += data.substr(i, n);
    }
    g += '\x00';
    g += '\x3B';
    return g;
}

} // namespace tavo::test
