#pragma once

// Registers every resource Traylet uses: its images under ":/images" and the
// catalogues "Traylet_", "qt_" and "logResource_" under ":/translations".
// Resources of static libraries are only linked in when referenced, so this
// runs once before anything loads them; calling it again does no harm.
void initTrayletResources();
