#pragma once
// Everything of the drawing layer the programs call: device contexts, bitmaps, pens and brushes,
// drawing, text, regions, painting on windows.

#include "platform/gdi/GdiBitmaps.h"
#include "platform/gdi/GdiDc.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiPaint.h"
#include "platform/gdi/GdiRegions.h"
#include "platform/gdi/GdiText.h"
#include "platform/gdi/GdiTools.h"
#include "platform/gdi/GdiTypes.h"
