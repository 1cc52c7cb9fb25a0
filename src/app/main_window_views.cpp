// What the subsystems see of the main window: the parts of the views
// (app/main_window_views.h) that are more than a control handed over.

#include "app/main_window_base.h"
#include "platform/nested_loops.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

void MainWindowBase::showModally(QDialog& dialog)
{
    if (runModal)
        runModal(dialog);
    else
        platform::execModal(dialog);
}

bool MainWindowBase::callEntered() const { return !txtCall->text().isEmpty(); }

void MainWindowBase::showOnDialogLine(const QString& text) { lblDialog->setText(text); }

void MainWindowBase::focusCallBox() { txtCall->setFocus(Qt::OtherFocusReason); }

QStringList MainWindowBase::countiesWorked() const
{
    QStringList names;
    for (int i = 0; i < countiesWorkedList->count(); ++i)
        names.append(countiesWorkedList->item(i)->text());
    return names;
}
