// A text measurer for layout tests: every character has the same advance, so
// widths do not depend on the machine's fonts.
#pragma once

#include "document/TextMeasurer.h"

#include <array>

namespace tavo::test {

class FixedAdvanceMeasurer : public TextMeasurer {
public:
    // Every printable character is `advance` wide (control characters 0); each
    // size index adds `heightStep` pixels to a font 10 pixels high with ascent 8
    // at size index 2.
    explicit FixedAdvanceMeasurer(int advance = 10, int heightStep = 2)
        : advance_(advance), step_(heightStep) {
        SetFont(FontKey{});
    }

    void SetFont(const FontKey& key) override {
        key_ = key;
        ++fontChanges;
        const int w = advance_ + ((key.style & StyleBold) ? boldExtra : 0);
        advances_.fill(w);
        for (int c = 0; c < 32; ++c) advances_[c] = 0;
    }
    FontMetrics Metrics() const override {
        const int delta = (key_.size - 2) * step_;
        return {8 + delta, 10 + delta};
    }
    const int* Advances() const override { return advances_.data(); }

    const FontKey& current() const { return key_; }
    int boldExtra = 0;
    int fontChanges = 0;

private:
    int advance_;
    int step_;
    FontKey key_;
    std::array<int, 256> advances_{};
};

} // namespace tavo::test
