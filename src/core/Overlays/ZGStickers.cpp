/*
 * Lists sticker pictures. Each image file found below a folder, by default the built-in resource
 * folder, becomes one path-based browser item in the order the listing returns.
 */
#include "ZGStickers.h"

#include "Platform/ZGResources.h"
#include "Utility/ZGFileUtility.h"

QString ZGStickersFolder()
{
    return ZGResourcePath(QStringLiteral("Stickers"));
}

QList<std::shared_ptr<ZGImageBrowserItem>> ZGStickerItems(const QString &folder)
{
    QList<std::shared_ptr<ZGImageBrowserItem>> items;
    for (const QString &path : ZGListImageFilesBelow(folder))
        items.append(ZGImageBrowserItem::forFile(path));
    return items;
}
