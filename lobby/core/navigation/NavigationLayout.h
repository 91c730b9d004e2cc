#pragma once
// Where the navigation bar's buttons go for a client width: the function group at the right on room
// pages, the lobby button at the left, then the room buttons that fit before the limit, and the
// more-rooms button after them when one did not fit.

#include <array>
#include <cstddef>

struct tagNavigationLayoutInput {
    int nClientWidth = 0;
    bool bLobbyPage = true;
    int nLobbyWidth = 0;
    int nSeatWidth = 0, nSeatHeight = 0;   // button 1323; 1324 takes the same size
    int nArrowWidth = 0, nArrowHeight = 0; // button 1357; 1325 takes the same size
    int nMoreHeight = 0;
    bool bSlotsSet = false;           // the control bar has given its slots
    std::array<int, 4> nRoomWidths{}; // 0 for a free slot
};

struct tagNavigationPlace {
    bool bShown = false;
    int x = 0;
    int y = 0;
};

struct tagNavigationLayout {
    // 1323 take a seat, 1357 its arrow, 1324 options, 1325 its arrow.
    tagNavigationPlace seat, seatArrow, options, optionsArrow;
    tagNavigationPlace lobby;
    std::array<tagNavigationPlace, 4> rooms;
    tagNavigationPlace more;
    bool bRoomsTouched = false; // the room buttons are placed or hidden (the slots were set)
};

tagNavigationLayout ComputeNavigationLayout(const tagNavigationLayoutInput& in);
