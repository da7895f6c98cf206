/*
 * Checks the overlay side panel, ZGOverlaysViewController, against a real ZGPreview and the shared
 * ZGOverlayManager singleton, which init() empties before each case. Each case builds a Fixture
 * that sets the project's frame size, tells the panel there are ten frames and shows it. Texts are
 * created through the preview, and the panel follows the preview's editing overlay. It fills its
 * pop-ups, opacity slider and table from that overlay and writes control changes back to it.
 * Controls are looked up by object name through ZGControl.
 */
#include "ZGPanelTestSupport.h"
#include "ZGTestMain.h"

#include "MainWindow/ZGHoverTableView.h"
#include "MainWindow/ZGOverlayTableModel.h"
#include "MainWindow/ZGOverlaysViewController.h"
#include "Model/ZGDataManager.h"
#include "Model/ZGProjectChanged.h"
#include "Overlays/ZGOverlayManager.h"
#include "Overlays/ZGText.h"
#include "Overlays/ZGTextInputView.h"
#include "Preview/ZGPreview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSlider>
#include <QTextCursor>
#include <QTextDocument>

class TestOverlaysPanel : public QObject
{
    Q_OBJECT

private:
    // A singleton shared by every case, so init() removes its overlays before each one.
    static ZGOverlayManager &overlays() { return ZGOverlayManager::overlayManager(); }

    static void clickRow(ZGOverlaysViewController &panel, int row)
    {
        // The table takes mouse input on its viewport, so the click goes to the centre of the
        // row's visual rectangle there.
        ZGHoverTableView *table = panel.tvOverlays();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(panel.tableModel()->index(row, 0)).center());
    }

    static QStringList items(const QComboBox *popUp)
    {
        QStringList texts;
        for (int i = 0; i < popUp->count(); ++i)
            texts << popUp->itemText(i);
        return texts;
    }

    // The fixed order of these six names is the order in which each expected list is written.
    static QList<bool> enabledControls(const QWidget &panel)
    {
        QList<bool> states;
        for (const char *name : {"pubStart", "pubEnd", "slOpacity", "btUp", "btDown", "btDelete"})
            states << ZGControl<QWidget>(panel, name)->isEnabled();
        return states;
    }

    struct Fixture
    {
        ZGPreview preview;
        ZGOverlaysViewController panel;
        Fixture()
        {
            // The frame size is set before the preview and panel are used, so new texts are placed
            // on a 640×480 canvas.
            ZGDataManager::dataManager().setFrameSize(QSizeF(640, 480));
            preview.resize(700, 540);
            panel.updateFrameCount(10);
            panel.resize(220, 520);
            panel.show();
        }
        // Three texts; "C" on top.
        void addTexts()
        {
            // Each new text goes on top, so after the loop "C" is row 0 and "A" is row 2.
            for (const char *wording : {"A", "B", "C"}) {
                preview.createNewText();
                preview.editingTextOverlay()->setUndoContents(QString::fromLatin1(wording));
            }
        }
    };

private slots:
    void init()
    {
        overlays().removeAllOverlays();
        ZGSetProjectChanged(false);
    }

    void popUpsOfferTheFramesAndTheOpenEnd()
    {
        Fixture f;
        QStringList frames;
        for (int i = 1; i <= 10; ++i)
            frames << QString::number(i);
        QCOMPARE(items(ZGControl<QComboBox>(f.panel, "pubStart")), frames);
        // The end pop-up lists the frames, then an empty entry at index 10 and "∞" at index 11,
        // the index the open-end row chooses.
        QCOMPARE(items(ZGControl<QComboBox>(f.panel, "pubEnd")), (frames + QStringList{QString(), "∞"}));
        // With no overlay selected, all six controls are off.
        QCOMPARE(enabledControls(f.panel), QList<bool>(6, false));

        f.preview.createNewText();
        QCOMPARE(f.panel.tvOverlays()->currentIndex().row(), 0);
        QCOMPARE(ZGControl<QComboBox>(f.panel, "pubStart")->currentText(), QStringLiteral("1"));
        QCOMPARE(ZGControl<QComboBox>(f.panel, "pubEnd")->currentText(), QStringLiteral("∞"));
        QCOMPARE(f.panel.tableModel()->data(f.panel.tableModel()->index(0, 0), ZGOverlayTableModel::DescriptionRole)
                     .toString(),
                 QStringLiteral("Frames 1 to ∞"));
    }

    // Item i stands for frame i+1. Choosing end item 4 (frame 5) while the start is 7 pulls the
    // start down to 5. Choosing start item 7 (frame 8) past end 6 pushes the end up to 8. Item 11
    // gives kEndless.
    void rangesKeepTheirEndAfterTheirStart_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<QString>("popUp");
        QTest::addColumn<int>("item");
        QTest::addColumn<qint64>("newStart");
        QTest::addColumn<qint64>("newEnd");
        QTest::newRow("end 5 below start 7") << qint64(7) << qint64(9) << "pubEnd" << 4 << qint64(5) << qint64(5);
        QTest::newRow("start 8 beyond end 6") << qint64(2) << qint64(6) << "pubStart" << 7 << qint64(8) << qint64(8);
        QTest::newRow("the open end") << qint64(2) << qint64(6) << "pubEnd" << 11 << qint64(2) << ZGOverlay::kEndless;
        QTest::newRow("end 3") << qint64(2) << ZGOverlay::kEndless << "pubEnd" << 2 << qint64(2) << qint64(3);
    }

    void rangesKeepTheirEndAfterTheirStart()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(QString, popUp);
        QFETCH(int, item);
        QFETCH(qint64, newStart);
        QFETCH(qint64, newEnd);
        Fixture f;
        f.preview.createNewText();
        ZGOverlay &overlay = *f.preview.editingOverlay();
        overlay.setStart(start);
        overlay.setEnd(end);
        f.panel.updateUIWithOverlay(f.preview.editingOverlay());
        // ZGControl takes a C string, so the row's name is turned into Latin-1 bytes.
        QComboBox *chosen = ZGControl<QComboBox>(f.panel, popUp.toLatin1().constData());
        ZGChooseItem(chosen, item);
        QCOMPARE(chosen->currentIndex(), item);
        QCOMPARE(overlay.start(), newStart);
        QCOMPARE(overlay.end(), newEnd);
        QCOMPARE(ZGControl<QComboBox>(f.panel, "pubStart")->currentText(), QString::number(newStart));
        QCOMPARE(f.panel.tableModel()->data(f.panel.tableModel()->index(0, 0), ZGOverlayTableModel::DescriptionRole)
                     .toString(),
                 QStringLiteral("Frames %1 to %2").arg(newStart).arg(ZGOverlayTableModel::endText(newEnd)));
        QVERIFY(ZGProjectChanged());
    }

    void rangesBeyondTheFramesShowTheLastFrame()
    {
        Fixture f;
        f.preview.createNewText();
        ZGOverlay &overlay = *f.preview.editingOverlay();
        overlay.setStart(4);
        // End 12 lies beyond the ten frames; the pop-up shows "10" but the overlay keeps 12.
        overlay.setEnd(12);
        f.panel.updateUIWithOverlay(f.preview.editingOverlay());
        QCOMPARE(ZGControl<QComboBox>(f.panel, "pubEnd")->currentText(), QStringLiteral("10"));
        QCOMPARE(overlay.end(), qint64(12));
        // All frames removed: nothing to pick, nothing lost.
        f.panel.updateFrameCount(0);
        QCOMPARE(items(ZGControl<QComboBox>(f.panel, "pubEnd")), (QStringList{QString(), "∞"}));
        QCOMPARE(overlay.start(), qint64(4));
        QCOMPARE(overlay.end(), qint64(12));
        // With three frames, start 4 and end 12 both display as the last frame, "3".
        f.panel.updateFrameCount(3);
        QCOMPARE(ZGControl<QComboBox>(f.panel, "pubStart")->currentText(), QStringLiteral("3"));
        QCOMPARE(ZGControl<QComboBox>(f.panel, "pubEnd")->currentText(), QStringLiteral("3"));
    }

    void theOpacitySliderStoresSinglePrecisionPercent()
    {
        Fixture f;
        f.preview.createNewText();
        auto *slider = ZGControl<QSlider>(f.panel, "slOpacity");
        QCOMPARE(slider->value(), 100);
        slider->setFocus();
        // Three Page Down presses take the slider from 100 to 70, ten per press.
        QTest::keyClick(slider, Qt::Key_PageDown);
        QTest::keyClick(slider, Qt::Key_PageDown);
        QTest::keyClick(slider, Qt::Key_PageDown);
        QCOMPARE(slider->value(), 70);
        // The opacity goes through a float, so it equals 0.7f widened to double rather than the
        // double 0.7.
        QCOMPARE(f.preview.editingOverlay()->opacity(), double(0.7f));
        f.preview.setEditingOverlay(nullptr);
        QVERIFY(!slider->isEnabled());
        // Selecting the overlay again reloads 70 from the overlay itself, because clearing the
        // selection had disabled the slider.
        f.preview.selectOverlay(overlays().overlayAtIndex(0));
        QCOMPARE(slider->value(), 70);
    }

    void upDownAndDeleteWorkWithinTheList()
    {
        Fixture f;
        f.addTexts();
        QCOMPARE(f.panel.tableModel()->rowCount(), 3);
        QCOMPARE(f.panel.tableModel()->data(f.panel.tableModel()->index(0, 0), Qt::DisplayRole).toString(),
                 QStringLiteral("C"));
        // "C" is on top, so Up (the fourth entry) is off and Down is on; selecting the bottom row
        // "A" reverses the two.
        QCOMPARE(enabledControls(f.panel), (QList<bool>{true, true, true, false, true, true})); // top row
        clickRow(f.panel, 2);
        QCOMPARE(static_cast<ZGText *>(f.preview.editingOverlay().get())->string(), QStringLiteral("A"));
        QCOMPARE(enabledControls(f.panel), (QList<bool>{true, true, true, true, false, true})); // last row

        QTest::mouseClick(ZGControl<QAbstractButton>(f.panel, "btUp"), Qt::LeftButton);
        // Table rows and manager indexes run in the same order: after one Up, "A" is at index 1 in
        // both.
        QCOMPARE(overlays().indexOfOverlay(f.preview.editingOverlay().get()), qint64(1));
        QCOMPARE(f.panel.tvOverlays()->currentIndex().row(), 1);
        QTest::mouseClick(ZGControl<QAbstractButton>(f.panel, "btUp"), Qt::LeftButton);
        QCOMPARE(f.panel.tvOverlays()->currentIndex().row(), 0);
        QVERIFY(!ZGControl<QWidget>(f.panel, "btUp")->isEnabled());
        QTest::mouseClick(ZGControl<QAbstractButton>(f.panel, "btDown"), Qt::LeftButton);
        QCOMPARE(f.panel.tvOverlays()->currentIndex().row(), 1);

        // Arrow keys leave the selection; Delete removes the selected overlay.
        f.panel.tvOverlays()->setFocus();
        // Down leaves the current row at 1, so arrow keys don't change which overlay is selected.
        QTest::keyClick(f.panel.tvOverlays(), Qt::Key_Down);
        QCOMPARE(f.panel.tvOverlays()->currentIndex().row(), 1);
        QTest::keyClick(f.panel.tvOverlays(), Qt::Key_Delete);
        // Delete removes the selected overlay, clears the preview's editing overlay and disables
        // all six controls; Backspace then does the same for row 0.
        QCOMPARE(overlays().overlayCount(), qint64(2));
        QVERIFY(!f.preview.editingOverlay());
        QCOMPARE(enabledControls(f.panel), QList<bool>(6, false));
        clickRow(f.panel, 0);
        QTest::keyClick(f.panel.tvOverlays(), Qt::Key_Backspace);
        QCOMPARE(overlays().overlayCount(), qint64(1));
        QVERIFY(ZGProjectChanged());
    }

    void deletingTheTextBeingEditedClosesItsEditor()
    {
        Fixture f;
        f.addTexts();
        ZGText *text = f.preview.editingTextOverlay();
        f.preview.beginEditText(*text);
        QVERIFY(text->isEditing());
        QTest::mouseClick(ZGControl<QAbstractButton>(f.panel, "btDelete"), Qt::LeftButton);
        QCOMPARE(overlays().overlayCount(), qint64(2));
        QVERIFY(!f.preview.editingOverlay());
        // Passes if the preview has no text input view or it is hidden once the text being edited
        // is deleted.
        QVERIFY(!f.preview.textInputView() || !f.preview.textInputView()->isVisible());
    }

    void typingUpdatesTheRowTitle()
    {
        Fixture f;
        f.addTexts();
        ZGText *text = f.preview.editingTextOverlay();
        // The text is changed through its document, with no panel call, and the row title must
        // follow; QTRY gives the update time to arrive through the event loop.
        QTextCursor cursor(&text->textStorage());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("at"));
        QTRY_COMPARE(f.panel.tableModel()->data(f.panel.tableModel()->index(0, 0), Qt::DisplayRole).toString(),
                     QStringLiteral("Cat"));
    }
};

ZG_TEST_MAIN(TestOverlaysPanel)
#include "tst_overlayspanel.moc"
