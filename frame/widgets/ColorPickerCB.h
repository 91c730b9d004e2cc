#pragma once
// A drop-down list of the 140 named web colours, each drawn as a swatch beside its name; the item
// data of each entry is its colour.

#include "platform/controls/OwnerDraw.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/ComboBox.h"

#include <array>

class CColorPickerCB : public CComboBox {
public:
    struct NamedColour {
        const char* name;
        COLORREF colour;
    };
    static constexpr std::size_t kColourCount = 140;
    static const std::array<NamedColour, kColourCount>& Colours();

    // Fills the list with the named colours, in their order.
    void InitializeDefaultColors();
    // Selects the first entry of that colour: its index, or -1 (nothing selected) when none has it.
    int SelectColour(COLORREF colour);
    // The selected entry's colour; 0 when nothing is selected.
    COLORREF GetSelectedColour() const;

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void DrawEntry(const DRAWITEMSTRUCT& item);
};
