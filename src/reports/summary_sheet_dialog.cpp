/*
 * Builds the summary dialog's controls and refills the five remembered boxes from the program's
 * settings when it opens. Write Cabrillo File checks every box and the station values from the
 * setup, asks for a path, writes the file whole and only then saves the boxes. Typing and pasting
 * go through the same key filters, so each box can only gain what the Cabrillo file can hold; the
 * check before writing catches values that come back from the settings. showModal builds a fresh
 * dialog every time, so the options start from their defaults at every opening.
 */
#include "reports/summary_sheet_dialog.h"

#include "app/app_state.h"
#include "app/main_window_views.h"
#include "app/program_version.h"
#include "log/call_file_name.h"
#include "log/key_filters.h"
#include "platform/controls.h"
#include "platform/failure_box.h"
#include "platform/key_events.h"
#include "platform/paste_filter.h"
#include "platform/scaling.h"
#include "reports/cabrillo_writer.h"
#include "reports/reports_log.h"
#include "platform/nested_loops.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <tuple>

using platform::ControlKind;
using platform::makeControl;

namespace {

// The settings section that the five remembered boxes are read from and saved to.
const QString Section = QStringLiteral("Settings");

// The remembered boxes: registry value and shared preferences key.
struct Remembered {
    // The value name in the program's settings: onLoad reads it and rememberBoxes writes it.
    const char* value;
    // The key in the shared preferences file, which only rememberBoxes writes.
    const char* sharedKey;
};
constexpr Remembered RememberedBoxes[5] = {
    {"UserAddressName", "OWN_ADDRESS_NAME"}, {"UserAddressLine1", "OWN_ADDRESS_Line1"},
    {"UserAddressLine2", "OWN_ADDRESS_Line2"}, {"UserEMail", "OWN_EMAIL"}, {"UserClubName", "OWN_CLUB_NAME"},
};

}  // namespace

SummarySheetDialog::SummarySheetDialog(app::AppState& state, app::ModalOwnerView& owner)
    : QDialog(&owner.widget()), m_state(state), m_owner(owner)
{
    setObjectName(QStringLiteral("SummarySheetDialog"));
    setWindowTitle(QStringLiteral("Summary Sheet Information"));
    platform::setWindowTwipSize(this, 7080, 5700);
    // All controls exist once the constructor returns, so the box pointers and entry() can be used
    // before onLoad runs.
    buildControls();
}

void SummarySheetDialog::buildControls()
{
    auto label = [this](const char* name, const QRectF& at, const char* caption) {
        auto* l = makeControl<QLabel>(this, name, ControlKind::Label, at);
        l->setText(QString::fromLatin1(caption));
        return l;
    };
    auto row = [&](int i, const char* labelName, const char* caption, const char* boxName) {
        // Rows start at 120 and are 400 apart, and each label sits 30 below its box's top. Row 5,
        // for example, puts its box at 120 + 5 * 400 = 2120.
        const double top = 120 + i * 400;
        label(labelName, QRectF(120, top + 30, 2400, 255), caption);
        return makeControl<QLineEdit>(this, boxName, ControlKind::TextBox, QRectF(2580, top, 4380, 315));
    };
    nameBox = row(0, "nameLabel", "Your Name:", "nameBox");
    address1Box = row(1, "address1Label", "Address Line 1:", "address1Box");
    address2Box = row(2, "address2Label", "Address Line 2:", "address2Box");
    emailBox = row(3, "emailLabel", "Email Address:", "emailBox");
    clubBox = row(4, "clubLabel", "Club Name:", "clubBox");
    operatorsBox = row(5, "operatorsLabel", "If Multi Op, list all calls:", "operatorsBox");
    // The soapbox spans the full width below the six rows: row 5's box ends at 2120 + 315 = 2435,
    // so the soapbox label starts at 2580.
    label("soapboxLabel", QRectF(120, 2580, 6840, 255),
          "Soapbox (Add any comments you would like to make about the contest):");
    soapboxBox = makeControl<QLineEdit>(this, "soapboxBox", ControlKind::TextBox, QRectF(120, 2880, 6840, 315));

    auto frame = [this](const char* name, const QRectF& at, const char* caption) {
        auto* f = makeControl<QGroupBox>(this, name, ControlKind::Frame, at);
        f->setTitle(QString::fromLatin1(caption));
        return f;
    };
    // Options are placed inside their frame, starting at 240 and 270 apart. The seventh category
    // option (i = 6) therefore sits at 240 + 6 * 270 = 1860, inside a frame that is 2250 high.
    auto option = [](QGroupBox* f, const char* name, int i, double width, const char* caption) {
        auto* o = makeControl<QRadioButton>(f, name, ControlKind::OptionButton,
                                            QRectF(120, 240 + i * 270, width, 255));
        o->setText(QString::fromLatin1(caption));
        return o;
    };
    categoryGroup = frame("categoryGroup", QRectF(120, 3330, 3300, 2250), "Category");
    categorySingleOp = option(categoryGroup, "categorySingleOp", 0, 3060, "Single Op");
    categoryMultiSingle = option(categoryGroup, "categoryMultiSingle", 1, 3060, "Multi Single");
    categoryMultiMulti = option(categoryGroup, "categoryMultiMulti", 2, 3060, "Multi Multi");
    categoryMobile = option(categoryGroup, "categoryMobile", 3, 3060, "Mobile");
    categoryClubSchool = option(categoryGroup, "categoryClubSchool", 4, 3060, "Club / School");
    categoryNoviceTech = option(categoryGroup, "categoryNoviceTech", 5, 3060, "N/T");
    categoryCountyExpedition = option(categoryGroup, "categoryCountyExpedition", 6, 3060, "Zivudaduri County Expedition");
    powerGroup = frame("powerGroup", QRectF(3540, 3330, 1620, 1140), "Power");
    powerHigh = option(powerGroup, "powerHigh", 0, 1380, "High");
    powerLow = option(powerGroup, "powerLow", 1, 1380, "Low (200W)");
    powerQrp = option(powerGroup, "powerQrp", 2, 1380, "QRP (5W)");
    modeGroup = frame("modeGroup", QRectF(5280, 3330, 1680, 1140), "Mode");
    modeMixed = option(modeGroup, "modeMixed", 0, 1440, "Mixed");
    modeSsb = option(modeGroup, "modeSsb", 1, 1440, "SSB");
    modeCw = option(modeGroup, "modeCw", 2, 1440, "CW");
    // Each group starts with one option checked. Radio buttons that share a group box exclude each
    // other, so entry() always finds exactly one choice per group.
    categorySingleOp->setChecked(true);
    powerLow->setChecked(true);
    modeMixed->setChecked(true);

    countyAbbreviationsCheck = makeControl<QCheckBox>(this, "countyAbbreviationsCheck", ControlKind::CheckBox, QRectF(3540, 4560, 3420, 285));
    countyAbbreviationsCheck->setText(QStringLiteral("Use county abbreviations in Cabrillo output."));
    countyAbbreviationsCheck->setChecked(true);

    writeCabrilloButton = makeControl<QPushButton>(this, "writeCabrilloButton", ControlKind::CommandButton, QRectF(3540, 5040, 1980, 450));
    writeCabrilloButton->setText(QStringLiteral("Write Cabrillo File"));
    doneButton = makeControl<QPushButton>(this, "doneButton", ControlKind::CommandButton, QRectF(5640, 5040, 1320, 450));
    doneButton->setText(QStringLiteral("Done"));
    platform::takeAltDForDone(doneButton);
    // Neither button is a default or auto-default button, so pressing Enter in a line edit does
    // not write the file or close the dialog.
    for (QPushButton* b : {writeCabrilloButton, doneButton}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(writeCabrilloButton, &QPushButton::clicked, this, [this] { onWriteCabrilloClicked(); });
    connect(doneButton, &QPushButton::clicked, this, [this] { onDoneClicked(); });

    // Routes key presses in the boxes to the handlers below; each handler gets the key code by
    // reference and may change it.
    m_keys = new platform::KeyRouter(this);
    // The operators box turns letters into capitals before applying the shared filter, so the
    // calls are stored in capitals.
    m_keys->onKeyPress(operatorsBox, [this](int& k) { onOperatorsKeyPress(k); });
    // A paste gives a box what typing the same characters gives it: no line
    // break or tab reaches the submission file or the shared preferences,
    // and no character the submission file (ASCII) cannot hold.
    platform::filterPastes(operatorsBox, [this](int& k) { onOperatorsKeyPress(k); });
    // Every other box gets the plain Cabrillo filter for both typing and pasting, without any
    // change of case.
    for (QLineEdit* box : {nameBox, address1Box, address2Box, emailBox, clubBox, soapboxBox}) {
        m_keys->onKeyPress(box, reports::cabrilloTextKey);
        platform::filterPastes(box, reports::cabrilloTextKey);
    }
}

void SummarySheetDialog::onLoad()
{
    // Given the screen, the prompt and the reports log to work with.
    platform::resizeForm(this, m_state.services.screen, m_state.services.prompt, reports::reportsLog());
    // In the same order as RememberedBoxes, so box i is filled from setting i.
    QLineEdit* boxes[5] = {nameBox, address1Box, address2Box, emailBox, clubBox};
    for (int i = 0; i < 5; ++i)
        boxes[i]->setText(
            m_state.services.registry.readSetting(Section, QString::fromLatin1(RememberedBoxes[i].value)));
    // Only the five remembered boxes are refilled; the operators and soapbox boxes start empty at
    // every opening.
    nameBox->setFocus();
}

void SummarySheetDialog::showModal(app::AppState& state, app::ModalOwnerView& owner)
{
    // A local dialog that ends when showModal returns, so nothing of this opening survives except
    // what rememberBoxes saved.
    SummarySheetDialog dialog(state, owner);
    dialog.onLoad();
    owner.showModally(dialog);
    // Makes the main window the active one again after the dialog is done.
    owner.widget().activateWindow();
}

void SummarySheetDialog::onOperatorsKeyPress(int& KeyAscii)
{
    // Lower-case ASCII letters become capitals by subtracting 32: 'k' (107) becomes 'K' (75).
    // Every other code passes through unchanged.
    if (KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii -= 32;
    // The shared filter still runs after the case change, so the operators box refuses whatever
    // every other box refuses.
    reports::cabrilloTextKey(KeyAscii);
}

bool SummarySheetDialog::boxesFitTheFile()
{
    // A remembered value comes back from the settings as it was saved, past
    // the boxes' rule: one the file cannot hold is named, never written as
    // a stray byte.
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {nameBox, "Your Name:"},    {address1Box, "Address Line 1:"}, {address2Box, "Address Line 2:"},
        {emailBox, "Email Address:"}, {clubBox, "Club Name:"},         {operatorsBox, "If Multi Op, list all calls:"},
        {soapboxBox, "Soapbox:"},
    };
    // Checks the boxes in dialog order and stops at the first one that fails, giving it focus so
    // the operator can correct it. firstNonCabrilloCharacter returns 0 when every character fits.
    for (const auto& [box, caption] : boxes) {
        const char32_t c = reports::firstNonCabrilloCharacter(box->text());
        if (c == 0)
            continue;
        // The character's code is shown as at least four lower-case hex digits, so a character
        // with code 233 reads "U+00e9".
        reportFailure(QStringLiteral("\"%1\" holds a character a Cabrillo file cannot hold (U+%2).")
                          .arg(QString::fromLatin1(caption))
                          .arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')));
        box->setFocus();
        return false;
    }
    // The call, the section and the state or province come from the setup
    // window, whose boxes take only what the file can hold; a value saved
    // before they did is named.
    const auto& p = m_state.prefs;
    // Each value is trimmed, as it will be written, and checked against the same key rule its
    // setup box uses, so the check allows exactly what typing there would allow.
    const std::tuple<QString, const char*, void (*)(int&)> station[] = {
        {p.MyCall.trimmed(), "Please Enter your Call Sign:", contactlog::stationCallKey},
        {p.MyArrlSection.trimmed(), "Your ARRL Section:", contactlog::capitalLettersKey},
        {p.MySPC.trimmed(), "Your State / Province:", contactlog::capitalLettersKey},
    };
    for (const auto& [value, caption, rule] : station) {
        // A result of 0 means the rule refused none of the characters.
        const char32_t c = contactlog::firstRefusedCharacter(value, rule);
        if (c == 0)
            continue;
        reportFailure(QStringLiteral("\"%1\" of the setup window holds a character a Cabrillo file cannot hold "
                                     "(U+%2); correct it there at the next start.")
                          .arg(QString::fromLatin1(caption))
                          .arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')));
        // No box takes focus here, because the value belongs to the setup window, not to this
        // dialog.
        return false;
    }
    return true;
}

reports::CabrilloEntry SummarySheetDialog::entry() const
{
    reports::CabrilloEntry e;
    const std::pair<QRadioButton*, const char*> categories[] = {
        {categorySingleOp, "SINGLE-OP"}, {categoryMultiSingle, "MULTI-SINGLE"},   {categoryMultiMulti, "MULTI-MULTI"},
        {categoryMobile, "MOBILE"},    {categoryClubSchool, "CLUB AND SCHOOL"}, {categoryNoviceTech, "NOVICE / TECH"},
        {categoryCountyExpedition, "ZIVUDADURI COUNTY EXPEDITION"},
    };
    // The loop keeps the text of the last checked button; since the buttons exclude each other,
    // only one can match.
    for (const auto& [button, text] : categories)
        if (button->isChecked())
            e.category = QString::fromLatin1(text);
    // The power falls back to LOW, and the mode to MIXED, when neither of the other two options is
    // checked.
    e.power = powerHigh->isChecked() ? QStringLiteral("HIGH") : powerQrp->isChecked() ? QStringLiteral("QRP")
                                                                                    : QStringLiteral("LOW");
    e.mode = modeSsb->isChecked() ? QStringLiteral("SSB") : modeCw->isChecked() ? QStringLiteral("CW")
                                                                                    : QStringLiteral("MIXED");
    e.useCountyAbbrevs = countyAbbreviationsCheck->isChecked();
    // The box texts go to the writer as they are, untrimmed; only rememberBoxes trims what it
    // saves.
    e.clubName = clubBox->text();
    e.operators = operatorsBox->text();
    e.name = nameBox->text();
    e.address1 = address1Box->text();
    e.address2 = address2Box->text();
    e.email = emailBox->text();
    e.soapbox = soapboxBox->text();
    return e;
}

void SummarySheetDialog::reportFailure(const QString& description)
{
    // Beeps before the failure box. Check failures and write failures share the same title, and
    // showFailure is also given the reports log.
    m_state.services.beeper.beep();
    platform::showFailure(m_state.services.prompt, reports::reportsLog(), description,
                          QStringLiteral("Unable to write file."));
}

QString SummarySheetDialog::rememberBoxes()
{
    const QString values[5] = {nameBox->text().trimmed(), address1Box->text().trimmed(), address2Box->text().trimmed(),
                               emailBox->text().trimmed(), clubBox->text().trimmed()};
    bool registryOk = true;
    // Every value is attempted even after one fails: saveSetting comes first in the &&, so it is
    // never skipped, and registryOk only records whether any save failed.
    for (int i = 0; i < 5; ++i)
        registryOk = m_state.services.registry.saveSetting(Section, QString::fromLatin1(RememberedBoxes[i].value),
                                                           values[i]) &&
                     registryOk;
    // The shared file is written once, with all five.
    std::optional<platform::FileWriteResult> shared;
    // setPreference is called once per key, and its last argument is 1 only for the fifth call (i
    // == 4). After the loop, shared holds that fifth call's result.
    for (int i = 0; i < 5; ++i) {
        QString key = QString::fromLatin1(RememberedBoxes[i].sharedKey);
        shared = app::setPreference(m_state.sharedPrefs, key, values[i], i == 4 ? 1 : 0);
    }
    QString error;
    if (!registryOk)
        error = QStringLiteral("your name, address and club could not be saved in the program's settings: ") +
                m_state.services.registry.lastError();
    // Errors from both stores are joined with a line break; an empty text means both stores
    // succeeded.
    if (shared && !shared->ok)
        error += (error.isEmpty() ? QString() : QStringLiteral("\r\n")) +
                 QStringLiteral("SharedUserPreferences.xml could not be written: ") + shared->error;
    return error;
}

void SummarySheetDialog::onWriteCabrilloClicked()
{
    // The check runs before the file dialog, so a value the file cannot hold ends the write before
    // any path is asked for.
    if (!boxesFitTheFile())
        return;
    auto& prefs = m_state.prefs;
    // The trimmed call is stored back into the preferences, so the suggested file name and the
    // station data both use it without surrounding spaces.
    prefs.MyCall = prefs.MyCall.trimmed();
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Save Cabrillo File");
    request.initialDir = m_state.folders.UserDataFolder;
    request.fileName = contactlog::callToFileName(prefs.MyCall) + QStringLiteral(".log");
    request.filter = QStringLiteral("LOG Files (*.log) | *.log");
    const QString path = m_state.services.prompt.saveFileName(request);
    // An empty path ends the write without any message.
    if (path.isEmpty())
        return;

    reports::CabrilloStation station;
    station.MyCall = prefs.MyCall;
    station.MySPC = prefs.MySPC;
    station.MyArrlSection = prefs.MyArrlSection;
    station.PartyState = prefs.PartyState;
    station.outOfState = prefs.OutOfStateFlag != 0;
    station.programVersion = QString::fromLatin1(app::ProgramVersion);
    // The claimed score is computed from the log in memory for the in-state or out-of-state case,
    // as OutOfStateFlag says.
    station.claimedScore = reports::claimedScoreOf(m_state.log, station.outOfState);
    const QByteArray bytes = reports::writeCabrillo(m_state.log.contacts, m_state.counties, station, entry());
    // The whole file goes to a temporary file first: a failure leaves an
    // earlier file of that name as it was.
    const auto written = platform::writeFileSafely(path, bytes);
    if (!written.ok) {
        reportFailure(platform::writeFailedText(path, written.error));
        return;
    }
    // The boxes are saved only once the file is written, so a failed write leaves the remembered
    // values as they were; a failed save still tells the operator that the file was written.
    if (const QString error = rememberBoxes(); !error.isEmpty()) {
        reportFailure(QStringLiteral("The file was written to ") + QDir::toNativeSeparators(path) +
                      QStringLiteral(", but ") + error);
        return;
    }
    // A complete write and save is followed by two messages, each preceded by a beep.
    m_state.services.beeper.beep();
    m_state.services.prompt.message(
        QStringLiteral("The file was successfully written to the directory:\r\n\r\n") +
            QDir::toNativeSeparators(path) +
            QStringLiteral(".\r\n\r\nAttach this file to an e-mail addressed for contest submission.  If you wish to "
                           "print this file, you can open it with Notepad or Wordpad to print."),
        QStringLiteral("File Written Successfully."));
    m_state.services.beeper.beep();
    m_state.services.prompt.message(
        QStringLiteral("Thanks for using this program.  I hope that you enjoyed it!  If so, please tell a "
                       "friend!\r\n\r\n73, Arlen\r\nOstrel"),
        QStringLiteral("  Thanks!"));
    // Focus moves to Done after a successful write.
    doneButton->setFocus();
}

// Only hides the dialog; the object itself lives until the end of showModal, which created it.
void SummarySheetDialog::onDoneClicked() { hide(); }
