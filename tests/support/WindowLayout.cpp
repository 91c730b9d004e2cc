/*
 * Walks a live window tree and turns misplaced windows and cut-off text into fault lines.
 * CheckWindowLayout tests the given window first, then CheckChildren goes down depth first,
 * looking at each child's place, its overlaps with later siblings and its text before the child's
 * own children. Both append to one vector, so faults come in walking order. Places are compared in
 * screen coordinates, while text is measured against the client size. Class, style and text are
 * asked of the window at each use, so the tree must not change during the walk.
 */
#include "tests/support/WindowLayout.h"

#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ControlPaint.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>

namespace test {
namespace {

// The buffer starts zeroed, so a failed call gives an empty name, which matches none of the
// classes compared here.
std::string ClassOf(HWND hwnd) {
    char name[64] = {};
    ::GetClassName(hwnd, name, sizeof name);
    return name;
}

std::string TextOf(HWND hwnd) {
    // Holds 511 bytes and the closing null; of a longer text just that first part is measured and
    // reported.
    char text[512] = {};
    ::GetWindowText(hwnd, text, sizeof text);
    return text;
}

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(::GetWindowLongPtr(hwnd, GWL_STYLE));
}

std::string RectText(const RECT& rect) {
    return platform::FormatString("(%ld,%ld)-(%ld,%ld)", static_cast<long>(rect.left),
                                  static_cast<long>(rect.top), static_cast<long>(rect.right),
                                  static_cast<long>(rect.bottom));
}

// "Button 1039 "取消" (10,20)-(80,42)": what a fault names of a window.
std::string Describe(HWND hwnd) {
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    std::string text = platform::GbkToUtf8(TextOf(hwnd));
    return platform::FormatString("%s %d \"%s\" %s", ClassOf(hwnd).c_str(), ::GetDlgCtrlID(hwnd),
                                  text.c_str(), RectText(rect).c_str());
}

// The client rectangle starts at (0,0), so it is moved by the screen position of that corner:
// 300x200 with its corner at (48,70) becomes (48,70)-(348,270), comparable with GetWindowRect.
RECT ClientOnScreen(HWND hwnd) {
    RECT client{};
    ::GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ::ClientToScreen(hwnd, &origin);
    ::OffsetRect(&client, origin.x, origin.y);
    return client;
}

// Shared edges count as inside: a child may fill its parent's client area exactly.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Empty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// The button type is a number in the low style bits, not a flag, so it is masked and compared
// whole.
bool IsGroupBox(HWND hwnd) {
    return ClassOf(hwnd) == "Button" && (StyleOf(hwnd) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Controls made to hold others over them: a group box frames its controls, a tab control carries
// its pages.
bool Frames(HWND hwnd) {
    return IsGroupBox(hwnd) || ClassOf(hwnd) == "SysTabControl32";
}

// Both orders are tried because siblings arrive in z-order, not in the rule's order. A rule of {0,
// 1039} lets 1039 overlap any sibling, whichever is met first.
bool Allowed(const LayoutRules& rules, int a, int b) {
    return std::any_of(rules.overlaps.begin(), rules.overlaps.end(), [&](const LayoutOverlap& overlap) {
        auto matches = [](int rule, int id) { return rule == 0 || rule == id; };
        return (matches(overlap.first, a) && matches(overlap.second, b)) ||
               (matches(overlap.first, b) && matches(overlap.second, a));
    });
}

// The text's room and how it is laid out, as the control draws it; false for controls that draw
// no text of their own.
bool TextRoom(HWND hwnd, RECT& room, UINT& format) {
    const std::string kind = ClassOf(hwnd);
    const DWORD style = StyleOf(hwnd);
    ::GetClientRect(hwnd, &room);
    // With DT_CALCRECT, DrawText draws nothing and writes the size it needs into the rectangle.
    format = DT_CALCRECT;
    if (kind == "Static") {
        switch (style & SS_TYPEMASK) {
        case SS_LEFT:
        case SS_CENTER:
        case SS_RIGHT:
            // A wrapped text grows in height at a fixed width; a single line grows in width.
            format |= (style & (SS_CENTERIMAGE | SS_ENDELLIPSIS)) != 0 ? DT_SINGLELINE : DT_WORDBREAK;
            break;
        case SS_SIMPLE:
        case SS_LEFTNOWORDWRAP:
            format |= DT_SINGLELINE;
            break;
        default:
            return false;
        }
        // Without this flag "&" marks an access key and takes no width; with it the character is
        // drawn and must be counted.
        if ((style & SS_NOPREFIX) != 0) {
            format |= DT_NOPREFIX;
        }
        return true;
    }
    if (kind == "Edit") {
        // A one-line edit shows what it holds at first whole: an edit scrolls only for typing.
        if ((style & (ES_MULTILINE | ES_PASSWORD)) != 0) {
            return false;
        }
        ::InflateRect(&room, -2, 0);
        format |= DT_SINGLELINE | DT_NOPREFIX;
        return true;
    }
    if (kind != "Button" || (style & (BS_BITMAP | BS_ICON)) != 0) {
        return false;
    }
    format |= (style & BS_MULTILINE) != 0 ? DT_WORDBREAK : DT_SINGLELINE;
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON:
        if ((style & BS_PUSHLIKE) == 0) {
            // The mark and a gap of 4 pixels take their width from the text.
            room.right -= platform::kMarkSize + 4;
        }
        return true;
    case BS_GROUPBOX:
        room.left += 8;
        room.right -= 8;
        // Assigned, not added to: a group box's caption is measured on one line even when
        // BS_MULTILINE chose wrapping above.
        format = DT_CALCRECT | DT_SINGLELINE;
        return true;
    default:
        ::InflateRect(&room, -2, -2); // a push button's edges
        return true;
    }
}

void CheckText(HWND hwnd, const LayoutRules& rules, std::vector<std::string>& faults) {
    const std::string text = TextOf(hwnd);
    RECT room{};
    UINT format = 0;
    // TextRoom fills `room` and `format` on the way, so it has to come before any use of them; a
    // window without text never gets that far.
    if (text.empty() || !TextRoom(hwnd, room, format) ||
        std::find(rules.ellipsis.begin(), rules.ellipsis.end(), ::GetDlgCtrlID(hwnd)) !=
            rules.ellipsis.end()) {
        return;
    }
    const HDC dc = ::GetDC(hwnd);
    // WM_GETFONT gives null for a control that was never given a font; the default GUI font stands
    // in then.
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessage(hwnd, WM_GETFONT, 0, 0));
    const HGDIOBJ old = ::SelectObject(dc, font != nullptr ? font : ::GetStockObject(DEFAULT_GUI_FONT).get());
    // The width given is the limit for wrapping. The height starts at 0 and is filled in by
    // DrawText.
    RECT needed{0, 0, room.right - room.left, 0};
    ::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &needed, format);
    // A line's height holds the font's internal leading above its characters: a control as tall as
    // the characters themselves shows them whole.
    TEXTMETRIC metrics{};
    ::GetTextMetrics(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(hwnd, dc);
    // The leading is taken off once, for the first line: a text 16 high with a leading of 3 still
    // fits a room 13 high.
    const LONG height = needed.bottom - needed.top - metrics.tmInternalLeading;
    if (needed.right - needed.left > room.right - room.left || height > room.bottom - room.top) {
        faults.push_back(platform::FormatString(
            "%s: its text needs %ldx%ld, it has %ldx%ld", Describe(hwnd).c_str(),
            static_cast<long>(needed.right - needed.left), static_cast<long>(needed.bottom - needed.top),
            static_cast<long>(room.right - room.left), static_cast<long>(room.bottom - room.top)));
    }
}

// Looks at the child's own WS_VISIBLE bit, not at its ancestors, so the children of a window that
// is still hidden are checked too.
std::vector<HWND> VisibleChildren(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if ((StyleOf(child) & WS_VISIBLE) != 0) {
            children.push_back(child);
        }
    }
    return children;
}

void CheckChildren(HWND parent, const LayoutRules& rules, std::vector<std::string>& faults) {
    const RECT client = ClientOnScreen(parent);
    const std::vector<HWND> children = VisibleChildren(parent);
    for (std::size_t i = 0; i < children.size(); ++i) {
        RECT rect{};
        ::GetWindowRect(children[i], &rect);
        // A control without area is passed over whole: neither its text nor its children are
        // looked at.
        if (Empty(rect)) {
            continue;
        }
        // A skinned scroll frame hides the native bars of the list it holds by showing less of it.
        if (!Inside(rect, client) && ClassOf(parent) != "SkinScrollView") {
            faults.push_back(Describe(children[i]) + ": outside its parent's client area " +
                             RectText(client) + " of " + Describe(parent));
        }
        // Starting after `i` meets each pair once, so an overlap gives one fault and not two.
        for (std::size_t j = i + 1; j < children.size(); ++j) {
            RECT other{};
            RECT common{};
            ::GetWindowRect(children[j], &other);
            // Controls that merely touch at an edge have no common area and pass.
            if (Empty(other) || !::IntersectRect(&common, &rect, &other)) {
                continue;
            }
            // A frame excuses a sibling that lies wholly within it; one that crosses the frame's
            // edge is still a fault.
            if ((Frames(children[i]) && Inside(other, rect)) ||
                (Frames(children[j]) && Inside(rect, other)) ||
                Allowed(rules, ::GetDlgCtrlID(children[i]), ::GetDlgCtrlID(children[j]))) {
                continue;
            }
            faults.push_back(Describe(children[i]) + " and " + Describe(children[j]) + " overlap at " +
                             RectText(common));
        }
        CheckText(children[i], rules, faults);
        CheckChildren(children[i], rules, faults);
    }
}

} // namespace

std::vector<std::string> CheckWindowLayout(HWND window, const LayoutRules& rules) {
    std::vector<std::string> faults;
    RECT area{};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    RECT rect{};
    ::GetWindowRect(window, &rect);
    // GetParent also gives the owner of a popup, so the style is asked too: an owned dialog is
    // held to the work area, a true child is not.
    if (::GetParent(window) == nullptr || (StyleOf(window) & WS_CHILD) == 0) {
        if (!Inside(rect, area)) {
            faults.push_back(Describe(window) + ": outside the screen's work area " + RectText(area));
        }
    }
    CheckText(window, rules, faults);
    CheckChildren(window, rules, faults);
    return faults;
}

// Each fault starts on a new line, so the report can follow a message directly; no faults give an
// empty string.
std::string LayoutReport(const std::vector<std::string>& faults) {
    std::string report;
    for (const std::string& fault : faults) {
        report += "\n    " + fault;
    }
    return report;
}

} // namespace test
