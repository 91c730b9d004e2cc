#pragma once
// What a splitter bar tells its owner, who lays out the panes and decides what the button does.

#include "platform/base/Types.h"

class CSkinSplitter;
class CRgnButton;

class ISplitterCallBack {
public:
    // The collapse button was clicked.
    virtual void OnSplitterButton(CSkinSplitter* splitter, CRgnButton* button) = 0;
    // The bar was dropped; (x, y) in the parent's client coordinates, the moving one within limits.
    virtual void OnSplitterMove(CSkinSplitter* splitter, int controlId, int x, int y) = 0;

protected:
    ~ISplitterCallBack() = default;
};
