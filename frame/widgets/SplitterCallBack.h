#pragma once
// What the frame's splitter tells its owner: the fold button was clicked, or the bar was dropped.

#include "platform/base/Types.h"

class CRgnButton;

namespace frame {

class CSkinSplitter;

class ISplitterCallBack {
public:
    virtual void OnSplitterButton(CSkinSplitter* bar, CRgnButton* button) = 0;
    // (x, y) in the parent's client coordinates; the one along the bar's movement within limits.
    virtual void OnSplitterMove(CSkinSplitter* bar, int controlId, int x, int y) = 0;

protected:
    ~ISplitterCallBack() = default;
};

} // namespace frame
