#pragma once
// The published kit's animated picture control: a static control that shows a GIF (every frame with
// its delay), or any other picture the image decoder reads, at its top-left corner (a picture
// larger than the control shrunk to fit, its sides kept in proportion). Loading reads and
// decodes the whole picture at once; drawing shows it and, for an animation, steps through its
// frames on a timer of the window's own thread, so no second thread touches the window. What lies
// under the picture's transparent pixels is the subclass's to paint (DrawBackground).

#include "platform/mfc/Static.h"

#include <cstddef>
#include <vector>

class CAnimatedPicture : public CStatic {
    DECLARE_DYNAMIC(CAnimatedPicture)

public:
    CAnimatedPicture() = default;
    ~CAnimatedPicture() override;
    CAnimatedPicture(const CAnimatedPicture&) = delete;
    CAnimatedPicture& operator=(const CAnimatedPicture&) = delete;

    // Both forms unload what was held first; FALSE when the data is no picture (nothing held then).
    BOOL Load(LPCSTR path); // a Windows path
    BOOL Load(const BYTE* data, std::size_t size);
    // Shows the first frame and plays the animation when there are several frames.
    BOOL Draw();
    // Stops playing; the frame on screen stays.
    void Stop();
    // Stops and forgets the picture; the control shows only its background.
    void UnLoad();

    BOOL IsGIF() const { return m_bGif; }
    BOOL IsAnimatedGIF() const { return m_bGif && m_frames.size() > 1; }
    BOOL IsPlaying() const { return m_bPlaying; }
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    SIZE GetSize() const { return m_size; }
    // Each frame's delay as the file gives it, in milliseconds (ten times its hundredths).
    std::vector<int> GetFrameDelays() const;
    int GetCurrentFrame() const { return m_nCurrent; }
    // The size a picture shows at in a control: its own, or shrunk to fit when larger.
    static SIZE FittedSize(SIZE picture, SIZE control);

    // The timer that steps the animation; subclasses keep their own timers apart from it.
    static constexpr UINT_PTR kFrameTimer = 0x4B17;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;
    // Paints what shows through the picture; by default the dialog face colour.
    virtual void DrawBackground(HDC dc, const RECT& client);

private:
    struct Frame {
        HBITMAP hBitmap = nullptr; // 32 bits with premultiplied alpha, owned
        int nDelayMs = 0;
    };

    void Paint(HDC dc);
    void ScheduleNextFrame();
    void Repaint();

    std::vector<Frame> m_frames;
    SIZE m_size{0, 0};
    BOOL m_bGif = FALSE;
    BOOL m_bPlaying = FALSE;
    int m_nCurrent = 0;
    int m_nLoops = 0; // the file's loop count, 0 for ever
    int m_nLoopsDone = 0;
};
