/*
 * Runs the ADIF export, the general-logger export and the list copy around the plain writers. Each
 * export first asks for its optional values through input boxes, then writes the whole file with
 * writeFileSafely and tells the operator whether it worked. The ADIF export also needs the country
 * number table, which it reads and parses before the save dialog opens, so a missing or bad table
 * ends the export before a path is chosen. Every failure goes through reportFailure, which beeps
 * and hands the description to showFailure together with the reports' logging category.
 */
#include "reports/report_exports.h"

#include "app/app_state.h"
#include "app/contact_list_model.h"
#include "app/program_version.h"
#include "platform/failure_box.h"
#include "platform/file_system.h"
#include "reports/adif_writer.h"
#include "reports/clipboard_text.h"
#include "reports/daybook_export.h"
#include "reports/reports_log.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>

namespace reports {

namespace {

// The country number table's file name, which adifTablePath looks for in each candidate folder.
const QString TableName = QStringLiteral("ADIFCnt.txt");

// Beeps, then shows the description under the title "Unable to write file.", passing reportsLog()
// so the failure is recorded in the reports category as well.
void reportFailure(app::AppState& state, const QString& description)
{
    state.services.beeper.beep();
    platform::showFailure(state.services.prompt, reportsLog(), description, QStringLiteral("Unable to write file."));
}

}  // namespace

QString adifTablePath(const app::AppState& state)
{
    // The shared folder is tried before the per-user folder, and the first folder that holds the
    // table wins, so a copy in the shared folder hides one in the user folder.
    for (const QString& folder : {state.folders.SharedDataFolder, state.folders.UserDataFolder}) {
        // A folder that is not set is skipped.
        if (folder.isEmpty())
            continue;
        const QString path = platform::pathIn(folder, TableName);
        if (platform::fileExists(path))
            return path;
    }
    // When neither folder holds the table, the program folder's path is returned whether or not
    // the file is there; if it is missing, exportAdifFile reports it as a read failure.
    return state.folders.programFile(TableName);
}

void exportAdifFile(app::AppState& state)
{
    auto& prompt = state.services.prompt;
    // Read once and used three times: in the options, in the default comment and in the suggested
    // file name.
    const QString partyState = state.prefs.PartyState;
    AdifOptions options;
    options.partyState = partyState;
    options.programVersion = QString::fromLatin1(app::ProgramVersion);
    // The offered default is "100"; whatever inputBox returns is stored without any check.
    options.power = prompt.inputBox(
        QStringLiteral("Please enter the power value that you would like to record.  This is an optional value "
                       "that will be included in each QSO record and displayed in Daybook's power output column."),
        QStringLiteral("Please enter your transmitter output power."), QStringLiteral("100"));
    options.comment = prompt.inputBox(
        QStringLiteral("Please enter a comment that you would like to appear on each QSO record.  This is an "
                       "optional description that will be displayed in Daybook's Comments column."),
        QStringLiteral("Please enter a comment."), partyState + QStringLiteral(" State QSO Party Contest"));

    const QString tablePath = adifTablePath(state);
    // The table is read and parsed before the save dialog, so a table that is missing or malformed
    // ends the export before any file is chosen, and nothing is written.
    const auto bytes = platform::readWholeFile(tablePath);
    if (!bytes) {
        reportFailure(state, QStringLiteral("The country number table ") + QDir::toNativeSeparators(tablePath) +
                                 QStringLiteral(" could not be read."));
        return;
    }
    QString error;
    // On failure, parse fills error with its own description, and that text is what the operator
    // is shown.
    const auto table = AdifCountryTable::parse(*bytes, error);
    if (!table) {
        reportFailure(state, error);
        return;
    }

    platform::FileDialogRequest request;
    request.title = QStringLiteral("Export ADIF File");
    request.initialDir = state.folders.UserDataFolder;
    request.fileName = partyState + QStringLiteral(".adi");
    request.filter = QStringLiteral("ADIF Files (*.adi) | *.adi");
    const QString path = prompt.saveFileName(request);
    // An empty path ends the export without writing or reporting anything.
    if (path.isEmpty())
        return;
    // The export date is today's date in the system locale's short format, taken after the dialog
    // closes.
    options.exportDateText = QLocale::system().toString(state.services.clock.now().date(), QLocale::ShortFormat);
    const auto written = platform::writeFileSafely(path, writeAdif(state.log.contacts, options, *table));
    if (!written.ok) {
        reportFailure(state, platform::writeFailedText(path, written.error));
        return;
    }
    prompt.message(QStringLiteral("The file was successfully written to the directory:\r\n\r\n") +
                       QDir::toNativeSeparators(path) + u'.',
                   QStringLiteral("File Written Successfully."));
}

void exportForDaybook(app::AppState& state)
{
    // Unlike the ADIF export, the power has no default text, and there is no file dialog: the file
    // always goes to LogExp.txt in the program folder.
    const QString power = state.services.prompt.inputBox(
        QStringLiteral("Please enter the power value you would like to record."),
        QStringLiteral("Please enter the power value"), QString());
    const QString path = state.folders.programFile(QStringLiteral("LogExp.txt"));
    const auto written =
        platform::writeFileSafely(path, writeDaybookExport(state.log.contacts, state.prefs.PartyState, power));
    if (!written.ok) {
        reportFailure(state, QStringLiteral("LogExp.txt could not be written to this program's working directory ") +
                                 QDir::toNativeSeparators(state.folders.ProgramFolder) + QStringLiteral(": ") +
                                 written.error);
        return;
    }
    // Success beeps too, just as a failure does, before its message is shown.
    state.services.beeper.beep();
    state.services.prompt.message(
        QStringLiteral("LogExp.txt has been written to this program's working directory ") +
            QDir::toNativeSeparators(state.folders.ProgramFolder) +
            QStringLiteral(".  Import these contacts into the Daybook program by clicking File, Import, and "
                           "navigating to this directory from the Daybook program."),
        QStringLiteral("Export Successful!"));
}

void copyListToClipboard(const app::ContactListModel& list)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Without a clipboard the copy does nothing.
    if (!clipboard)
        return;
    clipboard->clear();
    QStringList headings;
    // The headings are the model's horizontal display headers, one per column, so the copied text
    // has the same columns as the list.
    for (int c = 0; c < list.columnCount(); ++c)
        headings << list.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // Every cell of the model's current rows is read through cellText, so what is copied is
    // exactly the rows and columns the list holds.
    clipboard->setText(listClipboardText(headings, list.rowCount(),
                                         [&list](int row, int column) { return list.cellText(row, column); }));
}

}  // namespace reports
