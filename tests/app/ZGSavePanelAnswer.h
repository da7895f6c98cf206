#pragma once

// Answers the export sheet's save panel in widget tests, as a user would: waits for
// the panel, types the whole path into its name field and presses Save (an empty
// path cancels the panel).
#include "Export/ZGExportWindowController.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

inline bool ZGAnswerSavePanel(ZGExportWindowController &exportWC, const QString &file)
{
    if (!QTest::qWaitFor([&] { return exportWC.savePanel() && exportWC.savePanel()->isVisible(); }))
        return false;
    QFileDialog *panel = exportWC.savePanel();
    if (file.isEmpty()) {
        panel->reject();
        return true;
    }
    auto *name = panel->findChild<QLineEdit *>("fileNameEdit");
    if (!name)
        return false;
    name->setText(file);
    static_cast<QDialog *>(panel)->accept(); // what the panel's Save button does
    return true;
}
