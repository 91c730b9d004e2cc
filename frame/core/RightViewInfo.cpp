#include "frame/core/RightViewInfo.h"

CRightViewInfo g_RightViewInfo;

// Ignores both arguments, opens no file and always reports success.
BOOL CRightViewInfo::Load(const char*, BOOL) {
    m_bDefaultView = TRUE;
    return TRUE;
}
