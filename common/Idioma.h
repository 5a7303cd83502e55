// Qt's own texts in Spanish: the file dialog, the print preview, the standard
// buttons and the context menus of the edit boxes speak the programs'
// language (Debian's qt6-translations-l10n ships them).
#pragma once

namespace comun {

// Installs Qt's Spanish translations for the running application; false
// when they are not installed (Qt then speaks English).
bool cargaTraducciones();

} // namespace comun
