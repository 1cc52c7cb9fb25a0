/*
 * Runs the program's start on load. It records the current folder as the program folder and shows
 * the logo window modally. It then sizes itself, finds the user and shared data folders, loads the
 * shared preferences, reports files that could not be read and makes the backup folder. Finally it
 * hides itself and hands over to the station setup window.
 */
#include "app/startup_window.h"
#include "platform/file_kind.h"

#include "app/app_log.h"
#include "app/app_state.h"
#include "app/logo_window.h"
#include "app/station_setup_window.h"
#include "platform/controls.h"
#include "platform/failure_box.h"
#include "platform/file_system.h"
#include "platform/scaling.h"
#include "platform/nested_loops.h"

#include <QDir>
#include <QLineEdit>

StartupWindow::StartupWindow(app::AppState& state, app::UserFolderEnvironment env, QWidget* parent)
    : QWidget(parent), m_state(state), m_env(std::move(env))
{
    setObjectName(QStringLiteral("StartupWindow"));
    platform::setWindowTwipSize(this, 4800, 3600);
    // The default only runs the logo modally; showLogoModal can be replaced before onLoad.
    showLogoModal = [](LogoWindow& logo) { platform::execModal(logo); };
}

void StartupWindow::onLoad()
{
    app::ProgramFolders& f = m_state.folders;
    f.ProgramFolder = QDir::currentPath();
    // The first character of the current path, e.g. "C" from "C:/…".
    f.ProgramDrive = f.ProgramFolder.left(1);

    {
        // The inner block destroys the logo window before the form is sized.
        LogoWindow logo(m_state, m_env);
        showLogoModal(logo);
    }

    platform::resizeForm(this, m_state.services.screen, m_state.services.prompt, app::appLog());

    QString base;
    app::findUserFolder(base, QStringLiteral("\\Ostrel Software"), QStringLiteral("\\Zivudaduri"),
                       m_env, m_state.services.prompt);
    app::findUserFolder(base, QStringLiteral("\\Ostrel Software"), QStringLiteral("\\Shared"), m_env,
                       m_state.services.prompt);
    f.SharedDataFolder = platform::pathIn(base, QStringLiteral("Shared"));
    f.UserDataFolder = platform::pathIn(base, QStringLiteral("Zivudaduri"));

    const QString sharedPrefsPath = f.SharedDataFolder + QStringLiteral("/SharedUserPreferences.xml");
    // Files the program cannot read are named once, here: their values are
    // not taken, and they are never written over.
    if (const auto why = app::loadPreferences(m_state.sharedPrefs, sharedPrefsPath))
        m_state.services.prompt.message(*why, QStringLiteral("File Error"), platform::MsgIcon::Exclamation);
    if (const auto why = m_state.services.registry.unreadableText())
        platform::showFailure(m_state.services.prompt, app::appLog(),
                              *why + QStringLiteral("  The program's settings kept in it are not used."),
                              QStringLiteral("File Error"), platform::MsgIcon::Exclamation);
    app::createFolder(f.UserDataFolder + QStringLiteral("/BACKUP"), 0, m_state.services.prompt);

    // Setup is loaded before it is shown, and Qt deletes it when it closes. Focus goes to its call
    // box after it is activated.
    hide();
    m_setup = new StationSetupWindow(m_state);
    m_setup->setAttribute(Qt::WA_DeleteOnClose);
    m_setup->onLoad();
    m_setup->show();
    m_setup->raise();
    m_setup->activateWindow();
    m_setup->callBox->setFocus();
}
