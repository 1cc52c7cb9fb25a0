/*
 * Finds a per-user documents root and creates the maker folder and its subfolder under it,
 * reporting failures through the prompt and the app log. fromSystem gathers the environment.
 * findUserFolder then picks the root: "My Documents", then "Documents", then the application-data
 * folder. It calls createFolder for each missing level. Folder names lose their leading separators
 * before joining, and existing folders are taken in their real spelling through realOrGiven.
 */
#include "app/user_folders.h"

#include "app/app_log.h"
#include "platform/failure_box.h"
#include "platform/file_system.h"
#include "platform/prompt.h"

#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>

namespace app {

namespace {

// Strips every leading separator, so "\Shared" and "//Shared" both join as "Shared".
QString folderName(const QString& name)
{
    QString n = name;
    while (n.startsWith(u'\\') || n.startsWith(u'/'))
        n.remove(0, 1);
    return n;
}

/// An existing folder's path in its real spelling, or the path as given.
QString realOrGiven(const QString& path) { return platform::existingPath(path).value_or(path); }

}  // namespace

UserFolderEnvironment UserFolderEnvironment::fromSystem()
{
    UserFolderEnvironment env;
    env.profile = qEnvironmentVariable("USERPROFILE");
    // A home folder that is the file-system root counts as no profile, so findUserFolder falls
    // back to driveRoot.
    if (env.profile.isEmpty())
        env.profile = QDir::homePath() == QDir::rootPath() ? QString() : QDir::homePath();
    env.appData = qEnvironmentVariable("APPDATA");
    if (env.appData.isEmpty())
        env.appData = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    env.driveRoot = QDir::rootPath();
    return env;
}

void createFolder(const QString& path, quint8 showMessages, platform::Prompt& prompt)
{
    // An empty path is reported whatever showMessages is, while a failed creation is reported only
    // when showMessages is 1.
    if (path.isEmpty()) {
        platform::showFailure(prompt, app::appLog(), QStringLiteral("Invalid Path"),
                              QStringLiteral("Unable to Create Directory"));
        return;
    }
    if (platform::folderExists(path))
        return;
    if (auto error = platform::createFolderLevel(path); error && showMessages == 1)
        platform::showFailure(prompt, app::appLog(), *error + QStringLiteral("  ") + path,
                              QStringLiteral("Unable to create directory."));
}

void findUserFolder(QString& base, const QString& makerFolder, const QString& subFolder,
                   const UserFolderEnvironment& env, platform::Prompt& prompt)
{
    QString root;
    // Without a profile the root is driveRoot/My Documents, and a failure to make it is reported.
    if (env.profile.isEmpty()) {
        root = platform::joinPath(env.driveRoot, QStringLiteral("My Documents"));
        if (!platform::folderExists(root))
            createFolder(root, 1, prompt);
    } else {
        const QString myDocuments = platform::joinPath(env.profile, QStringLiteral("My Documents"));
        const QString documents = platform::joinPath(env.profile, QStringLiteral("Documents"));
        // A profile's "Documents" folder answers for "My Documents" (as the
        // hidden alias of it does elsewhere), so no second documents folder
        // is made beside it.
        if (!platform::folderExists(myDocuments) && !platform::folderExists(documents))
            createFolder(myDocuments, 0, prompt);
        // Checked again after the silent attempt; if neither folder exists, the application-data
        // folder becomes the root without being created here.
        if (platform::folderExists(myDocuments))
            root = realOrGiven(myDocuments);
        else if (platform::folderExists(documents))
            root = realOrGiven(documents);
        else
            root = env.appData;
    }
    const QString maker = platform::joinPath(root, folderName(makerFolder));
    if (!platform::folderExists(maker))
        createFolder(maker, 1, prompt);
    const QString realMaker = realOrGiven(maker);
    const QString sub = platform::joinPath(realMaker, folderName(subFolder));
    if (!platform::folderExists(sub))
        createFolder(sub, 1, prompt);
    // base is set even when creation failed, since realOrGiven then returns the joined path
    // unchanged.
    base = realMaker;
}

}  // namespace app
