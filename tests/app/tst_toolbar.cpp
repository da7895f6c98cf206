// The main window's toolbar as a newcomer meets it: tooltips that say what an item
// does and its shortcut, and items that look disabled while there is nothing to do.
#include "ZGTestMain.h"
#include "ZGTestBundleInfo.h"

#include "App/ZGAppDelegate.h"
#include "MainWindow/ZGMainWindowController.h"

#include <QAction>
#include <QImage>
#include <QToolBar>

class TestToolbar : public QObject
{
    Q_OBJECT

private:
    // The summed alpha of the icon's picture in a mode: how much of it is drawn.
    static qint64 ink(const QIcon &icon, QIcon::Mode mode)
    {
        const QImage image = icon.pixmap(24, 24, mode).toImage().convertToFormat(QImage::Format_ARGB32);
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += qAlpha(image.pixel(x, y));
        return sum;
    }

private slots:
    void initTestCase()
    {
        ZGAppDelegate::initialize();
        QVERIFY(ZGLoadTestBundleInfo());
    }

    void itemsTellWhatTheyDoAndTheirShortcutAndLookDisabledWhenEmpty()
    {
        ZGMainWindowController window;
        window.show();
        const QList<QToolBar *> bars = window.findChildren<QToolBar *>();
        QVERIFY(!bars.isEmpty());
        const QList<QAction *> items = bars.first()->actions();
        QVERIFY(items.size() >= 4);
        for (QAction *item : items) {
            if (item->isSeparator())
                continue;
            const QString tip = item->toolTip();
            QVERIFY2(tip != item->text() && tip.size() > item->text().size(), qPrintable(tip));
            if (!item->shortcut().isEmpty())
                QVERIFY2(tip.contains(item->shortcut().toString(QKeySequence::NativeText)), qPrintable(tip));
            // An empty project: nothing to play, decorate or create.
            QVERIFY2(!item->isEnabled(), qPrintable(item->text()));
            const qint64 normal = ink(item->icon(), QIcon::Normal);
            QVERIFY2(normal > 0, qPrintable(item->text()));
            QVERIFY2(ink(item->icon(), QIcon::Disabled) * 2 < normal, qPrintable(item->text()));
        }
    }
};

ZG_TEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
