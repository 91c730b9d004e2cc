#pragma once
// The verification code a game server may ask for: the scrambled code text becomes a distorted
// picture, and the player types what it shows into CDlgVCode. A code has 1 to 16 characters; the
// picture is 120 x 42 pixels, wider when the code needs it.

#include "platform/gdi/Gdi.h"

#include <string>

class CVerifyCode {
public:
    static constexpr int PICTURE_HEIGHT = 42;
    static constexpr int MIN_PICTURE_WIDTH = 120;
    static constexpr int CODE_MAX = 16;

    CVerifyCode() = default;
    virtual ~CVerifyCode();
    CVerifyCode(const CVerifyCode&) = delete;
    CVerifyCode& operator=(const CVerifyCode&) = delete;

    // Copies the picture to (x, y); 1.
    virtual BOOL Draw(HDC dc, int x, int y);
    // Builds the picture; 0 without a text. A text that does not decode gives only the noise.
    virtual BOOL Create(LPCSTR codeText);
    // Asks for the code in CDlgVCode; 1 and the typed code kept when OK was pressed.
    virtual BOOL Ask(LPCSTR prompt);
    virtual LPCSTR GetCode() { return m_szCode; }

    // The code the text carries (n groups of pad byte and character XOR pad, the first pad n,
    // padded to whole blocks of 16 groups); empty when the text is not such a code.
    static std::string Decode(LPCSTR codeText);
    static int PictureWidth(std::size_t codeLength);
    int GetPictureWidth() const { return m_nWidth; }
    HBITMAP GetPicture() const { return m_hPicture; }

private:
    HBITMAP m_hPicture = nullptr;
    int m_nWidth = MIN_PICTURE_WIDTH;
    char m_szCode[CODE_MAX + 1]{};
};
