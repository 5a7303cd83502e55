// The programs' language: Spanish (Mexico) as the default locale, so that
// the calendars and date boxes name months and days in Spanish, and Qt's
// own texts in Spanish: the file dialog, the print preview, the standard
// buttons and the context menus of the edit boxes (Debian's
// qt6-translations-l10n ships them).
#pragma once

namespace comun {

// Makes Spanish (Mexico) the default locale, with no thousands separator in
// the numbers that Qt writes by itself (a folio in a grid reads "1234", as
// before; amounts are written by plat::Moneda, "1,234.56", whatever the
// locale), and installs Qt's Spanish translations for the running
// application. False when the translations are not installed (Qt's own
// texts then stay English).
bool cargaTraducciones();

} // namespace comun
