#include "platform/fitted_print.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace platform {

namespace {

// The smallest print a box or a list falls to; smaller is no longer read.
constexpr double SmallestPoints = 6;
constexpr double Step = 0.25;

/// Fits a control's print by a rule of what fits, on every change that can
/// change the answer.
class FittedPrint : public QObject {
public:
    using Fits = std::function<bool(const QFont&)>;

    FittedPrint(QWidget* control, Fits fits) : QObject(control), m_control(control), m_fits(std::move(fits))
    {
        m_own = control->font();
        control->installEventFilter(this);
    }

    void fit()
    {
        if (m_fitting)
            return;
        QFont font = m_own;
        if (font.pointSizeF() > 0) {
            while (!m_fits(font) && font.pointSizeF() - Step >= SmallestPoints)
                font.setPointSizeF(font.pointSizeF() - Step);
        }
        if (font == m_control->font())
            return;
        m_fitting = true;
        m_control->setFont(font);
        m_fitting = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_control)
            return false;
        if (event->type() == QEvent::FontChange && !m_fitting) {
            // The window gave the control a print of its own (its scaling,
            // the form size): the fitting starts from that one now.
            m_own = m_control->font();
            fit();
        } else if (event->type() == QEvent::Resize) {
            fit();
        }
        return false;
    }

private:
    QWidget* m_control;
    Fits m_fits;
    QFont m_own;
    bool m_fitting = false;
};

/// The width and height a list draws text in font with, its margins included.
QSize itemSize(const QListWidget* list, const QFont& font, const QString& text)
{
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.font = font;
    option.fontMetrics = QFontMetrics(font);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = text;
    return list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), list);
}

bool listHoldsWhole(const QListWidget* list, const QFont& font, const QStringList& mustShow)
{
    const QRect inside = list->contentsRect();
    const int rowHeight = itemSize(list, font, QStringLiteral("Wg")).height();
    // A list longer than it is high has its scroll bar beside the names.
    const int scrollBar = list->count() * rowHeight > inside.height()
                              ? list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar())
                              : 0;
    const int room = inside.width() - scrollBar;
    for (int r = 0; r < list->count(); ++r)
        if (itemSize(list, font, list->item(r)->text()).width() > room)
            return false;
    return std::all_of(mustShow.begin(), mustShow.end(),
                       [&](const QString& t) { return itemSize(list, font, t).width() <= room; });
}

}  // namespace

void keepBoxTextsWhole(QLineEdit* box, QStringList texts)
{
    if (!box)
        return;
    auto fits = [box, texts = std::move(texts)](const QFont& font) {
        const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
        const QMargins margins = box->textMargins();
        // The box's own margin on either side of its text.
        constexpr int BoxTextMargin = 2;
        const int room =
            box->contentsRect().width() - 2 * frame - margins.left() - margins.right() - 2 * BoxTextMargin;
        const QFontMetrics metrics(font);
        return std::all_of(texts.begin(), texts.end(),
                           [&](const QString& t) { return metrics.horizontalAdvance(t) <= room; });
    };
    (new FittedPrint(box, std::move(fits)))->fit();
}

void keepListItemsWhole(QListWidget* list, std::function<QStringList()> mustShow)
{
    if (!list)
        return;
    auto fits = [list, mustShow = std::move(mustShow)](const QFont& font) {
        return listHoldsWhole(list, font, mustShow ? mustShow() : QStringList());
    };
    auto* fitted = new FittedPrint(list, std::move(fits));
    QAbstractItemModel* model = list->model();
    // A list being destroyed empties its model on the way: it is no list
    // any more by then, and has nothing left to fit.
    auto refit = [fitted, list = static_cast<QObject*>(list)] {
        if (qobject_cast<QListWidget*>(list))
            fitted->fit();
    };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, fitted, refit);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, fitted, refit);
    QObject::connect(model, &QAbstractItemModel::modelReset, fitted, refit);
    QObject::connect(model, &QAbstractItemModel::dataChanged, fitted, refit);
    fitted->fit();
}

}  // namespace platform
