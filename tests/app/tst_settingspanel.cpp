/*
 * Drives the settings panel (ZGSettingsViewController) with simulated keys and clicks, and checks
 * what reaches the shared project, the user defaults, the custom size file and the panel's
 * signals. The project and defaults are singletons kept across tests, so init clears the listed
 * preference keys, resets the project, and makes a new temporary folder and size manager before
 * each test. Each test then builds its own panel with makePanel and finds widgets by object name.
 * projectUnchanged sets a baseline of an unchanged flag and a non-empty GIF path, which
 * verifyMarkedChanged later checks were flipped and cleared.
 */
#include "ZGTestMain.h"

#include "Canvas/ZGCustomController.h"
#include "Canvas/ZGSizeManager.h"
#include "Controls/ZGColorWell.h"
#include "Controls/ZGStepper.h"
#include "Export/ZGFileSizeText.h"
#include "MainWindow/ZGGifSizeOptionsView.h"
#include "MainWindow/ZGSettingsViewController.h"
#include "ZGTestFixtures.h"
#include "Model/ZGDataManager.h"
#include "Model/ZGProjectChanged.h"
#include "Overlays/ZGImage.h"
#include "Overlays/ZGOverlayManager.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGUserDefaults.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>

class TestSettingsPanel : public QObject
{
    Q_OBJECT

private:
    // Both references point to singletons, so whatever one test writes stays visible to the next
    // unless init clears it.
    ZGUserDefaults &defaults = ZGUserDefaults::standardUserDefaults();
    ZGDataManager &data = ZGDataManager::dataManager();
    // Recreated for each test, so the custom size file always starts out absent.
    std::unique_ptr<QTemporaryDir> dir;
    // Reads and writes sizePath(), so it must be made after dir.
    std::unique_ptr<ZGSizeManager> sizes;

    QString sizePath() const { return dir->filePath(QStringLiteral("customSize")); }

    // The panel is shown at a fixed 300 x 560 and owned by the caller, so it is destroyed when the
    // test returns.
    std::unique_ptr<ZGSettingsViewController> makePanel()
    {
        auto panel = std::make_unique<ZGSettingsViewController>(data, *sizes, defaults);
        panel->resize(300, 560);
        panel->show();
        return panel;
    }
    // Returns nullptr when no child of that type and object name exists, as QObject::findChild
    // does.
    template<typename T> static T *child(QWidget *panel, const char *name)
    {
        return panel->findChild<T *>(QLatin1String(name));
    }
    static void stepperClick(ZGStepper *stepper, bool up)
    {
        // Clicks 2 px below the top edge for up, or 3 px above the bottom edge for down. On a 22
        // px high stepper that is y = 2 or y = 19.
        QTest::mouseClick(stepper, Qt::LeftButton, {}, QPoint(stepper->width() / 2, up ? 2 : stepper->height() - 3));
    }
    static void typeInto(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        // Selecting all first means the keystrokes replace the current text instead of adding to
        // it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // Picks "Manage Custom Sizes...", the last item of the size pop-up.
    static ZGCustomController *openSheet(ZGSettingsViewController *panel)
    {
        QComboBox *pop = child<QComboBox>(panel, "pubSizes");
        pop->setFocus();
        // End jumps to the last item, which opens the sheet; the panel then hands it back through
        // customWC().
        QTest::keyClick(pop, Qt::Key_End);
        return panel->customWC();
    }
    static void clickRow(ZGCustomController *sheet, int row)
    {
        QListWidget *table = sheet->findChild<QListWidget *>(QStringLiteral("tableview"));
        // The row's rect is in viewport coordinates, so the click goes to the viewport and not to
        // the list widget itself.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row)).center());
    }
    void addCustom(const char *name, QSizeF size)
    {
        // The third argument is true for wide or square sizes, for example 600 x 100, and false
        // for 100 x 600.
        sizes->addCustomSize(ZGSizeItem(QString::fromLatin1(name), size, size.width() >= size.height()));
    }
    void projectUnchanged()
    {
        ZGSetProjectChanged(false);
        // A non-empty GIF path lets verifyMarkedChanged see that an edit cleared it.
        data.setGifPath(QStringLiteral("/tmp/old.gif"));
    }
    void verifyMarkedChanged()
    {
        QVERIFY(ZGProjectChanged());
        // An edit must both set the changed flag and drop the old GIF path.
        QVERIFY(data.gifPath().isEmpty());
    }

private slots:
    void initTestCase() { ZGRegisterDefaults(); }

    void init()
    {
        // Removing these keys lets the defaults registered in initTestCase apply again.
        for (const char *key : {kFrameDelay, kFPS, kFrameMode, kSequenceType, kSizeIndex, kSizeOrientation,
                                kSizeMode, kOptimizeGIFQuality, kGIFInterframe, kGIFLossy, kGIFMaxFileSize,
                                kGIFFileSizePresets})
            defaults.removeObjectForKey(QLatin1String(key));
        data.resetData();
        dir = std::make_unique<QTemporaryDir>();
        sizes = std::make_unique<ZGSizeManager>(sizePath());
        projectUnchanged();
    }

    void startShowsTheSavedSettings()
    {
        defaults.setFloat(0.25f, QLatin1String(kFrameDelay));
        defaults.setInteger(24, QLatin1String(kFPS));
        defaults.setInteger(8, QLatin1String(kSizeIndex));     // "(1:2) 120 x 240 pixel"
        defaults.setInteger(0, QLatin1String(kSizeOrientation)); // shown landscape
        defaults.setInteger(2, QLatin1String(kSizeMode));
        auto panel = makePanel();
        // 0.25 s is shown as whole milliseconds followed by " ms ", trailing space included.
        QCOMPARE(child<QLineEdit>(panel.get(), "tfDelay")->text(), QStringLiteral("250 ms "));
        QCOMPARE(child<ZGStepper>(panel.get(), "stDelay")->value(), 250);
        QCOMPARE(child<QLineEdit>(panel.get(), "tfFPS")->text(), QStringLiteral("24"));
        QCOMPARE(child<QComboBox>(panel.get(), "pubSizes")->currentIndex(), 8);
        // Orientation 0 turns the 120 x 240 preset into 240 x 120.
        QCOMPARE(panel->canvasSize(), QSizeF(240, 120));
        QVERIFY(child<QRadioButton>(panel.get(), "rbLandscape")->isChecked());
        QCOMPARE(child<QComboBox>(panel.get(), "pubFillMode")->currentIndex(), 2);
        // Fill mode index 2 leaves no use for the fill colour, so the well is disabled.
        QVERIFY(!child<ZGColorWell>(panel.get(), "cwFill")->isEnabled());
        // Starting writes nothing into the project and marks nothing.
        QVERIFY(!ZGProjectChanged());
    }

    // The CLI, a test or another view may set the project's settings: the panel
    // shows them without being told, and counts none of them as its own edit.
    void theControlsFollowTheProject()
    {
        auto panel = makePanel();
        QSignalSpy edited(panel.get(), &ZGSettingsViewController::settingsChanged);
        // Every change here goes through the project alone, so the spy must end with a count of
        // zero.
        data.setFrameMode(ZGFrameModeFPS);
        data.setSeqType(ZGSeqTypeReverse);
        data.setSizeMode(ZGSizeModeStretch);
        data.setFillColor(Qt::darkGreen);
        data.setOptimized(false);
        data.setFps(24);
        data.setFrameDelay(0.5);
        QVERIFY(child<QRadioButton>(panel.get(), "rbFPS")->isChecked());
        QVERIFY(child<QRadioButton>(panel.get(), "rbReverse")->isChecked());
        QCOMPARE(child<QComboBox>(panel.get(), "pubFillMode")->currentIndex(), 2);
        QVERIFY(!child<ZGColorWell>(panel.get(), "cwFill")->isEnabled());
        QCOMPARE(child<ZGColorWell>(panel.get(), "cwFill")->color(), QColor(Qt::darkGreen));
        QVERIFY(!child<QCheckBox>(panel.get(), "cbOptimized")->isChecked());
        QCOMPARE(child<QLineEdit>(panel.get(), "tfFPS")->text(), QStringLiteral("24"));
        QCOMPARE(child<ZGStepper>(panel.get(), "stDelay")->value(), 500);
        QCOMPARE(child<QLineEdit>(panel.get(), "tfDelay")->text(), QStringLiteral("500 ms "));
        QCOMPARE(edited.count(), 0);
        // Nothing of it reaches the preferences: only the user's edits are kept.
        QCOMPARE(defaults.integerForKey(QLatin1String(kFrameMode)), qint64(ZGFrameModeDelay));
        QCOMPARE(defaults.integerForKey(QLatin1String(kSizeMode)), qint64(ZGSizeModeFit));
        data.resetData();
        // After a reset the panel follows back to delay mode and fill mode index 1 without being
        // told.
        QVERIFY(child<QRadioButton>(panel.get(), "rbDelay")->isChecked());
        QCOMPARE(child<QComboBox>(panel.get(), "pubFillMode")->currentIndex(), 1);
        // Leaves the shared project with a white fill for the tests that follow.
        data.setFillColor(Qt::white);
    }

    void aSavedDelayOfATenthShows100()
    {
        auto panel = makePanel();
        // With kFrameDelay removed in init, the panel starts from the registered delay.
        QCOMPARE(child<QLineEdit>(panel.get(), "tfDelay")->text(), QStringLiteral("100 ms "));
    }

    void typingTheDelay_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("whileTyping");
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<QString>("afterEditing");
        // A value below 20 stays as typed in the field while the stored delay is already 20 ms.
        // Return then rewrites the field to "20 ms ".
        QTest::newRow("below 20 stays as typed") << "5" << "5" << 20 << "20 ms ";
        QTest::newRow("above 10000 is cut at once") << "12000" << "10000 ms " << 10000 << "10000 ms ";
        QTest::newRow("commas are dropped") << "1,500" << "1500 ms " << 1500 << "1500 ms ";
        QTest::newRow("digit by digit") << "250" << "250 ms " << 250 << "250 ms ";
        // Text with no digits counts as the minimum, 20 ms.
        QTest::newRow("no digits") << "fast" << "fast" << 20 << "20 ms ";
    }

    void typingTheDelay()
    {
        QFETCH(QString, typed);
        QFETCH(QString, whileTyping);
        QFETCH(int, milliseconds);
        QFETCH(QString, afterEditing);
        auto panel = makePanel();
        QSignalSpy changed(panel.get(), &ZGSettingsViewController::settingsChanged);
        QLineEdit *field = child<QLineEdit>(panel.get(), "tfDelay");
        typeInto(field, typed);
        QCOMPARE(field->text(), whileTyping);
        QCOMPARE(child<ZGStepper>(panel.get(), "stDelay")->value(), milliseconds);
        // The project keeps seconds, so 1500 ms becomes 1.5.
        QCOMPARE(data.frameDelay(), milliseconds / 1000.0);
        QCOMPARE(defaults.floatForKey(QLatin1String(kFrameDelay)), float(milliseconds / 1000.0));
        // One settingsChanged is emitted per keystroke, so "1,500" gives 5.
        QCOMPARE(changed.count(), typed.size());
        verifyMarkedChanged();
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->text(), afterEditing);
        QCOMPARE(data.frameDelay(), milliseconds / 1000.0);
    }

    void typingTheRate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The rate is held between 1 and 30: 45 becomes 30, and 0 or text with no digits becomes
        // 1.
        QTest::newRow("above 30") << "45" << "30";
        QTest::newRow("zero") << "0" << "1";
        QTest::newRow("two digits") << "12" << "12";
        QTest::newRow("no digits") << "x" << "1";
    }

    void typingTheRate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto panel = makePanel();
        QLineEdit *field = child<QLineEdit>(panel.get(), "tfFPS");
        typeInto(field, typed);
        QCOMPARE(field->text(), shown);
        QCOMPARE(child<ZGStepper>(panel.get(), "stFPS")->value(), shown.toInt());
        QCOMPARE(data.fps(), shown.toLongLong());
        QCOMPARE(defaults.integerForKey(QLatin1String(kFPS)), shown.toLongLong());
        verifyMarkedChanged();
    }

    void steppersStepAndStore()
    {
        auto panel = makePanel();
        ZGStepper *delay = child<ZGStepper>(panel.get(), "stDelay");
        // From the 100 ms default one step up gives 110 ms, and two steps down then give 90 ms.
        stepperClick(delay, true);
        QCOMPARE(child<QLineEdit>(panel.get(), "tfDelay")->text(), QStringLiteral("110 ms "));
        QCOMPARE(data.frameDelay(), 0.11);
        verifyMarkedChanged();
        stepperClick(delay, false);
        stepperClick(delay, false);
        QCOMPARE(child<QLineEdit>(panel.get(), "tfDelay")->text(), QStringLiteral("90 ms "));
        // Kept for the next start like a typed delay.
        QCOMPARE(defaults.floatForKey(QLatin1String(kFrameDelay)), 0.09f);

        ZGStepper *rate = child<ZGStepper>(panel.get(), "stFPS");
        // From the default rate of 10, one step up gives 11.
        stepperClick(rate, true);
        QCOMPARE(child<QLineEdit>(panel.get(), "tfFPS")->text(), QStringLiteral("11"));
        QCOMPARE(data.fps(), qint64(11));
        QCOMPARE(defaults.integerForKey(QLatin1String(kFPS)), qint64(11));
        typeInto(child<QLineEdit>(panel.get(), "tfFPS"), QStringLiteral("30"));
        // The baseline is reset after typing 30, so only the click at the top of the range is
        // checked for marking the project.
        projectUnchanged();
        stepperClick(rate, true); // at the top nothing changes
        QCOMPARE(rate->value(), 30);
        QVERIFY(!ZGProjectChanged());
    }

    void choosingSizesAndOrientation()
    {
        auto panel = makePanel();
        QSignalSpy sized(panel.get(), &ZGSettingsViewController::canvasSizeChanged);
        QComboBox *pop = child<QComboBox>(panel.get(), "pubSizes");
        // Index 9 is the registered default size.
        QCOMPARE(pop->currentIndex(), 9);
        pop->setFocus();
        QTest::keyClick(pop, Qt::Key_Up); // "(1:2) 120 x 240 pixel"
        QCOMPARE(pop->currentIndex(), 8);
        // Portrait follows from the preset being taller than wide.
        QVERIFY(child<QRadioButton>(panel.get(), "rbPortrait")->isChecked());
        QCOMPARE(sized.last().first().toSizeF(), QSizeF(120, 240));
        QCOMPARE(defaults.integerForKey(QLatin1String(kSizeIndex)), qint64(8));

        QTest::mouseClick(child<QRadioButton>(panel.get(), "rbLandscape"), Qt::LeftButton);
        QCOMPARE(sized.last().first().toSizeF(), QSizeF(240, 120));
        QCOMPARE(defaults.integerForKey(QLatin1String(kSizeOrientation)), qint64(0));

        // Three steps up from index 8 reach index 5. That size is square, so the chosen
        // orientation stays as it was.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(pop, Qt::Key_Up); // "(1:1) 60 x 60 pixel"
        QCOMPARE(pop->currentIndex(), 5);
        QVERIFY(child<QRadioButton>(panel.get(), "rbLandscape")->isChecked());
        QCOMPARE(panel->canvasSize(), QSizeF(60, 60));
        // Size and orientation go to the preview; they do not mark the project here.
        QVERIFY(!ZGProjectChanged());
    }

    void thePopUpListsCustomSizes()
    {
        addCustom("Banner", QSizeF(600, 100));
        addCustom("Tall", QSizeF(100, 600));
        defaults.setInteger(19, QLatin1String(kSizeIndex));
        defaults.setInteger(1, QLatin1String(kSizeOrientation));
        auto panel = makePanel();
        QComboBox *pop = child<QComboBox>(panel.get(), "pubSizes");
        // 17 presets, a separator at 17, the two custom sizes at 18 and 19, one more entry at 20,
        // and the manage item at 21.
        QCOMPARE(pop->count(), 17 + 1 + 2 + 1 + 1);
        QCOMPARE(pop->itemText(18), QStringLiteral("Banner"));
        QCOMPARE(pop->itemText(19), QStringLiteral("Tall"));
        QCOMPARE(pop->itemText(21), QStringLiteral("Manage Custom Sizes..."));
        QCOMPARE(pop->currentIndex(), 19);
        // With orientation 1 the "Tall" size keeps its 100 x 600.
        QCOMPARE(panel->canvasSize(), QSizeF(100, 600));
    }

    void aStaleSizeIndexFallsBackToTheFirstPreset_data()
    {
        QTest::addColumn<int>("stored");
        // With no custom sizes the list has 19 entries: index 17 is the separator, 18 the manage
        // item, and 19 is past the end.
        QTest::newRow("a removed custom size") << 19;
        QTest::newRow("the separator") << 17;
        QTest::newRow("the manage item") << 18;
        QTest::newRow("negative") << -3;
    }

    void aStaleSizeIndexFallsBackToTheFirstPreset()
    {
        QFETCH(int, stored);
        defaults.setInteger(stored, QLatin1String(kSizeIndex));
        auto panel = makePanel();
        QCOMPARE(child<QComboBox>(panel.get(), "pubSizes")->currentIndex(), 0);
        QCOMPARE(panel->sizeIdx(), qint64(0));
        // Index 0 is the 88 x 31 preset.
        QCOMPARE(panel->canvasSize(), QSizeF(88, 31));
    }

    void theSheetChoosesACustomSize()
    {
        addCustom("A", QSizeF(300, 200));
        addCustom("B", QSizeF(200, 500));
        auto panel = makePanel();
        QSignalSpy sized(panel.get(), &ZGSettingsViewController::canvasSizeChanged);
        QComboBox *pop = child<QComboBox>(panel.get(), "pubSizes");
        // Custom sizes start at pop-up index 18, so row 1 ("B") becomes index 19.
        ZGCustomController *sheet = openSheet(panel.get());
        QVERIFY(sheet->isVisible());
        clickRow(sheet, 1);
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("OK")), Qt::LeftButton);
        QVERIFY(!sheet->isVisible());
        QCOMPARE(defaults.integerForKey(QLatin1String(kSizeIndex)), qint64(19));
        QCOMPARE(pop->currentIndex(), 19);
        QCOMPARE(sized.last().first().toSizeF(), QSizeF(200, 500));
        // 200 x 500 is taller than wide, so portrait is selected.
        QVERIFY(child<QRadioButton>(panel.get(), "rbPortrait")->isChecked());
    }

    void cancellingTheSheetKeepsTheSizeAndACorruptFile()
    {
        // A name given as a number. After a cancel the file must still hold exactly these bytes.
        const QByteArray corrupt("[{\"name\": 1}]");
        {
            QFile file(sizePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(corrupt);
        }
        // The size manager is rebuilt so it reads the corrupt file. The later count of 19 shows
        // that no custom size came from it.
        sizes = std::make_unique<ZGSizeManager>(sizePath());
        auto panel = makePanel();
        QSignalSpy sized(panel.get(), &ZGSettingsViewController::canvasSizeChanged);
        QComboBox *pop = child<QComboBox>(panel.get(), "pubSizes");
        ZGCustomController *sheet = openSheet(panel.get());
        QTest::mouseClick(sheet->findChild<QToolButton *>(QStringLiteral("btAdd")), Qt::LeftButton);
        // Adding a row and then cancelling must leave the pop-up, the defaults and the canvas size
        // as they were.
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("btCancel")), Qt::LeftButton);
        QVERIFY(!sheet->isVisible());
        QCOMPARE(pop->currentIndex(), 9);
        QCOMPARE(pop->count(), 19);
        QCOMPARE(sized.count(), 0);
        QCOMPARE(defaults.integerForKey(QLatin1String(kSizeIndex)), qint64(9));
        QFile file(sizePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), corrupt);
    }

    void removingTheSizeInUseMovesTheCanvasToWhatIsShown()
    {
        addCustom("A", QSizeF(300, 200));
        // Index 18 is the only custom size, "A".
        defaults.setInteger(18, QLatin1String(kSizeIndex));
        auto panel = makePanel();
        QSignalSpy sized(panel.get(), &ZGSettingsViewController::canvasSizeChanged);
        QComboBox *pop = child<QComboBox>(panel.get(), "pubSizes");
        ZGCustomController *sheet = openSheet(panel.get());
        clickRow(sheet, 0);
        QTest::mouseClick(sheet->findChild<QToolButton *>(QStringLiteral("btRemove")), Qt::LeftButton);
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("OK")), Qt::LeftButton);
        // With the size in use removed, the pop-up falls back to the first preset and the canvas
        // follows.
        QCOMPARE(pop->currentIndex(), 0);
        QCOMPARE(sized.last().first().toSizeF(), QSizeF(88, 31));
        QCOMPARE(defaults.integerForKey(QLatin1String(kSizeIndex)), qint64(0));
    }

    void fileSizeOptionsReachTheProjectAndThePreferences()
    {
        auto panel = makePanel();
        QCheckBox *interframe = child<QCheckBox>(panel.get(), "cbInterframe");
        QSlider *lossy = child<QSlider>(panel.get(), "slLossy");
        QCheckBox *limit = child<QCheckBox>(panel.get(), "cbLimit");
        QComboBox *presets = child<QComboBox>(panel.get(), "pubLimit");
        QVERIFY(interframe && lossy && limit && presets);
        // The plain path's options wait for the plain path.
        QVERIFY(!interframe->isEnabled());
        QTest::mouseClick(child<QCheckBox>(panel.get(), "cbOptimized"), Qt::LeftButton);
        QVERIFY(interframe->isEnabled() && lossy->isEnabled());

        QVERIFY(interframe->isChecked());
        QTest::mouseClick(interframe, Qt::LeftButton);
        QVERIFY(!data.interframe());
        QVERIFY(!defaults.boolForKey(QLatin1String(kGIFInterframe)));
        lossy->setFocus();
        QTest::keyClick(lossy, Qt::Key_PageUp);
        // Two page steps from the registered start reach a lossy value of 20.
        QTest::keyClick(lossy, Qt::Key_PageUp);
        QCOMPARE(data.lossy(), 20);
        QCOMPARE(defaults.integerForKey(QLatin1String(kGIFLossy)), 20);

        // The presets first, then a size of the user's own, which stays in the list.
        QVERIFY(!presets->isEnabled());
        QTest::mouseClick(limit, Qt::LeftButton);
        // Turning the limit on picks the first preset, a Discord limit of 10,000,000 bytes.
        QCOMPARE(data.maxFileSize(), 10'000'000);
        QVERIFY(presets->currentText().startsWith(QStringLiteral("Discord")));
        presets->setFocus();
        presets->lineEdit()->selectAll();
        // "8MB" is read in decimal units, giving 8,000,000 bytes.
        QTest::keyClicks(presets->lineEdit(), QStringLiteral("8MB"));
        QTest::keyClick(presets->lineEdit(), Qt::Key_Return);
        QCOMPARE(data.maxFileSize(), 8'000'000);
        QCOMPARE(defaults.integerForKey(QLatin1String(kGIFMaxFileSize)), 8'000'000);
        auto again = makePanel();
        QComboBox *kept = child<QComboBox>(again.get(), "pubLimit");
        // A second panel reads the stored list, in which the user's 8 MB entry comes after the
        // presets and stays selected.
        QVERIFY(kept->findData(qint64(8'000'000)) >= 3);
        QCOMPARE(kept->currentData().toLongLong(), 8'000'000);

        // Text that is no size changes nothing.
        presets->lineEdit()->selectAll();
        QTest::keyClicks(presets->lineEdit(), QStringLiteral("lots"));
        QTest::keyClick(presets->lineEdit(), Qt::Key_Return);
        QCOMPARE(data.maxFileSize(), 8'000'000);
        QTest::mouseClick(limit, Qt::LeftButton);
        // Unchecking the limit stores 0 as the maximum file size.
        QCOMPARE(data.maxFileSize(), 0);
    }

    void theExpectedSizeFollowsTheSettings()
    {
        // Six distinct photo-like 200 x 150 frames give the estimate real work, on the unoptimized
        // path.
        for (int i = 0; i < 6; ++i) {
            const QString file = dir->filePath(QStringLiteral("p%1.png").arg(i));
            QVERIFY(ZGPhotoLikeImage(QSize(200, 150), i).save(file));
            data.addItem(ZGImageBrowserItem::forFile(file));
        }
        data.setOptimized(false);
        auto panel = makePanel();
        auto *options = panel->sizeOptions();
        QSignalSpy shown(options, &ZGGifSizeOptionsView::estimateShown);
        // The estimate arrives later through estimateShown, so each step waits up to 60 s for it.
        QVERIFY(shown.wait(60000));
        const qint64 exact = shown.last().first().toLongLong();
        QVERIFY(exact > 1000);
        QVERIFY(options->estimateText().contains(ZGFormatFileSize(exact)));
        QSlider *lossy = child<QSlider>(panel.get(), "slLossy");
        lossy->setFocus();
        // End puts lossy at its maximum, and the new estimate must be smaller than the exact one.
        QTest::keyClick(lossy, Qt::Key_End);
        QVERIFY(shown.wait(60000));
        const qint64 lossier = shown.last().first().toLongLong();
        QVERIFY(lossier < exact);

        // A sticker of one colour over the whole canvas leaves little to store.
        const QString sticker = dir->filePath(QStringLiteral("sticker.png"));
        QImage flat(40, 30, QImage::Format_RGB32);
        flat.fill(QColor(30, 120, 200));
        QVERIFY(flat.save(sticker));
        auto cover = std::make_shared<ZGImage>(sticker);
        // The flat overlay covers the whole canvas, so every frame becomes the same single colour.
        cover->setFrame(QRectF(QPointF(0, 0), data.frameSize()));
        ZGOverlayManager::overlayManager().addOverlay(cover);
        QVERIFY(shown.wait(60000));
        const qint64 covered = shown.last().first().toLongLong();
        // The overlay is removed before the check, so a failure does not leave it in the shared
        // overlay manager.
        ZGOverlayManager::overlayManager().removeOverlay(cover.get());
        QVERIFY2(covered < lossier / 2, qPrintable(QStringLiteral("%1 of %2").arg(covered).arg(lossier)));
        // Removes the frames added here from the shared project.
        data.removeAllPhotos();
    }

    void fillModeColourQualityAndTiming()
    {
        auto panel = makePanel();
        QSignalSpy fill(panel.get(), &ZGSettingsViewController::fillModeChanged);
        QComboBox *mode = child<QComboBox>(panel.get(), "pubFillMode");
        ZGColorWell *well = child<ZGColorWell>(panel.get(), "cwFill");
        QVERIFY(well->isEnabled()); // "Fit" by default
        mode->setFocus();
        // Up moves from "Fit" at index 1 to "Fill" at index 0, which is the value stored in
        // kSizeMode.
        QTest::keyClick(mode, Qt::Key_Up); // "Fill"
        QCOMPARE(data.sizeMode(), ZGSizeModeFill);
        QCOMPARE(defaults.integerForKey(QLatin1String(kSizeMode)), qint64(0));
        QVERIFY(!well->isEnabled());
        QVERIFY(!child<QWidget>(panel.get(), "tfFillColor")->isEnabled());
        QCOMPARE(fill.count(), 1);
        verifyMarkedChanged();
        QTest::keyClick(mode, Qt::Key_Down);
        QVERIFY(well->isEnabled());

        projectUnchanged();
        QTest::mouseClick(well, Qt::LeftButton);
        QColorDialog *dialog = well->colorDialog();
        QVERIFY(dialog && dialog->testOption(QColorDialog::ShowAlphaChannel));
        const QColor halfRed(255, 0, 0, 128);
        // The dialog applies the colour to the project as soon as it is picked, and reject puts
        // the earlier white back.
        dialog->setCurrentColor(halfRed);
        QCOMPARE(data.fillColor(), halfRed);
        verifyMarkedChanged();
        dialog->reject();
        QCOMPARE(data.fillColor(), QColor(Qt::white));

        projectUnchanged();
        QTest::mouseClick(child<QCheckBox>(panel.get(), "cbOptimized"), Qt::LeftButton);
        QVERIFY(!defaults.boolForKey(QLatin1String(kOptimizeGIFQuality)));
        QVERIFY(!data.optimized());
        // With optimizing off, the panel reports a GIF quality of 0.
        QCOMPARE(panel->gifQuality(), 0);
        verifyMarkedChanged();

        projectUnchanged();
        QTest::mouseClick(child<QRadioButton>(panel.get(), "rbFPS"), Qt::LeftButton);
        QCOMPARE(data.frameMode(), ZGFrameModeFPS);
        // FPS mode is stored as 1, and the reverse sequence below is stored as 1 too.
        QCOMPARE(defaults.integerForKey(QLatin1String(kFrameMode)), qint64(1));
        verifyMarkedChanged();

        projectUnchanged();
        QTest::mouseClick(child<QRadioButton>(panel.get(), "rbReverse"), Qt::LeftButton);
        QCOMPARE(data.seqType(), ZGSeqTypeReverse);
        QCOMPARE(defaults.integerForKey(QLatin1String(kSequenceType)), qint64(1));
        verifyMarkedChanged();
    }
};

ZG_TEST_MAIN(TestSettingsPanel)
#include "tst_settingspanel.moc"
