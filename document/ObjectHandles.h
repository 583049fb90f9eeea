// In-memory companions of records that the document model holds but does not make.
//
// Pictures, controls and frame trees are created by the view and the dialogs;
// the records only keep them alive and drop them on reset.
#pragma once

#include <memory>

namespace tavo {

// A picture loaded from its file by the image cache.
class LoadedPicture {
public:
    virtual ~LoadedPicture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

// The control made for a form element or a media player while its page is shown.
// Dropping the last reference destroys the control.
class ObjectControl {
public:
    virtual ~ObjectControl() = default;
    // The control's size in the page; the layout keeps a made control's height and sets
    // its width.
    virtual int Width() const { return 0; }
    virtual int Height() const { return 0; }
    virtual void SetWidth(int) {}
};

// The frame tree of a frame set.
class FrameTree {
public:
    virtual ~FrameTree() = default;
};

} // namespace tavo
