/*
 * Exercises the custom size sheet over a size list stored in a file inside a temporary folder. The
 * Sheet fixture can write chosen bytes to that file, builds the size list from it, and opens the
 * sheet over a shown window. Its helpers reach widgets by object name. The tests check that edits
 * stay in the sheet until OK, and that OK checks and clamps the width before writing. They also
 * cover typed sides resizing the selected size, renaming that refuses empty names and warns of
 * duplicates, and Cancel dropping edits. A corrupt file is left untouched by Cancel and is kept as
 * ".bak" by the next OK.
 */
#include "ZGTestMain.h"

#include "Canvas/ZGCustomController.h"
#include "Canvas/ZGSizeManager.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

class TestCustomSize : public QObject
{
    Q_OBJECT

private:
    // The order of the members matters. dir is declared before path, so path is built from a
    // folder that already exists. window is declared after sizes, so it is destroyed first and
    // takes the sheet, its child, with it before the size list the sheet refers to is destroyed.
    struct Sheet
    {
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("customSize"));
        std::unique_ptr<ZGSizeManager> sizes;
        QWidget window;
        ZGCustomController *sheet = nullptr;

        // A default-constructed QByteArray is null, so no file is written and the list starts from
        // a missing file. Any other content, even an empty one, is written before the size list
        // reads the path.
        explicit Sheet(const QByteArray &fileContent = {})
        {
            if (!fileContent.isNull()) {
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write(fileContent);
            }
            // The size list is built only after the file is written, because it reads the file
            // when constructed; the corrupt-file test relies on this.
            sizes = std::make_unique<ZGSizeManager>(path);
            window.resize(600, 400);
            window.show();
            sheet = new ZGCustomController(*sizes, &window);
            sheet->beginSheet();
        }
        // Returns null when no child has that object name, and the callers dereference the result
        // directly.
        template<typename T> T *child(const char *name) { return sheet->findChild<T *>(QLatin1String(name)); }
        QListWidget *table() { return child<QListWidget>("tableview"); }
        void click(const char *name) { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }
        void type(const char *field, const QString &text)
        {
            QLineEdit *edit = child<QLineEdit>(field);
            // Selecting all first makes the typed text replace the field's contents instead of
            // being appended.
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        QMessageBox *alert() { return sheet->findChild<QMessageBox *>(); }
        // The open name editor (closed ones linger until deleted later).
        QLineEdit *nameEditor()
        {
            for (QLineEdit *edit : table()->findChildren<QLineEdit *>()) {
                // Only a visible editor counts, because a closed editor is hidden but stays a
                // child until it is deleted.
                if (edit->isVisible())
                    return edit;
            }
            return nullptr;
        }
        void clickRow(int row)
        {
            QListWidget *list = table();
            // The click goes to the viewport at the centre of the row's rectangle, since visual
            // rectangles are in viewport coordinates.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        }
    };

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        // A missing or unreadable file reads as an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void addsUntitledSizesAndRemovesTheSelectedOne()
    {
        Sheet s;
        // With nothing selected, Remove is disabled and the side fields show the defaults of 360
        // by 240, also disabled.
        QVERIFY(!s.child<QToolButton>("btRemove")->isEnabled());
        QCOMPARE(s.child<QLineEdit>("tfWidth")->text(), QStringLiteral("360"));
        QVERIFY(!s.child<QLineEdit>("tfWidth")->isEnabled());

        s.click("btAdd");
        s.click("btAdd");
        QCOMPARE(s.table()->count(), 2);
        QCOMPARE(s.table()->item(0)->text(), QStringLiteral("Untitled"));
        QCOMPARE(s.table()->item(1)->text(), QStringLiteral("Untitled_1"));
        // Each Add selects the new size, so after two adds the second one, at index 1, is
        // selected.
        QCOMPARE(s.sheet->indexOfSelectCustomSize(), qint64(1));
        QVERIFY(s.child<QLineEdit>("tfHeight")->isEnabled());
        QCOMPARE(s.child<QLineEdit>("tfHeight")->text(), QStringLiteral("240"));

        s.clickRow(0);
        s.click("btRemove");
        QCOMPARE(s.table()->count(), 1);
        // Removing row 0 shifts "Untitled_1" up into row 0.
        QCOMPARE(s.table()->item(0)->text(), QStringLiteral("Untitled_1"));
        s.clickRow(0);
        s.click("btRemove");
        QCOMPARE(s.table()->count(), 0);
        QVERIFY(!s.child<QToolButton>("btRemove")->isEnabled());
        QVERIFY(!s.child<QLineEdit>("tfWidth")->isEnabled());
        // With the list empty, the fields go back to the defaults and are disabled again.
        QCOMPARE(s.child<QLineEdit>("tfWidth")->text(), QStringLiteral("360"));
        QCOMPARE(s.child<QLineEdit>("tfHeight")->text(), QStringLiteral("240"));
        // Nothing reaches the size list before OK.
        QCOMPARE(s.sizes->customSizeCount(), qint64(0));
    }

    // Each row gives the width typed, the text the field shows after OK, and whether OK must
    // refuse and warn. "59" is raised to the minimum of 60 and "2,500" is brought down to 2000.
    // Text that is not a number falls to 60, and 123.6 is accepted but shown rounded to 124.
    void okChecksBothSides_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("outOfRange");
        QTest::newRow("below 60") << "59" << "60" << true;
        QTest::newRow("above 2000") << "2,500" << "2000" << true;
        QTest::newRow("not a number") << "wide" << "60" << true;
        QTest::newRow("fraction rounds in the text") << "123.6" << "124" << false;
    }

    void okChecksBothSides()
    {
        QFETCH(QString, width);
        QFETCH(QString, shown);
        QFETCH(bool, outOfRange);
        Sheet s;
        s.click("btAdd");
        s.type("tfWidth", width);
        s.click("OK");
        // Whatever was typed, OK leaves the field showing the clamped or rounded value.
        QCOMPARE(s.child<QLineEdit>("tfWidth")->text(), shown);
        QCOMPARE(s.sheet->isVisible(), outOfRange);
        QCOMPARE(s.alert() != nullptr, outOfRange);
        if (outOfRange) {
            // A refused OK writes nothing: the list stays empty and no file appears.
            QCOMPARE(s.sizes->customSizeCount(), qint64(0));
            QVERIFY(!QFile::exists(s.path));
            s.alert()->close();
            s.click("OK"); // the clamped value now passes
            QVERIFY(!s.sheet->isVisible());
        }
        QCOMPARE(s.sizes->customSizeCount(), qint64(1));
        QCOMPARE(s.sheet->indexOfSelectCustomSize(), qint64(0));
        // A fresh size list read from the same path proves that OK wrote the file, with the shown
        // width and the default height of 240.
        const ZGSizeManager reread(s.path);
        QCOMPARE(reread.customSizeCount(), qint64(1));
        QCOMPARE(reread.customSizeItemAtIndex(0)->size().width(), shown.toDouble());
        QCOMPARE(reread.customSizeItemAtIndex(0)->size().height(), 240.0);
    }

    void typedSideResizesTheSelectedSize()
    {
        Sheet s;
        s.click("btAdd");
        s.type("tfHeight", QStringLiteral("900"));
        // Return in a field applies the typed side to the selected size at once.
        QTest::keyClick(s.child<QLineEdit>("tfHeight"), Qt::Key_Return);
        QCOMPARE(s.sheet->selectedItem()->size(), QSizeF(360, 900));
        // At 360 by 900 the size is taller than wide, so it is not landscape.
        QVERIFY(!s.sheet->selectedItem()->isLandscape());
        QVERIFY(s.sheet->isVisible()); // Return in a field does not close the sheet
    }

    void renamingRefusesAnEmptyNameAndWarnsOfADuplicate()
    {
        Sheet s;
        s.click("btAdd");
        s.click("btAdd");
        // Adding a size opens the name editor on the new row, which is row 1 here.
        QLineEdit *editor = s.nameEditor();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the table commits the edit queued
        // An empty name is refused with an alert and the row keeps its old name.
        QVERIFY(s.alert());
        QCOMPARE(s.table()->item(1)->text(), QStringLiteral("Untitled_1"));
        s.alert()->close();
        QCoreApplication::processEvents();

        // The row is edited again; closing the alert does not reopen the editor.
        s.table()->editItem(s.table()->item(1));
        editor = s.nameEditor();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Untitled"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the table commits the edit queued
        QVERIFY(s.alert()); // a warning only
        // A duplicate name only warns: the sheet's items take "Untitled" even though row 0 already
        // has it.
        QCOMPARE(s.sheet->items().at(1).name(), QStringLiteral("Untitled"));
    }

    void cancelDropsEditsAndLeavesACorruptFileAlone()
    {
        const QByteArray corrupt("{ not json");
        Sheet s(corrupt);
        // Unparseable content is reported as unreadable instead of being loaded.
        QVERIFY(s.sizes->foundUnreadableFile());
        s.click("btAdd");
        s.click("btCancel");
        QVERIFY(!s.sheet->isVisible());
        // Cancel hides the sheet, drops the added size and leaves no selection.
        QCOMPARE(s.sheet->indexOfSelectCustomSize(), qint64(-1));
        QCOMPARE(s.sizes->customSizeCount(), qint64(0));
        // The corrupt bytes stay exactly as written, and no backup is made.
        QCOMPARE(readAll(s.path), corrupt);
        QVERIFY(!QFile::exists(s.path + QStringLiteral(".bak")));

        // Opened again, the sheet starts from the size list, not from the dropped edits.
        s.sheet->beginSheet();
        QCOMPARE(s.table()->count(), 0);
        s.click("btAdd");
        s.click("OK");
        // The first OK that writes keeps the unreadable bytes as a ".bak" copy, then writes a list
        // that reads back with one size.
        QCOMPARE(readAll(s.path + QStringLiteral(".bak")), corrupt);
        QCOMPARE(ZGSizeManager(s.path).customSizeCount(), qint64(1));
    }
};

ZG_TEST_MAIN(TestCustomSize)
#include "tst_customsize.moc"
