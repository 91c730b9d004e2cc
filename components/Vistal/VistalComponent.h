#pragma once
// The web-window component's object: one window, made on the first page and kept until release.

#include "components/Vistal/Vistal.h"
#include "components/Vistal/VistalWindow.h"

class CVistalComponent final : public IVistal {
public:
    BOOL IsReady() override;
    void Release() override;
    void Reserved() override {}
    void SetSize(int width, int height) override;
    void OpenUrl(LPCSTR url) override;
    void SetSink(IVistalSink* sink) override;

private:
    ~CVistalComponent() = default;

    CVistalWindow m_window;
    IVistalSink* m_pSink = nullptr;
    int m_nWidth = 435;
    int m_nHeight = 298;
};
