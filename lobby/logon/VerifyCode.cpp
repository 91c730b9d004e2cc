/*
 * Turns a code text into a distorted bitmap and keeps what the player types in reply. Create
 * decodes the text and draws characters and noise into a bitmap the object owns, Draw copies that
 * bitmap to a device context, and Ask runs the dialog and stores the answer. The decoded code is
 * wiped once drawn, and nothing here compares it with the answer. Draw shows nothing until Create
 * has run.
 */
#include "lobby/logon/VerifyCode.h"

#include "lobby/logon/DlgVCode.h"
#include "platform/base/Gbk.h"
#include "platform/base/Hex.h"
#include "platform/base/SecretWipe.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/sys/Time.h"

#include <cstring>
#include <random>

namespace {
constexpr int kCellStep = 23;
constexpr std::size_t kBlockGroups = 16;
constexpr std::size_t kTextMax = 64; // the server's text is read that far: one block of 16
} // namespace

CVerifyCode::~CVerifyCode() {
    if (m_hPicture != nullptr) {
        DeleteObject(m_hPicture);
    }
    platform::WipeSecret(m_szCode, sizeof(m_szCode));
}

int CVerifyCode::PictureWidth(std::size_t codeLength) {
    // Four characters need 4 * 23 + 12 = 104, so the minimum of 120 applies; five give 127 and
    // sixteen 380.
    return std::max(MIN_PICTURE_WIDTH, static_cast<int>(codeLength) * kCellStep + 12);
}

std::string CVerifyCode::Decode(LPCSTR codeText) {
    if (codeText == nullptr) {
        return {};
    }
    const std::string text(codeText, strnlen(codeText, kTextMax));
    std::string bytes;
    if (text.size() < 64 || !platform::HexDecode(text.substr(0, 2), bytes)) {
        return {};
    }
    const std::size_t count = static_cast<unsigned char>(bytes[0]);
    // The length must match the count rounded up to whole blocks: for 5 characters (5 + 15) / 16 *
    // 64 = 64 hex digits.
    if (count == 0 || count > CODE_MAX || text.size() != (count + kBlockGroups - 1) / kBlockGroups * 64) {
        return {};
    }
    std::string groups;
    if (!platform::HexDecode(text.substr(0, count * 4), groups)) {
        return {};
    }
    std::string code;
    for (std::size_t i = 0; i < count; ++i) {
        // Each group is four hex digits: "0544" gives 0x05 ^ 0x44 = 0x41, the letter A. A result
        // of zero ends the code early.
        const char c = static_cast<char>(groups[2 * i] ^ groups[2 * i + 1]);
        if (c == 0) {
            break;
        }
        code += c;
    }
    platform::WipeSecret(groups);
    return code;
}

BOOL CVerifyCode::Create(LPCSTR codeText) {
    if (codeText == nullptr) {
        return 0;
    }
    // The previous bitmap goes first, so repeated calls do not leak; a null text has already
    // returned and leaves the old picture in place.
    if (m_hPicture != nullptr) {
        DeleteObject(m_hPicture);
        m_hPicture = nullptr;
    }
    std::string code = Decode(codeText);
    m_nWidth = PictureWidth(code.size());
    HDC screen = GetDC(nullptr);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would have no colours.
    m_hPicture = CreateCompatibleBitmap(screen, m_nWidth, PICTURE_HEIGHT);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, m_hPicture);
    std::mt19937 random(static_cast<unsigned>(GetTickCount()));
    auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    auto dark = [&]() { return RGB(between(0, 129), between(0, 129), between(0, 129)); };
    Rectangle(dc, 0, 0, m_nWidth, PICTURE_HEIGHT);
    for (std::size_t i = 0; i < code.size(); ++i) {
        LOGFONT lf{};
        lf.lfHeight = 30;
        // Escapement counts tenths of a degree, so a character tilts by up to 24.9 degrees.
        lf.lfEscapement = between(0, 249);
        lf.lfWeight = between(0, 1) ? 900 : 500;
        lf.lfItalic = static_cast<BYTE>(between(0, 1));
        lf.lfPitchAndFamily = FF_SWISS;
        platform::CopyGbk(lf.lfFaceName, "Arial");
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetTextColor(dc, dark());
        const int left = static_cast<int>(i) * kCellStep + between(1, 8);
        const int top = between(0, 14) - 2;
        RECT cell{left, top, left + 30, top + 30};
        DrawText(dc, &code[i], 1, &cell, DT_SINGLELINE | DT_LEFT | DT_TOP);
        // The font must leave the DC before it is deleted; the pens below follow the same order.
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    platform::WipeSecret(code);
    for (int line = 0; line < 12; ++line) {
        HPEN pen = CreatePen(PS_SOLID, 1, dark());
        HGDIOBJ oldPen = SelectObject(dc, pen);
        MoveToEx(dc, between(0, m_nWidth - 1), between(0, PICTURE_HEIGHT - 1), nullptr);
        LineTo(dc, between(0, m_nWidth - 1), between(0, PICTURE_HEIGHT - 1));
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    for (int dot = 0; dot < 150; ++dot) {
        SetPixel(dc, between(0, m_nWidth - 1), between(0, PICTURE_HEIGHT - 1), dark());
    }
    // A bitmap can be selected into only one DC at a time, so it is released here for Draw to
    // select later.
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    return 1;
}

BOOL CVerifyCode::Draw(HDC dc, int x, int y) {
    if (m_hPicture == nullptr) {
        return 1;
    }
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, m_hPicture);
    BitBlt(dc, x, y, m_nWidth, PICTURE_HEIGHT, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    return 1;
}

BOOL CVerifyCode::Ask(LPCSTR prompt) {
    CDlgVCode dialog(this, nullptr);
    dialog.SetPrompt(prompt);
    if (dialog.DoModal() != IDOK) {
        // Cancelling leaves an earlier answer in m_szCode untouched.
        return 0;
    }
    platform::CopyGbk(m_szCode, dialog.GetCode());
    return 1;
}
