/*
 * Presents contact log records as a table for a Qt view: each row is a record number looked up in
 * the log, and each column is a Column naming a field. Rows come in one of two forms, chosen by
 * m_explicit. In a run, row r shows record m_runLast - r for m_runCount rows, newest first. In a
 * list, m_records holds the record numbers, and it is built by appendRecord and sortByColumnText.
 * showNewestFirst always returns to a run. When the range has only moved up by one, it inserts and
 * removes single rows instead of resetting the view.
 */
#include "app/contact_list_model.h"

#include "log/contact_log.h"

#include <QDate>
#include <QTime>
#include <algorithm>

namespace app {

ContactListModel::ContactListModel(const contactlog::ContactLog& log, QObject* parent)
    : QAbstractTableModel(parent), m_log(log)
{
}

void ContactListModel::setColumns(std::vector<Column> columns, const QStringList& headers)
{
    // A reset is used because the number of columns and the headers change together.
    beginResetModel();
    m_columns = std::move(columns);
    m_headers = headers;
    endResetModel();
}

void ContactListModel::showNewestFirst(int first, int last)
{
    // An empty range (last before first, as clearRows passes with 1 and 0) counts as zero rows.
    const int count = last >= first ? last - first + 1 : 0;
    // For example, a run of 20 ending at 50, asked for 32 to 51: the count is 20 and last is 51,
    // so one row goes in at the top and one leaves the foot. Asked for 1 to 6 after a run of 5, it
    // grows by one with no removal.
    if (!m_explicit && m_runCount > 0 && count > 0 && last == m_runLast + 1 &&
        count >= m_runCount && count <= m_runCount + 1) {
        // The newest contact joins the top of the run (and, with a window
        // of twenty, the oldest leaves its foot): the view moves what it
        // shows instead of laying out every row again.
        const bool grows = count == m_runCount + 1;
        // Because rows are computed from m_runLast, raising it by one while inserting at row 0
        // shifts every old row down by one.
        beginInsertRows({}, 0, 0);
        m_runLast = last;
        ++m_runCount;
        endInsertRows();
        if (!grows) {
            // The last row, holding the oldest record, is removed.
            beginRemoveRows({}, m_runCount - 1, m_runCount - 1);
            --m_runCount;
            endRemoveRows();
        }
        return;
    }
    // Any other range, or a model in list form, resets to a run and drops the list.
    beginResetModel();
    m_explicit = false;
    m_records.clear();
    m_runLast = last;
    m_runCount = last >= first ? last - first + 1 : 0;
    endResetModel();
}

void ContactListModel::clearRows() { showNewestFirst(1, 0); }

void ContactListModel::appendRecord(int n)
{
    // The list copies the run in the same newest-first order.
    if (!m_explicit) {
        // Turn the run into a list first, so that the new row joins it.
        std::vector<int> rows;
        rows.reserve(static_cast<std::size_t>(m_runCount) + 1);
        for (int r = 0; r < m_runCount; ++r)
            rows.push_back(m_runLast - r);
        beginResetModel();
        m_records = std::move(rows);
        m_explicit = true;
        m_runCount = 0;
        endResetModel();
    }
    // The new record goes below every existing row.
    const int row = static_cast<int>(m_records.size());
    beginInsertRows({}, row, row);
    m_records.push_back(n);
    endInsertRows();
}

void ContactListModel::sortByColumnText(int column)
{
    // A column outside the table leaves the order as it is.
    if (column < 0 || column >= columnCount())
        return;
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(rowCount()));
    for (int r = 0; r < rowCount(); ++r)
        rows.push_back(recordAt(r));
    const Column c = m_columns[static_cast<std::size_t>(column)];
    std::vector<std::pair<QString, int>> keyed;
    keyed.reserve(rows.size());
    for (int n : rows)
        keyed.emplace_back(text(n, c), n);
    // stable_sort keeps the current order for equal texts. The keys are compared as
    // case-insensitive text, so "10" sorts before "9".
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    beginResetModel();
    m_explicit = true;
    m_runCount = 0;
    m_records.clear();
    for (const auto& k : keyed)
        m_records.push_back(k.second);
    endResetModel();
}

int ContactListModel::recordAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    // An out-of-range row gives record 0.
    return m_explicit ? m_records[static_cast<std::size_t>(row)] : m_runLast - row;
}

QString ContactListModel::cellText(int row, int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    return text(recordAt(row), m_columns[static_cast<std::size_t>(column)]);
}

int ContactListModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat; no row has children.
    if (parent.isValid())
        return 0;
    return m_explicit ? static_cast<int>(m_records.size()) : m_runCount;
}

int ContactListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

QVariant ContactListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_headers.size())
        return m_headers.at(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString ContactListModel::dateTimeText(const contactlog::ContactView& r)
{
    // A date or time that cannot be read is shown as it is stored.
    QString date = r.LogDate();
    // A date stored as year/month/day shows as a two-digit month and day.
    const QDate d = QDate::fromString(date.trimmed(), QStringLiteral("yyyy/M/d"));
    if (d.isValid())
        date = d.toString(QStringLiteral("MM/dd"));
    QString time = r.LogTime();
    // Times with or without seconds both show as HH:mm; for example, "9:5:30" becomes "09:05".
    QTime t = QTime::fromString(time.trimmed(), QStringLiteral("H:m:s"));
    if (!t.isValid())
        t = QTime::fromString(time.trimmed(), QStringLiteral("H:m"));
    if (t.isValid())
        time = t.toString(QStringLiteral("HH:mm"));
    return date + QLatin1Char(' ') + time;
}

QString ContactListModel::text(int n, Column column) const
{
    // The record is fetched from the log for each cell asked for.
    const contactlog::ContactView r = m_log.record(n);
    switch (column) {
    case Column::RecNo: return QString::number(n);
    case Column::Call: return r.LogCall();
    case Column::Rec: return r.LogSerialRcvd();
    case Column::SPC: return r.LogSPC();
    case Column::County: return r.LogCountyRcvd();
    case Column::Snt: return r.LogSerialSent();
    case Column::DateTime: return dateTimeText(r);
    case Column::Mo: return r.LogMode();
    case Column::Bnd: return r.LogBand();
    case Column::CountySent: return r.LogCountySent();
    }
    // Any value outside the listed enumerators gives an empty text.
    return {};
}

}  // namespace app
