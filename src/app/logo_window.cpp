#include "app/logo_window.h"

#include "app/app_log.h"
#include "app/app_state.h"
#include "app/artwork.h"
#include "app/user_folders.h"
#include "platform/controls.h"
#include "platform/failure_box.h"
#include "platform/file_system.h"
#include "platform/safe_file.h"
#include "platform/scaling.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

using platform::ControlKind;

LogoWindow::LogoWindow(app::AppState& state, const app::UserFolderEnvironment& env,
                             QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), m_state(state)
{
    setObjectName(QStringLiteral("LogoWindow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    platform::setWindowTwipSize(this, 14355, 7920);

    logoImage = platform::makeControl<QLabel>(this, "logoImage", ControlKind::Image,
                                           QRectF(-480, -240, 15060, 8505));
    logoImage->installEventFilter(this);

    bannerImage = platform::makeControl<QLabel>(this, "bannerImage", ControlKind::Image,
                                           QRectF(9000, 6120, 4740, 1275));
    bannerImage->setPixmap(app::drawBanner());
    bannerImage->setScaledContents(true);
    bannerImage->hide();

    closeTimer = new QTimer(this);
    closeTimer->setInterval(1900);
    bannerTimer = new QTimer(this);
    bannerTimer->setInterval(1100);
    connect(closeTimer, &QTimer::timeout, this, &LogoWindow::onCloseTick);
    connect(bannerTimer, &QTimer::timeout, this, &LogoWindow::onBannerTick);

    onLoad(env);
    // The built-in logo, drawn at the size it is shown when no splash
    // picture took its place: one picture, never a second scaled copy.
    if (logoImage->pixmap().isNull())
        logoImage->setPixmap(app::drawLogo(logoImage->size()));
    closeTimer->start();
    if (m_bannerEnabled)
        bannerTimer->start();
}

void LogoWindow::onLoad(const app::UserFolderEnvironment& env)
{
    const auto screen = m_state.services.screen.metrics();
    platform::placeWindow(this, screen, platform::WindowPlacement::AboveCentre170);

    QString base;
    app::findUserFolder(base, QStringLiteral("\\Ostrel Software"), QStringLiteral("\\Shared"), env,
                       m_state.services.prompt);
    const auto splash = platform::existingPath(platform::joinPath(base, QStringLiteral("Shared/splash.jpg")));
    if (!splash)
        return;
    // Read as every file of the program is: a pipe or a device in the
    // picture's place would hold the program here, before any window, so it
    // is named and the built-in logo shows.
    const platform::FileReadResult read = platform::readFileLimited(*splash);
    if (!read.bytes) {
        if (!read.missing)
            platform::showFailure(m_state.services.prompt, app::appLog(), platform::readFailedText(*splash, read.error),
                                  QStringLiteral("File Error"), platform::MsgIcon::Exclamation);
        return;
    }
    QPixmap picture;
    // A splash.jpg that is not a picture is passed over: the built-in logo shows.
    if (!picture.loadFromData(*read.bytes))
        return;
    logoImage->setPixmap(picture);
    const QRectF t = platform::twipGeometry(logoImage);
    platform::setTwipGeometry(logoImage, QRectF(t.left(), t.top(), picture.width() * platform::TwipsPerPixel,
                                             picture.height() * platform::TwipsPerPixel));
    closeTimer->setInterval(2700);
    m_bannerEnabled = false;
}

bool LogoWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == logoImage && event->type() == QEvent::MouseButtonRelease) {
        onLogoClicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void LogoWindow::onLogoClicked() { accept(); }

void LogoWindow::onCloseTick()
{
    closeTimer->stop();
    accept();
}

void LogoWindow::onBannerTick() { bannerImage->show(); }
