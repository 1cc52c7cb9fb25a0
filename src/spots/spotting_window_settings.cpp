// The spotting window's loading, its settings file, the choice of connection
// type and which controls each type enables.

#include "spots/spotting_window.h"

#include "app/app_state.h"
#include "log/same_text.h"
#include "platform/failure_box.h"
#include "platform/file_kind.h"
#include "platform/scaling.h"
#include "spots/spot_feed.h"
#include "spots/spots_log.h"
#include "spots/spotting_help.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using spots::SpotKind;

namespace {

/// Selects the button whose value equals value (case ignored) and clears the
/// others; none matching leaves the whole group cleared.
void selectByValue(std::initializer_list<std::pair<QRadioButton*, const char*>> group,
                   const QString& value)
{
    for (const auto& [button, text] : group) {
        const bool on = contactlog::sameText(value, QLatin1StringView(text));
        if (on) {
            button->setChecked(true);
        } else if (button->isChecked()) {
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        }
    }
}

QString trimTrailingBlanks(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

void enable(std::initializer_list<QWidget*> controls, bool on)
{
    for (QWidget* c : controls)
        c->setEnabled(on);
}

}  // namespace

void SpottingWindow::onLoad()
{
    if (m_loaded)
        return;
    m_loaded = true;
    const platform::ScreenMetrics screen = m_state.services.screen.metrics();
    // The shared steps, but centred across the top of the work area (below
    // a panel at the top of the screen), not above the middle.
    platform::ScaleRule rule = platform::ScaleRule::resizeForm();
    rule.placement = platform::WindowPlacement::NearTop;
    const QString error = platform::scaleWindow(this, screen, rule);
    if (!error.isEmpty())
        platform::showFailure(m_state.services.prompt, spots::spotsLog(), error,
                              QStringLiteral("Form Resize Error"));
    setFixedSize(size());

    for (const SpotKind& kind : spots::spotKinds())
        typeList->addItem(QString::fromLatin1(kind.name));
    disableSpotControls();
    LoadingSettings = true;
    loadSpotSettings();
    LoadingSettings = false;
}

void SpottingWindow::loadSpotSettings()
{
    // The feed writes its own warning of a settings file that is no file.
    platform::showIfNotAFile(m_state.services.prompt, m_feed.settingsFilePath());
    const std::optional<platform::SettingsFileReading> read = m_feed.readSettingsFile();
    if (!read)
        return;
    if (!read->whole()) {
        // Named before Done can save over it; what the file gave is shown
        // and kept, so that Done saves it again.
        m_state.services.prompt.message(
            read->problemText() +
                QStringLiteral("\n\nThe spotting window shows the settings it could read and opens no connection "
                               "until Open Port or Done; Done saves them."),
            QStringLiteral("File Error"), platform::MsgIcon::Exclamation);
    }
    applySettings(*read);

    // A port outside the ten the window offers (0 before any TNC
    // connection) ends the load here: the serial choices stay as designed,
    // their values stay in the settings Done saves, and nothing is opened.
    const spots::SpotSettings& s = m_feed.settings();
    if (s.Port < 1 || s.Port > 10)
        return;
    optComm[s.Port - 1]->setChecked(true);
    applySerialSettings(*read);

    LoadingSettings = false;
    if (const SpotKind* kind = m_feed.kind())
        enableControls(*kind);
    // A file read in part opens nothing by itself: the operator, told of
    // it, opens the connection with Open Port or Done.
    if (read->whole() && !m_feed.sourceIsNone())
        onOpenPortClicked();
}

void SpottingWindow::applySettings(const platform::SettingsFileReading& read)
{
    // The values the file did not give leave the window's design choices.
    const spots::SpotSettings s = m_feed.settings();
    const auto gave = [&](int value) { return read.gaveValue(value); };
    if (gave(spots::ConvertToHexValue))
        convertToHexCheck->setChecked(s.ConvertToHex != 0);
    if (gave(spots::ListDisplayValue) && s.ListDisplay)
        displayList->setChecked(true);
    if (gave(spots::TncCommandHexValue))
        commandCharBox->setText(s.TncCommandHex);
    if (gave(spots::TelnetPortValue))
        telnetPortBox->setText(s.TelnetPort);
    if (gave(spots::TelnetHostValue))
        telnetHostBox->setText(s.TelnetHost);

    // The list shows the kinds in the table's order; a type stored in other
    // letter case selects its kind's entry all the same.
    if (const SpotKind* kind = spots::findSpotKind(s.ConnectionType))
        typeList->setCurrentRow(static_cast<int>(kind - spots::spotKinds().data()));
}

void SpottingWindow::applySerialSettings(const platform::SettingsFileReading& read)
{
    const spots::SpotSettings& s = m_feed.settings();
    const auto gave = [&](int value) { return read.gaveValue(value); };
    if (gave(spots::BaudValue))
        selectByValue({{optBaud12, "1200"}, {optBaud24, "2400"}, {optBaud48, "4800"}, {optBaud96, "9600"},
                       {optBaud144, "14400"}, {optBaud192, "19200"}},
                      trimTrailingBlanks(s.Baud));
    if (gave(spots::ParityValue))
        selectByValue({{optParityOdd, "O"}, {optParityNone, "N"}, {optParityEven, "E"}}, s.Parity);
    if (gave(spots::DataBitsValue))
        selectByValue({{optData7, "7"}, {optData8, "8"}}, s.DataBits);
    if (gave(spots::StopBitsValue))
        selectByValue({{optStop1, "1"}, {optStop2, "2"}}, s.StopBits);
    if (gave(spots::PowerValue))
        selectByValue({{optPowerNone, "N"}, {optPowerRTS, "R"}, {optPowerDTR, "D"}}, s.Power);
    QRadioButton* handshaking[] = {handshakeNone, handshakeXonXoff, handshakeRts, handshakeRtsXonXoff};
    if (s.Handshaking >= 1 && s.Handshaking <= 4)
        handshaking[s.Handshaking - 1]->setChecked(true);
}

void SpottingWindow::saveSpotSettings()
{
    // The boxes are in the settings already, as they were typed.
    spots::SpotSettings& s = m_feed.settings();
    s.ConvertToHex = convertToHexCheck->isChecked() ? 1 : 0;
    s.ListDxOnly = listDxOnlyCheck->isChecked() ? 1 : 0;
    s.ListDisplay = displayList->isChecked();
    const platform::FileWriteResult written = m_feed.writeSettingsFile();
    if (!written.ok)
        m_state.services.prompt.message(QStringLiteral("The DX spotting settings could not be saved to %1: %2")
                                            .arg(m_feed.settingsFilePath(), written.error),
                                        QStringLiteral("File Error"));
}

void SpottingWindow::onTypeListClicked()
{
    listDxOnlyCheck->setChecked(false);
    if (!LoadingSettings) {
        onClosePortClicked();
        disableSpotControls();
        m_feed.settings().ConnectionType = selectedType();
        if (const SpotKind* kind = m_feed.kind(); kind && (kind->needs & spots::NeedsSerialPort)) {
            chooseSerialDefaults(*kind);
            enableControls(*kind);
        }
    }
    showSpottingHelp();
    const SpotKind* kind = m_feed.kind();
    // A serial source's controls come on at load only once the file has
    // given a port the window offers; the others' at once.
    if (kind && !(kind->needs & spots::NeedsSerialPort))
        enableControls(*kind);
    if (kind && kind->sendCaption)
        sendBoxLabel->setText(QString::fromLatin1(kind->sendCaption));
}

void SpottingWindow::chooseSerialDefaults(const SpotKind& kind)
{
    // Choosing a serial source sets 9600 baud, no parity, 8 data bits, 1
    // stop bit and RTS handshaking, whatever was chosen before; the port
    // and the power line stay.
    optBaud96->setChecked(true);
    optParityNone->setChecked(true);
    optData8->setChecked(true);
    optStop1->setChecked(true);
    handshakeRts->setChecked(true);
    if (kind.needs & spots::NeedsCommandCharacter)
        commandCharBox->setText(QStringLiteral("03"));
}

void SpottingWindow::showSpottingHelp()
{
    const spots::SpotKind* kind = spots::findSpotKind(selectedType());
    const QString text = kind ? spots::spottingHelpText(kind->helpSections) : QString();
    // The top of the text shows.
    m_feed.replaceMonitor(text, text.isEmpty() ? 0 : 1);
}

QString SpottingWindow::selectedType() const
{
    // Only a selected entry counts: the list's focus marks an entry current
    // without choosing it.
    const QList<QListWidgetItem*> selected = typeList->selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text();
}

const QString& SpottingWindow::connectionType() const { return m_feed.settings().ConnectionType; }

bool SpottingWindow::listDisplayChosen() const { return displayList->isChecked(); }

void SpottingWindow::onSerialOptionClicked()
{
    if (!LoadingSettings)
        onClosePortClicked();
}

void SpottingWindow::disableSpotControls()
{
    enable({displayGroup, listDxOnlyCheck, sendBoxLabel, sendBox, openPortButton, closePortButton, commandCharLabel,
            commandCharBox, handshakingGroup, fraBaud, fraParity, fraData, fraStop, fraPort, fraPower,
            telnetHostLabel, telnetHostBox, telnetPortLabel, telnetPortBox, convertToHexCheck},
           false);
}

void SpottingWindow::enableControls(const SpotKind& kind)
{
    // Only ever switched on here: disableSpotControls switches them off.
    if (kind.needs & spots::NeedsConnection)
        enable({displayGroup, listDxOnlyCheck, sendBoxLabel, sendBox, openPortButton, closePortButton}, true);
    if (kind.needs & spots::NeedsCommandCharacter)
        enable({commandCharLabel, commandCharBox}, true);
    if (kind.needs & spots::NeedsSerialPort)
        enable({handshakingGroup, fraBaud, fraParity, fraData, fraStop, fraPort, fraPower}, true);
    if (kind.needs & spots::NeedsTelnetAddress)
        enable({telnetHostLabel, telnetHostBox, telnetPortLabel, telnetPortBox}, true);
}

void SpottingWindow::readSerialOptions()
{
    spots::SpotSettings& s = m_feed.settings();
    for (int i = 0; i < 10; ++i)
        if (optComm[static_cast<std::size_t>(i)]->isChecked())
            s.Port = static_cast<quint8>(i + 1);
    auto pick = [](QString& field, std::initializer_list<std::pair<QRadioButton*, const char*>> group) {
        for (const auto& [b, v] : group)
            if (b->isChecked())
                field = QString::fromLatin1(v);
    };
    pick(s.Baud, {{optBaud12, "1200"}, {optBaud24, "2400"}, {optBaud48, "4800"}, {optBaud96, "9600"},
                  {optBaud144, "14400"}, {optBaud192, "19200"}});
    pick(s.Parity, {{optParityOdd, "O"}, {optParityNone, "N"}, {optParityEven, "E"}});
    pick(s.DataBits, {{optData7, "7"}, {optData8, "8"}});
    pick(s.StopBits, {{optStop1, "1"}, {optStop2, "2"}});
    pick(s.Power, {{optPowerNone, "N"}, {optPowerRTS, "R"}, {optPowerDTR, "D"}});
    QRadioButton* handshaking[] = {handshakeNone, handshakeXonXoff, handshakeRts, handshakeRtsXonXoff};
    for (int i = 0; i < 4; ++i)
        if (handshaking[i]->isChecked())
            s.Handshaking = static_cast<quint8>(i + 1);
}
