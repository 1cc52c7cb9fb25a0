#include "platform/fitted_print.h"

#include <QEvent>
#include <QHash>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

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

    /// Fits once the changes under way are over: a list refilled item by
    /// item is measured once, not once for each item.
    void fitSoon()
    {
        if (std::exchange(m_pending, true))
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_pending = false;
                fit();
            },
            Qt::QueuedConnection);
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
    bool m_pending = false;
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

/// The widths of texts in the fonts tried, kept between fittings: a list is
/// fitted again at every contact and band change, and shaping its names
/// anew each time would cost more than the rest of the logging.
class TextWidths {
public:
    int of(const QFont& font, const QString& text)
    {
        if (!m_metrics || font != m_font) {
            m_font = font;
            m_widths = &m_byFont[font.key()];
            m_metrics.emplace(font);
        }
        const auto found = m_widths->constFind(text);
        if (found != m_widths->constEnd())
            return *found;
        const int width = m_metrics->horizontalAdvance(text);
        m_widths->insert(text, width);
        return width;
    }

private:
    QHash<QString, QHash<QString, int>> m_byFont;
    QFont m_font;
    QHash<QString, int>* m_widths = nullptr;
    std::optional<QFontMetrics> m_metrics;
};

bool listHoldsWhole(const QListWidget* list, const QFont& font, const QStringList& mustShow, TextWidths& widths,
                    bool itemsToo = true)
{
    const QRect inside = list->contentsRect();
    const int rowHeight = itemSize(list, font, QStringLiteral("Wg")).height();
    // A list longer than it is high has its scroll bar beside the names.
    const int scrollBar = list->count() * rowHeight > inside.height()
                              ? list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar())
                              : 0;
    const int room = inside.width() - scrollBar;
    // The widest name by its glyphs, then measured as the list lays it out,
    // margins and all: one layout a size, not one for each name.
    QString widest;
    int widestAdvance = -1;
    auto consider = [&](const QString& t) {
        const int advance = widths.of(font, t);
        if (advance > widestAdvance) {
            widestAdvance = advance;
            widest = t;
        }
    };
    for (int r = 0; itemsToo && r < list->count(); ++r)
        consider(list->item(r)->text());
    for (const QString& t : mustShow)
        consider(t);
    return widestAdvance < 0 || itemSize(list, font, widest).width() <= room;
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

namespace {

/// Fits the list's print now and again whenever its rows come or go (and,
/// where its texts decide the print, whenever an item's text changes).
void fitAsTheListChanges(QListWidget* list, FittedPrint::Fits fits, bool textsCount)
{
    auto* fitted = new FittedPrint(list, std::move(fits));
    QAbstractItemModel* model = list->model();
    auto refit = [fitted] { fitted->fitSoon(); };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, fitted, refit);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, fitted, refit);
    QObject::connect(model, &QAbstractItemModel::modelReset, fitted, refit);
    if (textsCount)
        QObject::connect(model, &QAbstractItemModel::dataChanged, fitted, refit);
    fitted->fit();
}

}  // namespace

void keepListItemsWhole(QListWidget* list, std::function<QStringList()> mustShow)
{
    if (!list)
        return;
    auto fits = [list, mustShow = std::move(mustShow), widths = std::make_shared<TextWidths>()](const QFont& font) {
        return listHoldsWhole(list, font, mustShow ? mustShow() : QStringList(), *widths);
    };
    fitAsTheListChanges(list, std::move(fits), true);
}

namespace {

/// Lays a list's items out no wider than the list, so that the view cuts a
/// longer one with an ellipsis where it ends, rather than showing a
/// scroll bar to reach the rest of it.
class CutToListWidth final : public QStyledItemDelegate {
public:
    explicit CutToListWidth(QListWidget* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::min(size.width(), m_list->viewport()->width()));
        return size;
    }

private:
    QListWidget* m_list;
};

}  // namespace

void keepListPrintFor(QListWidget* list, std::function<QStringList()> texts)
{
    if (!list || !texts)
        return;
    list->setItemDelegate(new CutToListWidth(list));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideRight);
    // Laid out again as the list changes size, so the cut follows it.
    list->setResizeMode(QListView::Adjust);
    auto fits = [list, texts = std::move(texts), widths = std::make_shared<TextWidths>()](const QFont& font) {
        return listHoldsWhole(list, font, texts(), *widths, false);
    };
    // Its items count only for the scroll bar, which comes with a long list.
    fitAsTheListChanges(list, std::move(fits), false);
}

}  // namespace platform
