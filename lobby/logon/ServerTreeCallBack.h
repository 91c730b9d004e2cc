#pragma once
// What the game tree tells its owner, the lobby view.

class IServerTreeCallBack {
public:
    // The tree has painted itself (the view places its fast-enter buttons beside the selection).
    virtual void OnTreePaint() = 0;

protected:
    ~IServerTreeCallBack() = default;
};
