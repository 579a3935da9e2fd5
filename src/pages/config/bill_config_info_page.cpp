/*
 * Edits the configuration of one bill type and posts it to the server. The page holds a shared
 * record, m_config, and has no separate form state: the text rows write to it through editField()
 * and the switches write their flag directly, while buildBody() reads everything back from it. The
 * table in featureSwitches() decides which switches a type gets. save() checks the record, asks
 * for confirmation, posts it, starts a reload of the bill configurations and closes the page;
 * m_saving keeps a second save from starting meanwhile.
 */
#include "pages/config/bill_config_info_page.h"

#include "model/firm.h"
#include "network/api_request.h"
#include "util/deferred_call.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/card/field_card.h"
#include "widgets/editor/click_item.h"
#include "widgets/route/routes.h"
#include "widgets/switch/item_switch.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// Bill types whose flow has three steps (orders and sales); the others have two.
bool threeSteps(qint64 type) { return type == 3 || type == 4 || type == 5 || type == 6; }

// Splits at the ASCII comma only and drops blank pieces, but does not trim those it keeps: "a,
// ,b," gives "a" and "b", while "a, b" gives "a" and " b".
QStringList statusPieces(const QString &text)
{
    QStringList kept;
    for (const QString &piece : text.split(QLatin1Char(',')))
        if (!piece.trimmed().isEmpty())
            kept << piece;
    return kept;
}

// One feature switch: its label, the record's flag and the bill types that offer the feature
// (none: every type).
struct FeatureSwitch
{
    // Names the switch in m_switches, in its object name and in switchKeys().
    const char *key;
    const char *label;
    // A pointer to member, so that one loop can read and write a different flag for each entry.
    bool BillConfigData::*flag;
    QList<qint64> types;
    // True when turning the switch also schedules a redraw of the page.
    bool redraws;
};

// Built on the first call and then shared. The order of the entries is the order of the switches
// on the page. Types 4, 5 and 6 are offered all nine; type 13 gets show_debt, show_discount,
// show_attach and show_other.
const QList<FeatureSwitch> &featureSwitches()
{
    static const QList<FeatureSwitch> table = {
        {"multi_stock", "多仓库出入库\n┋开启一张单子同时录入多个仓库及出入库明细┋", &BillConfigData::multiStock,
         {4, 5, 1, 2, 8, 9, 10, 12, 7, 11, 19, 3, 6}, true},
        {"show_rate_spec", "明细中显示带换算关系的规格名称", &BillConfigData::showRateSpec,
         {4, 5, 1, 2, 8, 9, 10, 12, 7, 11, 19, 3, 6}, true},
        {"show_debt", "显示往来欠款及调单栏", &BillConfigData::showDebt, {13, 1, 2, 3, 14, 4, 5, 6}, false},
        {"show_discount", "显示打折优惠功能", &BillConfigData::showDiscount, {14, 13, 4, 5, 6, 1, 2, 3}, false},
        {"show_expenses", "显示收支费用功能", &BillConfigData::showExpenses, {4, 5, 6, 1, 2, 3}, false},
        {"show_pay", "显示收付款功能", &BillConfigData::showPay, {4, 5, 6, 1, 2, 3}, false},
        {"show_send", "显示发货功能", &BillConfigData::showSend, {4, 5, 6}, false},
        {"show_attach", "显示附件功能", &BillConfigData::showAttach, {}, false},
        {"show_other", "底部显示其它信息", &BillConfigData::showOther, {}, false},
    };
    return table;
}

bool offered(const FeatureSwitch &s, qint64 type) { return s.types.isEmpty() || s.types.contains(type); }
} // namespace

// A type with no stored record gets a new one that carries its type id, so the page can open for
// it and save() knows which type it posts.
BillConfigInfoPage::Args BillConfigInfoPage::Args::forType(qint64 type)
{
    std::shared_ptr<BillConfigData> record = Firm::billConfigList.shared(type);
    if (!record) {
        record = std::make_shared<BillConfigData>();
        record->typeId = type;
    }
    return Args{std::move(record)};
}

// m_config is never null after this, which is why the other methods use it without a test.
BillConfigInfoPage::BillConfigInfoPage(Args args, QWidget *parent)
    : InfoPageState(parent), m_config(args.config ? std::move(args.config) : std::make_shared<BillConfigData>())
{
    setObjectName(QStringLiteral("BillConfigInfoPage"));
    // The switch overwrites the record's flag, so the first value is kept apart for save() to
    // compare with.
    m_multiStockAtOpening = m_config->multiStock;
}

// Turns full-width commas into ASCII ones and removes blank pieces: "待审，已审,,完成" becomes
// "待审,已审,完成". Text has to pass through here before it is stored, because checkConfig() counts
// pieces by the ASCII comma alone.
QString BillConfigInfoPage::normaliseStatusNames(const QString &text)
{
    QString unified = text;
    unified.replace(QString::fromUtf8("，"), QStringLiteral(","));
    return statusPieces(unified).join(QLatin1Char(','));
}

// Returns the message for the first rule broken, or nullopt when the record may be saved. A record
// without a type id counts as type 0 and so needs two status names.
std::optional<QString> BillConfigInfoPage::checkConfig(const BillConfigData &config)
{
    const qint64 type = config.typeId.value_or(0);
    const QString typeName = config.typeName.value_or(QString());
    const int pieces = int(statusPieces(config.statusName).size());
    // For type 4, "a,b" has two pieces and is refused, while "a,b,c" passes.
    if (threeSteps(type) && pieces != 3)
        return ttArgs(QStringLiteral("%s的流程命名不能为空，且必须为3个"), {typeName});
    if (!threeSteps(type) && pieces != 2)
        return ttArgs(QStringLiteral("%s的流程命名不能为空，且必须为2个"), {typeName});
    // Ten characters still pass and eleven do not; an unset prefix counts as empty.
    // QString::size() counts UTF-16 units, so a character outside the basic plane counts as two.
    if (config.prefix.value_or(QString()).size() > 10)
        return tt(QStringLiteral("编号前缀不能超过10个字符长度"));
    if (typeName.size() > 50)
        return tt(QStringLiteral("单据类型名称不能超过50个字符长度"));
    return std::nullopt;
}

// Sends the full set of fields, changed or not. Flags whose switch is not offered for the type go
// along with the value the record holds.
Json BillConfigInfoPage::saveBody(const BillConfigData &c)
{
    Json body = Json::object();
    body["type_id"] = jsonOf(c.typeId);
    body["max_number"] = jsonOf(c.maxNumber);
    body["prefix"] = jsonOf(c.prefix);
    body["type_name"] = jsonOf(c.typeName);
    body["short_name"] = jsonOf(c.shortName);
    body["status_name"] = jsonOf(c.statusName);
    body["show_debt"] = c.showDebt;
    body["show_discount"] = c.showDiscount;
    body["show_expenses"] = c.showExpenses;
    body["show_pay"] = c.showPay;
    body["show_send"] = c.showSend;
    body["show_attach"] = c.showAttach;
    body["show_other"] = c.showOther;
    body["multi_stock"] = c.multiStock;
    body["show_rate_spec"] = c.showRateSpec;
    return body;
}

// Prefix, month and day, then the serial padded to five digits: "XS", 7 March and 42 give
// "XS030700042". A longer serial is not cut, so 123456 gives "XS0307123456".
QString BillConfigInfoPage::numberPreview(const QString &prefix, const QDate &day, qint64 serial)
{
    return prefix + day.toString(QStringLiteral("MMdd")) + QString::number(serial).rightJustified(5, QLatin1Char('0'));
}

// Uses the same table and the same filter as buildBody(), so the keys match the switches shown, in
// the same order.
QStringList BillConfigInfoPage::switchKeys(qint64 type)
{
    QStringList keys;
    for (const FeatureSwitch &s : featureSwitches())
        if (offered(s, type))
            keys << QString::fromLatin1(s.key);
    return keys;
}

QWidget *BillConfigInfoPage::title()
{
    auto *t = new QLabel(m_config->typeName.value_or(QString()) + QLatin1Char(' ') + tt(QStringLiteral("配置")));
    t->setObjectName(QStringLiteral("billConfigTitle"));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

// Each call creates new widgets and points m_rows, m_preview and m_switches at them, so pointers
// taken from an earlier body must not be kept.
QWidget *BillConfigInfoPage::buildBody()
{
    const PageStyle &st = currentTheme().page;
    const BillConfigData &c = *m_config;
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 15);
    column->setSpacing(0);

    auto sectionTitle = [&](const char *text) {
        auto *label = plainLabel(tt(QString::fromUtf8(text)), 13, st.secondaryText);
        label->setContentsMargins(15, 12, 15, 8);
        column->addWidget(label);
    };

    sectionTitle("单据数据配置");
    struct DataRow
    {
        Field field;
        const char *label;
        QString value;
        const char *note;
    };
    const DataRow dataRows[] = {
        {TypeName, "类型名称", c.typeName.value_or(QString()), nullptr},
        {ShortName, "简称", c.shortName.value_or(QString()), nullptr},
        {StatusName, "流程命名", c.statusName, nullptr},
        {Prefix, "单据编号前缀", c.prefix.value_or(QString()), nullptr},
        {MaxNumber, "编号当前流水号", QString::number(c.maxNumber.value_or(0)), "流水号将在下一张单据生效"},
    };
    QList<QWidget *> rows;
    for (const DataRow &r : dataRows) {
        ClickItem::Params p;
        p.title = tt(QString::fromUtf8(r.label));
        p.value = r.value;
        p.hint = QString();
        p.titleWidth = 170;
        p.textAlign = Qt::AlignRight;
        if (r.note)
            p.subtitle = tt(QString::fromUtf8(r.note));
        // Copied because `r` refers to a local array that is gone by the time the row is tapped.
        const Field field = r.field;
        p.onTap = [this, field] { editField(field); };
        auto *item = new ClickItem(std::move(p));
        item->setObjectName(QStringLiteral("billConfigRow%1").arg(int(field)));
        m_rows[size_t(field)] = item;
        rows << item;
    }
    {
        ClickItem::Params p;
        p.title = tt(QStringLiteral("单据编号预览"));
        // Uses today's date and the record's present serial, with 0 standing in for an unset one.
        p.value = numberPreview(c.prefix.value_or(QString()), TimeUtils::now().date(), c.maxNumber.value_or(0));
        p.titleWidth = 170;
        p.textAlign = Qt::AlignRight;
        p.trailing = new QWidget; // nothing to open: no arrow
        // An empty box as wide as the arrow's keeps the value in line with the rows above.
        p.trailing->setFixedWidth(ClickItem::kArrowBoxWidth);
        m_preview = new ClickItem(std::move(p));
        m_preview->setObjectName(QStringLiteral("billConfigPreview"));
        rows << m_preview;
    }
    column->addWidget(FieldCard::column(rows));

    sectionTitle("单据功能配置");
    QList<QWidget *> switches;
    // The entries of an earlier body go first; otherwise a key no longer offered would keep its
    // old pointer.
    m_switches.clear();
    // A record without a type id is treated as type 0, which is offered only the switches open to
    // every type.
    const qint64 type = c.typeId.value_or(0);
    for (const FeatureSwitch &s : featureSwitches()) {
        if (!offered(s, type))
            continue;
        ItemSwitch::Params p;
        p.title = new SuperRichText({MarkerText(QStringLiteral("┋"), RichTextStyle{11, std::nullopt, st.secondaryText})},
                                    tt(QString::fromUtf8(s.label)),
                                    SuperRichText::Options{.style = RichTextStyle{14.2, std::nullopt, st.text}});
        p.titleWidth = 300;
        p.value = c.*(s.flag);
        p.padding = QMargins(0, 10, 0, 10);
        const auto flag = s.flag;
        const bool redraws = s.redraws;
        // The flag changes in the record at once, before any save. Only the multi-stock and
        // specification switches go on to schedule a redraw.
        p.onChanged = [this, flag, redraws](bool on) {
            (*m_config).*flag = on;
            if (redraws)
                m_redraw.schedule();
        };
        auto *item = new ItemSwitch(std::move(p));
        item->setObjectName(QStringLiteral("billConfigSwitch_") + QString::fromLatin1(s.key));
        m_switches.insert(QString::fromLatin1(s.key), item);
        switches << item;
    }
    column->addWidget(FieldCard::column(switches));
    column->addStretch(1);
    return box;
}

// Asks for one field's new value and stores it in the record; nothing is sent until save().
// Cancelling leaves the record as it was.
QCoro::Task<void> BillConfigInfoPage::editField(Field field)
{
    struct Ask
    {
        const char *title;
        UiInputOptions::Keyboard keyboard;
    };
    // Indexed by Field, so the entries must stay in the order of its enumerators.
    static const Ask asks[] = {
        {"输入类型名称 ", UiInputOptions::Keyboard::Text},
        {"输入类型简称", UiInputOptions::Keyboard::Text},
        {"输入状态名称，用英文逗号分割", UiInputOptions::Keyboard::Text},
        {"编号前缀", UiInputOptions::Keyboard::Text},
        {"请输入起始流水号", UiInputOptions::Keyboard::Number},
    };
    BillConfigData &c = *m_config;
    UiInputOptions options;
    options.keyboard = asks[field].keyboard;
    // One limit for all five fields. The tighter limit of ten for the prefix is applied only by
    // checkConfig(), when saving.
    options.maxLength = 50;
    switch (field) {
    case TypeName: options.iniValue = c.typeName.value_or(QString()); break;
    case ShortName: options.iniValue = c.shortName.value_or(QString()); break;
    case StatusName: options.iniValue = c.statusName; break;
    case Prefix: options.iniValue = c.prefix.value_or(QString()); break;
    case MaxNumber: options.iniValue = QString::number(c.maxNumber.value_or(0)); break;
    }
    const QPointer<BillConfigInfoPage> self(this);
    // The record outlives the page: an answer that comes after the page closed still lands in it.
    const std::shared_ptr<BillConfigData> record = m_config;
    const std::optional<QString> text = co_await uiInput(tt(QString::fromUtf8(asks[field].title)), options);
    if (!text)
        co_return;
    switch (field) {
    case TypeName: record->typeName = *text; break;
    case ShortName: record->shortName = *text; break;
    case StatusName: record->statusName = normaliseStatusNames(*text); break;
    case Prefix: record->prefix = *text; break;
    case MaxNumber: record->maxNumber = strToInt(*text); break;
    }
    // The record already has the value; the redraw brings the row and the number preview up to
    // date, and is skipped when the page has gone.
    if (self)
        self->m_redraw.schedule();
}

void BillConfigInfoPage::onSaveInfo() { save(); }

QCoro::Task<void> BillConfigInfoPage::save()
{
    // One save at a time: a second success would close the screen beneath this one.
    if (m_saving)
        co_return;
    // Checked before m_saving is set, so a refused record leaves the page ready for another try.
    if (const std::optional<QString> failure = checkConfig(*m_config)) {
        uiTips(*failure); // not awaited
        co_return;
    }
    const QPointer<BillConfigInfoPage> self(this);
    // Set before the first wait, so a second press while the question is still open returns at the
    // top.
    m_saving = true;
    const bool confirmed = co_await uiConfirm(tt(QStringLiteral("确认保存当前配置吗？")));
    // Once the page has been destroyed its members are gone too, so not even m_saving may be
    // reset.
    if (!self)
        co_return;
    if (!confirmed) {
        m_saving = false;
        co_return;
    }
    // Compared with the value at opening, so turning the switch on and off again counts as no
    // change. Kept in a local because it is needed after the page has been closed.
    const bool multiStockChanged = m_config->multiStock != m_multiStockAtOpening;
    // The body is built before the wait begins, so a change made while the request is running is
    // not part of it.
    const auto answer = co_await apiRequest<Json>(Method::POST, QStringLiteral("other/config/bill"), Json::object(),
                                                  saveBody(*m_config));
    if (!self)
        co_return;
    // Reset before the answer is judged, so that the user can save again after a failure.
    m_saving = false;
    if (!answer.ok)
        co_return; // the client has told the user; the page keeps its values
    Firm::loadBillConfig(); // not awaited
    closeWithResult(true);
    if (multiStockChanged)
        uiToast(tt(QStringLiteral("多仓库出入库需要重新进入单据才能生效")));
}
