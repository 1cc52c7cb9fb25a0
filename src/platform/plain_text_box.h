#pragma once
// A multi-line text box that takes a paste, a drop or a middle click only
// when what arrives holds some data.
//
// The toolkit's multi-line box reads the first format of whatever it is
// handed without checking that there is one. Under X a middle click with
// nothing selected anywhere hands it the primary selection as data of no
// format at all, and so does an empty clipboard owned by another program:
// the box then reads past an empty list and the program ends with a
// segmentation fault. This box turns such data away before the toolkit
// reads it, so the click or the paste brings nothing, as it should.

#include <QPlainTextEdit>
#include <functional>

namespace platform {

class PlainTextBox : public QPlainTextEdit {
public:
    explicit PlainTextBox(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

    /// From now on a paste, a drop or a middle click brings the text of
    /// what arrives as rule leaves it (what typing the same characters into
    /// the box gives), plain text only.
    void setPasteRule(std::function<QString(const QString&)> rule) { m_pasteRule = std::move(rule); }

protected:
    [[nodiscard]] bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    std::function<QString(const QString&)> m_pasteRule;
};

}  // namespace platform
