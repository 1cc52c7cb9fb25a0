/*
 * Builds the county map dialog: a fixed-size white window holding the map picture widget, one
 * label per county rectangle, a hint label and a paint timer. onLoad turns the labels' county
 * names into tool tips over empty, transparent areas, hides the hint for a non-empty log and
 * starts the timer. The timer's first tick stops it and paints the worked counties into the
 * picture widget's image, which the widget then redraws.
 */
#include "reports/county_map_window.h"

#include "app/app_state.h"
#include "platform/controls.h"
#include "platform/scaling.h"
#include "reports/county_map.h"

#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

using platform::ControlKind;

CountyMapPicture::CountyMapPicture(QWidget* parent) : QWidget(parent) {}

void CountyMapPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

CountyMapWindow::CountyMapWindow(app::AppState& state, std::function<QStringList()> worked, QWidget* parent)
    : QDialog(parent), m_state(state), m_worked(std::move(worked))
{
    setObjectName(QStringLiteral("CountyMapWindow"));
    setWindowTitle(QStringLiteral(" Zivudaduri County Map"));
    platform::setWindowTwipSize(this, 6180, 6825);
    // Freezes the window at its design size, so it cannot be resized.
    setFixedSize(size());
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    mapPicture = new CountyMapPicture(this);
    mapPicture->setObjectName(QStringLiteral("mapPicture"));
    platform::setKind(mapPicture, ControlKind::Image);
    mapPicture->image = reports::countyMapPicture();
    // The picture is centred across the window, a fixed margin from the top, at the picture's own
    // pixel size. Because it is shown unscaled, the county table's rectangle coordinates line up
    // with the image and its child labels.
    mapPicture->setGeometry((width() - reports::MapWidth) / 2, platform::twipsToPixels(60), reports::MapWidth,
                          reports::MapHeight);

    const auto& rectangles = reports::countyRectangles();
    for (std::size_t k = 0; k < rectangles.size(); ++k) {
        auto* l = new QLabel(mapPicture);
        l->setObjectName(QStringLiteral("lblCounty"));
        l->setGeometry(rectangles[k].rect());
        // The name is held as the label's text only until onLoad moves it into the tool tip.
        l->setText(QString::fromLatin1(rectangles[k].name));
        lblCounty[k] = l;
    }

    hintLabel = new QLabel(mapPicture);
    hintLabel->setObjectName(QStringLiteral("hintLabel"));
    hintLabel->setGeometry(256, 32, 121, 49);
    hintLabel->setWordWrap(true);
    hintLabel->setAlignment(Qt::AlignCenter);
    hintLabel->setText(QStringLiteral("Counties will change color when worked."));

    paintTimer = new QTimer(this);
    paintTimer->setObjectName(QStringLiteral("paintTimer"));
    // The timer is not single-shot, but onPaintTick stops it on its first tick, so the counties
    // are painted once.
    paintTimer->setInterval(1);
    connect(paintTimer, &QTimer::timeout, this, [this] { onPaintTick(); });
}

void CountyMapWindow::showModal(app::AppState& state, std::function<QStringList()> worked, QWidget* parent,
                            const ModalRunner& runner)
{
    CountyMapWindow window(state, std::move(worked), parent);
    window.onLoad();
    runner(window);
}

void CountyMapWindow::onLoad()
{
    // The map keeps its picture's size on every screen.
    platform::placeWindow(this, m_state.services.screen.metrics(), platform::WindowPlacement::ExactCentre);
    // Each rectangle becomes an empty, see-through tool-tip area over its county.
    for (QLabel* l : lblCounty) {
        l->setToolTip(l->text());
        l->clear();
        l->setAutoFillBackground(false);
    }
    if (m_state.log.contacts.contactCount() > 0)
        hintLabel->hide();
    // The tick arrives through the event loop, so the painting waits until the runner has the
    // window's loop running.
    paintTimer->start();
}

void CountyMapWindow::onPaintTick()
{
    paintTimer->stop();
    paintCounties();
}

void CountyMapWindow::paintCounties()
{
    // One generator for the whole painting, seeded once: counties painted
    // within one tick of the clock still get colours of their own.
    QRandomGenerator random = QRandomGenerator::securelySeeded();
    // An empty worked callback gives an empty list, so nothing is painted.
    reports::paintWorkedCounties(mapPicture->image, m_worked ? m_worked() : QStringList(), random);
    // The image was changed in place, so the widget must be told to repaint.
    mapPicture->update();
}
