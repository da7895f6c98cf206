/*
 * Parses an XML property list into Qt values with a recursive-descent reader. parse checks for
 * <plist> then <dict>, and value dispatches on the current element's name to dictionary and array,
 * which call value again one level deeper. The whole parse fails on the first bad element or
 * reader error. ZGReadPropertyListDictionary adds a regular-file and size check before handing the
 * bytes over.
 */
#include "ZGPropertyList.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

// 1 MiB; files above this size are refused before they are opened.
constexpr qint64 kMaxFileSize = 1024 * 1024;
constexpr int kMaxDepth = 64;

class Parser
{
public:
    explicit Parser(const QByteArray &data) : m_xml(data) {}

    std::optional<QVariantMap> parse()
    {
        if (!nextElement() || m_xml.name() != QLatin1String("plist") || !nextElement()
            || m_xml.name() != QLatin1String("dict"))
            return std::nullopt;
        const std::optional<QVariant> root = value(0);
        if (!root)
            return std::nullopt;
        // Only the end of the plist may follow the root dictionary.
        if (nextElement() || m_xml.hasError())
            return std::nullopt;
        return root->toMap();
    }

private:
    // Moves to the next start element; false at an end element or the end of input.
    bool nextElement()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
                return false;
            default:
                break;
            }
        }
        return false;
    }

    // Reads the value whose start element is current, up to its end element.
    std::optional<QVariant> value(int depth)
    {
        // The root dictionary is depth 0; a value at depth 65 fails the whole parse, so no
        // document recurses deeper.
        if (depth > kMaxDepth)
            return std::nullopt;
        const QStringView name = m_xml.name();
        if (name == QLatin1String("dict"))
            return dictionary(depth);
        if (name == QLatin1String("array"))
            return array(depth);
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            const bool truth = name == QLatin1String("true");
            // skipCurrentElement consumes up to </true> or </false>, so the caller's next
            // nextElement sees the following sibling.
            m_xml.skipCurrentElement();
            return QVariant(truth);
        }
        const QString kind = name.toString();
        // A child element inside a scalar sets an error. An unknown element name still has its
        // text read here before it is refused below.
        const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            return std::nullopt;
        bool ok = true;
        if (kind == QLatin1String("string") || kind == QLatin1String("date"))
            return QVariant(text);
        if (kind == QLatin1String("real")) {
            const double number = text.trimmed().toDouble(&ok);
            // The text is trimmed, so padding is allowed. "1e3" parses as a real, but "12.0" fails
            // as an integer.
            return ok ? std::optional<QVariant>(number) : std::nullopt;
        }
        if (kind == QLatin1String("integer")) {
            const qlonglong number = text.trimmed().toLongLong(&ok);
            return ok ? std::optional<QVariant>(number) : std::nullopt;
        }
        // The base64 text decodes to raw bytes.
        if (kind == QLatin1String("data"))
            return QVariant(QByteArray::fromBase64(text.toLatin1()));
        return std::nullopt;
    }

    std::optional<QVariant> dictionary(int depth)
    {
        QVariantMap map;
        while (nextElement()) {
            // Entries must come as <key> then a value element. The value's start element is
            // reached by the nextElement at the check below.
            if (m_xml.name() != QLatin1String("key"))
                return std::nullopt;
            const QString key = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            // A key followed directly by </dict> fails.
            if (m_xml.hasError() || !nextElement())
                return std::nullopt;
            const std::optional<QVariant> item = value(depth + 1);
            if (!item)
                return std::nullopt;
            // With a repeated key, the later value replaces the earlier one.
            map.insert(key, *item);
        }
        // The loop also stops at end of input; a document cut short leaves the reader in error, so
        // the partial map is refused.
        return m_xml.hasError() ? std::nullopt : std::optional<QVariant>(map);
    }

    std::optional<QVariant> array(int depth)
    {
        QVariantList list;
        while (nextElement()) {
            const std::optional<QVariant> item = value(depth + 1);
            if (!item)
                return std::nullopt;
            list.append(*item);
        }
        return m_xml.hasError() ? std::nullopt : std::optional<QVariant>(list);
    }

    QXmlStreamReader m_xml;
};

} // namespace

std::optional<QVariantMap> ZGReadPropertyListDictionary(const QString &path)
{
    // A pipe or device would block the read; an effect file is never large.
    const QFileInfo info(path);
    // Checks happen on the path before opening, so a directory, pipe or device is never read.
    if (!info.isFile() || info.size() > kMaxFileSize)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads at most one byte past the limit; the parser applies no size limit of its own.
    return ZGParsePropertyListDictionary(file.read(kMaxFileSize + 1));
}

std::optional<QVariantMap> ZGParsePropertyListDictionary(const QByteArray &data)
{
    return Parser(data).parse();
}
