// The factory of the crash-dump component: the one crash handler of the process behind the
// component's interface.

#include "components/Dumvex/CrashHandler.h"
#include "components/Dumvex/Dumvex.h"

namespace {

class CDumvex final : public IDumvex {
public:
    void Install(IDumvexSink* sink) override { CCrashHandler::Instance().Install(sink); }
};

} // namespace

extern "C" IDumvex* CreateDumvex() {
    static CDumvex dumvex;
    return &dumvex;
}
