#pragma once

#include "Model/ZGImageBrowserItem.h"

#include <QList>
#include <QString>
#include <memory>

// The built-in sticker collection's folder, the resource folder "Stickers"; empty
// when it is missing.
QString ZGStickersFolder();

// One path-represented item per picture file at any depth below folder, in the order
// the file system lists them. Empty for a missing folder.
QList<std::shared_ptr<ZGImageBrowserItem>> ZGStickerItems(const QString &folder = ZGStickersFolder());
