/*
 * Drives the application's custom widgets with simulated mouse and key input, then checks their
 * state and the signals they emit. Segment geometry is checked from size alone, and interactive
 * tests show the widget and wait until it is exposed before sending events. Among the covered
 * controls are a segmented control whose disabled segments ignore clicks and a button that a click
 * can turn on but not off. A stepper that clamps to its range, a check box whose label area also
 * toggles it, and the application palette are covered as well.
 */
#include "ZGTestMain.h"

#include "Controls/ZGAppearance.h"
#include "Controls/ZGCheckBox.h"
#include "Controls/ZGHUDButton.h"
#include "Controls/ZGOnOffButton.h"
#include "Controls/ZGSegmentedControl.h"
#include "Controls/ZGStepper.h"

#include <QSignalSpy>

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a tracking mode with the segment expected selected after segment 2 is
    // clicked. SelectOne keeps 2 selected, while Momentary emits the click and keeps nothing
    // selected (-1).
    void segmentedControlSelectsOnlyEnabledSegments_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("selectedAfterClick");
        QTest::newRow("select one keeps the clicked segment") << int(ZGSegmentedControl::SelectOne) << 2;
        QTest::newRow("momentary keeps none") << int(ZGSegmentedControl::Momentary) << -1;
    }

    void segmentedControlSelectsOnlyEnabledSegments()
    {
        QFETCH(int, mode);
        QFETCH(int, selectedAfterClick);
        ZGSegmentedControl control(4);
        control.setTrackingMode(ZGSegmentedControl::TrackingMode(mode));
        control.resize(200, 24);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        QSignalSpy clicked(&control, &ZGSegmentedControl::segmentClicked);

        // A click on a disabled segment must neither emit segmentClicked nor select it.
        control.setSegmentEnabled(0, false);
        QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(0).center());
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(control.selectedSegment(), -1);

        QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(2).center());
        QCOMPARE(clicked.count(), 1);
        // The first argument of the first recorded emission is the clicked segment's index.
        QCOMPARE(clicked.front().front().toInt(), 2);
        QCOMPARE(control.selectedSegment(), selectedAfterClick);

        // Pressing one segment and releasing over another is no click.
        QTest::mousePress(&control, Qt::LeftButton, {}, control.segmentRect(1).center());
        QTest::mouseRelease(&control, Qt::LeftButton, {}, control.segmentRect(3).center());
        // The count stays at 1 from the earlier click, so a press and release over different
        // segments emits nothing.
        QCOMPARE(clicked.count(), 1);
    }

    // This needs no shown window, since the segment rectangles follow from the size alone. With
    // three segments across 100 pixels, the first starts at 0 and the last ends at 99, because
    // QRect::right is inclusive. Adjacent rectangles touch with no gap, so each right edge plus 1
    // is the next left edge. A point past the width maps to -1.
    void segmentRectsCoverTheControl()
    {
        ZGSegmentedControl control(3);
        control.resize(100, 20);
        QCOMPARE(control.segmentRect(0).left(), 0);
        QCOMPARE(control.segmentRect(2).right(), 99);
        QCOMPARE(control.segmentRect(0).right() + 1, control.segmentRect(1).left());
        QCOMPARE(control.segmentAt(QPoint(99, 10)), 2);
        QCOMPARE(control.segmentAt(QPoint(120, 10)), -1);
    }

    void onOffButtonStaysOnWhenClickedAgain()
    {
        ZGOnOffButton button;
        button.resize(40, 30);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(button.isChecked());
        // A second click on a checked on/off button leaves it on but still emits clicked, hence
        // two emissions.
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(button.isChecked());
        QCOMPARE(clicked.count(), 2);
        button.setChecked(false); // its owner switches it off
        QVERIFY(!button.isChecked());

        ZGHUDButton hud;
        // The HUD button is a plain push button and cannot be checked.
        QVERIFY(!hud.isCheckable());
    }

    void stepperStaysInItsRange()
    {
        ZGStepper stepper;
        stepper.setMinimum(1);
        stepper.setMaximum(3);
        stepper.setValue(2);
        stepper.resize(15, 22);
        stepper.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stepper));
        QSignalSpy changed(&stepper, &ZGStepper::stepped);
        // The stepper is 22 pixels high, so y=4 lies in its upper arrow and y=18 in its lower one.
        const QPoint up(7, 4), down(7, 18);
        QTest::mouseClick(&stepper, Qt::LeftButton, {}, up);
        QTest::mouseClick(&stepper, Qt::LeftButton, {}, up);
        // The value goes from 2 to 3, and the second up click finds it at the maximum.
        QCOMPARE(stepper.value(), 3);
        QCOMPARE(changed.count(), 1); // the second click changed nothing
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(&stepper, Qt::LeftButton, {}, down);
        QCOMPARE(stepper.value(), 1);
        // Four down clicks go 3 to 2 to 1, and the last two do nothing. That makes 1 + 2 = 3
        // emissions of stepped in total.
        QCOMPARE(changed.count(), 3);
        stepper.setValue(9);
        // setValue clamps too, so 9 becomes the maximum of 3.
        QCOMPARE(stepper.value(), 3);
    }

    void checkBoxTogglesAnywhereOnIt()
    {
        ZGCheckBox box(QStringLiteral("Optimise"));
        box.resize(box.sizeHint());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The click lands 3 pixels from the right edge, on the label text rather than the
        // indicator, and it must still toggle the box.
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 3, box.height() / 2));
        QVERIFY(box.isChecked());
    }

    void appearanceIsDarkWithGreenHighlight()
    {
        ZGApplyAppearance(*qApp);
        // After the appearance is applied, Highlight must be exactly this green.
        QCOMPARE(qApp->palette().color(QPalette::Highlight), QColor(27, 188, 155));
        // QColor lightness runs from 0 to 255, so the window must be dark and its text light.
        QVERIFY(qApp->palette().color(QPalette::Window).lightness() < 80);
        QVERIFY(qApp->palette().color(QPalette::WindowText).lightness() > 180);
    }
};

ZG_TEST_MAIN(TestControls)
#include "tst_controls.moc"
