/*
 * Edits one record of earning and spending points: readRule fetches it into m_data, fillFields
 * turns its numbers into texts, and refresh shows its choices on the widgets. State lives in two
 * places. Choices such as boxes, the switch and scope rows go straight into m_data, while typed
 * fields stay as strings in m_texts until onSaveInfo converts them. onSaveInfo does nothing until
 * m_loaded is set, which with listed goods also takes the second request in loadGoodsIdList. Each
 * coroutine that touches the page after a co_await holds a QPointer to it and stops if the page
 * has gone.
 */
#include "pages/mall/promote/points_info_page.h"

#include "entity/base/id_list_entity.h"
#include "model/firm.h"
#include "network/api_request.h"
#include "pages/mall/promote/promote_goods_page.h"
#include "util/currency.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/card/field_card.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/module/module_icon.h"
#include "widgets/switch/f_switch.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace {

constexpr qint64 kModule = 714;
// The limit is inclusive: 999 ids are accepted, 1000 are refused. The toast in onSaveInfo spells
// the number out, so both have to change together.
constexpr int kMaxGoods = 999;
constexpr int kFieldWidth = 80;
const QString kConfigPath = QStringLiteral("mall/points/config");

// Falls back to two decimals when the firm's setting has no value.
int totalDecimals()
{
    return int(Firm::cfg().decimalTotal.optional().value_or(2));
}

// The money unit after the paying field: the word in a Chinese interface, else the firm's symbol.
QString moneyUnit()
{
    // An unset locale counts as Chinese here, so the word is used then too.
    const std::optional<AppLocale> locale = LocaleShell::locale();
    if (!locale || locale->languageCode.startsWith(QLatin1String("zh")))
        return tt(QStringLiteral("元"));
    return Currency::code();
}

// A plain number without the float noise of a product (0.15 * 100).
QString plainNumber(double value)
{
    // Rounding to 8 places removes the noise, and the 'g' format drops trailing zeros, so 20.0
    // shows as "20" and 12.5 as "12.5".
    return QString::number(roundTo(value, 8), 'g', 15);
}

QWidget *rowOf(const QList<QWidget *> &parts)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(4);
    for (QWidget *part : parts)
        line->addWidget(part, 0, Qt::AlignVCenter);
    // The closing stretch takes the spare width, which keeps the parts packed at the left.
    line->addStretch(1);
    return row;
}

QLabel *text(const QString &s)
{
    return plainLabel(s, 14.2 * ENV::fontScale, currentTheme().page.text);
}

QLabel *heading(const QString &s)
{
    return plainLabel(s, 15 * ENV::fontScale, currentTheme().page.text, QFont::Bold);
}

} // namespace

// Start values for the time before the rule arrives. fillFields overwrites the share in every
// case, but the months text only when the rule has a non-zero expiry, so "12" stays ready for a
// rule that never expires.
PointsInfoPage::PointsInfoPage(QWidget *parent) : InfoPageState(parent)
{
    setObjectName(QStringLiteral("PointsInfoPage"));
    m_data.tpList = QString();
    m_data.comment = QString();
    m_data.repeatOtherPromote = false;
    m_texts[Months] = QStringLiteral("12");
    m_texts[Share] = QStringLiteral("20");
}

QWidget *PointsInfoPage::title()
{
    auto *t = new QWidget;
    auto *line = new QHBoxLayout(t);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    // Equal stretches before and after keep the caption and its icon centred.
    line->addStretch(1);
    auto *label = new QLabel(tt(QStringLiteral("积分活动")));
    label->setObjectName(QStringLiteral("pointsTitle"));
    line->addWidget(label);
    line->addWidget(new ModuleVideoIcon({.id = kModule, .size = 20}));
    line->addStretch(1);
    return t;
}

QCoro::Task<void> PointsInfoPage::loadData()
{
    (void)readRule(); // the base's load returns at once; the rule fills the page when it comes
    co_return;
}

QCoro::Task<void> PointsInfoPage::readRule()
{
    // The user may leave while the request runs. Members may be used after the co_await only if
    // this pointer is still set.
    const QPointer<PointsInfoPage> self(this);
    const ApiAnswer<PointsInfoEntity> answer = co_await apiRequest<PointsInfoEntity>(Method::GET, kConfigPath);
    if (!self)
        co_return;
    const std::optional<PointsInfoData> rule = dataRecord(answer);
    if (!rule)
        co_return; // the request layer told the user; the start values stay
    m_data = *rule;
    // With listed goods the page is ready to save only once their ids are in as well.
    m_loaded = m_data.selectGoodsType.value_or(0) == 0;
    // Works whether or not the body exists yet: setText stores each text first, and numberField
    // later takes it as the editor's initial text.
    fillFields();
    refresh();
    if (m_data.selectGoodsType.value_or(0) != 0)
        (void)loadGoodsIdList();
}

QCoro::Task<void> PointsInfoPage::loadGoodsIdList()
{
    const QPointer<PointsInfoPage> self(this);
    const ApiAnswer<IdListEntity> answer =
        co_await apiRequest<IdListEntity>(Method::GET, QStringLiteral("mall/points/id_list"), Json::object());
    // On failure m_loaded stays false, so onSaveInfo keeps refusing. Otherwise a save would send
    // an empty id list in place of the stored one.
    if (!self || !answer.ok)
        co_return;
    m_goodsIds = dataList(answer);
    m_loaded = true;
    refresh();
}

// The stored text is what onSaveInfo reads; the editor is updated as well if it exists.
void PointsInfoPage::setText(Field f, const QString &value)
{
    m_texts[size_t(f)] = value;
    if (m_fields[size_t(f)])
        m_fields[size_t(f)]->setText(value);
}

void PointsInfoPage::fillFields()
{
    // While this is set, the callbacks given to numberField are held back. If an editor reports a
    // text set here, it is still stored but cannot change the bonus type or the expiry in m_data.
    m_filling = true;
    const QString total = QString::number(m_data.bonusTotal.value_or(0));
    const QString points = QString::number(m_data.bonusPoints.value_or(0));
    // One pair of numbers serves both ways of earning, and the type decides which two fields show
    // it. Any type other than "y", an absent one included, fills the bill fields; the other two
    // keep their texts.
    if (m_data.bonusType == QStringLiteral("y")) {
        setText(MoneyAmount, total);
        setText(MoneyPoints, points);
    } else {
        setText(BillCount, total);
        setText(BillPoints, points);
    }
    // Zero means the points never expire. The months text is then left alone, so that ticking the
    // expiry box has a number to start from.
    if (m_data.expireMonth.value_or(0) != 0)
        setText(Months, QString::number(*m_data.expireMonth));
    setText(PayPoints, QString::number(m_data.payPoints.value_or(0)));
    setText(PayMoney, roundToTotal(m_data.payMoney.value_or(0.0)));
    // The rule holds a fraction and the field a percentage: 0.2 shows as "20", and onSaveInfo
    // divides by 100 again.
    setText(Share, plainNumber(m_data.payRate.value_or(0.0) * 100));
    setText(RemindDays, QString::number(m_data.remindDays.value_or(0)));
    setText(Comment, m_data.comment.value_or(QString()));

    // Rebuilt from scratch, so that a second fill does not list the levels twice.
    m_levels.clear();
    const QString tpList = m_data.tpList.value_or(QString());
    if (!tpList.isEmpty()) {
        QStringList names;
        // For "3,9" where the firm knows only level 3, both ids land in m_levels, but level 9 has
        // an empty name, so the text ends after the separator.
        for (const QString &part : tpList.split(QLatin1Char(','))) {
            const qint64 id = strToInt(part);
            // A level the firm no longer has keeps its id, so that saving again sends the same list.
            PriceLevelData level{.firmId = 0, .id = id, .name = QString(), .sys = false, .type = QString()};
            for (const PriceLevelData &known : Firm::priceLevelList) {
                if (known.id.get() == id) {
                    level = known;
                    break;
                }
            }
            names << level.name.get();
            m_levels << level;
        }
        m_levelText = names.join(QStringLiteral(",  "));
    }
    m_filling = false;
}

// Called by the two earning boxes and by their number fields, so typing an amount also selects
// that way of earning. The refresh then ticks the matching box and clears the other.
void PointsInfoPage::setBonusType(const QString &type)
{
    m_data.bonusType = type;
    refresh();
}

QString PointsInfoPage::customersText() const
{
    // m_levelText may still hold names from an earlier choice, so the id list decides whether it
    // is shown.
    return m_data.tpList.value_or(QString()).isEmpty() ? tt(QStringLiteral("全部客户")) : m_levelText;
}

QString PointsInfoPage::goodsText() const
{
    return promoteGoodsText(m_data.selectGoodsType.value_or(0), m_goodsIds.size());
}

// Builds an editor tied to one slot of m_texts. The optional onChange is for fields whose typing
// also changes a choice in m_data; fields without it are read at save time.
TextEditor *PointsInfoPage::numberField(Field f, int maxLength, bool decimal,
                                        std::function<void(const QString &)> onChange)
{
    TextEditor::Params p;
    p.initialText = m_texts[size_t(f)];
    p.keyboardType = KeyboardType::number(decimal, false);
    p.decimalLength = decimal ? totalDecimals() : 0;
    p.maxLength = maxLength;
    p.textAlign = Qt::AlignCenter;
    p.selectAllOnFocus = true;
    p.font = sysFont(14.2 * ENV::fontScale);
    p.width = kFieldWidth;
    p.height = 32;
    p.fillColor = currentTheme().page.pageBackground;
    p.onChange = [this, f, onChange = std::move(onChange)](const QString &value) {
        // Stored before the callback runs, because monthsToRule reads the text back from m_texts.
        m_texts[size_t(f)] = value;
        if (onChange && !m_filling)
            onChange(value);
    };
    auto *editor = new TextEditor(std::move(p));
    // The name carries the enum's number, for example "pointsField4" for Months, so reordering
    // Field renames the widgets.
    editor->setObjectName(QStringLiteral("pointsField%1").arg(int(f)));
    m_fields[size_t(f)] = editor;
    return editor;
}

ExCheckBox *PointsInfoPage::checkBox(const QString &caption, const char *name, std::function<void(bool)> onChanged)
{
    ExCheckBox::Params p;
    // An empty caption gives a box without a title; the paying and reminder rows place their own
    // labels beside it.
    p.title = caption.isEmpty() ? nullptr : text(caption);
    p.onChanged = std::move(onChanged);
    auto *box = new ExCheckBox(std::move(p));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Builds the widgets from whatever m_data and m_texts hold at that moment. The boxes are made
// without a value and the status caption is empty, so the closing refresh is needed to set them.
QWidget *PointsInfoPage::buildBody()
{
    const PageStyle &st = currentTheme().page;
    const QPointer<PointsInfoPage> self(this);

    // Status card.
    m_statusCaption = text(QString());
    m_statusSwitch = new FSwitch(
        24,
        [this](bool on) {
            m_data.status = on ? 1 : 0;
            refresh();
        },
        m_data.status == 1);
    m_statusSwitch->setObjectName(QStringLiteral("pointsStatus"));
    auto *statusRow = new QWidget;
    auto *statusLine = new QHBoxLayout(statusRow);
    statusLine->setContentsMargins(0, 10, 0, 10);
    statusLine->addWidget(text(tt(QStringLiteral("活动状态"))));
    statusLine->addStretch(1);
    statusLine->addWidget(m_statusCaption);
    statusLine->addWidget(m_statusSwitch);
    auto *statusCard = FieldCard::column({statusRow});

    // Rule card.
    m_moneyBox = checkBox(tt(QStringLiteral("　每成交")), "pointsMoneyBox", [this](bool) { setBonusType("y"); });
    auto *moneyRow =
        rowOf({m_moneyBox, numberField(MoneyAmount, 8, true, [this](const QString &) { setBonusType("y"); }),
               text(Currency::code() + QStringLiteral("，") + tt(QStringLiteral("赠送"))),
               numberField(MoneyPoints, 8, true, [this](const QString &) { setBonusType("y"); }),
               text(tt(QStringLiteral("积分")))});
    // The ticked state is ignored: clicking a box that is already on selects the same type again,
    // and refresh puts the tick back, as with a radio button.
    m_billBox = checkBox(tt(QStringLiteral("　每成交")), "pointsBillBox", [this](bool) { setBonusType("d"); });
    auto *billRow = rowOf({m_billBox, numberField(BillCount, 8, false, [this](const QString &) { setBonusType("d"); }),
                           text(tt(QStringLiteral("单，赠送"))),
                           numberField(BillPoints, 8, false, [this](const QString &) { setBonusType("d"); }),
                           text(tt(QStringLiteral("积分")))});
    m_repeatBox = checkBox(tt(QStringLiteral("    促销货品也要积分")), "pointsRepeatBox", [this](bool v) {
        m_data.repeatOtherPromote = v;
        refresh();
    });
    // Sets the expiry to zero but keeps the months text, so going back to the expiry box restores
    // the typed number.
    m_foreverBox = checkBox(tt(QStringLiteral("　永久生效")), "pointsForeverBox", [this](bool) {
        m_data.expireMonth = 0;
        refresh();
    });
    // Shared by the expiry box and the months field. With "12" in the field, ticking the box sets
    // 12; typing "0" gives zero, which moves the tick to the permanent box.
    const auto monthsToRule = [this] {
        m_data.expireMonth = strToInt(m_texts[Months]);
        refresh();
    };
    m_expireBox =
        checkBox(tt(QStringLiteral("    每笔生成的积分")), "pointsExpireBox", [monthsToRule](bool) { monthsToRule(); });
    auto *expireRow =
        rowOf({m_expireBox, numberField(Months, 3, false, [monthsToRule](const QString &) { monthsToRule(); }),
               text(tt(QStringLiteral("月后过期")))});
    m_payBox = checkBox(QString(), "pointsPayBox", [this](bool v) {
        m_data.payPermit = v;
        refresh();
    });
    auto *payRow = rowOf({m_payBox, text(tt(QStringLiteral("　每"))), numberField(PayPoints, 10, false),
                          text(tt(QStringLiteral("积分，抵扣"))), numberField(PayMoney, 10, true), text(moneyUnit())});
    auto *capRow = rowOf({text(QStringLiteral("  ") + tt(QStringLiteral("每单抵扣不超金额的"))),
                          numberField(Share, 10, false), text(QStringLiteral("%"))});
    m_remindBox = checkBox(QString(), "pointsRemindBox", [this](bool v) {
        m_data.remindPermit = v;
        refresh();
    });
    auto *remindRow = rowOf({m_remindBox, text(tt(QStringLiteral("积分过期前"))), numberField(RemindDays, 5, false),
                             text(tt(QStringLiteral("天提醒客户")))});
    auto *ruleCard = FieldCard::column({heading(tt(QStringLiteral("积分生成规则"))), moneyRow, billRow,
                                        rowOf({m_repeatBox}), heading(tt(QStringLiteral("积分有效期"))),
                                        rowOf({m_foreverBox}), expireRow, heading(tt(QStringLiteral("积分抵扣规则"))),
                                        payRow, capRow, heading(tt(QStringLiteral("积分提醒规则"))), remindRow});

    // Scope card.
    ClickSelectItem<QString>::Params cp;
    cp.title = tt(QStringLiteral("参与客户"));
    cp.items = {tt(QStringLiteral("全部客户")), tt(QStringLiteral("按报价类型选择"))};
    cp.value = customersText();
    // The row gets a guarded pointer, and the coroutine started here takes its own guard for the
    // time its dialog is open.
    cp.onSelected = [self](int index) {
        if (self)
            (void)self->chooseCustomers(index);
    };
    auto *customers = new ClickSelectItem<QString>(std::move(cp));
    customers->setObjectName(QStringLiteral("pointsCustomers"));
    // Kept as the base type ClickItem. refresh casts it back with static_cast, so this member must
    // hold a ClickSelectItem<QString>; the same goes for m_goodsItem.
    m_customersItem = customers;
    ClickSelectItem<QString>::Params gp;
    gp.title = tt(QStringLiteral("参与货品"));
    // The order is part of the data: an item's index is stored as selectGoodsType, so 0 is all
    // goods, 1 the listed goods and 2 all but the listed goods.
    gp.items = {tt(QStringLiteral("全部货品")), tt(QStringLiteral("添加参与货品")),
                tt(QStringLiteral("添加不参与货品"))};
    gp.value = goodsText();
    gp.onSelected = [self](int index) {
        if (self)
            (void)self->chooseGoods(index);
    };
    auto *goods = new ClickSelectItem<QString>(std::move(gp));
    goods->setObjectName(QStringLiteral("pointsGoods"));
    m_goodsItem = goods;

    TextEditor::Params mp;
    mp.initialText = m_texts[Comment];
    mp.keyboardType = {KeyboardType::Kind::Multiline};
    mp.maxLines = 10;
    mp.maxLength = 200;
    mp.font = sysFont(14.2 * ENV::fontScale);
    mp.height = 80;
    mp.fillColor = st.pageBackground;
    // Typing only updates the text; the comment reaches m_data in onSaveInfo.
    mp.onChange = [this](const QString &value) { m_texts[Comment] = value; };
    auto *comment = new TextEditor(std::move(mp));
    comment->setObjectName(QStringLiteral("pointsComment"));
    m_fields[Comment] = comment;
    auto *scopeCard = FieldCard::column({customers, goods, text(tt(QStringLiteral("备注说明"))), comment});

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(15, 12, 15, 15);
    column->setSpacing(12);
    column->addWidget(statusCard);
    column->addWidget(ruleCard);
    column->addWidget(scopeCard);
    column->addStretch(1);
    refresh();
    return body;
}

// Each widget is checked first, because the rule can arrive before the body is built. Text editors
// are left untouched.
void PointsInfoPage::refresh()
{
    const bool on = m_data.status == 1;
    // The switch's own callback calls refresh, so it is set only when it differs from the rule.
    if (m_statusSwitch && m_statusSwitch->value() != on)
        m_statusSwitch->setValue(on);
    if (m_statusCaption)
        m_statusCaption->setText(on ? tt(QStringLiteral("启用")) : tt(QStringLiteral("停用")));
    const std::optional<QString> &type = m_data.bonusType;
    const qint64 months = m_data.expireMonth.value_or(0);
    // Defaults for absent values differ: paying and the reminder count as on, promoted goods as
    // off. With no bonus type both earning boxes are ticked. Months decide the two validity boxes,
    // so exactly one of them is on.
    const std::pair<QPointer<ExCheckBox>, bool> boxes[] = {
        {m_moneyBox, !type || *type == QStringLiteral("y")},
        {m_billBox, !type || *type == QStringLiteral("d")},
        {m_repeatBox, m_data.repeatOtherPromote.value_or(false)},
        {m_foreverBox, months == 0},
        {m_expireBox, months != 0},
        {m_payBox, m_data.payPermit.value_or(true)},
        {m_remindBox, m_data.remindPermit.value_or(true)},
    };
    for (const auto &[box, value] : boxes) {
        if (box)
            box->setValue(value);
    }
    if (auto *customers = static_cast<ClickSelectItem<QString> *>(m_customersItem.data()))
        customers->setSelected(m_data.tpList.value_or(QString()).isEmpty() ? 0 : 1, customersText());
    if (auto *goods = static_cast<ClickSelectItem<QString> *>(m_goodsItem.data()))
        goods->setSelected(int(m_data.selectGoodsType.value_or(0)), goodsText());
}

QCoro::Task<void> PointsInfoPage::chooseCustomers(int index)
{
    const QPointer<PointsInfoPage> self(this);
    if (index == 0) {
        m_data.tpList = QString(); // the chosen levels stay for the next opening of the dialog
    } else if (index == 1) {
        // The earlier choice is handed in as the preselection. m_data stays unchanged until the
        // dialog answers.
        const QList<PriceLevelData> levels =
            co_await selectPriceLevel({.multiSelect = true, .selectLevelList = m_levels});
        if (!self)
            co_return;
        m_levels = levels;
        QStringList names, ids;
        for (const PriceLevelData &level : m_levels) {
            names << level.name.get();
            ids << QString::number(level.id.get());
        }
        m_levelText = names.join(QStringLiteral(",  "));
        // Levels 3 and 7 become "3,7", the form fillFields splits again. An empty selection gives
        // an empty string, which means all customers.
        m_data.tpList = ids.join(QLatin1Char(','));
    } else {
        co_return;
    }
    refresh();
}

QCoro::Task<void> PointsInfoPage::chooseGoods(int index)
{
    if (index < 0 || index > 2)
        co_return;
    const QPointer<PointsInfoPage> self(this);
    // Set before the goods page opens and not taken back if it ends without an answer; in that
    // case the new type applies to the ids already held. Both list types share m_goodsIds, so
    // switching between them keeps the ids.
    m_data.selectGoodsType = index;
    if (index != 0) {
        const std::optional<QList<qint64>> ids = co_await editPromoteGoods(m_goodsIds, index);
        if (!self)
            co_return;
        if (ids)
            m_goodsIds = *ids;
    }
    refresh();
}

void PointsInfoPage::onSaveInfo()
{
    if (!m_loaded || m_saving)
        return; // nothing to save over until the rule has arrived; one save at a time
    const qint64 goodsType = m_data.selectGoodsType.value_or(0);
    // Checked only when the ids will be sent; with all goods chosen, a long list left from before
    // does not block the save.
    if (goodsType >= 1 && m_goodsIds.size() > kMaxGoods) {
        uiToast(tt(QStringLiteral("货品不能超过999个")));
        return;
    }
    // Only the pair belonging to the chosen type is sent; numbers typed for the other way of
    // earning are dropped. Expiry needs no step here, since its callbacks keep m_data up to date.
    const bool byMoney = m_data.bonusType == QStringLiteral("y");
    m_data.bonusTotal = strToInt(m_texts[byMoney ? MoneyAmount : BillCount]);
    m_data.bonusPoints = strToInt(m_texts[byMoney ? MoneyPoints : BillPoints]);
    m_data.payPoints = strToInt(m_texts[PayPoints]);
    m_data.payMoney = strToDouble(m_texts[PayMoney]);
    m_data.payRate = strToDouble(m_texts[Share]) / 100;
    m_data.remindDays = strToInt(m_texts[RemindDays]);
    m_data.comment = m_texts[Comment];

    // Starts as an explicit array, so choosing all goods sends an empty list even if m_goodsIds
    // still holds ids.
    Json ids = Json::array();
    if (goodsType != 0) {
        for (const qint64 id : m_goodsIds)
            ids.push_back(id);
    }
    (void)save(Json{{"points", m_data.toJson()}, {"goods_id_list", std::move(ids)}});
}

QCoro::Task<void> PointsInfoPage::save(Json body)
{
    // The page waits for the answer, so that a refused save keeps everything typed.
    const QPointer<PointsInfoPage> self(this);
    // Runs before the first co_await, thus still inside the onSaveInfo call, so a second key press
    // already finds it set.
    m_saving = true;
    const ApiAnswer<Json> answer =
        co_await apiRequest<Json>(Method::POST, kConfigPath, Json::object(), std::move(body));
    if (!self)
        co_return;
    // Cleared before the answer is judged, so that the user can try again after a refusal.
    m_saving = false;
    if (!answer.ok || answer.code != 0)
        co_return; // the request layer has told the user
    uiToast(tt(QStringLiteral("保存成功！")));
    // Reached only after an accepted save; true tells the opener that the rule was saved.
    closeWithResult(true);
}
