#pragma once

#include "Model/ZGProjectModes.h"

#include <QSizeF>
#include <QWidget>
#include <memory>

class QButtonGroup;
class ZGCustomController;
class ZGDataManager;
class ZGGifSizeOptionsView;
class ZGSizeManager;
class ZGUserDefaults;
namespace Ui {
class SettingsView;
}

// The settings panel: frame timing (a delay in milliseconds or a frame rate),
// playing order, canvas size and orientation, how frames fill the canvas, the fill
// colour and the GIF quality. Every edit goes into the project at once, most also
// into the preferences so the next start begins with them.
//
// The window learns of changes through signals: canvasSizeChanged carries the new
// oriented canvas size for the preview; the other edits go into the project (which
// marks itself changed and announces them) and emit settingsChanged.
class ZGSettingsViewController : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int gifQuality READ gifQuality WRITE setGifQuality)

public:
    // On the process-wide project, size list and preferences.
    explicit ZGSettingsViewController(QWidget *parent = nullptr);
    ZGSettingsViewController(ZGDataManager &data, ZGSizeManager &sizes, ZGUserDefaults &defaults,
                             QWidget *parent = nullptr);
    ~ZGSettingsViewController() override;

    // The oriented size of the size chosen at start or last; the window hands it
    // to the preview once it has connected canvasSizeChanged.
    QSizeF canvasSize() const { return m_canvasSize; }
    // The pop-up index of the chosen size (presets, separator, custom sizes).
    qint64 sizeIdx() const { return m_sizeIdx; }

    ZGFrameMode frameMode() const;
    void setFrameMode(ZGFrameMode mode);
    // 1 optimised GIF, 0 plain.
    int gifQuality() const;
    void setGifQuality(int quality);

    // Rebuilds the size pop-up: presets, custom sizes, "Manage Custom Sizes...".
    void updateSizeList();
    // The fill colour applies only when frames fit inside the canvas.
    void updateFillColorEnable();
    // The custom-size sheet, made on first use.
    ZGCustomController *customWC();
    // File size: inter-frame storage, lossy level, size limit and the expected size.
    ZGGifSizeOptionsView *sizeOptions() const { return m_sizeOptions; }

signals:
    // A new canvas size, oriented (width x height), for the preview.
    void canvasSizeChanged(const QSizeF &size);
    // The fill mode changed: the preview places the frame anew and redraws.
    void fillModeChanged();
    // The fill colour changed: the preview redraws.
    void fillColorChanged();
    // Any project setting changed (timing, order, fill, quality).
    void settingsChanged();

private:
    void awakeFromNib();
    // The controls show the project's settings whoever changes them.
    void followProject();
    void retranslate();
    void frameDelayChanged();
    void FPSChanged();
    void sequenceChanged();
    void sizeChanged(int index);
    void customSheetEnded();
    void chooseSizeAtIndex(qint64 index);
    void orientationChanged();
    void fillModeSelected();
    void fillColorPicked();
    void delayTextDidChange(const QString &text);
    void fpsTextDidChange(const QString &text);
    void delayTextDidEndEditing();
    void giveCanvasSize(const QSizeF &size);
    void markChanged();

    std::unique_ptr<Ui::SettingsView> ui;
    ZGDataManager &m_data;
    ZGSizeManager &m_sizes;
    ZGUserDefaults &m_defaults;
    QButtonGroup *m_frameModeGroup;
    QButtonGroup *mSequence;
    QButtonGroup *mOrientation;
    ZGCustomController *m_customWC = nullptr;
    ZGGifSizeOptionsView *m_sizeOptions = nullptr;
    qint64 m_sizeIdx = 0;
    QSizeF m_canvasSize;
};
