/*
 * Qt Test suite for ZGTabView, a host that shows one panel at a time through
 * showViewController(panel, style). The shown tests slide with styles 0 to 3 and swap at once with
 * 4 and -1. The first panel appears at once whatever the style. Each test builds a Fixture and
 * checks panel geometry at the start and end of a slide, what a second switch does to a running
 * slide, how a resize affects a slide, that the panels go away with their window, and the host's
 * background colour.
 */
#include "ZGTestMain.h"

#include "MainWindow/ZGTabView.h"

#include <QPointer>

class TestTabView : public QObject
{
    Q_OBJECT

private:
    // A host of 200 x 300 with three placeholder panels.
    struct Fixture
    {
        // Declared first, so the window exists before the members below use its address as their
        // parent, and deleting it deletes them all.
        QWidget window;
        ZGTabView *host = new ZGTabView(&window);
        QWidget *settings = new QWidget(&window);
        QWidget *effects = new QWidget(&window);
        QWidget *text = new QWidget(&window);

        Fixture()
        {
            window.resize(400, 300);
            // The host takes the right half; panel geometry is read in host coordinates, so (200,
            // 0) in the data means one host width to the right.
            host->setGeometry(200, 0, 200, 300);
            // Hidden at the start so every visibility check reflects only what the host did.
            for (QWidget *panel : {settings, effects, text})
                panel->hide();
            window.show();
        }
    };

private slots:
    // start is the new panel's top-left when the slide begins and oldEnd is where the old panel
    // stops. Both are one host width (200) or height (300) away, e.g. style 0 brings the new panel
    // from x 200 and pushes the old one to x -200.
    void slides_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("oldEnd");
        QTest::newRow("0: in from the right") << 0 << QPoint(200, 0) << QPoint(-200, 0);
        QTest::newRow("1: in from the left") << 1 << QPoint(-200, 0) << QPoint(200, 0);
        QTest::newRow("2: down from above") << 2 << QPoint(0, -300) << QPoint(0, 300);
        QTest::newRow("3: up from below") << 3 << QPoint(0, 300) << QPoint(0, -300);
    }

    void slides()
    {
        QFETCH(int, style);
        QFETCH(QPoint, start);
        QFETCH(QPoint, oldEnd);
        Fixture f;
        // The first panel appears at once whatever the style.
        f.host->showViewController(f.settings, style);
        QVERIFY(!f.host->isAnimating());
        QCOMPARE(f.host->currentVC(), f.settings);
        // Showing a panel makes the host its parent and fits it to the host's whole area.
        QCOMPARE(f.settings->parentWidget(), f.host);
        QCOMPARE(f.settings->geometry(), f.host->rect());
        QVERIFY(f.settings->isVisible());

        f.host->showViewController(f.text, style);
        QVERIFY(f.host->isAnimating());
        QCOMPARE(f.host->currentVC(), f.text); // current at once, before the slide ends
        QCOMPARE(f.text->geometry(), QRect(start, f.host->size()));

        // Waits up to 2000 ms for the slide to end.
        QTRY_VERIFY_WITH_TIMEOUT(!f.host->isAnimating(), 2000);
        QCOMPARE(f.text->geometry(), f.host->rect());
        QVERIFY(f.text->isVisible());
        QCOMPARE(f.settings->geometry(), QRect(oldEnd, f.host->size()));
        QVERIFY(!f.settings->isVisible());
    }

    void otherStylesSwapAtOnce()
    {
        Fixture f;
        // 4 and -1 lie outside 0 to 3, so the host swaps with no slide.
        f.host->showViewController(f.settings, 4);
        f.host->showViewController(f.effects, 4);
        QVERIFY(!f.host->isAnimating());
        QCOMPARE(f.host->currentVC(), f.effects);
        QCOMPARE(f.effects->geometry(), f.host->rect());
        QVERIFY(f.effects->isVisible());
        QVERIFY(!f.settings->isVisible());
        f.host->showViewController(f.text, -1);
        QVERIFY(!f.host->isAnimating());
        QCOMPARE(f.host->currentVC(), f.text);
    }

    void showingTheCurrentPanelDoesNothing()
    {
        Fixture f;
        f.host->showViewController(f.settings, 4);
        // Showing the current panel again, even with a slide style, starts nothing; a null panel
        // leaves the current one in place.
        f.host->showViewController(f.settings, 0);
        QVERIFY(!f.host->isAnimating());
        QCOMPARE(f.settings->geometry(), f.host->rect());
        f.host->showViewController(nullptr, 0);
        QCOMPARE(f.host->currentVC(), f.settings);
    }

    // A slide from settings to text (style 0) is cut short by a switch to effects with style 1.
    void secondSwitchFinishesTheFirstSlide()
    {
        Fixture f;
        f.host->showViewController(f.settings, 4);
        f.host->showViewController(f.text, 0);
        QVERIFY(f.host->isAnimating());
        f.host->showViewController(f.effects, 1);
        // The settings panel that was leaving is gone; the text panel now leaves right.
        QVERIFY(!f.settings->isVisible());
        QCOMPARE(f.settings->geometry(), QRect(QPoint(-200, 0), f.host->size()));
        QVERIFY(f.host->isAnimating());
        QCOMPARE(f.effects->geometry(), QRect(QPoint(-200, 0), f.host->size()));
        QTRY_VERIFY_WITH_TIMEOUT(!f.host->isAnimating(), 2000);
        QCOMPARE(f.text->geometry(), QRect(QPoint(200, 0), f.host->size()));
        QVERIFY(!f.text->isVisible());
        QCOMPARE(f.effects->geometry(), f.host->rect());
        QVERIFY(f.effects->isVisible());
    }

    void panelFollowsTheHostAndOutlivesNoOne()
    {
        QPointer<QWidget> panel;
        {
            Fixture f;
            panel = f.settings;
            f.host->showViewController(f.settings, 4);
            f.host->showViewController(f.text, 0);
            // A resize in the middle of a slide ends it and fits the current panel to the new 250
            // x 320 area.
            f.host->resize(250, 320);
            QVERIFY(!f.host->isAnimating());
            QCOMPARE(f.text->geometry(), QRect(0, 0, 250, 320));
        }
        // The panel was deleted with the window, because the host it was moved into is the
        // window's child.
        QVERIFY(panel.isNull());
    }

    void fillsItsAreaLightGrey()
    {
        ZGTabView host;
        host.resize(20, 20);
        // grab renders the widget without showing it; the centre pixel shows the fill of 237, 237,
        // 237.
        QCOMPARE(host.grab().toImage().pixelColor(10, 10), QColor(237, 237, 237));
    }
};

ZG_TEST_MAIN(TestTabView)
#include "tst_tabview.moc"
