#pragma once
// The common base of the panel's windows (the panel, its function buttons, the user menu and the
// user card); it carries no data.
class CRightViewCommon {
public:
    virtual ~CRightViewCommon() = default;
};
