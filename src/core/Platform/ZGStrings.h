#pragma once

#include <QString>

// Looks up a user-visible text by its key in the strings table "Localizable"
// (English texts compiled from Resources/strings). An unknown key answers itself.
QString ZGLocalizedString(const char *key);
QString ZGLocalizedString(const QString &key);

// True when the strings table has a text for the key (tests check coverage with it).
bool ZGHasLocalizedString(const QString &key);
