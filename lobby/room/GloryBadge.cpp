/*
 * Copies one cell of a horizontal icon strip through a temporary memory DC.
 */
#include "lobby/room/GloryBadge.h"

#include "components/Tamsel/LogoResource.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "platform/gdi/Gdi.h"

BOOL DrawGloryBadge(HDC dc, int badge, int x, int y) {
    if (g_pLogoResource == nullptr || badge <= 0 || badge > g_pLogoResource->GetBadgeCount()) {
        return FALSE;
    }
    HDC strip = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(strip, g_pLogoResource->GetListIconStrip());
    // Badge n starts at n icon widths, so badge 3 is cut from x = 63.
    TransparentBlt(dc, x, y, LOGO_ICON_WIDTH, LOGO_ICON_HEIGHT, strip, badge * LOGO_ICON_WIDTH, 0,
                   LOGO_ICON_WIDTH, LOGO_ICON_HEIGHT, LOGO_BADGE_KEY);
    // The strip must leave the DC before the DC is deleted.
    SelectObject(strip, old);
    DeleteDC(strip);
    return TRUE;
}
