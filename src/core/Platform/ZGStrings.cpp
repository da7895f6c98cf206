#include "ZGStrings.h"

#include <QDir>
#include <QTranslator>
#include <deque>

namespace {

// Every compiled table under :/strings (one per subsystem) is loaded once;
// QTranslator::translate is const and safe to call from any thread after that.
const std::deque<QTranslator> &tables()
{
    static const std::deque<QTranslator> loaded = [] {
        std::deque<QTranslator> list;
        const QDir dir(QStringLiteral(":/strings"));
        for (const QString &name : dir.entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name)) {
            list.emplace_back();
            if (!list.back().load(dir.filePath(name)))
                list.pop_back();
        }
        return list;
    }();
    return loaded;
}

QString lookup(const char *key)
{
    for (const QTranslator &t : tables()) {
        const QString text = t.translate(nullptr, key);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace

QString ZGLocalizedString(const char *key)
{
    const QString text = lookup(key);
    return text.isEmpty() ? QString::fromUtf8(key) : text;
}

QString ZGLocalizedString(const QString &key)
{
    return ZGLocalizedString(key.toUtf8().constData());
}

bool ZGHasLocalizedString(const QString &key)
{
    return !lookup(key.toUtf8().constData()).isEmpty();
}
