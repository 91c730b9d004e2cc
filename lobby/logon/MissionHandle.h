#pragma once
// The owner of a mission queue, told when a mission was queued and when one ran.

class IMissionHandle {
public:
    virtual void OnMissionQueued(int linkType) = 0;
    virtual void OnMissionDone(int linkType, int result) = 0;

protected:
    ~IMissionHandle() = default;
};
