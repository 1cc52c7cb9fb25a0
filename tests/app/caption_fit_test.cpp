// Every caption of both main windows shows whole on screens of 1024 by 768,
// 1280 by 1024 and 1920 by 1080, at full window size and at 75 %: labels
// (the "New" mark standing on its heading too), buttons, the contact list's
// headings and cells (with real contacts in it: the longest county name, a
// date and time, a rover's county sent), the multiplier lists' names (the
// longest county name, a long DX country) and their headings with counts of
// two digits, a call of ten characters in the call box; no line runs
// through a control, and the window with its title bar and borders is on
// the screen. The possible-duplicates line wraps so no listed call is
// hidden, and the edit dialogs' boxes show the longest county name whole,
// the in-state one's country box the country it holds.

#include "main_window_fixture.h"
#include "platform/caption_label.h"
#include "platform/controls.h"
#include "reports/edit_contact_dialogs.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The width a label's caption may use: its contents, less any control drawn
// over its right part (worked out here apart from the label's own rule).
int roomOf(const QLabel* label)
{
    const QRect own = label->contentsRect();
    int right = own.right();
    const QObjectList& siblings = label->parentWidget()->children();
    bool above = false;
    for (QObject* o : siblings) {
        if (o == label) {
            above = true;
            continue;
        }
        auto* w = qobject_cast<QWidget*>(o);
        const auto* other = qobject_cast<QLabel*>(w);
        if (!above || !w || !w->isVisible() || (other && other->text().isEmpty()))
            continue;
        const QRect r = w->geometry().translated(-label->pos());
        if (r.intersects(own) && r.left() > own.left() + own.width() / 3 && r.top() <= own.center().y() &&
            r.bottom() >= own.center().y())
            right = std::min(right, r.left() - 1);
    }
    return right - own.left() + 1;
}

QStringList clippedCaptions(MainWindowBase& w)
{
    QStringList clipped;
    for (QLabel* label : w.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty() || label->text().contains(u'&'))
            continue;
        const auto* fitted = qobject_cast<platform::CaptionLabel*>(label);
        const QFont font = fitted ? fitted->captionFont() : label->font();
        // A centred caption (a heading) keeps a little air at both ends: one
        // that touches its edges reads as cut off.
        const int air = (label->alignment() & Qt::AlignHCenter) ? 2 * 2 : 0;
        const int needed = QFontMetrics(font).horizontalAdvance(label->text()) + air;
        // The caption is drawn within its area: that area must hold it and
        // stay left of any control standing on the label.
        const QRect own = label->contentsRect();
        const QRect drawn = fitted ? fitted->captionArea() : own;
        const bool covered = drawn.right() + 1 > own.left() + roomOf(label);
        if (needed > roomOf(label) || needed > drawn.width() || covered ||
            (fitted && font.stretch() > 0 && font.stretch() < 70))
            clipped << QStringLiteral("%1 \"%2\" needs %3 of %4 (stretch %5)")
                           .arg(label->objectName(), label->text())
                           .arg(needed)
                           .arg(roomOf(label))
                           .arg(font.stretch());
    }
    for (QPushButton* button : w.findChildren<QPushButton*>()) {
        if (!button->isVisible())
            continue;
        // The caption itself, mnemonic marker aside, must fit inside the frame.
        const auto* fitted = qobject_cast<platform::CaptionButton*>(button);
        const QFont font = fitted ? fitted->captionFont() : button->font();
        const int text = QFontMetrics(font).horizontalAdvance(QString(button->text()).remove(u'&'));
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        if (text > inside.width())
            clipped << QStringLiteral("%1 \"%2\" needs %3 of %4").arg(button->objectName(), button->text()).arg(text).arg(button->width());
    }
    QTableView* list = w.contactListView;
    for (int c = 0; c < list->model()->columnCount(); ++c) {
        const int width = list->horizontalHeader()->sectionSize(c);
        int needed = list->horizontalHeader()->sectionSizeHint(c);
        // A country name may end in an ellipsis (its box shows it whole);
        // every other cell shows whole.
        const bool mayElide = list->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("SPC");
        for (int r = 0; r < list->model()->rowCount() && !mayElide; ++r) {
            const QModelIndex index = list->model()->index(r, c);
            QStyleOptionViewItem option;
            option.initFrom(list);
            option.font = list->font();
            needed = std::max(needed, list->itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
        if (needed > width)
            clipped << QStringLiteral("list column %1 \"%2\" needs %3 of %4")
                           .arg(c)
                           .arg(list->model()->headerData(c, Qt::Horizontal).toString())
                           .arg(needed)
                           .arg(width);
    }
    // The county lists show every name they hold whole, beside the scroll
    // bar a long list has, with no scrolling sideways. The in-state DX list
    // keeps the print of the county lists: a longer country name is cut,
    // its tooltip giving it whole.
    const bool inState = dynamic_cast<const InStateWindow*>(&w) != nullptr;
    for (QListWidget* names : w.findChildren<QListWidget*>()) {
        if (!names->isVisible())
            continue;
        if (inState && names == w.firstMultiplierList) {
            for (int r = 0; r < names->count(); ++r)
                if (names->item(r)->toolTip() != names->item(r)->text())
                    clipped << QStringLiteral("DX list \"%1\" has no tooltip").arg(names->item(r)->text());
            continue;
        }
        for (int r = 0; r < names->count(); ++r) {
            const QModelIndex index = names->model()->index(r, 0);
            QStyleOptionViewItem option;
            option.initFrom(names);
            option.font = names->font();
            option.features |= QStyleOptionViewItem::HasDisplay;
            const int needed = names->itemDelegateForIndex(index)->sizeHint(option, index).width();
            if (needed > names->viewport()->width())
                clipped << QStringLiteral("%1 \"%2\" needs %3 of %4")
                               .arg(names->objectName(), names->item(r)->text())
                               .arg(needed)
                               .arg(names->viewport()->width());
        }
    }
    // The call box shows a call of ten characters whole.
    for (QLineEdit* box : {w.txtCall}) {
        const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
        const int text = QFontMetrics(box->font()).horizontalAdvance(box->text());
        if (text + 2 * frame + 4 > box->contentsRect().width())
            clipped << QStringLiteral("%1 \"%2\" needs %3 of %4")
                           .arg(box->objectName(), box->text())
                           .arg(text + 2 * frame + 4)
                           .arg(box->contentsRect().width());
    }
    // Every column in sight, no scrolling sideways needed.
    if (list->horizontalHeader()->length() > list->viewport()->width())
        clipped << QStringLiteral("list columns take %1 of %2")
                       .arg(list->horizontalHeader()->length())
                       .arg(list->viewport()->width());
    // No line runs through a control that shows a caption, nor past the
    // frame it draws: a control ends at a line, or keeps clear of it.
    for (QWidget* lineWidget : w.findChildren<QWidget*>()) {
        if (platform::kindOf(lineWidget) != platform::ControlKind::Line || !lineWidget->isVisible())
            continue;
        const auto* line = static_cast<platform::LineControl*>(lineWidget);
        const QRectF l = QRectF(QPointF(line->x1(), line->y1()), QPointF(line->x2(), line->y2())).normalized();
        for (QWidget* c : w.findChildren<QWidget*>()) {
            const auto* label = qobject_cast<QLabel*>(c);
            const bool captioned = (label && !label->text().isEmpty()) || qobject_cast<QPushButton*>(c);
            if (!captioned || !c->isVisible() || c->parentWidget() != line->parentWidget())
                continue;
            const QRectF r = platform::twipGeometry(c);
            // Inside by more than a pixel's rounding.
            const double in = platform::TwipsPerPixel;
            const bool crossesRow = l.height() == 0 && l.top() > r.top() + in && l.top() < r.bottom() - in &&
                                    l.left() < r.right() - in && l.right() > r.left() + in;
            const bool crossesColumn = l.width() == 0 && l.left() > r.left() + in && l.left() < r.right() - in &&
                                       l.top() < r.bottom() - in && l.bottom() > r.top() + in;
            if (crossesRow || crossesColumn)
                clipped << QStringLiteral("a line at %1,%2-%3,%4 runs through %5 \"%6\"")
                               .arg(l.left()).arg(l.top()).arg(l.right()).arg(l.bottom())
                               .arg(c->objectName(), label ? label->text() : qobject_cast<QPushButton*>(c)->text());
        }
    }
    return clipped;
}

// The window manager's frame around a window: borders and a title bar.
const QMarginsF Frame(15, 300, 15, 75);

struct Case {
    const char* name;
    int outOfState;
    int percent;
    int rover;
};

struct Size {
    int width;
    int height;
};

class CaptionsFit : public ::testing::TestWithParam<std::tuple<Case, Size>> {};

TEST_P(CaptionsFit, NoCaptionIsClipped)
{
    const auto& [c, size] = GetParam();
    MainWindowFixture m;
    const double width = size.width * platform::TwipsPerPixel, height = size.height * platform::TwipsPerPixel;
    platform::ScreenMetrics screen{width, height, QRectF(0, 0, width, height - 600), {}};
    screen.frameTwips = Frame;
    m.fx.fakes.screen.set(screen);
    m.fx.state.prefs.OutOfStateFlag = static_cast<quint8>(c.outOfState);
    m.fx.state.prefs.FormSizePercent = static_cast<quint8>(c.percent);
    m.fx.state.prefs.RoverFlag = static_cast<quint8>(c.rover);
    // Contacts whose date, time, county and country are as wide as they
    // come, the rover's county sent too.
    QByteArray log;
    for (const char* county : {"San Luis Obispo", "San Bernardino", "Santa Barbara"}) {
        contactlog::ContactRecord r;
        r.LogCall = QStringLiteral("KH6ABCD");
        r.LogSPC = c.outOfState ? QString() : QStringLiteral("Fed. Rep. of Germany");
        r.LogCountyRcvd = QString::fromLatin1(county);
        r.LogCountySent = QStringLiteral("San Luis Obispo");
        r.LogSerialSent = QStringLiteral("1234");
        r.LogDate = QStringLiteral("2021/12/28");
        r.LogTime = QStringLiteral("23:58:59");
        r.LogMode = QStringLiteral("CW");
        r.LogBand = QStringLiteral("160");
        r.LogSerialRcvd = QStringLiteral("4567");
        log += contactlog::formatContactLine(r);
    }
    writeBytes(m.fx.path(QStringLiteral("log.txt")), log);
    MainWindowBase& w = m.open();
    // Counts of two digits in the in-state county headings, and the "New"
    // mark on the country heading as a lookup shows it.
    if (auto* in = dynamic_cast<InStateWindow*>(&w)) {
        in->lblStation[8]->setText(QStringLiteral("Cnty Wkd - 58"));
        in->lblStation[7]->setText(QStringLiteral("Cnty Rem - 58"));
        in->newCountryLabel->show();
    }
    // A call of ten characters, as a station away from home gives it.
    w.txtCall->setText(QStringLiteral("KH6/N6ABCD"));
    QApplication::processEvents();
    QStringList clipped = clippedCaptions(w);
    // The window with its frame is on the screen.
    const QRectF g = platform::windowTwipGeometry(&w);
    const QRectF outer = g.adjusted(0, 0, Frame.left() + Frame.right(), Frame.top() + Frame.bottom());
    if (outer.left() < 0 || outer.top() < 0 || outer.right() > width + 8 || outer.bottom() > height + 8)
        clipped << QStringLiteral("the window with its frame takes %1,%2 to %3,%4 of a %5 by %6 screen")
                       .arg(outer.left()).arg(outer.top()).arg(outer.right()).arg(outer.bottom())
                       .arg(width).arg(height);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothWindows, CaptionsFit,
                         ::testing::Combine(::testing::Values(Case{"OutOfState100", 1, 100, 0},
                                                              Case{"OutOfState75", 1, 75, 0},
                                                              Case{"InState100", 0, 100, 0},
                                                              Case{"InStateRover100", 0, 100, 1},
                                                              Case{"InState75", 0, 75, 0}),
                                            ::testing::Values(Size{1024, 768}, Size{1280, 1024}, Size{1920, 1080})),
                         [](const auto& info) {
                             const Size s = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" + std::to_string(s.width) +
                                    "x" + std::to_string(s.height);
                         });

// Once the window manager has framed the window, a window that with its frame
// would reach past the screen is fitted again inside it.
TEST(WindowFrame, AWindowFramedAfterItsLoadingIsFittedAgain)
{
    MainWindowFixture m;
    m.fx.fakes.screen.set({19200, 15360, QRectF(0, 0, 19200, 15360), {}});
    MainWindowBase& w = m.open();
    EXPECT_EQ(platform::windowTwipGeometry(&w), QRectF(0, 0, 19200, 15360));
    platform::ScreenMetrics framed{19200, 15360, QRectF(0, 0, 19200, 15360), {}};
    framed.frameTwips = Frame;
    m.fx.fakes.screen.set(framed);
    w.keepFrameOnScreen();
    EXPECT_EQ(platform::windowTwipGeometry(&w), QRectF(0, 0, 19200 - 30, 15360 - 375));
}

// The edit dialogs' boxes show the longest county name whole.
TEST(EditDialogBoxes, TheLongestCountyNameShowsWhole)
{
    for (int outOfState : {1, 0}) {
        for (const Size size : {Size{1024, 768}, Size{1280, 1024}, Size{1920, 1080}}) {
            MainWindowFixture m;
            const double width = size.width * platform::TwipsPerPixel, height = size.height * platform::TwipsPerPixel;
            m.fx.fakes.screen.set({width, height, QRectF(0, 0, width, height), {}});
            m.fx.state.prefs.OutOfStateFlag = static_cast<quint8>(outOfState);
            writeBytes(m.fx.path(QStringLiteral("log.txt")),
                       logLine(QStringLiteral("K6AA"), QStringLiteral("San Luis Obispo"), QStringLiteral("001"),
                               QStringLiteral("2021/12/28"), QStringLiteral("23:58:59"), QStringLiteral("CW"),
                               QStringLiteral("20"), QStringLiteral("1")));
            MainWindowBase& w = m.open();
            std::unique_ptr<EditContactDialog> d;
            if (outOfState)
                d = std::make_unique<OutOfStateEditDialog>(m.fx.state, w, 1);
            else
                d = std::make_unique<InStateEditDialog>(m.fx.state, w, 1);
            d->onLoad();
            d->show();
            QApplication::processEvents();
            for (QLineEdit* box : d->findChildren<QLineEdit*>()) {
                box->setText(QStringLiteral("San Luis Obispo"));
                // The text with the box's margins (frame, and two pixels of
                // air either side) fits the box.
                const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
                const int text = QFontMetrics(box->font()).horizontalAdvance(box->text());
                EXPECT_LE(text + 2 * frame + 4, box->contentsRect().width())
                    << size.width << "x" << size.height << " " << box->objectName().toStdString();
            }
        }
    }
}

// The in-state edit dialog's country box shows the country of the contact
// whole, as long as it comes.
TEST(EditDialogBoxes, TheInStateCountryBoxShowsItsCountryWhole)
{
    for (const char* country : {"European Russia", "Fed. Rep. of Germany"}) {
        for (const Size size : {Size{1024, 768}, Size{1280, 1024}, Size{1920, 1080}}) {
            MainWindowFixture m;
            const double width = size.width * platform::TwipsPerPixel, height = size.height * platform::TwipsPerPixel;
            m.fx.fakes.screen.set({width, height, QRectF(0, 0, width, height), {}});
            m.fx.state.prefs.OutOfStateFlag = 0;
            contactlog::ContactRecord r;
            r.LogCall = QStringLiteral("UA3ABC");
            r.LogSPC = QString::fromLatin1(country);
            r.LogCountySent = QStringLiteral("Alameda");
            r.LogSerialSent = QStringLiteral("001");
            r.LogDate = QStringLiteral("2021/12/28");
            r.LogTime = QStringLiteral("23:58:59");
            r.LogMode = QStringLiteral("CW");
            r.LogBand = QStringLiteral("20");
            r.LogSerialRcvd = QStringLiteral("1");
            writeBytes(m.fx.path(QStringLiteral("log.txt")), contactlog::formatContactLine(r));
            MainWindowBase& w = m.open();
            InStateEditDialog d(m.fx.state, w, 1);
            d.onLoad();
            d.show();
            QApplication::processEvents();
            QLineEdit* box = d.spcBox;
            ASSERT_EQ(box->text(), QString::fromLatin1(country));
            const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
            const int text = QFontMetrics(box->font()).horizontalAdvance(box->text());
            EXPECT_LE(text + 2 * frame + 4, box->contentsRect().width()) << size.width << "x" << size.height << " " << country;
        }
    }
}

}  // namespace

// The possible-duplicates line wraps within its area: with seventeen calls
// matching, every one of them is in sight.
TEST(DupeLine, EveryMatchingCallIsInSight)
{
    for (int outOfState : {1, 0}) {
        MainWindowFixture m;
        m.fx.fakes.screen.set({19200, 15360, QRectF(0, 0, 19200, 14760), {}});
        m.fx.state.prefs.OutOfStateFlag = static_cast<quint8>(outOfState);
        QByteArray log;
        for (int i = 0; i < 300; ++i) {
            const QString call = i % 17 == 0 ? QStringLiteral("W6A%1").arg(QChar(u'A' + i / 17))
                                             : QStringLiteral("K%1Z%2").arg(i % 10).arg(QChar(u'A' + i % 26));
            contactlog::ContactRecord r;
            r.LogCall = call;
            r.LogCountyRcvd = QStringLiteral("ALAMEDA");
            r.LogCountySent = QStringLiteral("Alameda");  // the operator's own county (in-state)
            r.LogSerialSent = QStringLiteral("%1").arg(i + 1, 3, 10, QChar(u'0'));
            r.LogDate = QStringLiteral("2021/10/02");
            r.LogTime = QStringLiteral("16:00:00");
            r.LogMode = QStringLiteral("CW");
            r.LogBand = QStringLiteral("20");
            r.LogSerialRcvd = QString::number(i + 1);
            log += contactlog::formatContactLine(r);
        }
        writeBytes(m.fx.path(QStringLiteral("log.txt")), log);
        MainWindowBase& w = m.open();
        m.type(QStringLiteral("W6"));
        QApplication::processEvents();
        const QString listed = w.lblDupe->text();
        EXPECT_EQ(listed.split(u' ', Qt::SkipEmptyParts).size(), 18) << listed.toStdString();
        const auto* dupe = qobject_cast<platform::CaptionLabel*>(w.lblDupe);
        ASSERT_NE(dupe, nullptr);
        const QFont font = dupe->captionFont();
        const QRect area = w.lblDupe->contentsRect();
        const QRect needed =
            QFontMetrics(font).boundingRect(QRect(0, 0, area.width(), 100000), Qt::TextWordWrap, listed);
        EXPECT_LE(needed.height(), area.height()) << "window " << outOfState << ": " << listed.toStdString();
        EXPECT_GE(QFontInfo(font).pixelSize(), 9) << "too small to read";
    }
}
