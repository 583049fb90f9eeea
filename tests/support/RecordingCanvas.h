// A canvas that writes down what is drawn on it, and a paint host with pictures and
// controls of the test's making: the paint walk tested without a screen.
#pragma once

#include "document/Canvas.h"
#include "document/Layout.h"
#include "document/PagePaint.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tavo::test {

struct CanvasOp {
    enum Kind { Fill, Frame, Line, Text, Picture, Xor } kind = Fill;
    Rect rect; // Fill, Frame, Xor, Picture's destination; a Line's two ends
    uint32_t color = 0;
    LineStyle style = LineStyle::Solid;
    FontKey font;
    int baseline = 0;
    std::string text;
    std::vector<int> xs;
    PictureHandle picture;
    Rect source;
    Transparency transparency = Transparency::None;
    uint32_t keyColor = 0;
    XorPattern pattern = XorPattern::Solid;
};

class RecordingCanvas final : public Canvas {
public:
    std::vector<CanvasOp> ops;

    static CanvasOp Op(CanvasOp::Kind kind, const Rect& r, uint32_t color = 0) {
        CanvasOp op;
        op.kind = kind;
        op.rect = r;
        op.color = color;
        return op;
    }

    void FillRect(const Rect& r, uint32_t color) override {
        ops.push_back(Op(CanvasOp::Fill, r, color));
    }
    void FrameRect(const Rect& r, uint32_t color) override {
        ops.push_back(Op(CanvasOp::Frame, r, color));
    }
    void DrawLine(Point from, Point to, uint32_t color, LineStyle style) override {
        CanvasOp op = Op(CanvasOp::Line, Rect{from.x, from.y, to.x, to.y}, color);
        op.style = style;
        ops.push_back(op);
    }
    void DrawText(const FontKey& font, uint32_t color, int baseline, const char* chars, int n,
                  const int16_t* xs) override {
        CanvasOp op = Op(CanvasOp::Text, {}, color);
        op.font = font;
        op.baseline = baseline;
        op.text.assign(chars, size_t(n));
        op.xs.assign(xs, xs + n);
        ops.push_back(op);
    }
    void DrawPicture(PictureHandle picture, const Rect& dest, const Rect& source,
                     Transparency transparency, uint32_t keyColor) override {
        CanvasOp op = Op(CanvasOp::Picture, dest);
        op.picture = picture;
        op.source = source;
        op.transparency = transparency;
        op.keyColor = keyColor;
        ops.push_back(op);
    }
    void XorRect(const Rect& r, XorPattern pattern) override {
        CanvasOp op = Op(CanvasOp::Xor, r);
        op.pattern = pattern;
        ops.push_back(op);
    }

    std::vector<CanvasOp> Of(CanvasOp::Kind kind) const {
        std::vector<CanvasOp> found;
        for (const CanvasOp& op : ops)
            if (op.kind == kind) found.push_back(op);
        return found;
    }
    // The text drawn, run after run joined.
    std::string Text() const {
        std::string all;
        for (const CanvasOp& op : Of(CanvasOp::Text)) all += op.text;
        return all;
    }
};

// A picture of a given size that no screen reads.
class SizedPicture final : public LoadedPicture {
public:
    SizedPicture(int width, int height) : width_(width), height_(height) {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }

private:
    int width_, height_;
};

class RecordingPaintHost final : public PaintHost {
public:
    // The pictures that can be drawn now, by image index (pictures and maps alike).
    std::map<int32_t, SizedPicture> pictures;
    struct Placed {
        ObjectRef ref;
        int x;
        int lineTop;
        bool draw;
    };
    std::vector<Placed> placed;

    PictureHandle PictureOf(uint8_t, int32_t index) override {
        auto it = pictures.find(index);
        if (it == pictures.end()) return {};
        return {&it->second, it->second.Width(), it->second.Height()};
    }
    void PlaceControl(Canvas&, const TLineRecord& line, ObjectRef ref, int x, const FontKey&,
                      bool draw) override {
        placed.push_back({ref, x, line.Top, draw});
    }
};

} // namespace tavo::test
