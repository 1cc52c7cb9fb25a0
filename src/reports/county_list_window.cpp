/*
 * Lets the user pick a county from a list that holds every row of the county table, and writes the
 * picked name into a given line edit. showModal builds the dialog, fills it through onLoad and
 * then hands it to the caller's runner, so the rows exist before the window is shown. A click on a
 * row copies its County column into the box and hides the window.
 */
#include "reports/county_list_window.h"

#include "app/app_state.h"
#include "platform/controls.h"
#include "platform/scaling.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

using platform::ControlKind;

CountyListWindow::CountyListWindow(app::AppState& state, QLineEdit* countyBox, QWidget* parent)
    : QDialog(parent), m_state(state), m_countyBox(countyBox)
{
    setObjectName(QStringLiteral("CountyListWindow"));
    setWindowTitle(QStringLiteral("County List"));
    platform::setWindowTwipSize(this, 3150, 6105);
    countyList = platform::makeControl<QTreeWidget>(this, "countyList", ControlKind::ListView,
                                                   QRectF(120, 120, 2915, 5895));
    countyList->setRootIsDecorated(false);
    countyList->setUniformRowHeights(true);
    countyList->setSelectionMode(QAbstractItemView::SingleSelection);
    countyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(countyList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { onCountyListClicked(item); });
}

// The window lives on this stack frame and is destroyed when the runner returns, so any write into
// countyBox happens while the runner is still running.
void CountyListWindow::showModal(app::AppState& state, QLineEdit* countyBox, QWidget* parent,
                              const ModalRunner& runner)
{
    CountyListWindow window(state, countyBox, parent);
    window.onLoad();
    runner(window);
}

void CountyListWindow::onLoad()
{
    const platform::ScreenMetrics screen = m_state.services.screen.metrics();
    // The list's own scaling: the shared factors, its font capped at one and
    // a half times, and placed a sixth of the free height down the work area.
    platform::ScaleRule rule = platform::ScaleRule::countyChange(true);
    rule.placement = platform::WindowPlacement::SixthOfFreeHeight;
    (void)platform::scaleWindow(this, screen, rule);

    countyList->setHeaderLabels({QStringLiteral("County"), QStringLiteral("Abbreviation")});
    // Both columns get the same width, scaled with the screen. For example, a widthTwips of 19200
    // gives 1300 * 19200 / 9600 = 2600 twips each. The integer division drops any remainder before
    // the conversion to pixels.
    const int columnWidth = platform::twipsToPixels(1300 * screen.widthTwips / 9600);
    countyList->header()->resizeSection(0, columnWidth);
    countyList->header()->resizeSection(1, columnWidth);
    QList<QTreeWidgetItem*> rows;
    // The rows keep the county table's order and are added in a single call.
    for (const auto& county : m_state.counties.rows)
        rows.append(new QTreeWidgetItem(QStringList{county.CountyName, county.CountyAbbrev}));
    countyList->addTopLevelItems(rows);
}

void CountyListWindow::onCountyListClicked(QTreeWidgetItem* item)
{
    // A click beside the rows changes nothing and leaves the list open.
    if (!item)
        return;
    // With no box given, a click only hides the window.
    if (m_countyBox)
        m_countyBox->setText(item->text(0));
    hide();
}
