#pragma once

class TMain;

// The overlay commands of the three pages: the chosen standards or samples drawn together with
// the integration points or shaded peaks of the displayed one, or the chosen species'
// calibrations together. Each opens the selection dialog, then the overlay window modally.
void s_BtnOverlayClick(TMain& main);
void a_BtnOverlayClick(TMain& main);
void c_BtnOverlayClick(TMain& main);

// The "Overlay Chromatograms" and "Overlay Calibrations" buttons on the pages' toolbars.
void InstallOverlayButtons(TMain& main);
