/*
 * Tests the effects panel, which lists an "Original" row followed by one row per effect of a
 * filter manager loaded from the "Image Effect" resources. Row r selects effect r - 1 and row 0
 * selects no effect (kNoFilter). Thumbnails arrive asynchronously, and each one must equal the
 * manager's own rendering of that effect on the sample. Sliders turn keyboard steps into
 * adjustment values on the manager, and Reset brings everything back to the values of a manager
 * with no effects loaded. A fresh manager is built before each test, and the shared
 * project-changed flag is cleared so that each test can tell edits apart from building the panel.
 */
#include "ZGTestMain.h"

#include "Effects/ZGAdjustmentSliders.h"
#include "Effects/ZGFilterManager.h"
#include "MainWindow/ZGEffectListModel.h"
#include "MainWindow/ZGEffectViewController.h"
#include "Model/ZGProjectChanged.h"
#include "Platform/ZGResources.h"

#include <QAbstractButton>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <numbers>

namespace {

QImage samplePicture()
{
    // A left-to-right gradient from red through green to blue gives the effects colour to work on,
    // so a filtered thumbnail differs from the original.
    QImage picture(120, 84, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 120, 0);
    gradient.setColorAt(0, QColor(220, 40, 30));
    gradient.setColorAt(0.5, QColor(40, 200, 60));
    gradient.setColorAt(1, QColor(30, 60, 220));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

} // namespace

class TestEffectsPanel : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init before every test, so each test starts with no effect chosen and neutral
    // adjustments.
    std::unique_ptr<ZGFilterManager> m_manager;

    void clickItem(ZGEffectViewController &panel, int row)
    {
        QListView *grid = panel.ibvFilter();
        // The model index is mapped to its cell in viewport coordinates. The rectangle is invalid
        // when the row is not laid out, for example when the panel has not been sized and shown.
        const QRect cell = grid->visualRect(panel.filterItems()->index(row, 0));
        QVERIFY(cell.isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

private slots:
    void init()
    {
        // At least three effects are needed because the tests click rows up to 3, which is effect
        // index 2.
        m_manager = std::make_unique<ZGFilterManager>(ZGResourcePath(QStringLiteral("Image Effect")));
        QVERIFY(m_manager->filterCount() >= 3);
        // Clears the shared flag so that any later change to it comes from the test's own actions.
        ZGSetProjectChanged(false);
    }

    void theGridShowsOriginalThenEveryEffectAsTheirThumbnailsArrive()
    {
        const QImage sample = samplePicture();
        ZGEffectViewController panel(*m_manager, sample);
        ZGEffectListModel *items = panel.filterItems();
        QSignalSpy ready(items, &ZGEffectListModel::thumbnailsReady);
        // One row per effect plus the leading "Original" row.
        QCOMPARE(items->rowCount(), int(m_manager->filterCount()) + 1);
        QCOMPARE(items->titleAtRow(1), m_manager->filterNameAtIndex(0));
        QVERIFY(!items->titleAtRow(0).isEmpty());
        // The spy is attached only after the panel exists. If the thumbnails were already finished
        // by then, isComplete covers the missed signal.
        QVERIFY(ready.wait(10000) || items->isComplete());
        for (int row = 1; row < items->rowCount(); ++row) {
            const QImage thumbnail = items->thumbnailAtRow(row);
            QCOMPARE(thumbnail.size(), sample.size());
            // Each thumbnail is the entry's effect alone on the sample.
            QCOMPARE(thumbnail.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     m_manager->filterImage(sample, row - 1).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        // The first effect must change the sample, so its thumbnail differs from the original
        // row's.
        QVERIFY(items->thumbnailAtRow(1) != items->thumbnailAtRow(0));
        QCOMPARE(m_manager->filterIndex(), ZGFilterManager::kNoFilter);
        QVERIFY(!ZGProjectChanged()); // building the panel is no edit
    }

    void aMissingSampleLeavesTheEffectsWorking()
    {
        // With a null sample, the rows are still built but their thumbnails are null.
        ZGEffectViewController panel(*m_manager, QImage());
        panel.resize(260, 600);
        panel.show();
        QCOMPARE(panel.filterItems()->rowCount(), int(m_manager->filterCount()) + 1);
        QVERIFY(panel.filterItems()->thumbnailAtRow(2).isNull());
        clickItem(panel, 2);
        // Row 2 maps to effect index 1 even without thumbnails.
        QCOMPARE(m_manager->filterIndex(), qint64(1));
    }

    void choosingAnItemSetsTheFilterIndex()
    {
        ZGEffectViewController panel(*m_manager, samplePicture());
        panel.resize(260, 600);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy changed(m_manager.get(), &ZGFilterManager::effectChanged);
        clickItem(panel, 2);
        QCOMPARE(m_manager->filterIndex(), qint64(1));
        // One click gives exactly one effectChanged and marks the project changed.
        QCOMPARE(changed.count(), 1);
        QVERIFY(ZGProjectChanged());
        clickItem(panel, 0);
        // Row 0, "Original", clears the effect back to kNoFilter.
        QCOMPARE(m_manager->filterIndex(), ZGFilterManager::kNoFilter);
        // A click on the empty area keeps the choice: the grid never goes empty.
        QTest::mouseClick(panel.ibvFilter()->viewport(), Qt::LeftButton, {},
                          panel.ibvFilter()->viewport()->rect().bottomRight() - QPoint(2, 2));
        QCOMPARE(panel.ibvFilter()->selectionModel()->selectedIndexes().size(), 1);
    }

    void slidersSetTheirAdjustmentsFromTheKeyboard()
    {
        ZGEffectViewController panel(*m_manager, QImage());
        panel.show();
        QSignalSpy changed(m_manager.get(), &ZGFilterManager::effectChanged);
        // Focuses the slider, then sends the key the given number of times, each press moving it
        // by its own step.
        const auto press = [](QSlider *slider, Qt::Key key, int times) {
            slider->setFocus();
            for (int i = 0; i < times; ++i)
                QTest::keyClick(slider, key);
        };
        press(panel.slider(ZGAdjustment::Hue), Qt::Key_Right, 50);
        QCOMPARE(panel.slider(ZGAdjustment::Hue)->value(), 50);
        // Slider position 50 corresponds to an angle of π/2. QCOMPARE on floats compares fuzzily,
        // so this value rounding to float is accepted.
        QCOMPARE(m_manager->hueFilter().value("inputAngle"), float(std::numbers::pi / 2));
        press(panel.slider(ZGAdjustment::Exposure), Qt::Key_Left, 10);
        // Ten Left presses from 0 give an exposure of -1.0 EV.
        QCOMPARE(m_manager->exposureFilter().value("inputEV"), -1.0f);
        press(panel.slider(ZGAdjustment::Saturation), Qt::Key_Home, 1);
        // Home puts saturation at its minimum, which is 0.
        QCOMPARE(m_manager->colorControls().value("inputSaturation"), 0.0f);
        press(panel.slider(ZGAdjustment::Contrast), Qt::Key_PageUp, 1);
        // One PageUp on contrast gives 1.15.
        QCOMPARE(m_manager->colorControls().value("inputContrast"), 1.15f);
        press(panel.slider(ZGAdjustment::Brightness), Qt::Key_End, 1);
        // End puts brightness at its maximum, which is 0.5.
        QCOMPARE(m_manager->colorControls().value("inputBrightness"), 0.5f);
        // Every key press that moves a slider emits effectChanged once, which gives 63 emissions.
        QCOMPARE(changed.count(), 50 + 10 + 1 + 1 + 1);
        QVERIFY(ZGProjectChanged());
        for (ZGAdjustment adjustment : {ZGAdjustment::Hue, ZGAdjustment::Contrast})
            QVERIFY(!panel.slider(adjustment)->toolTip().isEmpty() && !panel.slider(adjustment)->accessibleName().isEmpty());
    }

    void theResetButtonBringsEverythingBack()
    {
        ZGEffectViewController panel(*m_manager, QImage());
        panel.resize(260, 600);
        panel.show();
        // Row 3 chooses effect index 2 before everything is reset.
        clickItem(panel, 3);
        for (ZGAdjustment adjustment : {ZGAdjustment::Exposure, ZGAdjustment::Saturation, ZGAdjustment::Brightness,
                                        ZGAdjustment::Hue, ZGAdjustment::Contrast})
            panel.slider(adjustment)->setValue(ZGAdjustmentSliderRange(adjustment).minimum);
        // Cleared after the setup, so the flag checked later can only come from Reset.
        ZGSetProjectChanged(false);
        const QTemporaryDir empty;
        // A manager over an empty folder loads no effects and holds only default adjustments,
        // which makes it the reference for neutral values.
        const ZGFilterManager neutral(empty.path());

        QTest::mouseClick(panel.findChild<QAbstractButton *>("btReset"), Qt::LeftButton);
        const QList<int> positions = {panel.slider(ZGAdjustment::Saturation)->value(),
                                      panel.slider(ZGAdjustment::Hue)->value(),
                                      panel.slider(ZGAdjustment::Exposure)->value(),
                                      panel.slider(ZGAdjustment::Contrast)->value(),
                                      panel.slider(ZGAdjustment::Brightness)->value()};
        // The list is in the order saturation, hue, exposure, contrast, brightness. Saturation and
        // contrast rest at 100, the others at 0.
        QCOMPARE(positions, (QList<int>{100, 0, 0, 100, 0}));
        QCOMPARE(m_manager->filterIndex(), ZGFilterManager::kNoFilter);
        QCOMPARE(m_manager->colorControls(), neutral.colorControls());
        QCOMPARE(m_manager->exposureFilter(), neutral.exposureFilter());
        QCOMPARE(m_manager->hueFilter(), neutral.hueFilter());
        QCOMPARE(panel.ibvFilter()->currentIndex().row(), 0);
        // Reset counts as an edit of the project.
        QVERIFY(ZGProjectChanged());

        // A choice made on the manager shows in the grid; resetUI brings "Original" back.
        m_manager->setFilterIndex(2);
        // Effect index 2 shows as grid row 3, one past the index because of the "Original" row.
        QCOMPARE(panel.ibvFilter()->currentIndex().row(), 3);
        panel.resetUI();
        QCOMPARE(m_manager->filterIndex(), ZGFilterManager::kNoFilter);
        QCOMPARE(panel.ibvFilter()->currentIndex().row(), 0);
    }
};

ZG_TEST_MAIN(TestEffectsPanel)
#include "tst_effectspanel.moc"
