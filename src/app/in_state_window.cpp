// The in-state window's construction: its layout figures, the grid of
// states and provinces with its block headings, and what its loading adds
// to the common frame (list columns, the state/province table, the station
// labels).

#include "app/in_state_window.h"

#include "app/app_state.h"
#include "app/contact_list_model.h"
#include "log/instate_score.h"
#include "log/key_filters.h"
#include "platform/caption_label.h"
#include "platform/controls.h"
#include "platform/key_events.h"
#include "platform/paste_filter.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <functional>

using platform::ControlKind;

namespace {

// Gives buildFrame the in-state window's positions in twips, each rectangle as left, top, width
// and height. The multiplier lists start at 3600 and are 2370 high, so they end at 5970, just
// above the separator at multiplierListsLineY.
MainWindowBase::Layout inLayout()
{
    MainWindowBase::Layout L;
    L.scoreFirstTop = 440;
    L.scoreLastTop = 2160;
    L.scoreCaptionNames = {"phoneContactsCaption", "cwContactsCaption", "qsoPointsCaption", "multipliersCaption", "scoreCaption", "rate20Caption", "rate60Caption"};
    L.countyHeading = {4560, 2520, 1820, 375};
    L.txtSec = {4560, 2970, 1820, 375};
    L.txtCntry = {2280, 2970, 2220, 375};
    L.newCountryLabel = {3960, 2565, 480, 255};
    L.serialMaxLength = 6;
    L.lblDialog = {0, 3360, 2895, 735};
    L.lblPossDup = {0, 4200, 2895, 375};
    L.cmdDup = {2160, 4260, 660, 255};
    L.lblDupe = {0, 4680, 2895, 615};
    L.firstMultiplierList = {3000, 3600, 1125, 2370};
    L.countiesWorkedList = {4200, 3600, 1125, 2370};
    L.firstListHeading = {3000, 3360, 1125, 240};
    L.countiesWorkedListHeading = {4200, 3360, 1125, 240};
    // These match the lblStation entries that the constructor relabels "DX" (5) and "Cnty Wkd - 0"
    // (8), the headings over firstMultiplierList and countiesWorkedList.
    L.firstListHeadingIndex = 5;
    L.countiesWorkedListHeadingIndex = 8;
    // The separator under the lists lies at the same height as the grid frame's bottom side in
    // buildGrid (6000); fitListHeights stretches the lists down to it.
    L.multiplierListsLineY = 6000;
    L.lblPostConDate = {960, 3480, 1095, 240};
    L.txtPostConDate = {960, 3720, 1095, 375};
    L.lblPostConTime = {2070, 3480, 795, 240};
    L.txtPostConTime = {2070, 3720, 795, 375};
    L.cmdLogOn = {0, 5360, 1215, 495};
    L.operatingTimeHeading = {120, 5900, 1095, 255};
    L.lblttrack = {120, 6150, 1095, 285};
    L.modeHeading = {1320, 5300, 735, 255};
    L.modeLabel = {1320, 5555, 735, 285};
    L.bandHeading = {1320, 5885, 735, 255};
    L.bandLabel = {1320, 6140, 735, 285};
    L.geoHeadings = {QRectF{2160, 5300, 450, 240}, QRectF{2160, 5560, 780, 240}, QRectF{2160, 6020, 780, 240}};
    L.continentLabel = {2610, 5300, 330, 240};
    L.bearingLabel = {2160, 5800, 780, 240};
    L.distanceLabel = {2160, 6260, 780, 240};
    L.geoShown = true;
    L.ownCallLabel = {3720, 6060, 1215, 375};
    L.nextSerialLabel = {5040, 6060, 735, 375};
    L.ownLocationLabel = {5880, 6060, 1695, 375};
    L.clockTop = 6060;
    return L;
}

// One block heading of the state and province grid: its object name, its caption and its place in
// twips before it is clipped to the frame.
struct GridHeading {
    const char* name;
    const char* caption;
    QRectF twips;
};
// A heading that reaches past the frame's right side at 9480 is cut back by buildGrid. For
// example, "0" at 8760 with width 735 would end at 9495, so it is clipped to width 720.
const GridHeading GridHeadings[] = {
    {"lblSecOne", "1", {6600, 2520, 615, 265}},    {"lblSecTwo", "2", {6600, 3720, 615, 265}},
    {"lblSecThre", "3", {6600, 4440, 615, 265}},   {"lblSecFour", "4", {7320, 2520, 615, 265}},
    {"lblSecFive", "5", {7320, 3960, 615, 265}},   {"gridHeadingSix", "6", {7320, 5085, 615, 265}},
    {"lblSecSix", "7", {8040, 2520, 615, 265}},    {"lblSecEight", "8", {8040, 4200, 615, 265}},
    {"lblSecNine", "9", {8040, 5085, 360, 265}},   {"lblSecZero", "0", {8760, 2520, 735, 265}},
    {"lblSecCA", "Canada", {8760, 3840, 735, 300}},
};

// Mouse movement and clicks over one grid label.
class GridFilter : public QObject {
public:
    // The index is the grid slot (1 to 64) that is passed back to both callbacks. The filter's
    // parent is the window, so the window owns it.
    GridFilter(QObject* parent, int index, std::function<void(int)> click, std::function<void(int)> move)
        : QObject(parent), m_index(index), m_click(std::move(click)), m_move(std::move(move))
    {
    }

protected:
    // A left-button release counts as a click. Entering the label or moving over it both report a
    // move, so the hover action runs as soon as the pointer arrives.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_click(m_index);
        else if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
            m_move(m_index);
        // Returning false lets the label still handle every event itself; the filter only watches.
        return false;
    }

private:
    int m_index;
    std::function<void(int)> m_click;
    std::function<void(int)> m_move;
};

// A typed character that would make the box longer than max is dropped;
// text put in by the program is never cut.
void limitTypedLength(const QLineEdit* box, int max, int& KeyAscii)
{
    // Control keys such as Backspace and Enter (13) always pass, so the box can still be edited
    // and the entry still logged when it is full.
    if (KeyAscii < 32)
        return;
    // The selected text is replaced by the key, so it does not count. With max 20 and 3 of 20
    // characters selected, 17 remain and the key is accepted.
    if (box->text().size() - box->selectedText().size() >= max)
        KeyAscii = 0;
}

}  // namespace

// Builds the common frame from inLayout, then adds the in-state parts. The event wiring ends in
// finishWiring, after every control exists.
InStateWindow::InStateWindow(app::AppState& state, app::MainWindowServices& services, QWidget* parent)
    : MainWindowBase(state, services, contactlog::WindowKind::InState, parent)
{
    setObjectName(QStringLiteral("InStateWindow"));
    setWindowTitle(QStringLiteral("Zivudaduri QSO Party - In State"));
    buildFrame(inLayout());
    lblStation[0]->setText(QStringLiteral("Call"));
    // The station heading over the state, province or country box, at the box's left and width
    // (2280, 2220).
    lblStation[2] = makeLabel("lblStation(2)", {2280, 2520, 2220, 375}, QStringLiteral("St / Prv / Country"), true);
    // The County heading is dimmed while the entry is no party-state
    // station: its caption greys out.
    QPalette countyHeading = lblStation[4]->palette();
    countyHeading.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    lblStation[4]->setPalette(countyHeading);
    // The box holds a country name of any length that the lookup or the
    // type-ahead puts in; only what the operator types is limited.
    txtCntry->setMaxLength(32767);
    // "New" sits on this heading.
    newCountryLabel->raise();
    lblStation[5]->setText(QStringLiteral("DX"));
    lblStation[8]->setText(QStringLiteral("Cnty Wkd - 0"));
    // The heading of the third list, placed at the list's own left (5400) and width.
    lblStation[7] = makeLabel("lblStation(7)", {5400, 3360, 1125, 240}, QStringLiteral("Cnty Rem - 0"), true);
    countiesToGoList = platform::makeControl<QListWidget>(m_surface, "countiesToGoList", ControlKind::ListBox,
                                               {5400, 3600, 1125, 2370});
    countiesToGoList->setFont(firstMultiplierList->font());
    // The separator is widened to the third list's right edge: 5400 + 1125 = 6525 twips.
    multiplierListsLine->setLine(multiplierListsLine->x1(), multiplierListsLine->y1(),
                                 platform::twipGeometry(countiesToGoList).right(), multiplierListsLine->y2());
    // Tab skips the list; only a click gives it the focus.
    countiesToGoList->setFocusPolicy(Qt::ClickFocus);
    buildGrid();

    // The county lists count every mode, or the current mode only.
    countyModesButton = platform::makeControl<platform::CaptionButton>(m_surface, "countyModesButton", ControlKind::CommandButton,
                                                  {2985, 6060, 720, 375},
                                                  platform::FontSpec{QStringLiteral("MS Sans Serif"), 8.25, true});
    countyModesButton->setText(QStringLiteral("All Modes"));
    countyModesButton->setToolTip(QStringLiteral("Counties worked on all modes or on the current mode only."));
    countyModesButton->setFocusPolicy(Qt::NoFocus);

    connect(countyModesButton, &QPushButton::clicked, this, [this] { onCountyModesClicked(); });
    connect(firstMultiplierList, &QListWidget::itemClicked, this, [this] { onDxListClicked(); });
    connect(countiesWorkedList, &QListWidget::itemClicked, this, [this] { onCountiesWorkedClicked(); });
    connect(countiesToGoList, &QListWidget::itemClicked, this, [this] { onCountiesToGoClicked(); });
    connect(txtCntry, &QLineEdit::textChanged, this, [this] { onCountryChanged(); });
    // onCountryKeyPress runs first and may use up the key (set it to 0), as Enter and type-ahead
    // do. limitTypedLength then sees 0, which is below 32, and lets it be.
    m_keys->onKeyPress(txtCntry, [this](int& k) {
        onCountryKeyPress(k);
        limitTypedLength(txtCntry, contactlog::TypedCountryMax, k);
    });
    // Pasted text goes through the same per-key rule as typed keys.
    platform::filterPastes(txtCntry, [](int& k, QString& before) { contactlog::countryBoxKey(k, before); });
    m_keys->onGotFocus(txtCntry, [this] { onCountryGotFocus(); });
    // Points at m_abbrevs, which stays empty until buildMultiplierTable fills it during loading.
    m_stateProvAbbrevs = &m_abbrevs;
    finishWiring();
}

void InStateWindow::buildGrid()
{
    // The frame around the grid.
    const double left = 6555, right = 9480, top = 2400, bottom = 6000;
    // The rightmost column's labels and headings are laid out wider than the
    // room left of the frame's right side; they end inside it.
    const auto insideFrame = [right](QRectF r) {
        r.setRight(std::min(r.right(), right));
        return r;
    };
    // The headings are made before the slots, so the slots' labels stack above them.
    for (const GridHeading& h : GridHeadings)
        gridHeadings.push_back(makeLabel(h.name, insideFrame(h.twips), QString::fromLatin1(h.caption), true));
    const auto table = contactlog::stateProvTable();
    // The grid's spare slots are never shown. They lie inside the frame:
    // below the client area, where they were once parked, they would count
    // as the window's lowest controls when the spot display makes room at
    // the bottom, and take most of that room from the spot list.
    const QRectF spare(7680, bottom - 360, 495, 255);
    // There are 64 slots. Slots 1 to StateProvCount take their place from the table row before
    // them (slot i uses row i - 1); the rest share one hidden spare rectangle.
    for (int i = 1; i <= 64; ++i) {
        const QRectF r = i <= contactlog::StateProvCount
                             ? insideFrame(QRectF(table[static_cast<std::size_t>(i - 1)].grid))
                             : spare;
        // "WWW" stands in until buildMultiplierTable writes each slot's abbreviation and name.
        QLabel* l = makeLabel(QByteArray("sectionGrid(" + QByteArray::number(i) + ")").constData(), r,
                              QStringLiteral("WWW"));
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(192, 192, 192));
        l->setPalette(p);
        l->setAutoFillBackground(true);
        l->setAlignment(Qt::AlignCenter);
        l->setMouseTracking(true);
        l->installEventFilter(new GridFilter(this, i, [this](int k) { onSectionClicked(k); },
                                             [this](int k) { onSectionMouseMove(k); }));
        // The spare slots exist, so every index up to 64 is valid, but they stay hidden.
        if (i > contactlog::StateProvCount)
            l->hide();
        sectionGrid[static_cast<std::size_t>(i)] = l;
    }
    // The frame's four sides in order: top, right, bottom and left.
    const double lines[4][4] = {{left, top, right, top}, {right, top, right, bottom},
                                {left, bottom, right, bottom}, {left, top, left, bottom}};
    for (const auto& l : lines) {
        // The lines belong to m_surface and are not kept; nothing changes them later.
        auto* line = new platform::LineControl(m_surface);
        line->setLine(l[0], l[1], l[2], l[3]);
    }
}

QString InStateWindow::loadDialogText() const { return QStringLiteral("Select a band, mode and Click Log \"Time On\"!"); }

// Columns, headers and widths are parallel lists and must stay the same length: 9 entries, or 10
// for a rover.
void InStateWindow::buildListColumns()
{
    using C = app::ContactListModel::Column;
    std::vector<C> columns = {C::RecNo, C::Call, C::Rec, C::SPC, C::County, C::Snt, C::DateTime, C::Mo, C::Bnd};
    QStringList headers = {QStringLiteral("Rec#"), QStringLiteral("Call"), QStringLiteral("Rec"),
                           QStringLiteral("SPC"),  QStringLiteral("County"), QStringLiteral("Snt"),
                           QStringLiteral("Date/Time"), QStringLiteral("Mo"), QStringLiteral("Bnd")};
    std::vector<double> widths = {530, 850, 430, 910, 1050, 420, 890, 430, 430};
    if (m_state.prefs.RoverFlag == 1) {
        columns.push_back(C::CountySent);
        headers.append(QStringLiteral("County Sent"));
        widths.push_back(1050);
    } else {
        // Without the rover's County Sent column, the menu item for changing the county has
        // nothing to act on.
        mnuChangeCounty->setEnabled(false);
    }
    m_listModel->setColumns(columns, headers);
    setColumnWidths(contactListView, widths);
}

// StateProvAbbrev and StateProvName are 1-based with 101 entries, and entry 0 is empty. m_abbrevs
// holds the same abbreviations 0-based. The slots must already exist from buildGrid.
void InStateWindow::buildMultiplierTable()
{
    const auto table = contactlog::stateProvTable();
    StateProvAbbrev.assign(101, QString());
    StateProvName.assign(101, QString());
    m_abbrevs.clear();
    for (int i = 1; i <= contactlog::StateProvCount; ++i) {
        const auto& row = table[static_cast<std::size_t>(i - 1)];
        StateProvAbbrev[static_cast<std::size_t>(i)] = row.StateProvAbbrev;
        StateProvName[static_cast<std::size_t>(i)] = row.StateProvName;
        m_abbrevs.push_back(row.StateProvAbbrev);
    }
    StateProvCount = contactlog::StateProvCount;
    for (int i = 1; i <= contactlog::StateProvCount; ++i) {
        // Each slot shows its abbreviation, and its tooltip gives the full name.
        sectionGrid[static_cast<std::size_t>(i)]->setText(StateProvAbbrev[static_cast<std::size_t>(i)]);
        sectionGrid[static_cast<std::size_t>(i)]->setToolTip(StateProvName[static_cast<std::size_t>(i)]);
    }
}

void InStateWindow::showStationLabels()
{
    const auto& p = m_state.prefs;
    // The county heading is named after the party state, for example "XX County" when PartyState
    // is "XX".
    lblStation[4]->setText(p.PartyState + QStringLiteral(" County"));
    const QString tip = QStringLiteral("Enter ") + p.PartyState +
                        QStringLiteral(" in the St / Prv / Country field to enable the County field");
    lblStation[4]->setToolTip(tip);
    txtSec->setToolTip(tip);
    // Also keeps OperatorCountyText in step through onOwnCountyChanged.
    showOwnCounty(p.MyCounty);
    ownCallLabel->setText(p.MyCall);
}

// Keys carried on from the serial box land in the state, province or country box.
QLineEdit* InStateWindow::afterSerialBox() const { return txtCntry; }

// fitListHeights gives both county lists firstMultiplierList's fitted height.
std::vector<QWidget*> InStateWindow::sameHeightLists() const { return {countiesWorkedList, countiesToGoList}; }

