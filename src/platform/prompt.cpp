#include "platform/prompt.h"

#include "platform/closing_keys.h"
#include "platform/colors.h"
#include "platform/end_signals.h"
#include "platform/nested_loops.h"
#include "platform/paste_filter.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace platform {

namespace {
// The window the box comes over: the one that has the keyboard. A box
// closed a moment ago is taken for it until the window system has handed
// the keyboard on, and a box parented to it went with it when it was
// deleted (the comment box right after the power box): the window it came
// over is taken instead.
QWidget* parentWindow()
{
    QWidget* window = QApplication::activeWindow();
    while (window && !window->isVisible())
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

// The program is ending (an end signal, or a close that is ending the
// loops on the stack): nobody is there to answer.
bool noAnswerComes() { return endRequested() || nestedLoopsEnding(); }
}  // namespace

QString qtFileFilter(const QString& filter)
{
    if (!filter.contains(u'|'))
        return filter;
    const QStringList parts = filter.split(u'|');
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].trimmed().replace(u';', u' ');
        result << (description.contains(u'(') ? description
                                               : description + QStringLiteral(" (") + patterns + u')');
    }
    return result.join(QStringLiteral(";;"));
}

MsgResult WidgetPrompt::messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                   const QString& title)
{
    // The program is ending: each box gets its cancelling answer without
    // being shown, and a box that was open when the end came is closed
    // with that answer.
    const auto cancelling = [buttons] {
        switch (buttons) {
        case MsgButtons::Ok: return MsgResult::Ok;
        case MsgButtons::YesNo: return MsgResult::No;
        default: return MsgResult::Cancel;
        }
    };
    if (noAnswerComes())
        return cancelling();
    // On the heap: a box on this stack, owned by its parent window, would be
    // deleted twice if the window went while the box waited.
    QPointer<QMessageBox> box = new QMessageBox(parentWindow());
    box->setWindowTitle(title);
    box->setText(text);
    switch (icon) {
    case MsgIcon::None: box->setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box->setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box->setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box->setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box->setIcon(QMessageBox::Information); break;
    }
    switch (buttons) {
    case MsgButtons::Ok: box->setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box->setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Answered with a letter ("y"), the box closes at once, and what the
    // operator types on goes to the window the box came over.
    watchClosingKeys();
    const int answer = execModal(*box);
    if (box)
        box->hide();
    deleteOnceKeysHandedOn(box.data());
    if (noAnswerComes())
        return cancelling();
    switch (answer) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    default: return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
    }
}

QString WidgetPrompt::inputBox(const QString& text, const QString& title, const QString& defaultText)
{
    if (noAnswerComes())
        return {};
    // On the heap, as a message box is.
    QPointer<QInputDialog> box = new QInputDialog(parentWindow());
    box->setWindowTitle(title);
    box->setLabelText(text);
    // A long prompt wraps, as a message box's text does: on one line it
    // made the box wider than a small screen, its buttons beyond the edge.
    if (auto* label = box->findChild<QLabel*>()) {
        label->setWordWrap(true);
        // Lines of about sixty characters, as a message box has them, and
        // never wider than most of the screen.
        int width = label->fontMetrics().averageCharWidth() * 60;
        if (const QScreen* screen = box->screen())
            width = std::min(width, screen->availableGeometry().width() * 3 / 4);
        label->setMinimumWidth(width);
    }
    box->setInputMode(QInputDialog::TextInput);
    box->setTextValue(defaultText);
    // What the answer goes into (a file of one byte a character, one value
    // a line) takes what typing gives: a paste brings no tab, line break or
    // other control character, and nothing beyond Latin-1.
    if (auto* line = box->findChild<QLineEdit*>())
        filterPastes(line, TypedKeyRule());
    watchClosingKeys();
    const int result = execModal(*box);
    const QString answer = box ? box->textValue() : QString();
    if (box)
        box->hide();
    deleteOnceKeysHandedOn(box.data());
    if (noAnswerComes() || result != QDialog::Accepted)
        return {};
    return answer;
}

QString WidgetPrompt::openFileName(const FileDialogRequest& request)
{
    if (noAnswerComes())
        return {};
    NestedLoop counted;
    QString start = request.initialDir;
    if (!request.fileName.isEmpty())
        start += u'/' + request.fileName;
    return QFileDialog::getOpenFileName(parentWindow(), request.title, start, qtFileFilter(request.filter));
}

QString WidgetPrompt::saveFileName(const FileDialogRequest& request)
{
    if (noAnswerComes())
        return {};
    NestedLoop counted;
    QString start = request.initialDir;
    if (!request.fileName.isEmpty())
        start += u'/' + request.fileName;
    return QFileDialog::getSaveFileName(parentWindow(), request.title, start, qtFileFilter(request.filter));
}

std::optional<qint32> WidgetPrompt::chooseColor(qint32 initial)
{
    if (noAnswerComes())
        return std::nullopt;
    NestedLoop counted;
    const QColor chosen = QColorDialog::getColor(vbColorToQColor(initial), parentWindow());
    if (!chosen.isValid())
        return std::nullopt;
    return qColorToVbColor(chosen);
}

bool ScriptedPrompt::anyShownWithTitle(const QString& title) const
{
    return countShownWithTitle(title) > 0;
}

int ScriptedPrompt::countShownWithTitle(const QString& title) const
{
    int n = 0;
    for (const auto& s : m_shown)
        if (s.title == title)
            ++n;
    return n;
}

std::optional<ScriptedPrompt::Answer> ScriptedPrompt::next()
{
    std::optional<Answer> a;
    if (!m_answers.empty()) {
        a.emplace(std::move(m_answers.front()));
        m_answers.pop_front();
    }
    return a;
}

MsgResult ScriptedPrompt::messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                     const QString& title)
{
    m_shown.push_back({Kind::Message, text, title, {}, buttons, icon});
    if (buttons == MsgButtons::Ok)
        return MsgResult::Ok;
    if (auto a = next(); a && std::holds_alternative<MsgResult>(*a))
        return std::get<MsgResult>(*a);
    return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Cancel;
}

QString ScriptedPrompt::inputBox(const QString& text, const QString& title, const QString& defaultText)
{
    m_shown.push_back({Kind::Input, text, title, defaultText});
    if (auto a = next(); a && std::holds_alternative<QString>(*a))
        return std::get<QString>(*a);
    return {};
}

QString ScriptedPrompt::openFileName(const FileDialogRequest& request)
{
    m_shown.push_back({Kind::OpenFile, request.fileName, request.title, request.initialDir});
    if (auto a = next(); a && std::holds_alternative<QString>(*a))
        return std::get<QString>(*a);
    return {};
}

QString ScriptedPrompt::saveFileName(const FileDialogRequest& request)
{
    m_shown.push_back({Kind::SaveFile, request.fileName, request.title, request.initialDir});
    if (auto a = next(); a && std::holds_alternative<QString>(*a))
        return std::get<QString>(*a);
    return {};
}

std::optional<qint32> ScriptedPrompt::chooseColor(qint32 initial)
{
    m_shown.push_back({Kind::Color, QString::number(initial), QStringLiteral("Color"), {}});
    if (auto a = next(); a && std::holds_alternative<std::optional<qint32>>(*a))
        return std::get<std::optional<qint32>>(*a);
    return std::nullopt;
}

}  // namespace platform
