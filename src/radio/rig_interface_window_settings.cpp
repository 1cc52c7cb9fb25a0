// The rig interface's settings: Test, End Test and Done, the rig list and
// its defaults, the option and box handlers, and the settings RigCntrl.txt
// gave shown in the controls. Each handler edits the session's settings.

#include "radio/rig_interface_window.h"

#include "app/app_state.h"
#include "log/same_text.h"
#include "platform/nested_loops.h"
#include "radio/frequency_test_window.h"
#include "radio/rig_models.h"
#include "radio/rig_session.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace radio {

namespace {

const QString NoResponse = QStringLiteral("No Response");

bool isNone(const QString& rigType) { return contactlog::sameText(rigType, QLatin1StringView("None")); }

/// Selects the option whose value is `value` and clears the others of its
/// frame; with no match the frame is left with none selected.
template <class Choices>
void selectByValue(const Choices& choices, const QString& value)
{
    for (const auto& c : choices)
        c.button->setAutoExclusive(false);
    for (const auto& c : choices)
        c.button->setChecked(value == QLatin1String(c.value));
    for (const auto& c : choices)
        c.button->setAutoExclusive(true);
}

template <class Choices>
const char* selectedValue(const Choices& choices)
{
    for (const auto& c : choices)
        if (c.button->isChecked())
            return c.value;
    return nullptr;
}

}  // namespace

// ----- Test, End Test, Done ---------------------------------------------

void RigInterfaceWindow::collectSettings()
{
    m_session.editSettings([this](RigSettings& s) {
        for (int i = 0; i < 10; ++i)
            if (optComm[static_cast<std::size_t>(i)]->isChecked())
                s.Port = i + 1;
        if (const char* v = selectedValue(baudChoices()))
            s.Baud = fixedWidth(QString::fromLatin1(v), 5);
        if (const char* v = selectedValue(parityChoices()))
            s.Parity = QString::fromLatin1(v);
        if (const char* v = selectedValue(dataChoices()))
            s.DataBits = QString::fromLatin1(v);
        if (const char* v = selectedValue(stopChoices()))
            s.StopBits = QString::fromLatin1(v);
        s.PortSettings = s.Baud.trimmed() + QLatin1Char(',') + s.Parity + QLatin1Char(',') + s.DataBits +
                         QLatin1Char(',') + s.StopBits;
        if (const char* v = selectedValue(powerChoices()))
            s.Power = QString::fromLatin1(v);
        if (const char* v = selectedValue(pollChoices()))
            s.PollRate = QString::fromLatin1(v);
    });
}

void RigInterfaceWindow::onTestClicked()
{
    if (m_session.isShutDown())
        return;
    const QString& rigType = m_state.prefs.RigType;
    if (!isNone(rigType)) {
        lblMode->setText(NoResponse);
        lblFreq->setText(NoResponse);
        endTestButton->setEnabled(true);
        pollingLabel->show();
        m_session.beginTest();
    }
    collectSettings();
    if (isNone(rigType))
        return;
    if (!m_session.startPolling()) {
        endTestButton->setEnabled(false);
        pollingLabel->hide();
    }
}

void RigInterfaceWindow::onEndTestClicked()
{
    lblMode->clear();
    lblFreq->clear();
    lblUnProcess->clear();
    pollingLabel->hide();
    endTestButton->setEnabled(false);
    m_session.stopPolling();
}

void RigInterfaceWindow::onDoneClicked()
{
    if (!isNone(m_state.prefs.RigType))
        onTestClicked();
    app::saveQSOPref(m_state);
    saveRigSettings();
    hide();
}

void RigInterfaceWindow::onChangeFrequencyClicked()
{
    if (!m_session.pollingRunning()) {
        m_state.services.prompt.messageBox(
            QStringLiteral("You must be polling your rig to test this function.  Please select your rig "
                           "type and click the Test command button."),
            platform::MsgButtons::Ok, platform::MsgIcon::Information,
            QStringLiteral("You must be polling your rig to test this function."));
        return;
    }
    FrequencyTestWindow test(m_state, m_session, this);
    test.onLoad();
    if (m_links.runModal)
        m_links.runModal(test);
    else
        platform::execModal(test);
}

void RigInterfaceWindow::onCopyRepliesClicked()
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(lblUnProcess->text());
    cmdDone->setFocus();
}

// ----- the rig list and the options ---------------------------------------

void RigInterfaceWindow::onRigListClicked()
{
    if (LoadingRigSettings != 0)
        return;
    onEndTestClicked();
    const QListWidgetItem* item = rigList->currentItem();
    if (!item)
        return;
    // Whatever the old rig said is forgotten: neither its frequency nor its
    // mode may reach a contact logged with the new one.
    m_session.chooseRigType(item->text());
    txtFreq->clear();
    txtMode->clear();
    chkConvToHex->setChecked(false);
    chkConvToHex->setEnabled(false);
    icomAddressNote->hide();
    if (const RigModel* model = findRigModel(m_state.prefs.RigType))
        applyRigDefaults(*model);
    showPegasusFolder();
}

void RigInterfaceWindow::applyRigDefaults(const RigModel& model)
{
    if (model.baud)
        selectByValue(baudChoices(), QString::fromLatin1(model.baud));
    if (model.parity)
        selectByValue(parityChoices(), QString(QLatin1Char(model.parity)));
    if (model.dataBits)
        selectByValue(dataChoices(), QString(QLatin1Char(model.dataBits)));
    if (model.stopBits)
        selectByValue(stopChoices(), QString(QLatin1Char(model.stopBits)));
    txtFreq->setText(QString::fromLatin1(model.frequencyQuery));
    txtMode->setText(QString::fromLatin1(model.modeQuery));
    if (model.queriesInHex)
        chkConvToHex->setChecked(true);
    if (model.operatorMayConvert)
        chkConvToHex->setEnabled(true);
    if (model.icomNote != IcomNote::Never)
        icomAddressNote->show();
}

void RigInterfaceWindow::onSerialOptionClicked() { onEndTestClicked(); }

void RigInterfaceWindow::onQueryBoxGotFocus() { onEndTestClicked(); }

void RigInterfaceWindow::onFrequencyQueryChanged()
{
    m_session.editSettings([this](RigSettings& s) { s.FrequencyQuery = txtFreq->text(); });
}

void RigInterfaceWindow::onModeQueryChanged()
{
    m_session.editSettings([this](RigSettings& s) { s.ModeQuery = txtMode->text(); });
}

int RigInterfaceWindow::modeByChosen() const
{
    return optModeByFrequency->isChecked() ? 2 : optModeNotUsed->isChecked() ? 3 : 1;
}

void RigInterfaceWindow::onModeByClicked()
{
    lblMode->setText(NoResponse);
    m_session.editSettings([this](RigSettings& s) { s.ModeBy = modeByChosen(); });
    m_session.forgetMode();
}

void RigInterfaceWindow::onUseFrequencyClicked()
{
    m_session.editSettings([this](RigSettings& s) { s.UseFrequency = chkFrequency->isChecked() ? 1 : 0; });
}

void RigInterfaceWindow::onConvertToHexClicked()
{
    chkConvFromHex->setChecked(chkConvToHex->isChecked());
    m_session.editSettings([this](RigSettings& s) { s.ConvertToHex = chkConvToHex->isChecked() ? 1 : 0; });
}

void RigInterfaceWindow::showPegasusFolder()
{
    const RigModel* model = findRigModel(m_state.prefs.RigType);
    const bool files = model && model->family && !model->family->usesSerialPort();
    lblPegasusFolder->setVisible(files);
    txtPegasusFolder->setVisible(files);
}

void RigInterfaceWindow::onPegasusFolderChanged()
{
    // Takes effect on the next poll; the default is not written to the
    // settings file, so it moves with the per-user folder.
    const QString folder = txtPegasusFolder->text().trimmed();
    // The box is narrow: the whole path shows when the pointer rests on it.
    txtPegasusFolder->setToolTip(folder);
    const bool isDefault = folder.isEmpty() || folder == m_session.defaultPegasusFolder();
    m_session.editSettings([&](RigSettings& s) { s.PegasusFolder = isDefault ? QString() : folder; });
}

// ----- what RigCntrl.txt gave ----------------------------------------------

void RigInterfaceWindow::applyLoadedSettings()
{
    // Each control set here may edit the settings (its handler runs): what
    // is applied is a copy of what the file gave.
    const RigSettings settings = m_session.settings();
    const auto box = [](QCheckBox* b, int value) { b->setChecked(value != 0); };
    box(chkConvToHex, settings.ConvertToHex);
    box(chkFrequency, settings.UseFrequency);
    if (settings.ModeBy == 1)
        optModeByRig->setChecked(true);
    else if (settings.ModeBy == 2)
        optModeByFrequency->setChecked(true);
    else if (settings.ModeBy == 3)
        optModeNotUsed->setChecked(true);
    txtFreq->setText(settings.FrequencyQuery);
    txtMode->setText(settings.ModeQuery);
    const auto items = rigList->findItems(settings.RigType, Qt::MatchExactly);
    if (!items.isEmpty())
        rigList->setCurrentItem(items.first());
    if (const RigModel* model = findRigModel(settings.RigType)) {
        if (model->operatorMayConvert)
            chkConvToHex->setEnabled(true);
        if (model->icomNote == IcomNote::WhenPickedOrLoaded)
            icomAddressNote->show();
    }
    // A port the window has no button for (0 in the file of a window that
    // never had a rig) keeps the design's; the speed and framing still show
    // what the file holds, since Test and Done take them from the options.
    if (settings.Port >= 1 && settings.Port <= 10)
        optComm[static_cast<std::size_t>(settings.Port - 1)]->setChecked(true);
    selectByValue(baudChoices(), settings.Baud.trimmed());
    selectByValue(parityChoices(), settings.Parity);
    selectByValue(dataChoices(), settings.DataBits);
    selectByValue(stopChoices(), settings.StopBits);
    selectByValue(powerChoices(), settings.Power);
    selectByValue(pollChoices(), settings.PollRate);
}

}  // namespace radio
