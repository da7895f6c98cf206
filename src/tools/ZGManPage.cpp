/*
 * Turns program help text into man(7) markup. It writes the .TH and NAME header, then splits the
 * text on blank lines. Each block is classified as a synopsis, a headed section of column-aligned
 * entries, or prose. Prose that comes before the first section is collected into DESCRIPTION,
 * which is emitted after the synopsis and before all sections whatever their order in the text.
 * All text passes through roff().
 */
#include "ZGManPage.h"

#include <QStringList>

namespace {

// Zero-based column where an entry's description begins. Column 26 must be blank to separate it
// from the option text.
constexpr int kDescriptionColumn = 27;

// Text safe in a roff line: backslashes and hyphens escaped, no leading control character.
QString roff(QString text)
{
    // Backslashes are escaped before hyphens, otherwise the backslash of each inserted "\-" would
    // be escaped again.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    text.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // A leading dot or apostrophe would start a roff request; the zero-width "\&" prevents this.
    if (text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char('\'')))
        text.prepend(QStringLiteral("\\&"));
    return text;
}

// Matches a line such as "  -o FILE", padded with spaces to column 27, followed by its
// description. It needs exactly two spaces of indent, a blank at column 26 and text at column 27.
bool isEntry(const QString &line)
{
    return line.size() > kDescriptionColumn && line.startsWith(QLatin1String("  ")) && line.at(2) != QLatin1Char(' ')
           && line.at(kDescriptionColumn - 1) == QLatin1Char(' ') && line.at(kDescriptionColumn) != QLatin1Char(' ');
}

// A line blank through column 26 that carries on the description of the entry above.
bool isContinuation(const QString &line)
{
    return line.size() > kDescriptionColumn
           && line.left(kDescriptionColumn).trimmed().isEmpty() && line.at(kDescriptionColumn) != QLatin1Char(' ');
}

// One section: its entries as tagged paragraphs, other lines as lines of their own.
QString sectionBody(const QStringList &lines)
{
    QString out;
    for (const QString &line : lines) {
        // The entry and continuation tests must come before the plain two-space tests below, which
        // also match entries.
        if (isEntry(line)) {
            out += QStringLiteral(".TP\n.B %1\n%2\n")
                       .arg(roff(line.left(kDescriptionColumn).trimmed()), roff(line.mid(kDescriptionColumn)));
        } else if (isContinuation(line)) {
            out += roff(line.trimmed()) + QLatin1Char('\n');
        } else if (line.startsWith(QLatin1String("  ")) && line.at(2) != QLatin1Char(' ')) {
            // Options listed together on one line, described on the lines below.
            out += QStringLiteral(".TP\n.B %1\n").arg(roff(line.trimmed()));
        } else if (line.startsWith(QLatin1String("  "))) {
            // Options that belong to the entry above.
            out += QStringLiteral(".br\n%1\n").arg(roff(line.trimmed()));
        } else {
            // Unindented text inside a section becomes a paragraph of its own.
            out += QStringLiteral(".PP\n%1\n").arg(roff(line.trimmed()));
        }
    }
    return out;
}

} // namespace

QString ZGManPageFromUsage(const QString &usage, const ZGManPageInfo &info)
{
    // .TH takes the name in capitals, section 1, the date, the name with version, and the manual's
    // title.
    QString page = QStringLiteral(".TH %1 1 \"%2\" \"%3 %4\" \"User Commands\"\n")
                       .arg(info.name.toUpper(), info.date, info.name, info.version);
    page += QStringLiteral(".SH NAME\n%1 \\- %2\n").arg(roff(info.name), roff(info.summary));

    const QStringList blocks = usage.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    QString description;
    QString sections;
    for (const QString &block : blocks) {
        QStringList lines = block.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (lines.isEmpty())
            continue;
        const QString first = lines.first();
        if (first.startsWith(QLatin1String("usage: "))) {
            page += QStringLiteral(".SH SYNOPSIS\n");
            for (const QString &line : lines)
                page += QStringLiteral("%1\n.br\n").arg(roff(line.mid(7).trimmed()));
        } else if (first.endsWith(QLatin1Char(':')) && !first.startsWith(QLatin1Char(' '))) {
            // "overlays (several may be given):" gives the heading OVERLAYS and a note.
            QString heading = first.chopped(1);
            QString note;
            // For "overlays (several may be given)", paren is 8, so note becomes "several may be
            // given" and heading becomes "overlays".
            if (const qsizetype paren = heading.indexOf(QStringLiteral(" (")); paren > 0 && heading.endsWith(QLatin1Char(')'))) {
                note = heading.mid(paren + 2).chopped(1);
                heading.truncate(paren);
            }
            sections += QStringLiteral(".SH %1\n").arg(roff(heading.toUpper()));
            if (!note.isEmpty())
                sections += QStringLiteral(".PP\n%1.\n").arg(roff(note.left(1).toUpper() + note.mid(1)));
            lines.removeFirst();
            sections += sectionBody(lines);
        } else if (sections.isEmpty()) {
            description += QStringLiteral(".PP\n%1\n").arg(roff(lines.join(QLatin1Char(' ')).simplified()));
        } else {
            sections += QStringLiteral(".PP\n%1\n").arg(roff(lines.join(QLatin1Char(' ')).simplified()));
        }
    }
    if (!description.isEmpty())
        page += QStringLiteral(".SH DESCRIPTION\n") + description;
    page += sections;
    if (!info.seeAlso.isEmpty())
        page += QStringLiteral(".SH SEE ALSO\n%1\n").arg(roff(info.seeAlso));
    return page;
}
