// The small flag pictures of Debian's famfamfam-flag-png, one per country
// code, read once each and kept.
#pragma once

#include <QIcon>
#include <QString>

// Where the package puts its 16x11 flags, one "<cc>.png" per country.
inline constexpr const char* kCountryFlagDir = "/usr/share/flags/countries/16x11";

// The flag of a two-letter code, from the folder; a null icon where the
// folder has no picture for it, so the code stands alone.
QIcon CountryFlag(const char* code, const QString& dir = QString::fromLatin1(kCountryFlagDir));
