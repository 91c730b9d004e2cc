/*
 * Decodes a picture into one bitmap per frame, owns those bitmaps until the next load or unload,
 * and paints the current one at the control's top-left corner. Load only fills the frame list;
 * Draw starts playback by setting the frame timer, and each tick advances the index and sets the
 * timer again with the new frame's delay. Timer and paint share just the list and the index: the
 * tick changes the index and invalidates, and the drawing follows in OnPaint. While frames are
 * held, the index must stay below their count.
 */
#include "platform/skin/AnimatedPicture.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/ImageDecoder.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/user/User.h"

#include <algorithm>

using platform::gdi::ImageDecoder;
using platform::gdi::ObjectTable;

namespace {

// Frames that ask for no delay or nearly none would spin; they show as long as viewers show them.
constexpr int kShortestDelayMs = 20;
constexpr int kDelayOfQuickFramesMs = 100;

bool IsGifData(const BYTE* data, std::size_t size) {
    return size >= 6 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F';
}

} // namespace

CAnimatedPicture::~CAnimatedPicture() {
    UnLoad();
}

BOOL CAnimatedPicture::Load(LPCSTR path) {
    std::vector<BYTE> bytes;
    // The data form unloads for itself, so only the failure path has to do it here; either way a
    // failed load leaves no old picture behind.
    if (path == nullptr || !platform::gdi::ReadImageFile(path, bytes)) {
        UnLoad();
        return FALSE;
    }
    return Load(bytes.data(), bytes.size());
}

BOOL CAnimatedPicture::Load(const BYTE* data, std::size_t size) {
    UnLoad();
    if (data == nullptr || size == 0) {
        return FALSE;
    }
    ImageDecoder::Image image = ImageDecoder::Decode(data, size);
    if (image.frames.empty()) {
        return FALSE;
    }
    for (const ImageDecoder::Frame& frame : image.frames) {
        // The table turns the decoder's bitmap into a handle, which UnLoad later frees with
        // DeleteObject.
        m_frames.push_back(Frame{ObjectTable::Instance().AddAs<HBITMAP>(frame.bitmap), frame.delayMs});
    }
    m_size = SIZE{image.width, image.height};
    m_bGif = IsGifData(data, size) ? TRUE : FALSE;
    m_nLoops = image.loops;
    return TRUE;
}

std::vector<int> CAnimatedPicture::GetFrameDelays() const {
    std::vector<int> delays;
    delays.reserve(m_frames.size());
    for (const Frame& frame : m_frames) {
        delays.push_back(frame.nDelayMs);
    }
    return delays;
}

BOOL CAnimatedPicture::Draw() {
    if (m_frames.empty()) {
        return FALSE;
    }
    // Ending any running playback first lets a repeated call start again at frame 0 with that
    // frame's full delay.
    Stop();
    m_nCurrent = 0;
    m_nLoopsDone = 0;
    if (IsAnimatedGIF() && m_hWnd != nullptr) {
        m_bPlaying = TRUE;
        ScheduleNextFrame();
    }
    Repaint();
    return TRUE;
}

void CAnimatedPicture::Stop() {
    // The flag is cleared even without a window, and OnTimer checks it, so a tick already queued
    // when the timer is killed changes nothing.
    if (m_bPlaying && m_hWnd != nullptr) {
        KillTimer(kFrameTimer);
    }
    m_bPlaying = FALSE;
}

void CAnimatedPicture::UnLoad() {
    Stop();
    for (const Frame& frame : m_frames) {
        DeleteObject(frame.hBitmap);
    }
    m_frames.clear();
    m_size = SIZE{0, 0};
    m_bGif = FALSE;
    m_nCurrent = 0;
    m_nLoops = 0;
    Repaint();
}

// Needs at least one frame held. A delay of 10 ms becomes 100, while 20 ms is kept as it is.
void CAnimatedPicture::ScheduleNextFrame() {
    int delay = m_frames[static_cast<std::size_t>(m_nCurrent)].nDelayMs;
    if (delay < kShortestDelayMs) {
        delay = kDelayOfQuickFramesMs;
    }
    SetTimer(kFrameTimer, static_cast<UINT>(delay), nullptr);
}

void CAnimatedPicture::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kFrameTimer) {
        CStatic::OnTimer(nIDEvent);
        return;
    }
    // A window timer repeats by itself; killing it here makes every tick a single one, so the
    // early returns below end the stepping.
    KillTimer(kFrameTimer);
    if (!m_bPlaying || m_frames.size() < 2) {
        return;
    }
    ++m_nCurrent;
    if (m_nCurrent >= GetFrameCount()) {
        m_nCurrent = 0;
        ++m_nLoopsDone;
        // With 3 frames and 2 loops, the third tick wraps to frame 0 with one loop done, and the
        // sixth makes it two and rests on frame 2. A loop count of 0 never gets in here.
        if (m_nLoops > 0 && m_nLoopsDone >= m_nLoops) {
            m_nCurrent = GetFrameCount() - 1; // a finite animation rests on its last frame
            m_bPlaying = FALSE;
            Repaint();
            return;
        }
    }
    ScheduleNextFrame();
    Repaint();
}

void CAnimatedPicture::Repaint() {
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
}

void CAnimatedPicture::DrawBackground(HDC dc, const RECT& client) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
}

SIZE CAnimatedPicture::FittedSize(SIZE picture, SIZE control) {
    if (picture.cx <= 0 || picture.cy <= 0 || control.cx <= 0 || control.cy <= 0 ||
        (picture.cx <= control.cx && picture.cy <= control.cy)) {
        return picture;
    }
    // The smaller of the two scales, in 64 bits: the sides of a picture are the file's to choose.
    const long long byWidth = static_cast<long long>(picture.cy) * control.cx;
    const long long byHeight = static_cast<long long>(picture.cx) * control.cy;
    // A 400 x 200 picture in a 100 x 100 control gives 20000 against 40000, so the width decides
    // and the result is 100 x 50. The minimum of 1 keeps a very flat picture, such as 1000 x 1,
    // from shrinking to nothing.
    if (byWidth <= byHeight) {
        return SIZE{control.cx, std::max<LONG>(1, static_cast<LONG>(byWidth / picture.cx))};
    }
    return SIZE{std::max<LONG>(1, static_cast<LONG>(byHeight / picture.cy)), control.cy};
}

void CAnimatedPicture::Paint(HDC dc) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Composed off screen, so that a frame never shows without its background.
    HDC memory = CreateCompatibleDC(dc);
    // Made from the target context, because a new memory context holds a monochrome bitmap and a
    // canvas compatible with that would lose the colours.
    HBITMAP canvas =
        CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
    HGDIOBJ oldCanvas = SelectObject(memory, canvas);
    DrawBackground(memory, client);
    if (!m_frames.empty()) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ oldSource = SelectObject(source, m_frames[static_cast<std::size_t>(m_nCurrent)].hBitmap);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        const SIZE shown = FittedSize(m_size, SIZE{client.right, client.bottom});
        AlphaBlend(memory, 0, 0, shown.cx, shown.cy, source, 0, 0, m_size.cx, m_size.cy, blend);
        // The frame's bitmap must be out of the context before UnLoad can delete it, as a selected
        // bitmap cannot be deleted.
        SelectObject(source, oldSource);
        DeleteDC(source);
    }
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(memory);
}

void CAnimatedPicture::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    Paint(dc);
    EndPaint(m_hWnd, &paint);
}

BOOL CAnimatedPicture::OnEraseBkgnd(CDC*) {
    return TRUE; // the paint covers the whole control
}

void CAnimatedPicture::OnDestroy() {
    // Done while the window still exists, since the timer belongs to it.
    Stop();
    CStatic::OnDestroy();
}

IMPLEMENT_DYNAMIC(CAnimatedPicture, CStatic)
