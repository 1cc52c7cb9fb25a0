/*
 * Logs each failure box as one warning line in the failing part's category, then shows the box;
 * failureLine flattens the title and text into that line.
 */
#include "platform/failure_box.h"

#include <QRegularExpression>

namespace platform {

QString failureLine(const QString& title, const QString& text)
{
    QString heading = title.trimmed();
    while (heading.endsWith(u'.'))
        heading.chop(1);
    // Each run of line breaks, with the blanks around it, becomes one blank, so "a.\r\n  b" turns
    // into "a. b".
    static const QRegularExpression lineBreaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    const QString body = QString(text).replace(lineBreaks, QStringLiteral(" ")).trimmed();
    return heading.isEmpty() ? body : heading + QStringLiteral(": ") + body;
}

void showFailure(Prompt& prompt, const QLoggingCategory& category, const QString& text, const QString& title,
                 MsgIcon icon)
{
    qCWarning(category).noquote() << failureLine(title, text);
    prompt.message(text, title, icon);
}

}  // namespace platform
