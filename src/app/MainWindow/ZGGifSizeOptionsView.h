#pragma once

#include <QFutureWatcher>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class ZGDataManager;
class ZGUserDefaults;

// The settings panel's part about file size: storing only what changes between
// frames, the lossy level, "Limit file size" with its presets (Discord, GitHub,
// Tumblr and the user's own, typed into the list), and the expected size of the GIF,
// worked out in the background whenever the project or these settings change.
// Every choice goes into the project and the preferences.
class ZGGifSizeOptionsView : public QWidget
{
    Q_OBJECT

public:
    ZGGifSizeOptionsView(ZGDataManager &data, ZGUserDefaults &defaults, QWidget *parent = nullptr);
    ~ZGGifSizeOptionsView() override;

    // The size limit chosen in the list, in bytes; 0 when the limit is off.
    [[nodiscard]] qint64 chosenLimit() const;
    // The text shown for the expected size (for the window's tests).
    [[nodiscard]] QString estimateText() const;

signals:
    // A new expected size is shown.
    void estimateShown(qint64 bytes);

private:
    void fillPresets();
    void limitChosen();
    void lossyMoved(int level);
    void refreshEnabled();
    void scheduleEstimate();
    void startEstimate();
    void showEstimate();

    ZGDataManager &m_data;
    ZGUserDefaults &m_defaults;
    QCheckBox *m_cbInterframe;
    QLabel *m_lbLossy;
    QSlider *m_slLossy;
    QCheckBox *m_cbLimit;
    QComboBox *m_pubLimit;
    QLabel *m_lbEstimate;
    // Settings often change in bursts (a slider dragged): estimate once they rest.
    QTimer m_estimateDelay;
    // A thread of its own at low priority: estimates run again and again while the
    // user edits, and must not hold up the preview's or the export's work.
    QThreadPool m_estimatePool;
    QFutureWatcher<qint64> m_estimate;
    bool m_estimateAgain = false;
};
