// The room a main window makes at its bottom for the spot display holds it
// on screens of 1024 by 768, 1280 by 1024 and 1920 by 1080 with the window
// manager's frame around the window: the spot list shows its heading and
// at least the three newest spots whole, and the band map's spot labels,
// axis and frequency scale lie inside the panel, in the client area, each
// caption whole in the fonts the machine has.

#include "platform/caption_label.h"
#include "spotting_fixture.h"

#include <QHeaderView>
#include <QStyle>
#include <gtest/gtest.h>

using namespace spots_testing;

namespace {

struct Size {
    int width;
    int height;
};

class SpotDisplayFits : public ::testing::TestWithParam<std::tuple<int, Size>> {};

QFont drawnFont(const QLabel* l)
{
    const auto* fitted = qobject_cast<const platform::CaptionLabel*>(l);
    return fitted ? fitted->captionFont() : l->font();
}

/// What of a label's caption is cut: by its own edges, or by the panel
/// it stands on.
QString cutOf(const QLabel* l, const QRect& panel)
{
    const QFontMetrics fm(drawnFont(l));
    const QRect own = l->contentsRect();
    QString cut;
    if (fm.height() > own.height() || fm.horizontalAdvance(l->text()) > own.width())
        cut += QStringLiteral("%1 \"%2\" needs %3x%4 of %5x%6; ")
                   .arg(l->objectName(), l->text())
                   .arg(fm.horizontalAdvance(l->text()))
                   .arg(fm.height())
                   .arg(own.width())
                   .arg(own.height());
    // The caption as drawn, centred in the label, stands on the panel.
    const QRect text = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                           QSize(fm.horizontalAdvance(l->text()), fm.height()), own)
                           .translated(l->pos());
    if (!panel.contains(text))
        cut += QStringLiteral("%1 \"%2\" at %3,%4 %5x%6 leaves the panel; ")
                   .arg(l->objectName(), l->text())
                   .arg(text.x())
                   .arg(text.y())
                   .arg(text.width())
                   .arg(text.height());
    return cut;
}

TEST_P(SpotDisplayFits, TheListShowsTheNewestSpotsAndTheBandMapIsWhole)
{
    const auto& [outOfState, size] = GetParam();
    const double width = size.width * platform::TwipsPerPixel, height = size.height * platform::TwipsPerPixel;
    platform::ScreenMetrics screen{width, height, QRectF(0, 0, width, height), {}};
    // Borders and a title bar.
    screen.frameTwips = QMarginsF(15, 300, 15, 75);
    SpottingFixture f(outOfState != 0, screen);
    MainWindowBase& m = f.main();

    f.writePackSpot(packSpot("TNC", 1, true));
    SpottingWindow& w = f.openSpotting();
    w.doneButton->click();
    QApplication::processEvents();
    const char* const spots[][3] = {{"W3LPL", "14025.0", "JA1ABC"}, {"K1TTT", "14030.5", "DL1XYZ"},
                                    {"N6TV", "14074.0", "ZS6ABC"},  {"W6OAT", "14195.0", "VK2ABC"},
                                    {"K3LR", "14250.0", "PY2XYZ"}};
    for (const auto& s : spots)
        f.feed().receiveTncText(clusterLine(QString::fromLatin1(s[0]), QString::fromLatin1(s[1]),
                                            QString::fromLatin1(s[2])) + QStringLiteral("\r\n"));
    QApplication::processEvents();

    // The list: in the client area, its heading and three rows whole.
    const QRect client = m.centralWidget()->rect();
    ASSERT_FALSE(m.txtDX->isHidden());
    ASSERT_EQ(m.txtDX->model()->rowCount(), 5);
    EXPECT_TRUE(client.contains(m.txtDX->geometry()))
        << "list at " << m.txtDX->y() << " to " << m.txtDX->geometry().bottom() << " of " << client.height();
    const int viewport = m.txtDX->viewport()->height();
    int whole = 0;
    for (int r = 0; r < m.txtDX->model()->rowCount(); ++r) {
        const QRect row = m.txtDX->visualRect(m.txtDX->model()->index(r, 0));
        if (row.isValid() && row.top() >= 0 && row.bottom() < viewport)
            ++whole;
    }
    EXPECT_GE(whole, 3) << "rows of " << m.txtDX->visualRect(m.txtDX->model()->index(0, 0)).height()
                        << " pixels under a heading of " << m.txtDX->header()->height() << " in a list of "
                        << m.txtDX->height();
    EXPECT_EQ(m.txtDX->visualRect(m.txtDX->model()->index(0, 0)).top(), 0) << "the newest spot first";

    // The band map: panel in the client area, its labels whole inside it.
    f.openSpotting();
    w.displayBandMap->setChecked(true);
    w.doneButton->click();
    QApplication::processEvents();
    ASSERT_FALSE(m.lblDX->isHidden());
    const QRect panel = m.lblDX->geometry();
    EXPECT_TRUE(client.contains(panel)) << "panel at " << panel.y() << " to " << panel.bottom() << " of "
                                        << client.height();
    QString cut;
    for (QLabel* l : m.lblFreqSpot)
        cut += cutOf(l, panel);
    int shownSpots = 0;
    for (QLabel* l : m.lblDXSpot)
        if (!l->isHidden()) {
            ++shownSpots;
            cut += cutOf(l, panel);
        }
    EXPECT_EQ(shownSpots, 5);
    EXPECT_TRUE(cut.isEmpty()) << cut.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothWindows, SpotDisplayFits,
                         ::testing::Combine(::testing::Values(1, 0),
                                            ::testing::Values(Size{1024, 768}, Size{1280, 1024}, Size{1920, 1080})),
                         [](const auto& info) {
                             const Size s = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param) ? "OutOfState_" : "InState_") +
                                    std::to_string(s.width) + "x" + std::to_string(s.height);
                         });

}  // namespace
