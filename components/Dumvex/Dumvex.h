#pragma once
// The crash-dump component ("Dumvex.dll"): its factory "CreateDumvex" takes no arguments and gives
// this interface. Install registers the sink and catches the fatal signals from then on.

#include "components/Dumvex/DumvexSink.h"

class IDumvex {
public:
    virtual void Install(IDumvexSink* sink) = 0;

protected:
    ~IDumvex() = default;
};

extern "C" {
using CreateDumvexProc = IDumvex* (*)();
}
