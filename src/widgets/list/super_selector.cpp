#include "widgets/list/super_selector.h"

#include "network/api_request.h"
#include "util/json.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

using namespace Layouting;

namespace {

constexpr int kRowRole = Qt::UserRole + 1; // the row's JSON text; none on captions

QString textOf(const Json &row, const QString &key)
{
    return key.isEmpty() ? QString() : jsonMemberText(row, key.toStdString());
}

std::optional<Json> parseJson(const QString &text)
{
    Json j = Json::parse(text.toStdString(), nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

QLabel *noteLabel(const QString &text, qreal size, const QColor &color)
{
    auto *l = new QLabel(text);
    l->setFont(sysFont(size));
    l->setStyleSheet(QStringLiteral("color:%1").arg(color.name()));
    return l;
}

// A row as the list shows it: its text with the marked parts, then the notes at the end.
QWidget *rowWidget(const UiSelectorRow &row, bool stopped, bool checkable, const SuperSelectorStyle &s)
{
    auto *w = new QWidget;
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QList<MarkerText> markers{
        MarkerText(QStringLiteral("┋"), RichTextStyle{s.textSize, 700, s.hit}),
        MarkerText(QStringLiteral("‡"), RichTextStyle{s.captionSize, std::nullopt, s.caption}),
    };
    SuperRichText::Options o;
    o.style = RichTextStyle{s.textSize, 400, s.text};
    auto *text = new SuperRichText(markers, row.text, o);
    text->setObjectName(QStringLiteral("rowText"));
    // At most two lines, whatever the text.
    text->setMaximumHeight(QFontMetrics(sysFont(s.textSize)).lineSpacing() * 2 + 4);
    auto *box = new QHBoxLayout(w);
    // A checkable row leaves room for the check box the list draws under it.
    box->setContentsMargins(checkable ? s.checkIndent : s.rowPadding, s.rowPadding / 2, s.rowPadding,
                            s.rowPadding / 2);
    box->setSpacing(8);
    box->addWidget(text, 1);
    if (stopped)
        box->addWidget(noteLabel(tt(QStringLiteral("停用")), s.trailingSize, s.stopped));
    if (!row.trailing.isEmpty()) {
        auto *note = noteLabel(row.trailing, s.trailingSize, s.caption);
        note->setObjectName(QStringLiteral("rowTrailing"));
        box->addWidget(note);
    }
    return w;
}

} // namespace

SuperSelector::SuperSelector(UiSelectorOptions options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("superSelector"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, m_style.background);
    setPalette(pal);

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("selectorSearch"));
    m_search->setPlaceholderText(tt(QStringLiteral("请输入搜索内容")));
    m_search->setClearButtonEnabled(true);
    m_search->setFont(sysFont(14.2));
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { search(m_search->text()); });

    m_recentBar = new QWidget;
    m_recentBar->setObjectName(QStringLiteral("recentSearches"));
    auto *bar = new QHBoxLayout(m_recentBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(6);

    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("selectorList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_list, &QListWidget::itemClicked, this, &SuperSelector::onActivated);
    connect(m_list, &QListWidget::itemActivated, this, &SuperSelector::onActivated);
    // The next page comes when the end of the list scrolls into view.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value > 0 && value >= m_list->verticalScrollBar()->maximum())
            loadMore();
    });

    m_empty = noteLabel(tt(QStringLiteral("暂无数据")), 13, m_style.caption);
    m_empty->setObjectName(QStringLiteral("selectorEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();

    if (m_options.multiple) {
        m_ok = new QPushButton(tt(QStringLiteral("确定")));
        m_ok->setObjectName(QStringLiteral("selectorOk"));
        connect(m_ok, &QPushButton::clicked, this, &SuperSelector::finishMultiple);
        Column{Margins{12, 10, 12, 10}, Spacing{8}, m_search, m_recentBar, flex(1, m_list), m_empty, m_ok}.attachTo(this);
    } else {
        Column{Margins{12, 10, 12, 10}, Spacing{8}, m_search, m_recentBar, flex(1, m_list), m_empty}.attachTo(this);
    }

    if (m_options.showRecent && !m_options.recentKey.isEmpty()) {
        Prefs &prefs = Prefs::getInstance();
        m_recentRows = prefs.getObjectList(m_options.recentKey).value_or(QList<Json>());
        m_recentSearches = prefs.getStringList(m_options.recentKey + QStringLiteral("_searchStr"));
    }
    rebuildRecentSearches();
    rebuildList();
    if (m_options.loadAtOnce)
        search(QString());
}

QString SuperSelector::resultText(const Json &value)
{
    return QString::fromStdString(writeJsonText(value));
}

QCoro::Task<std::optional<Json>> SuperSelector::select(UiSelectorOptions options)
{
    ScaffoldDialogArgs args;
    args.title = options.title;
    args.width = 520;
    args.height = 640;
    auto *selector = new SuperSelector(std::move(options));
    const QVariant result = co_await showScaffoldDialog(selector, std::move(args));
    if (!result.isValid())
        co_return std::nullopt;
    co_return parseJson(result.toString());
}

QString SuperSelector::rowKey(const Json &row) const
{
    const QString id = textOf(row, m_options.idKey);
    return id.isEmpty() ? resultText(row) : id;
}

QCoro::Task<void> SuperSelector::search(QString text)
{
    m_searchText = text;
    m_rows.clear();
    m_page = 0;
    m_hasMore = true;
    m_loading = true;
    rebuildList();
    const int generation = ++m_generation;
    co_await fetch(1, std::move(text), generation);
}

QCoro::Task<void> SuperSelector::loadMore()
{
    if (m_loading || !m_hasMore)
        co_return;
    co_await fetch(m_page + 1, m_searchText, m_generation);
}

QCoro::Task<void> SuperSelector::fetch(int page, QString text, int generation)
{
    QPointer<SuperSelector> self(this);
    m_loading = true;
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = m_options.pageSize;
    query["q"] = text.toStdString();
    if (m_options.query.is_object())
        for (auto it = m_options.query.begin(); it != m_options.query.end(); ++it)
            query[it.key()] = it.value();
    const ApiAnswer<Json> answer = co_await apiRequest<Json>(Method::GET, m_options.path, std::move(query));
    // The dialog may have closed, or a newer search replaced this one, while the page travelled.
    if (!self || generation != m_generation)
        co_return;
    m_loading = false;
    if (!answer.ok) {
        m_hasMore = false; // the client has shown why; a new search tries again
        rebuildList();
        Q_EMIT pageLoaded();
        co_return;
    }
    QList<Json> got;
    for (const Json &row : dataRows(answer))
        if (row.is_object())
            got.append(row);
    m_page = page;
    m_hasMore = got.size() >= m_options.pageSize;
    m_rows.append(got);
    rebuildList();
    Q_EMIT pageLoaded();
}

void SuperSelector::addCaption(const QString &text)
{
    auto *item = new QListWidgetItem(text, m_list);
    item->setFlags(Qt::ItemIsEnabled);
    item->setFont(sysFont(m_style.captionSize));
    item->setForeground(m_style.caption);
}

void SuperSelector::addRowItem(const Json &row, bool checkable)
{
    const QString search = m_searchText;
    UiSelectorRow shown = m_options.rowBuilder ? m_options.rowBuilder(row, search)
                                               : UiSelectorRow{textOf(row, m_options.nameKey), QString()};
    const QString state = textOf(row, m_options.stateKey);
    auto *item = new QListWidgetItem(m_list);
    item->setData(kRowRole, resultText(row));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (checkable) {
        flags |= Qt::ItemIsUserCheckable;
        item->setCheckState(m_checked.contains(rowKey(row)) ? Qt::Checked : Qt::Unchecked);
    }
    item->setFlags(flags);
    QWidget *w = rowWidget(shown, !m_options.stateKey.isEmpty() && state == QStringLiteral("0"), checkable, m_style);
    item->setSizeHint(w->sizeHint());
    m_list->setItemWidget(item, w);
}

void SuperSelector::rebuildList()
{
    const int scroll = m_list->verticalScrollBar()->value();
    const int current = m_list->currentRow();
    const QSignalBlocker block(m_list->verticalScrollBar());
    m_list->clear();
    const bool showRecents = m_options.showRecent && m_searchText.isEmpty() && !m_recentRows.isEmpty();
    if (showRecents) {
        addCaption(tt(QStringLiteral("最近选择")));
        for (const Json &row : m_recentRows)
            addRowItem(row, m_options.multiple);
        if (!m_rows.isEmpty())
            addCaption(tt(QStringLiteral("全部")));
    }
    for (const Json &row : m_rows)
        addRowItem(row, m_options.multiple);
    m_empty->setVisible(!m_loading && m_rows.isEmpty() && !showRecents);
    if (current >= 0 && current < m_list->count())
        m_list->setCurrentRow(current);
    m_list->verticalScrollBar()->setValue(scroll);
}

void SuperSelector::rebuildRecentSearches()
{
    auto *bar = static_cast<QHBoxLayout *>(m_recentBar->layout());
    while (QLayoutItem *item = bar->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!m_options.showRecent || m_recentSearches.isEmpty()) {
        m_recentBar->hide();
        return;
    }
    bar->addWidget(noteLabel(tt(QStringLiteral("最近搜索")), m_style.captionSize, m_style.caption));
    for (const QString &text : m_recentSearches) {
        auto *chip = new QPushButton(text);
        chip->setObjectName(QStringLiteral("recentSearch"));
        chip->setFlat(true);
        chip->setFont(sysFont(m_style.trailingSize));
        connect(chip, &QPushButton::clicked, this, [this, text] {
            m_search->setText(text);
            search(text);
        });
        bar->addWidget(chip);
    }
    bar->addStretch(1);
    m_recentBar->show();
}

void SuperSelector::onActivated(QListWidgetItem *item)
{
    if (!item)
        return;
    const QVariant data = item->data(kRowRole);
    if (!data.isValid())
        return;
    const std::optional<Json> row = parseJson(data.toString());
    if (!row)
        return;
    if (!m_options.multiple) {
        remember({*row});
        finish(*row);
        return;
    }
    // A multiple choice toggles the row; a click on the check box has toggled it already.
    const QString key = rowKey(*row);
    const bool wasChecked = m_checked.contains(key);
    const bool nowChecked = item->checkState() == Qt::Checked;
    const bool check = wasChecked == nowChecked ? !wasChecked : nowChecked;
    if (check) {
        m_checked.append(key);
        m_checkedRows.append(*row);
    } else {
        const qsizetype i = m_checked.indexOf(key);
        m_checked.removeAt(i);
        m_checkedRows.removeAt(i);
    }
    item->setCheckState(check ? Qt::Checked : Qt::Unchecked);
}

void SuperSelector::finishMultiple()
{
    remember(m_checkedRows);
    Json rows = Json::array();
    for (const Json &row : m_checkedRows)
        rows.push_back(row);
    finish(rows);
}

void SuperSelector::remember(const QList<Json> &picked)
{
    if (!m_options.showRecent || m_options.recentKey.isEmpty())
        return;
    const int cap = qMax(1, m_options.recentCount);
    for (auto it = picked.rbegin(); it != picked.rend(); ++it) {
        const QString key = rowKey(*it);
        m_recentRows.erase(std::remove_if(m_recentRows.begin(), m_recentRows.end(),
                                          [&](const Json &r) { return rowKey(r) == key; }),
                           m_recentRows.end());
        m_recentRows.prepend(*it);
    }
    while (m_recentRows.size() > cap)
        m_recentRows.removeLast();
    Prefs &prefs = Prefs::getInstance();
    prefs.putObjectList(m_options.recentKey, m_recentRows);
    const QString text = m_searchText.trimmed();
    if (!text.isEmpty() && !picked.isEmpty()) {
        m_recentSearches.removeAll(text);
        m_recentSearches.prepend(text);
        while (m_recentSearches.size() > cap)
            m_recentSearches.removeLast();
        prefs.putStringList(m_options.recentKey + QStringLiteral("_searchStr"), m_recentSearches);
    }
}

void SuperSelector::finish(const Json &value)
{
    popDialog(this, resultText(value));
}

bool SuperSelector::eventFilter(QObject *watched, QEvent *event)
{
    // From the search field, Up and Down walk the list and Enter there chooses nothing but the
    // search; the list takes the keys once it has the focus.
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Down && m_list->count() > 0) {
            m_list->setFocus();
            int row = 0;
            while (row < m_list->count() && !m_list->item(row)->data(kRowRole).isValid())
                ++row;
            if (row < m_list->count())
                m_list->setCurrentRow(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
