#include "pages/mall/promote/special_info_page.h"

#include "model/firm.h"
#include "model/mall_model.h"
#include "network/api_request.h"
#include "pages/base/goods/goods_info_page.h"
#include "pages/mall/mall_save_button.h"
#include "pages/mall/shop_goods_ids.h"
#include "util/env.h"
#include "util/json.h"
#include "util/pub_function.h"
#include "util/session.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/dotted_add_widget.h"
#include "widgets/card/field_card.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/media/load_image.h"
#include "widgets/route/routes.h"
#include "widgets/screen/page_pieces.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

namespace {

constexpr int kTitleWidth = 110;
constexpr qreal kTextSize = 14.2;
constexpr qint64 kNewSchemeSeconds = 864000; // ten days
constexpr int kDeleteGlyph = 59123;
constexpr int kAddGlyph = 58914;
constexpr int kPhotoSize = 40;
constexpr int kDottedSize = 40;
constexpr int kPriceFieldWidth = 120;

const QString kDaily = QStringLiteral("每天");

// A number as a plain decimal in the firm's style: 12.5, 12 (never "12.0").
QString plainNumber(double value)
{
    QString text = QString::number(value, 'f', 10);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), TextEditor::decimalChar());
}

int priceDecimals()
{
    const std::optional<FirmConfigValues> &cfg = session().config;
    return cfg && cfg->decimalPrice ? *cfg->decimalPrice : 2;
}

QString priceFieldName(qint64 goodsId, qint64 specId)
{
    return QStringLiteral("specialPrice_%1_%2").arg(goodsId).arg(specId);
}

ExIconButton *glyphButton(int glyph, const QColor &color, const char *name, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 18;
    p.color = color;
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(p);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

SpecialInfoPage::SpecialInfoPage(std::optional<qint64> id)
{
    setObjectName(QStringLiteral("SpecialInfoPage"));
    pageSize = kPageSize;
    // A list of a thousand goods grows page by page without building the earlier pages again.
    appendPagesInPlace = true;
    emptyWidget = nullptr;
    m_data.id = id;
    m_data.status = 1;
    m_data.name = QString();
    m_data.repeatDays = QString();
    m_data.tpList = QString();
    m_data.goodsIdList = QList<qint64>{};
    m_begin = TimeUtils::now();
    m_end = m_begin->addSecs(kNewSchemeSeconds);
    // Connected after the base's own redraw, so this runs once the head has been moved.
    connect(listProvider, &ChangeNotifier::changed, this, &SpecialInfoPage::afterListRedraw);
}

const SpecialInfoPage::Entry *SpecialInfoPage::entryOf(qint64 goodsId, qint64 specId) const
{
    const auto it = m_entryIndex.constFind({goodsId, specId});
    return it == m_entryIndex.cend() ? nullptr : &m_entries.at(*it);
}

QWidget *SpecialInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("特价促销")));
    t->setObjectName(QStringLiteral("specialTitle"));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QList<QWidget *> SpecialInfoPage::buildHeaderActions()
{
    const QPointer<SpecialInfoPage> self(this);
    auto *save = mallSaveButton(QStringLiteral("specialSave"), [self] {
        if (self)
            (void)self->savePromoteSpecialInfo(); // not awaited
    });
    return {save};
}

// --- loading -------------------------------------------------------------------------------------

QCoro::Task<void> SpecialInfoPage::initialData()
{
    if (!m_data.id) {
        m_goodsIds.clear();
        co_return;
    }
    co_await loadSpecialInfo();
}

QCoro::Task<void> SpecialInfoPage::loadSpecialInfo()
{
    const QPointer<SpecialInfoPage> self(this);
    const qint64 id = *m_data.id;
    const auto answer =
        co_await apiRequest<SpecialInfoEntity>(Method::GET, QStringLiteral("mall/special/info"), Json{{"id", id}});
    if (!self || !answer.ok)
        co_return;
    m_data = dataRecord(answer).value_or(SpecialInfoData{});
    // A record answered without its id is still the scheme asked for: saving it again replaces
    // it rather than adding a copy.
    if (!m_data.id)
        m_data.id = id;
    m_nameText = m_data.name.value_or(QString());
    m_begin = readSchemeDay(m_data.beginDate);
    m_end = readSchemeDay(m_data.endDate);
    m_window.read(m_data.dayBeginTime, m_data.dayEndTime);
    m_levels = TakingLevels::fromTpList(m_data.tpList.value_or(QString()));
    // The ids as kept, each once: a repeat would give one goods two rows.
    m_goodsIds = prependGoodsIds(m_data.goodsIdList.value_or(QList<qint64>{}), {});
    if (m_name)
        m_name->editor()->setText(m_nameText);
    if (m_dates)
        m_dates->setRange(m_begin, m_end);
    showHead();
}

QCoro::Task<std::optional<QList<SpecialGoodsData>>> SpecialInfoPage::loadPageData(int page)
{
    const int from = (page - 1) * kPageSize;
    if (m_goodsIds.isEmpty() || from >= m_goodsIds.size())
        co_return QList<SpecialGoodsData>{};
    const QPointer<SpecialInfoPage> self(this);
    QList<SpecialGoodsData> rows = co_await fetchRows(m_goodsIds.mid(from, kPageSize));
    if (!self)
        co_return std::nullopt;
    co_return rows;
}

void SpecialInfoPage::onBeforeRebuild()
{
    m_asked.clear();
}

std::optional<qint64> SpecialInfoPage::defaultLevelId()
{
    return Firm::defaultPriceLevel ? Firm::defaultPriceLevel->id.optional() : std::optional<qint64>();
}

QCoro::Task<QList<SpecialGoodsData>> SpecialInfoPage::askRows(std::optional<qint64> levelId, QList<qint64> ids,
                                                              std::optional<qint64> promoteId)
{
    const QList<SpecialGoodsData> answer = co_await MallModel::getSpecialGoodsList(levelId, ids, promoteId);
    QHash<qint64, int> byId;
    for (int i = 0; i < answer.size(); ++i)
        byId.insert(answer.at(i).id.get(), i);
    QList<SpecialGoodsData> rows;
    for (const qint64 id : ids)
        if (const auto it = byId.constFind(id); it != byId.cend())
            rows << answer.at(*it);
    co_return rows;
}

QCoro::Task<QList<SpecialGoodsData>> SpecialInfoPage::fetchRows(QList<qint64> ids)
{
    for (const qint64 id : ids)
        m_asked.insert(id);
    const QPointer<SpecialInfoPage> self(this);
    QList<SpecialGoodsData> rows = co_await askRows(defaultLevelId(), ids, m_data.id);
    if (!self)
        co_return {};
    takeEntries(rows);
    co_return rows;
}

void SpecialInfoPage::takeEntries(const QList<SpecialGoodsData> &rows)
{
    for (const SpecialGoodsData &row : rows) {
        const qint64 goodsId = row.id.get();
        for (const SpecialGoodsDataPriceList &variant : row.priceList) {
            const EntryKey key{goodsId, variant.specId.value_or(0)};
            // An entry already there keeps what the user typed.
            if (m_entryIndex.contains(key))
                continue;
            m_entryIndex.insert(key, int(m_entries.size()));
            m_entries << Entry{key.first, key.second, variant.specialPrice};
        }
    }
}

void SpecialInfoPage::reindexEntries()
{
    m_entryIndex.clear();
    for (int i = 0; i < m_entries.size(); ++i)
        m_entryIndex.insert({m_entries.at(i).goodsId, m_entries.at(i).specId}, i);
}

QCoro::Task<bool> SpecialInfoPage::fetchRemainingRows()
{
    const QPointer<SpecialInfoPage> self(this);
    // A page on its way would join the list after the rows fetched here.
    while (loading) {
        co_await qCoro(loadingProvider, &ChangeNotifier::changed);
        if (!self)
            co_return false;
    }
    QSet<qint64> fetched;
    for (const SpecialGoodsData &row : listData)
        fetched.insert(row.id.get());
    QList<qint64> rest;
    for (const qint64 id : m_goodsIds)
        if (!fetched.contains(id) && !m_asked.contains(id))
            rest << id;
    if (rest.isEmpty()) {
        noMore = true;
        co_return true;
    }
    // Marked as loading so that the end of the scroll asks no page meanwhile.
    loading = true;
    loadingProvider->notifyListeners();
    // The pages are asked all at once and taken in their order, so that the entries follow the
    // goods' order whichever answer comes first. Each ask outlives the page safely: it touches
    // nothing of it.
    for (const qint64 id : rest)
        m_asked.insert(id);
    std::vector<QCoro::Task<QList<SpecialGoodsData>>> asks;
    for (qsizetype from = 0; from < rest.size(); from += kPageSize)
        asks.push_back(askRows(defaultLevelId(), rest.mid(from, kPageSize), m_data.id));
    QList<QList<SpecialGoodsData>> pages;
    for (QCoro::Task<QList<SpecialGoodsData>> &ask : asks)
        pages << co_await ask;
    if (!self)
        co_return false;
    QList<SpecialGoodsData> rows;
    for (const QList<SpecialGoodsData> &page : pages) {
        takeEntries(page);
        rows << page;
    }
    const bool current = arrived();
    // Every goods has been asked for: the list loads no further page.
    noMore = true;
    if (current) {
        const int before = int(listData.size());
        listData << rows;
        listProvider->itemCount = int(listData.size());
        appendedFrom = before;
        listProvider->notifyListeners();
        appendedFrom.reset();
    }
    loadingProvider->notifyListeners();
    if (takeReset())
        (void)loadListData(true); // not awaited: the entries are in already
    co_return true;
}

// --- head form -----------------------------------------------------------------------------------

QWidget *SpecialInfoPage::buildListFirstWidget()
{
    // The head is built once: the name field keeps its text, caret and focus while the list
    // below it redraws. Moving it to the new holder takes the focus away; it comes back after.
    if (!m_head) {
        m_head = buildHead();
    } else {
        QWidget *focus = QApplication::focusWidget();
        if (focus && m_head->isAncestorOf(focus)) {
            m_headFocus = focus;
            if (auto *line = qobject_cast<QLineEdit *>(focus)) {
                m_headCursor = line->cursorPosition();
                m_headSelection = {line->selectionStart(), int(line->selectedText().size())};
            }
        }
    }
    showHead();
    return holderOf(m_head);
}

void SpecialInfoPage::afterListRedraw()
{
    if (QWidget *focus = m_headFocus.data()) {
        m_headFocus = nullptr;
        // The new holder would be shown on the next turn of the event loop; the focus needs it now.
        if (m_head && m_head->parentWidget())
            m_head->parentWidget()->show();
        if (focus->isVisible() && QApplication::focusWidget() != focus)
            focus->setFocus(Qt::OtherFocusReason);
        // The caret and the selection as they were; the field's own select-all on focus runs on
        // the next turn, so they are put back after it too.
        const auto putBack = [line = QPointer<QLineEdit>(qobject_cast<QLineEdit *>(focus)), cursor = m_headCursor,
                              selection = m_headSelection] {
            if (!line)
                return;
            if (selection.first >= 0 && selection.second > 0)
                line->setSelection(selection.first, selection.second);
            else
                line->setCursorPosition(cursor);
        };
        putBack();
        QTimer::singleShot(0, this, putBack);
    }
}

QWidget *SpecialInfoPage::buildHead()
{
    const ThemeData &theme = currentTheme();
    const QPointer<SpecialInfoPage> self(this);
    QList<QWidget *> rows;
    const auto divided = [&rows](QWidget *w) {
        if (!rows.isEmpty())
            rows << makeDivider(Qt::Horizontal);
        rows << w;
    };

    m_name = new ItemEditor(schemeNameParams(m_nameText, kTitleWidth, [this](const QString &text) {
        m_nameText = text;
        m_data.name = text;
    }));
    m_name->setObjectName(QStringLiteral("specialName"));
    divided(m_name);

    m_dates = schemeDays(this, &m_begin, &m_end, {});
    m_dates->setObjectName(QStringLiteral("specialDates"));
    QWidget *dateRow = schemeDateRow(m_dates, kTitleWidth);
    dateRow->setObjectName(QStringLiteral("specialDateRow"));
    divided(dateRow);

    ClickSelectItem<QString>::Params wp = timeWindowRowParams(kTitleWidth);
    wp.onSelected = [this](int index) { (void)chooseTimeWindow(index); }; // not awaited
    m_windowRow = new ClickSelectItem<QString>(std::move(wp));
    m_windowRow->setObjectName(QStringLiteral("specialWindow"));
    divided(m_windowRow);

    ClickSelectItem<QString>::Params rp = repeatRowParams(kTitleWidth);
    rp.onSelected = [this](int index) { (void)chooseRepeat(index); }; // not awaited
    m_repeatRow = new ClickSelectItem<QString>(std::move(rp));
    m_repeatRow->setObjectName(QStringLiteral("specialRepeat"));
    divided(m_repeatRow);

    auto *status =
        new StatusBar(schemeStatusParams(kTitleWidth, m_data.status, [this](qint64 value) { m_data.status = value; }));
    status->setObjectName(QStringLiteral("specialStatus"));
    divided(status);

    ClickSelectItem<QString>::Params cp;
    cp.title = tt(QStringLiteral("参与客户"));
    cp.titleWidth = kTitleWidth;
    cp.items = {tt(QStringLiteral("全部客户")), tt(QStringLiteral("按报价类型选择"))};
    cp.onSelected = [this](int index) { (void)chooseCustomers(index); }; // not awaited
    m_customersRow = new ClickSelectItem<QString>(std::move(cp));
    m_customersRow->setObjectName(QStringLiteral("specialCustomers"));
    divided(m_customersRow);

    rows << makeDivider(Qt::Horizontal);
    auto *goodsLine = new QWidget;
    goodsLine->setObjectName(QStringLiteral("specialGoodsLine"));
    goodsLine->setMinimumHeight(44);
    auto *line = new QHBoxLayout(goodsLine);
    line->setContentsMargins(10, 4, 10, 4);
    line->setSpacing(6);
    SuperRichText::Options no;
    no.style = RichTextStyle{12.5, std::nullopt, theme.page.secondaryText};
    auto *heading =
        new SuperRichText({MarkerText(QStringLiteral("┋"), RichTextStyle{kTextSize, 700, theme.primary})},
                          QStringLiteral("┋") + tt(QStringLiteral("特价货品")) + QStringLiteral("┋（0~999）"), no);
    heading->setObjectName(QStringLiteral("specialGoodsHeading"));
    line->addWidget(heading, 1);
    m_goodsActions = new QWidget;
    auto *actions = new QHBoxLayout(m_goodsActions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(6);
    actions->addWidget(glyphButton(kDeleteGlyph, theme.page.secondaryText, "specialClear", [self] {
        if (self)
            (void)self->clearGoods(); // not awaited
    }));
    actions->addWidget(glyphButton(kAddGlyph, theme.primary, "specialAdd", [self] {
        if (self)
            (void)self->addGoods(); // not awaited
    }));
    line->addWidget(m_goodsActions);
    rows << goodsLine;

    auto *add = new ClickArea([self] {
        if (self)
            (void)self->addGoods(); // not awaited
    });
    add->setObjectName(QStringLiteral("specialAddBox"));
    add->setCursor(Qt::PointingHandCursor);
    auto *addLine = new QHBoxLayout(add);
    addLine->setContentsMargins(10, 6, 10, 10);
    auto *dotted = new DottedAddWidget(kDottedSize);
    dotted->setAttribute(Qt::WA_TransparentForMouseEvents);
    addLine->addWidget(dotted);
    addLine->addStretch(1);
    m_addBox = add;
    rows << add;

    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("specialHead"));
    auto *column = new QVBoxLayout(head);
    column->setContentsMargins(0, 10, 0, 5);
    column->setSpacing(0);
    column->addWidget(FieldCard::column(rows));
    return head;
}

QString SpecialInfoPage::timeWindowText() const
{
    return m_window.text();
}

QString SpecialInfoPage::repeatText() const
{
    const QString type = m_data.repeatType.value_or(QString());
    return tt(type.isEmpty() ? kDaily : type) + QLatin1Char(' ') + m_data.repeatDays.value_or(QString());
}

QString SpecialInfoPage::customersText() const
{
    return m_data.tpList.value_or(QString()).isEmpty() ? tt(QStringLiteral("全部客户")) : m_levels.names();
}

void SpecialInfoPage::showHead()
{
    if (!m_head)
        return;
    m_windowRow->setSelected(m_window.whole ? 0 : 1, timeWindowText());
    m_repeatRow->setSelected(repeatIndexOf(m_data.repeatType.value_or(QString())), repeatText());
    m_customersRow->setSelected(m_data.tpList.value_or(QString()).isEmpty() ? 0 : 1, customersText());
    const bool hasRows = !listData.isEmpty();
    m_goodsActions->setVisible(hasRows);
    m_addBox->setVisible(!hasRows);
}

void SpecialInfoPage::redrawRows()
{
    listProvider->itemCount = int(listData.size());
    listProvider->notifyListeners();
}

// --- head choices --------------------------------------------------------------------------------

QCoro::Task<void> SpecialInfoPage::chooseTimeWindow(int index)
{
    if (index == 0) {
        // The times stay for the next opening of the picker.
        m_window.whole = true;
        showHead();
        co_return;
    }
    co_await selectTimeRange();
}

QCoro::Task<void> SpecialInfoPage::selectTimeRange()
{
    const QPointer<SpecialInfoPage> self(this);
    const bool picked = co_await m_window.pick(this);
    if (self && picked)
        showHead();
}

QCoro::Task<void> SpecialInfoPage::chooseRepeat(int index)
{
    const QString type = repeatTypeAt(index);
    if (type == kDaily) {
        m_data.repeatDays = QString();
    } else {
        const QPointer<SpecialInfoPage> self(this);
        // The sheet opens on the current days; closing it keeps them.
        const std::optional<QString> days =
            co_await pickRepeatDays(type, m_data.repeatDays.value_or(QString()), QStringLiteral("specialDay"));
        if (!self)
            co_return;
        if (days)
            m_data.repeatDays = *days;
    }
    m_data.repeatType = type;
    showHead();
}

QCoro::Task<void> SpecialInfoPage::chooseCustomers(int index)
{
    if (index == 0) {
        // The levels stay for the next opening of the level dialog.
        m_data.tpList = QString();
        showHead();
        co_return;
    }
    const QPointer<SpecialInfoPage> self(this);
    const QList<PriceLevelData> chosen =
        co_await selectPriceLevel({.multiSelect = true, .selectLevelList = m_levels.levels});
    if (!self)
        co_return;
    m_levels.levels = chosen;
    m_data.tpList = m_levels.tpList();
    showHead();
}

// --- goods ---------------------------------------------------------------------------------------

QCoro::Task<void> SpecialInfoPage::addGoods()
{
    const QPointer<SpecialInfoPage> self(this);
    const std::optional<QList<qint64>> ids = co_await pickShopGoods();
    if (!self || !ids)
        co_return;
    appendGoodsList(*ids);
}

void SpecialInfoPage::appendGoodsList(const QList<qint64> &ids)
{
    m_goodsIds = prependGoodsIds(ids, m_goodsIds);
    (void)loadListData(true); // not awaited: a reload asked during a load runs when that load ends
}

QCoro::Task<void> SpecialInfoPage::clearGoods()
{
    const QPointer<SpecialInfoPage> self(this);
    const bool yes = co_await showConfirmDialog(tt(QStringLiteral("确认清空当前所有货品吗?")));
    if (!self || !yes)
        co_return;
    listData.clear();
    m_goodsIds.clear();
    m_entries.clear();
    m_entryIndex.clear();
    (void)loadListData(true); // not awaited
}

void SpecialInfoPage::removeGoods(qint64 goodsId)
{
    listData.removeIf([goodsId](const SpecialGoodsData &row) { return row.id.get() == goodsId; });
    m_goodsIds.removeAll(goodsId);
    m_entries.removeIf([goodsId](const Entry &e) { return e.goodsId == goodsId; });
    reindexEntries();
    redrawRows();
}

// --- rows ----------------------------------------------------------------------------------------

QWidget *SpecialInfoPage::buildListItem(int, const SpecialGoodsData &row)
{
    const ThemeData &theme = currentTheme();
    const QPointer<SpecialInfoPage> self(this);
    const qint64 goodsId = row.id.get();
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("specialGoodsRow"));
    card->setProperty("goodsId", goodsId);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);

    auto *first = new QHBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(8);
    first->addWidget(glyphButton(kDeleteGlyph, theme.page.secondaryText, "specialRemove",
                                 [self, goodsId] {
                                     if (self)
                                         self->removeGoods(goodsId);
                                 }),
                     0, Qt::AlignTop);
    auto *photo =
        new GoodsImageWidget({.url = row.photo.value_or(QString()), .size = kPhotoSize, .suffix = kThumbSuffix});
    photo->setObjectName(QStringLiteral("specialPhoto"));
    first->addWidget(photo, 0, Qt::AlignTop);
    auto *nameArea = new ClickArea([self, goodsId] {
        if (self)
            (void)Routes::inst().to<GoodsInfoPage>({.goodsId = goodsId}); // not awaited
    });
    nameArea->setObjectName(QStringLiteral("specialGoodsText"));
    auto *nameLine = new QVBoxLayout(nameArea);
    nameLine->setContentsMargins(0, 0, 0, 0);
    SuperRichText::Options o;
    o.style = RichTextStyle{kTextSize, 700, theme.page.text};
    o.maxLines = 2;
    o.overflow = TextOverflow::Ellipsis;
    auto *name = new SuperRichText({}, row.code.value_or(QString()) + row.name.value_or(QString()), o);
    name->setObjectName(QStringLiteral("specialGoodsName"));
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    name->setMinimumWidth(1);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nameLine->addWidget(name);
    first->addWidget(nameArea, 1);
    column->addLayout(first);

    const QString levelName =
        Firm::defaultPriceLevel ? Firm::defaultPriceLevel->name.optional().value_or(QString()) : QString();
    const int decimals = priceDecimals();
    for (const SpecialGoodsDataPriceList &variant : row.priceList) {
        const qint64 specId = variant.specId.value_or(0);
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        auto *left = new QVBoxLayout;
        left->setContentsMargins(0, 0, 0, 0);
        left->setSpacing(2);
        auto *variantName =
            plainLabel(tt(QStringLiteral("规格")) + tt(QStringLiteral("：")) + variant.specName.value_or(QString()),
                       kTextSize, theme.page.text);
        variantName->setObjectName(QStringLiteral("specialVariant"));
        left->addWidget(variantName);
        auto *price = plainLabel(levelName + tt(QStringLiteral("：")) +
                                     (variant.price ? plainNumber(*variant.price) : tt(QStringLiteral("未设置"))),
                                 12, theme.page.secondaryText);
        price->setObjectName(QStringLiteral("specialLevelPrice"));
        left->addWidget(price);
        line->addLayout(left, 1);
        line->addWidget(plainLabel(tt(QStringLiteral("特价：")), kTextSize, theme.page.text));

        const Entry *entry = entryOf(goodsId, specId);
        TextEditor::Params tp;
        tp.initialText = entry && entry->price ? plainNumber(*entry->price) : QString();
        tp.hintText = tt(QStringLiteral("请输入"));
        tp.keyboardType = KeyboardType::number(true, true);
        tp.decimalLength = decimals;
        tp.selectAllOnFocus = true;
        tp.width = kPriceFieldWidth;
        tp.onChange = [self, goodsId, specId](const QString &text) {
            if (!self)
                return;
            const auto it = self->m_entryIndex.constFind({goodsId, specId});
            if (it == self->m_entryIndex.cend())
                return;
            self->m_entries[*it].price = strToDouble(NumArg(text));
        };
        auto *field = new TextEditor(std::move(tp));
        field->setObjectName(priceFieldName(goodsId, specId));
        line->addWidget(field);
        column->addLayout(line);
    }
    return card;
}

void SpecialInfoPage::revealPrice(qint64 goodsId, qint64 specId)
{
    if (auto *field = findChild<TextEditor *>(priceFieldName(goodsId, specId)))
        field->focusField();
    revealStep(goodsId, specId, QPoint(-1, -1), 0);
}

void SpecialInfoPage::scrollToGoods(qint64 goodsId)
{
    const VirtualRows *column = rowColumn();
    if (!column)
        return;
    for (int i = 0; i < listData.size() && i < column->count(); ++i) {
        if (listData.at(i).id.get() != goodsId)
            continue;
        QWidget *content = scrollController->scrollArea()->widget();
        scrollController->verticalScrollBar()->setValue(column->mapTo(content, QPoint(0, column->rowTop(i))).y());
        return;
    }
}

void SpecialInfoPage::revealStep(qint64 goodsId, qint64 specId, QPoint lastPlace, int turn)
{
    // Rows that just joined the list are laid out over the next turns of the event loop, and
    // only the rows near the view are built: the goods' row is scrolled to until it is built,
    // then its field is brought into view until its place holds still.
    constexpr int kMaxTurns = 50;
    const QPointer<SpecialInfoPage> self(this);
    QTimer::singleShot(0, this, [self, goodsId, specId, lastPlace, turn] {
        if (!self)
            return;
        QScrollArea *area = self->scrollController->scrollArea();
        QWidget *content = area->widget();
        if (!content)
            return;
        auto *field = self->findChild<TextEditor *>(priceFieldName(goodsId, specId));
        if (!field) {
            // The list may not have room for the row yet: its height follows on a later turn.
            self->scrollToGoods(goodsId);
            if (turn < kMaxTurns)
                self->revealStep(goodsId, specId, lastPlace, turn + 1);
            return;
        }
        const QPoint place = field->mapTo(content, QPoint(0, 0));
        area->ensureWidgetVisible(field, 0, 60);
        if (!field->field()->hasFocus())
            field->focusField();
        if ((place != lastPlace || !field->isVisible()) && turn < kMaxTurns)
            self->revealStep(goodsId, specId, place, turn + 1);
    });
}

// --- saving --------------------------------------------------------------------------------------

QCoro::Task<void> SpecialInfoPage::savePromoteSpecialInfo()
{
    // One save at a time: a second POST would store the new scheme twice.
    if (m_saving)
        co_return;
    if (m_nameText.trimmed().isEmpty()) {
        Toast::show(tt(QStringLiteral("活动名称不能为空")));
        co_return;
    }
    if (m_goodsIds.isEmpty()) {
        Toast::show(tt(QStringLiteral("货品不能为空！")));
        co_return;
    }
    if (m_goodsIds.size() > kMaxGoods) {
        Toast::show(tt(QStringLiteral("货品不能超过999个")));
        co_return;
    }
    m_saving = true;
    const QPointer<SpecialInfoPage> self(this);
    // Every goods is priced, also those never scrolled to: their rows are fetched first.
    const bool fetched = co_await fetchRemainingRows();
    if (!self || !fetched)
        co_return;

    SpecialInfoData data = m_data;
    data.name = m_nameText;
    data.dayBeginTime = m_window.beginText();
    data.dayEndTime = m_window.endText();
    data.beginDate = schemeDayText(m_begin, " 00:00:00");
    data.endDate = schemeDayText(m_end, " 23:59:59");
    data.goodsIdList = m_goodsIds;
    Json goods = Json::array();
    for (const Entry &e : m_entries) {
        if (!e.price || *e.price == 0) {
            m_saving = false;
            Toast::show(tt(QStringLiteral("有商品没有设置特价。请设置后保存")));
            revealPrice(e.goodsId, e.specId);
            co_return;
        }
        goods.push_back(Json{{"id", e.goodsId}, {"spec_id", e.specId}, {"price", *e.price}});
    }
    Json body = Json::object();
    body["id"] = jsonOf(data.id);
    body["special"] = data.toJson();
    body["goods_list"] = std::move(goods);

    const auto answer = co_await apiRequest<Json>(data.id ? Method::PUT : Method::POST,
                                                  QStringLiteral("mall/special/info"), Json::object(), std::move(body));
    if (!self)
        co_return;
    m_saving = false;
    if (!answer.ok || answer.code != 0)
        co_return;
    data.id = answeredId(answer);
    m_data = data;
    Toast::show(tt(QStringLiteral("保存成功！")));
    const QVariant result = QVariant::fromValue(data);
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(result);
    else if (ENV::desktopMode)
        QTimer::singleShot(0, this, [this] { FormRoutes::inst().closeTabOf(this); });
}
