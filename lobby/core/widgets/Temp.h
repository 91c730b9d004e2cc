#pragma once
// The owner of a hyperlink label: told of a click before the label opens its address, so that a
// pop-up can close itself first. The result is ignored.

class CSkinHyperLink;

class ITemp {
public:
    virtual void OnLinkClick(CSkinHyperLink* link) = 0;

protected:
    ~ITemp() = default;
};
