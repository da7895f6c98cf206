#pragma once

#include <QSizeF>
#include <QString>

// One entry of the canvas size list: a name, the size as entered and the
// orientation chosen for it. The stored size is never swapped; the orientation
// only changes the view of it that the canvas uses.
class ZGSizeItem
{
public:
    ZGSizeItem() = default;
    // Sets the name, then the size (which sets the orientation from width >= height),
    // then the orientation as given, so the given flag wins.
    ZGSizeItem(const QString &name, const QSizeF &size, bool landscape);

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QSizeF size() const { return m_size; }
    // Also makes the item landscape exactly when width >= height (a square is landscape).
    void setSize(const QSizeF &size);
    bool isLandscape() const { return m_isLandscape; }
    void setIsLandscape(bool landscape) { m_isLandscape = landscape; }

    // (longer, shorter) when landscape, else (shorter, longer).
    QSizeF sizeWithOrientation() const;
    // Names equal ignoring case and oriented sizes equal.
    bool isEqualToItem(const ZGSizeItem &other) const;

private:
    QString m_name;
    QSizeF m_size;
    bool m_isLandscape = true;
};
